// The month calendar as drawn: today as the current cell, the header row and
// empty cells that never become current, cell sizes that follow the control,
// marked days on aqua and the Shift rule.
#include "MyCalendar.h"

#include "calendar_math.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// A Wednesday; May 2026 starts on a Friday and has 31 days.
const TDateTime Today = EncodeDateTime(2026, 5, 13, 9, 30, 15, 250);

// Fixture for the drawn calendar tests. Each test calls Create before using Grid, which stays null
// until then.
class Calendar : public ::testing::Test {
protected:
    void Create(TDateTime Now = Today)
    {
        Owner = std::make_unique<QWidget>();
        Owner->resize(400, 200);
        // The clock lambda copies Now, so the shown month is fixed at creation. The Shift lambda
        // reads the fixture member through this, so a test can flip Shift later and the next move
        // sees it.
        Grid = new TMyCalendar(Owner.get(), [Now] { return Now; }, [this] { return Shift; });
        Grid->setGeometry(140, 24, 193, 120);
        Owner->show();
        // The window must be exposed before grab() is called, so that the pixel checks read a
        // painted image.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Owner.get()));
    }

    // Goes through the grid's own DayOffset, so the rectangle follows whatever month the calendar
    // laid out.
    QRect CellOfDay(int Day) const
    {
        const TGridCell Cell = CalendarCellOfDay(Day, Grid->DayOffset());
        return Grid->CellRect(Cell.Col, Cell.Row);
    }

    // The colour a cell is filled with (its corner, away from the text).
    static QColor Fill(const QImage& Image, const QRect& Cell)
    {
        // One pixel in from the top-left corner, where centred day text does not reach.
        return Image.pixelColor(Cell.topLeft() + QPoint(1, 1));
    }

    QColor Active(QPalette::ColorRole Role) const
    {
        return Grid->palette().color(QPalette::Active, Role);
    }

    bool Shift = false;
    std::unique_ptr<QWidget> Owner;
    // Freed through Qt parenthood. Calling Create again replaces Owner, which deletes the previous
    // calendar.
    TMyCalendar* Grid = nullptr;   // owned by Owner
};

TEST_F(Calendar, ShowsTodaysMonthWithTodayAsTheCurrentCell)
{
    Create();
    EXPECT_EQ(Grid->ShownDate(), EncodeDate(2026, 5, 13));
    // May 2026 starts on Friday, weekday 6 counted from Sunday as 1, so the offset is 2 - 6 = -4.
    // Day 13 then has index 13 + 4 = 17, which is column 3, row 17 / 7 + 1 = 3.
    EXPECT_EQ(Grid->DayOffset(), -4);
    EXPECT_EQ(Grid->ShownMonthLength(), 31);
    EXPECT_FALSE(Grid->Updating());
    EXPECT_EQ(Grid->CellText(Grid->Col(), Grid->Row()), QStringLiteral("13"));
    EXPECT_EQ(Grid->MarkedDays, 0u);
    // A passive display: no input, never the focus.
    EXPECT_FALSE(Grid->isEnabled());
    EXPECT_EQ(Grid->focusPolicy(), Qt::NoFocus);

    const QImage Image = Grid->grab().toImage();
    EXPECT_EQ(Fill(Image, CellOfDay(13)), Active(QPalette::Highlight));
    EXPECT_EQ(Fill(Image, CellOfDay(12)), Active(QPalette::Base));
    EXPECT_EQ(Fill(Image, CellOfDay(14)), Active(QPalette::Base));
}

TEST_F(Calendar, HeaderRowHoldsShortWeekdayNamesFromSunday)
{
    Create();
    const char* const Names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int Col = 0; Col < 7; ++Col)
        EXPECT_EQ(Grid->CellText(Col, 0), QString::fromLatin1(Names[Col])) << Col;
    // Friday the 1st, Sunday the 31st in row 6.
    EXPECT_EQ(Grid->CellText(5, 1), QStringLiteral("1"));
    // Column 4 of row 1 has index 4, which is day 4 - 4 = 0, so it is blank.
    EXPECT_EQ(Grid->CellText(4, 1), QString());
    EXPECT_EQ(Grid->CellText(0, 6), QStringLiteral("31"));
    EXPECT_EQ(Grid->CellText(1, 6), QString());
}

TEST_F(Calendar, HeaderAndEmptyCellsNeverBecomeCurrent)
{
    Create();
    for (int Col = 0; Col < 7; ++Col)
        EXPECT_FALSE(Grid->MoveCurrent(Col, 0)) << Col;
    EXPECT_FALSE(Grid->MoveCurrent(0, 1));   // before the 1st
    EXPECT_FALSE(Grid->MoveCurrent(6, 6));   // after the 31st
    EXPECT_FALSE(Grid->MoveCurrent(7, 1));   // outside the grid
    EXPECT_EQ(Grid->CellText(Grid->Col(), Grid->Row()), QStringLiteral("13"));

    EXPECT_TRUE(Grid->MoveCurrent(2, 4));
    EXPECT_EQ(Grid->CellText(Grid->Col(), Grid->Row()), QStringLiteral("19"));
    // ReadOnly refuses even a cell holding a day, here the 13th at (3, 3).
    Grid->ReadOnly = true;
    EXPECT_FALSE(Grid->MoveCurrent(3, 3));
    EXPECT_EQ(Grid->CellText(Grid->Col(), Grid->Row()), QStringLiteral("19"));
}

