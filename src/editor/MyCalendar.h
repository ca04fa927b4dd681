#pragma once
// TMyCalendar: the month grid with a set of marked days, drawn on aqua. The
// task editor marks the days of this month on which the task falls due.
// Holding Shift while the current cell moves (which, in the editor, happens
// only as the month is laid out at creation) toggles that day's mark.

#include "cCalendar.h"

#include <QColor>

#include <cstdint>
#include <functional>

// Aqua.
inline QColor MarkedDayColour()
{
    return QColor(0, 255, 255);
}

class TMyCalendar : public TCalendar {
    Q_OBJECT

public:
    // Clock: the local clock when empty. ShiftKeyDown: the keyboard's Shift
    // key when empty.
    explicit TMyCalendar(QWidget* Owner, TClock Clock = {},
                         std::function<bool()> ShiftKeyDown = {});

    // Bit n stands for day n (1..31). The owner writes it and repaints.
    std::uint32_t MarkedDays = 0;

    // The day a cell shows; 0 for the header row and for empty cells.
    int DayOfCell(int ACol, int ARow) const;

protected:
    void DrawCell(QPainter& Canvas, int ACol, int ARow, const QRect& ARect,
                  TGridDrawState State) override;
    bool SelectCell(int ACol, int ARow) override;

private:
    std::function<bool()> ShiftDown;
};
