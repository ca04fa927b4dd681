#pragma once
// TCalendar: a month grid of 7 columns and 7 rows. The header row holds the
// locale's short weekday names (Sunday first), the six rows below the day
// numbers of the month of ShownDate, which is today's date. Today's cell is
// the grid's current cell; the header row and the empty cells can never be
// current. The grid is a passive display: it is disabled, takes no input and
// never the focus, but draws in its normal colours.

#include "datetime.h"

#include <QFrame>
#include <QString>

class QPainter;

// What the grid tells the draw hook about a cell.
struct TGridDrawState {
    bool Selected = false;   // the current cell
    bool Focused = false;    // the current cell of a focused grid
    bool Fixed = false;      // a header cell
};

class TCalendar : public QFrame {
    Q_OBJECT

public:
    // Clock: the local clock when empty.
    explicit TCalendar(QWidget* Owner, TClock Clock = {});

    static constexpr int ColCount = 7;
    static constexpr int RowCount = 7;
    static constexpr int FixedCols = 0;
    static constexpr int FixedRows = 1;
    static constexpr int StartOfWeek = 0;   // Sunday in column 0

    // When set, the current cell moves only while the month is laid out.
    bool ReadOnly = false;

    // The date (no time of day) whose month is shown.
    TDateTime ShownDate() const { return FShownDate; }
    // The day number row 1, column 0 would carry: -5..1.
    int DayOffset() const { return FDayOffset; }
    // True only while LayOutMonth runs.
    bool Updating() const { return FUpdating; }

    virtual int MonthLength(int Year, int Month) const;
    virtual int ShownMonthLength() const;
    virtual bool LeapYear(int Year) const;
    virtual void LayOutMonth();

    // The text of a cell: a short weekday name, a day number or nothing.
    QString CellText(int ACol, int ARow) const;

    // The current cell.
    int Col() const { return CurrentCol; }
    int Row() const { return CurrentRow; }
    // Makes a cell current when the selection hook allows it; false when the
    // hook refused or the cell lies outside the grid.
    bool MoveCurrent(int ACol, int ARow);

    // Cell sizes follow the client area: the seven columns and seven rows
    // with the lines between them fill it.
    int DefaultColWidth() const { return ColWidth; }
    int DefaultRowHeight() const { return RowHeight; }
    int GridLineWidth() const { return LineWidth; }
    // A cell's rectangle in widget coordinates.
    QRect CellRect(int ACol, int ARow) const;

protected:
    // For derived grids: constructs without laying out the month, so that
    // the derived constructor runs LayOutMonth with its own hooks in place.
    struct TDeferLayout {};
    TCalendar(QWidget* Owner, TClock Clock, TDeferLayout);

    // Draws a cell: fills it with the canvas's brush, which the grid has set
    // for the cell (header, day or current cell) as it has the pen for the
    // text, and centres the text in it, clipped to it.
    virtual void DrawCell(QPainter& Canvas, int ACol, int ARow, const QRect& ARect,
                          TGridDrawState State);
    // May the cell become current?
    virtual bool SelectCell(int ACol, int ARow);

    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void SizeChanged();

    TClock Clock;
    TDateTime FShownDate = 0;
    int FDayOffset = 1;
    bool FUpdating = false;
    int CurrentCol = FixedCols;
    int CurrentRow = FixedRows;
    int ColWidth = 0;
    int RowHeight = 0;
    int LineWidth = 1;
};