TEST_F(Calendar, FebruaryHasTheDaysOfItsYear)
{
    struct Case { int Year; int Days; };
    for (const Case C : {Case{2024, 29}, Case{2023, 28}, Case{1900, 28}, Case{2000, 29}}) {
        // A fresh calendar per year, since the month is only taken from the clock at creation.
        Create(EncodeDateTime(C.Year, 2, 10, 12, 0, 0));
        int Shown = 0;
        // Row 0 is the header, so only rows 1 to 6 hold days.
        for (int Row = 1; Row < 7; ++Row) {
            for (int Col = 0; Col < 7; ++Col)
                Shown += Grid->CellText(Col, Row).isEmpty() ? 0 : 1;
        }
        EXPECT_EQ(Shown, C.Days) << C.Year;
        EXPECT_EQ(Grid->CellText(Grid->Col(), Grid->Row()), QStringLiteral("10")) << C.Year;
    }
}

TEST_F(Calendar, CellsFillTheControlAsItsSizeChanges)
{
    Create();
    for (const QSize Size : {QSize(193, 120), QSize(250, 180), QSize(100, 60)}) {
        Grid->resize(Size);
        // Lets the resize event run so the cell sizes are recomputed before they are read.
        QTest::qWait(0);
        const QRect Client = Grid->contentsRect();
        // Six pixels are kept back before dividing among seven columns. A contents width of 193
        // gives (193 - 6) / 7 = 26.
        EXPECT_EQ(Grid->DefaultColWidth(), (Client.width() - 6) / 7) << Size.width();
        EXPECT_EQ(Grid->DefaultRowHeight(), (Client.height() - 6) / 7) << Size.height();
        EXPECT_LE(Grid->CellRect(6, 6).right(), Client.right());
        EXPECT_LE(Grid->CellRect(6, 6).bottom(), Client.bottom());
    }
}

TEST_F(Calendar, MarkedDaysAreDrawnOnAqua)
{
    Create();
    // Bit n stands for day n, so this marks the 5th and the 20th.
    Grid->MarkedDays = (1u << 5) | (1u << 20);
    Grid->update();
    const QImage Image = Grid->grab().toImage();
    for (int Day = 1; Day <= 31; ++Day) {
        const bool Aqua = Fill(Image, CellOfDay(Day)) == QColor(0, 255, 255);
        EXPECT_EQ(Aqua, Day == 5 || Day == 20) << Day;
    }
    for (int Col = 0; Col < 7; ++Col)
        EXPECT_NE(Fill(Image, Grid->CellRect(Col, 0)), QColor(0, 255, 255)) << Col;
    // Marking other days leaves today's highlight as it was.
    EXPECT_EQ(Fill(Image, CellOfDay(13)), Active(QPalette::Highlight));
}

TEST_F(Calendar, ShiftHeldWhileTheCurrentCellMovesTogglesItsDay)
{
    Shift = true;
    // Laying out the month counts as a move with Shift held, so today's bit 13 is set.
    Create();   // the month is laid out with Shift down: today is marked
    EXPECT_EQ(Grid->MarkedDays, 1u << 13);
    EXPECT_EQ(Fill(Grid->grab().toImage(), CellOfDay(13)), QColor(0, 255, 255));

    EXPECT_TRUE(Grid->MoveCurrent(2, 4));   // the 19th
    EXPECT_EQ(Grid->MarkedDays, (1u << 13) | (1u << 19));
    // Moving onto the cell that is already current still succeeds, and toggles the 19th off again.
    EXPECT_TRUE(Grid->MoveCurrent(2, 4));
    EXPECT_EQ(Grid->MarkedDays, 1u << 13);
    EXPECT_FALSE(Grid->MoveCurrent(0, 1));   // refused: nothing toggles
    EXPECT_EQ(Grid->MarkedDays, 1u << 13);

    Shift = false;
    // With Shift released, a move changes the current cell only.
    EXPECT_TRUE(Grid->MoveCurrent(2, 4));
    EXPECT_EQ(Grid->MarkedDays, 1u << 13);
}

TEST(PlainCalendar, LaysOutTodayAtCreation)
{
    QWidget Owner;
    // The plain calendar takes only a clock and is never shown. It still lays out today's month in
    // its constructor, and the stack-held Owner frees it.
    auto* Grid = new TCalendar(&Owner, [] { return Today; });
    EXPECT_EQ(Grid->CellText(Grid->Col(), Grid->Row()), QStringLiteral("13"));
    EXPECT_FALSE(Grid->isEnabled());
}

}   // namespace
