/*
 * A month grid drawn by hand on a QFrame. The constructor reads the clock once to fix the shown
 * date, and LayOutMonth derives the day offset and moves the current cell to today. CellText turns
 * cells into weekday names or day numbers through the calendar arithmetic, and paintEvent chooses
 * colours for each cell before handing it to DrawCell. MoveCurrent asks SelectCell first, and with
 * ReadOnly set that only succeeds while LayOutMonth holds FUpdating. Derived grids use the
 * deferring constructor and call LayOutMonth themselves, so that their own overrides take part.
 */
#include "cCalendar.h"

#include "calendar_math.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>

TCalendar::TCalendar(QWidget* Owner, TClock Clock)
    : TCalendar(Owner, std::move(Clock), TDeferLayout{})
{
    // Virtual calls made here reach TCalendar's own hooks, because no derived part exists yet.
    LayOutMonth();
}

TCalendar::TCalendar(QWidget* Owner, TClock AClock, TDeferLayout)
    : QFrame(Owner)
    , Clock(AClock ? std::move(AClock) : TClock(NowLocal))
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    // The shown date comes from a single clock reading with the time of day dropped; nothing here
    // refreshes it later.
    FShownDate = DateOf(Clock());
    SizeChanged();
}

int TCalendar::MonthLength(int Year, int Month) const
{
    return CalendarMonthLength(Year, Month);
}

int TCalendar::ShownMonthLength() const
{
    const TDateParts Shown = DecodeDateTime(FShownDate);
    // An undecodable shown date gives length 0, which leaves every day cell empty.
    return Shown.Valid ? MonthLength(Shown.Year, Shown.Month) : 0;
}

bool TCalendar::LeapYear(int Year) const
{
    return CalendarLeapYear(Year);
}

void TCalendar::LayOutMonth()
{
    // The guard keeps FUpdating set for the whole layout and clears it on every way out, so
    // SelectCell lets the move through even when ReadOnly is set.
    struct TUpdating {
        bool& Flag;
        explicit TUpdating(bool& F) : Flag(F) { Flag = true; }
        ~TUpdating() { Flag = false; }
    } Guard(FUpdating);
    const TDateParts Shown = DecodeDateTime(FShownDate);
    if (Shown.Valid) {
        // Example: a month starting on Wednesday gives FirstWeekday 4 and offset 2 - 4 = -2.
        // Today, the 15th, maps to (15 + 2) % 7 = 3 and 17 / 7 + 1 = 3, which is column 3, row 3.
        FDayOffset = CalendarDayOffset(CalendarFirstWeekday(Shown.Year, Shown.Month), StartOfWeek);
        const TGridCell Today = CalendarCellOfDay(Shown.Day, FDayOffset);
        MoveCurrent(Today.Col, Today.Row);
    }
    update();
}

QString TCalendar::CellText(int ACol, int ARow) const
{
    if (ACol < 0 || ACol >= ColCount || ARow < 0 || ARow >= RowCount)
        return {};
    if (ARow == 0) {
        // Sunday-first number 1..7; QLocale counts Monday = 1 ... Sunday = 7.
        const int SundayFirst = (StartOfWeek + ACol) % 7 + 1;
        return QLocale::system().dayName(SundayFirst == 1 ? 7 : SundayFirst - 1,
                                         QLocale::ShortFormat);
    }
    const int Day = CalendarDayOfCell(ACol, ARow, FDayOffset, ShownMonthLength());
    return Day > 0 ? QString::number(Day) : QString();
}

bool TCalendar::MoveCurrent(int ACol, int ARow)
{
    if (ACol < 0 || ACol >= ColCount || ARow < 0 || ARow >= RowCount)
        return false;
    if (!SelectCell(ACol, ARow))
        return false;
    // Only the old and the new current cell are repainted.
    if (ACol != CurrentCol || ARow != CurrentRow) {
        update(CellRect(CurrentCol, CurrentRow));
        CurrentCol = ACol;
        CurrentRow = ARow;
        update(CellRect(CurrentCol, CurrentRow));
    }
    return true;
}

