/*
 * A month grid that shades marked days. DrawCell sets the aqua brush before the base draws a cell
 * whose day has its bit set in MarkedDays. SelectCell flips that bit when the base allows the move
 * and Shift is down.
 */
#include "MyCalendar.h"

#include "calendar_math.h"
#include "key_state.h"

#include <QPainter>

TMyCalendar::TMyCalendar(QWidget* Owner, TClock Clock, std::function<bool()> ShiftKeyDown)
    : TCalendar(Owner, std::move(Clock), TDeferLayout{})
    , ShiftDown(ShiftKeyDown ? std::move(ShiftKeyDown) : std::function<bool()>(::ShiftKeyDown))
{
    // The base is built with its layout deferred and the layout runs here, once ShiftDown is set,
    // because laying out the month moves the current cell through SelectCell.
    LayOutMonth();
}

int TMyCalendar::DayOfCell(int ACol, int ARow) const
{
    return CalendarDayOfCell(ACol, ARow, DayOffset(), ShownMonthLength());
}

void TMyCalendar::DrawCell(QPainter& Canvas, int ACol, int ARow, const QRect& ARect,
                           TGridDrawState State)
{
    const int Day = DayOfCell(ACol, ARow);
    // Bit n is day n, e.g. MarkedDays 0x4 marks day 2; cells outside 1..31 are never shaded.
    if (Day >= 1 && Day <= 31 && ((MarkedDays >> Day) & 1u))
        Canvas.setBrush(MarkedDayColour());
    TCalendar::DrawCell(Canvas, ACol, ARow, ARect, State);
}

bool TMyCalendar::SelectCell(int ACol, int ARow)
{
    const bool Allowed = TCalendar::SelectCell(ACol, ARow);
    if (Allowed && ShiftDown()) {
        const int Day = DayOfCell(ACol, ARow);
        MarkedDays ^= std::uint32_t{1} << Day;
    }
    return Allowed;
}
