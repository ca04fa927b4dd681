/*
 * Widget-free arithmetic of the task list: the gauge range and colour of a started task, the hint
 * texts, the auto-resize height, and two forms of the whole-row scroll layout. One form works on
 * per-row geometry; the other is a closed form for rows of equal height. Everything is a pure
 * function of its arguments except StackFromPosition and UnscrollOneRow, which update the given
 * rows in place.
 */
#include "listview_logic.h"

#include "timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int64_t NearestEven(double X)
{
    const double Floor = std::floor(X);
    const double Diff = X - Floor;
    auto Result = static_cast<std::int64_t>(Floor);
    // Rounds half to even: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0.
    if (Diff > 0.5 || (Diff == 0.5 && (Result % 2 != 0)))
        ++Result;
    return Result;
}

TRgb RampColour(std::int64_t Span, std::int64_t Elapsed)
{
    constexpr int Steps = 256;
    if (Span <= 0)
        return RampRed;
    std::int64_t R = 0;
    // For long spans, red rises by one per Step seconds. E.g. a span of 1000 gives Step 4 (3.90625
    // rounded), so 500 seconds elapsed gives R 125 and G 130.
    if (Span >= Steps) {
        const std::int64_t Step = NearestEven(static_cast<double>(Span) / Steps);
        R = NearestEven(static_cast<double>(Elapsed) / static_cast<double>(Step));
    } else {
        const std::int64_t Step = NearestEven(static_cast<double>(Steps) / static_cast<double>(Span));
        R = Elapsed * Step;
    }
    std::int64_t G = 255 - R;
    R = std::clamp<std::int64_t>(R, 0, 255);
    G = std::clamp<std::int64_t>(G, 0, 255);
    return TRgb{static_cast<int>(R), static_cast<int>(G), 0};
}

TRgb StartedTaskColour(TDateTime Start, TDateTime Deadline, TDateTime Now)
{
    // Past the deadline the colour is red without consulting the ramp.
    if (Now > Deadline)
        return RampRed;
    return RampColour(WholeSeconds(Start, Deadline), WholeSeconds(Start, Now));
}

namespace {
// Spans past the int range (about 68 years) stay at its top instead of
// wrapping round to a negative range, which the gauge would refuse.
int Saturated(std::int64_t Value)
{
    return static_cast<int>(std::clamp<std::int64_t>(Value, 0, std::numeric_limits<int>::max()));
}
}  // namespace

TGaugeValues StartedTaskGauge(TDateTime Start, TDateTime Deadline, TDateTime Now)
{
    TGaugeValues V;
    V.Min = 0;
    V.Max = Saturated(WholeSeconds(Start, Deadline));
    // Progress counts one second ahead of the elapsed whole seconds.
    V.Progress = Saturated(WholeSeconds(Start, Now) + 1);
    return V;
}

bool IsOverdueText(const std::string& TimeText)
{
    return !TimeText.empty() && TimeText.front() == '-';
}

std::string RowHintText(int Percent, const std::string& RowText)
{
    return std::to_string(Percent) + "% done. Task: " + RowText;
}

std::string TrayHintText(const std::string& RowText)
{
    return "Norvella. Nearest task: " + RowText;
}

bool DeadlineAhead(TDateTime Deadline, TDateTime Now)
{
    return Deadline - Now >= OneMillisecond;
}

int AutoResizeClientHeight(int RowsHeight)
{
    return ClockBarHeight + RowsHeight + ListAreaExtra;
}

void StackFromPosition(std::vector<TRowGeom>& Rows, int Position)
{
    int Top = 0;
    for (int i = 0; i < static_cast<int>(Rows.size()); ++i) {
        TRowGeom& Row = Rows[static_cast<std::size_t>(i)];
        // Hidden rows keep their old Top; only the visible ones are restacked.
        if (i < Position) {
            Row.Visible = false;
        } else {
            Row.Visible = true;
            Row.Top = Top;
            Top += Row.Height;
        }
    }
}

