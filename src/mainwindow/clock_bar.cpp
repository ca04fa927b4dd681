/*
 * Shows the wall-clock time in a framed, bold, centred label. Check reads the injected clock and
 * changes the text only when it differs. It then restarts a single-shot precise timer for the
 * delay that TickDelayMs gives from the moment just read.
 */
#include "clock_bar.h"

#include "tick_schedule.h"

#include <QTimer>

#include <utility>

QString ClockText(TDateTime Value)
{
    const TDateParts Parts = DecodeDateTime(Value);
    if (!Parts.Valid)
        return QStringLiteral("--:--:--");
    return QStringLiteral("%1:%2:%3")
        .arg(Parts.Hour, 2, 10, QLatin1Char('0'))
        .arg(Parts.Minute, 2, 10, QLatin1Char('0'))
        .arg(Parts.Second, 2, 10, QLatin1Char('0'));
}

TClockBar::TClockBar(TClock TheClock, QWidget* Parent)
    : QLabel(Parent), Clock(std::move(TheClock)), Ticker(new QTimer(this))
{
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedHeight(25);
    QFont Big = font();
    Big.setPointSizeF(Big.pointSizeF() * 1.25);
    Big.setBold(true);
    setFont(Big);
    // Checked just after each whole second of the wall clock, as the rows
    // are, so the bar and the rows change together.
    Ticker->setSingleShot(true);
    Ticker->setTimerType(Qt::PreciseTimer);
    connect(Ticker, &QTimer::timeout, this, &TClockBar::Check);
    Check();
}

void TClockBar::Check()
{
    const TDateTime Now = Clock();
    const QString Text = ClockText(Now);
    // Skipping an unchanged text avoids a needless repaint when Check runs more than once within
    // the same second.
    if (Text != text())
        setText(Text);
    // The timer is single-shot and restarted on each check, so the delay is computed anew from the
    // moment just read rather than accumulating.
    Ticker->start(TickDelayMs(Now));
}