bool TCalendar::SelectCell(int ACol, int ARow)
{
    if (ReadOnly && !FUpdating)
        return false;
    // Empty day cells are refused here. Header cells carry text and are refused by the row check
    // below.
    if (CellText(ACol, ARow).isEmpty())
        return false;
    // The grid's own rule: a header cell never becomes current.
    return ACol >= FixedCols && ARow >= FixedRows;
}

QRect TCalendar::CellRect(int ACol, int ARow) const
{
    const QRect Client = contentsRect();
    // Each step covers one cell plus one grid line. With ColWidth 20 and LineWidth 1, column 3
    // starts 63 pixels from the left.
    return QRect(Client.left() + ACol * (ColWidth + LineWidth),
                 Client.top() + ARow * (RowHeight + LineWidth), ColWidth, RowHeight);
}

void TCalendar::SizeChanged()
{
    const QRect Client = contentsRect();
    // Seven cells share the space left after six lines. A width of 146 gives (146 - 6) / 7 = 20,
    // and any remainder stays unused at the right.
    ColWidth = (Client.width() - 6 * LineWidth) / 7;
    RowHeight = (Client.height() - 6 * LineWidth) / 7;
}

void TCalendar::resizeEvent(QResizeEvent* Event)
{
    QFrame::resizeEvent(Event);
    SizeChanged();
}

void TCalendar::DrawCell(QPainter& Canvas, int ACol, int ARow, const QRect& ARect, TGridDrawState)
{
    const QString Text = CellText(ACol, ARow);
    // The brush was chosen per cell by paintEvent (header, day or current cell).
    Canvas.fillRect(ARect, Canvas.brush());
    const QFontMetrics Metrics(Canvas.font());
    // Text wider than the cell gets a negative margin; the clip below cuts it off at the cell's
    // edges.
    const int X = ARect.left() + (ARect.width() - Metrics.horizontalAdvance(Text)) / 2;
    const int Y = ARect.top() + (ARect.height() - Metrics.height()) / 2;
    Canvas.save();
    Canvas.setClipRect(ARect, Qt::IntersectClip);
    Canvas.drawText(X, Y + Metrics.ascent(), Text);
    Canvas.restore();
}

void TCalendar::paintEvent(QPaintEvent* Event)
{
    QFrame::paintEvent(Event);
    QPainter Canvas(this);
    const QRect Client = contentsRect();
    Canvas.setClipRect(Client & Event->rect());
    Canvas.setFont(font());
    // A disabled grid still shows today and the marks in its normal colours.
    const QPalette& Colours = palette();
    // Colours always come from the Active group, so the disabled grid does not turn grey.
    const auto Colour = [&Colours](QPalette::ColorRole Role) {
        return Colours.color(QPalette::Active, Role);
    };
    Canvas.fillRect(Client, Colour(QPalette::Base));
    // The grid area is filled with Mid first. The cells painted over it leave gaps of LineWidth,
    // and these show as the grid lines.
    Canvas.fillRect(QRect(Client.topLeft(), QSize(ColCount * (ColWidth + LineWidth) - LineWidth,
                                                  RowCount * (RowHeight + LineWidth) - LineWidth)),
                    Colour(QPalette::Mid));
    for (int Row = 0; Row < RowCount; ++Row) {
        for (int Col = 0; Col < ColCount; ++Col) {
            const QRect Cell = CellRect(Col, Row);
            // Cells outside the area to repaint are skipped.
            if (!Cell.intersects(Event->rect()))
                continue;
            TGridDrawState State;
            State.Fixed = Row < FixedRows || Col < FixedCols;
            State.Selected = !State.Fixed && Col == CurrentCol && Row == CurrentRow;
            State.Focused = State.Selected && hasFocus();
            QPalette::ColorRole Back = QPalette::Base;
            QPalette::ColorRole Text = QPalette::Text;
            if (State.Fixed) {
                Back = QPalette::Button;
                Text = QPalette::ButtonText;
            } else if (State.Selected) {
                Back = QPalette::Highlight;
                Text = QPalette::HighlightedText;
            }
            Canvas.setBrush(Colour(Back));
            Canvas.setPen(Colour(Text));
            DrawCell(Canvas, Col, Row, Cell, State);
        }
    }
}