TOverflow CountOverflowRows(const std::vector<TRowGeom>& Rows, int ClientHeight)
{
    TOverflow O;
    int Sum = 0;
    for (const TRowGeom& Row : Rows) {
        if (Row.Visible) {
            Sum += Row.Height;
        } else {
            ++O.HiddenRows;
            O.LastHiddenHeight = Row.Height;
        }
        // The test runs after every row, hidden ones too, so once the sum passes ClientHeight each
        // later row adds one. E.g. visible heights 20, 20 and 20 in 50 pixels count 1.
        if (ClientHeight < Sum)
            ++O.Count;
    }
    return O;
}

bool RoomForHiddenRow(const std::vector<TRowGeom>& Rows, int ClientHeight, int HiddenHeight)
{
    if (Rows.empty())
        return false;
    const TRowGeom& Last = Rows.back();
    // Uses the last row's Top and Height, so the rows must already be stacked.
    return ClientHeight >= Last.Top + Last.Height + HiddenHeight;
}

void UnscrollOneRow(std::vector<TRowGeom>& Rows, int ScrollPos)
{
    const int Above = ScrollPos - 1;
    if (Above < 0 || Above >= static_cast<int>(Rows.size()))
        return;
    const int H = Rows[static_cast<std::size_t>(Above)].Height;
    // Rows below the revealed one shift down by its height; hidden rows are left untouched.
    for (int i = static_cast<int>(Rows.size()) - 1; i > Above; --i) {
        TRowGeom& Row = Rows[static_cast<std::size_t>(i)];
        if (Row.Visible)
            Row.Top += H;
    }
    Rows[static_cast<std::size_t>(Above)].Visible = true;
    Rows[static_cast<std::size_t>(Above)].Top = 0;
}

TRowSpan ShownRows(int Rows, int RowHeight, int ScrollPos, int ClientHeight)
{
    TRowSpan Span;
    Span.First = std::clamp(ScrollPos, 0, std::max(Rows, 0));
    if (ClientHeight <= 0 || RowHeight <= 0)
        return Span;
    // Rounds up, so a row partly in view counts: an area of 50 with rows of 20 fits 3.
    const int Fit = (ClientHeight + RowHeight - 1) / RowHeight;   // tops within the area
    Span.Count = std::min(Rows - Span.First, Fit);
    return Span;
}

TOverflow CountOverflowRows(int Rows, int RowHeight, int ScrollPos, int ClientHeight)
{
    TOverflow O;
    if (Rows <= 0)
        return O;
    O.HiddenRows = std::clamp(ScrollPos, 0, Rows);
    O.LastHiddenHeight = O.HiddenRows > 0 ? RowHeight : 0;
    const int Visible = Rows - O.HiddenRows;
    if (ClientHeight < 0) {
        O.Count = Rows;   // even the hidden rows' sum of 0 exceeds the area
    } else if (RowHeight > 0) {
        // Counts the rows that do not fit whole: 10 rows with 3 scrolled out, an area of 100 and
        // rows of 20 give 7 - 5 = 2.
        O.Count = std::max(0, Visible - ClientHeight / RowHeight);
    }
    return O;
}

bool RoomForHiddenRow(int Rows, int RowHeight, int ScrollPos, int ClientHeight, int HiddenHeight)
{
    if (Rows <= 0)
        return false;
    // The last row's top after the scroll, e.g. 10 rows at position 3 with height 20 give (10 - 1
    // - 3) * 20 = 120.
    const int LastTop = std::max(0, Rows - 1 - std::max(ScrollPos, 0)) * RowHeight;
    return ClientHeight >= LastTop + RowHeight + HiddenHeight;
}

int WheelPosition(int Delta, int Position, int Maximum)
{
    // Only an exact +120 scrolls up; a high-resolution delta such as 60 scrolls down.
    if (Delta == 120)
        return Position > 0 ? Position - 1 : Position;
    return Position < Maximum ? Position + 1 : Position;
}
