#pragma once
// The clock bar at the bottom of the main window: the current time as
// "hh:mm:ss" (24-hour, leading zeros), checked against the clock just after
// each whole second of the wall clock (and whenever the reminder timer ticks).

#include "datetime.h"

#include <QLabel>
#include <QString>

class QTimer;

// "hh:mm:ss" of a moment; "--:--:--" for an invalid one.
QString ClockText(TDateTime Value);

class TClockBar : public QLabel {
    Q_OBJECT
public:
    explicit TClockBar(TClock Clock, QWidget* Parent = nullptr);
    // Reads the clock, shows the time if it changed and checks again just
    // after the next whole second.
    void Check();

private:
    TClock Clock;
    QTimer* Ticker = nullptr;
};
