#pragma once
// Arithmetic of the task list view, kept apart from the widgets so tests can
// call it without a window: the gauge's values and colour ramp, the texts of
// the row hint and the tray hint, the auto-resize height, the scroll layout
// of the rows and the mouse wheel.

#include "datetime.h"

#include <cstdint>
#include <string>
#include <vector>

// Height of the clock bar along the window's bottom.
inline constexpr int ClockBarHeight = 25;
// What the list area needs beyond its rows (its border and a small margin).
inline constexpr int ListAreaExtra = 5;
// The tray hint before any task with a deadline ahead has been seen.
inline constexpr const char* DefaultTrayHint = "Norvella";

struct TRgb {
    int R = 0, G = 0, B = 0;
    bool operator==(const TRgb&) const = default;
};

inline constexpr TRgb RampRed{255, 0, 0};

// The integer nearest to X, halves going to the even neighbour.
std::int64_t NearestEven(double X);

// Gauge colour of a started task from its span and the seconds elapsed since
// its start (both whole seconds): green at the start, yellow half way, red at
// the deadline, in 256 steps. A span of zero seconds gives red.
TRgb RampColour(std::int64_t Span, std::int64_t Elapsed);

// Gauge colour of a started task (Now later than Start): red once the
// deadline has passed, else the ramp.
TRgb StartedTaskColour(TDateTime Start, TDateTime Deadline, TDateTime Now);

// Range and progress of a started task's gauge in whole seconds; spans past
// the int range are held at its top.
struct TGaugeValues {
    int Min = 0, Max = 100, Progress = 0;
    bool operator==(const TGaugeValues&) const = default;
};
TGaugeValues StartedTaskGauge(TDateTime Start, TDateTime Deadline, TDateTime Now);

// A remaining-time text that begins with "-" belongs to an overdue task.
bool IsOverdueText(const std::string& TimeText);

// "<percent>% done. Task: <RowText>"
std::string RowHintText(int Percent, const std::string& RowText);
// "Norvella. Nearest task: <RowText>"
std::string TrayHintText(const std::string& RowText);
// The tray hint names a task only while its deadline is at least one
// millisecond ahead of Now.
bool DeadlineAhead(TDateTime Deadline, TDateTime Now);

// Client height of an auto-resized window: clock bar + rows + 5.
int AutoResizeClientHeight(int RowsHeight);

// Width of a row's time label: the widest time text plus a margin.
inline int TimeLabelWidth(int TimeTextWidth) { return TimeTextWidth + 6; }

// --- Scrolling by whole rows ----------------------------------------------

struct TRowGeom {
    int Top = 0;
    int Height = 0;
    bool Visible = true;
    bool operator==(const TRowGeom&) const = default;
};

// Rows 0..Position-1 hidden, the others visible and stacked from top 0.
void StackFromPosition(std::vector<TRowGeom>& Rows, int Position);

struct TOverflow {
    int Count = 0;             // rows whose bottom lies below the client area
    int HiddenRows = 0;        // rows scrolled out of view at the top
    int LastHiddenHeight = 0;  // height of the last hidden row met (0: none)
};
// Walks the rows with a running sum of the visible rows' heights and counts
// one overflowing row after each row whose sum exceeds ClientHeight.
TOverflow CountOverflowRows(const std::vector<TRowGeom>& Rows, int ClientHeight);

// The scroll bar's maximum when rows overflow: the rows hidden above plus the
// visible rows that do not fit, so that every row can be scrolled into view.
inline int ScrollMaximum(const TOverflow& O) { return O.HiddenRows + O.Count; }

// After a resize with no overflow: true when the client area has room for the
// hidden row just above the visible ones.
bool RoomForHiddenRow(const std::vector<TRowGeom>& Rows, int ClientHeight, int HiddenHeight);

// Moves the visible rows down by the hidden row's height and shows the row
// just above them (row ScrollPos - 1) at top 0.
void UnscrollOneRow(std::vector<TRowGeom>& Rows, int ScrollPos);

// --- Rows of one height ----------------------------------------------------
// Every row of a rebuild has the same height, so the layout above has a
// closed form that costs as little for 100,000 rows as for ten. In each, rows
// 0..ScrollPos-1 are scrolled out and the others stacked from the top.

struct TRowSpan {
    int First = 0;
    int Count = 0;
    bool operator==(const TRowSpan&) const = default;
};
// The rows in the list area: a row is shown while its top lies within it.
TRowSpan ShownRows(int Rows, int RowHeight, int ScrollPos, int ClientHeight);
// CountOverflowRows of such rows.
TOverflow CountOverflowRows(int Rows, int RowHeight, int ScrollPos, int ClientHeight);
// RoomForHiddenRow of such rows (a last row scrolled out counts as at the top).
bool RoomForHiddenRow(int Rows, int RowHeight, int ScrollPos, int ClientHeight, int HiddenHeight);

// New scroll position for a wheel delta: exactly +120 (one notch away from the
// user) scrolls up by one row, every other delta down by one; never past
// 0 or Maximum.
int WheelPosition(int Delta, int Position, int Maximum);
