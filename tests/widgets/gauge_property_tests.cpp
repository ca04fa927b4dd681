// The gauge's properties: defaults, range rules, clamping, and that a setter
// asks for a repaint only when what is shown changes.
#include "Gauges.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

// A fresh gauge has made no repaint requests, so later counts can be read as changes from zero.
TEST(GaugeProperties, Defaults)
{
    TGauge Gauge;
    EXPECT_EQ(Gauge.size(), QSize(100, 100));
    EXPECT_EQ(Gauge.MinValue(), 0);
    EXPECT_EQ(Gauge.MaxValue(), 100);
    EXPECT_EQ(Gauge.Progress(), 0);
    EXPECT_EQ(Gauge.Kind(), gkHorizontalBar);
    EXPECT_TRUE(Gauge.ShowText());
    EXPECT_EQ(Gauge.BorderStyle(), bsSingle);
    EXPECT_EQ(Gauge.ForeColor(), QColor(Qt::black));
    EXPECT_EQ(Gauge.BackColor(), QColor(Qt::white));
    EXPECT_EQ(Gauge.PercentComplete(), 0);
    EXPECT_EQ(Gauge.RepaintCount(), 0);
}

// One range change: the gauge's range and progress before the call, which setter gets Value, the
// expected message, and the expected values afterwards.
struct RangeCase {
    const char* Name;
    int Min, Max, Progress;        // the gauge before the call
    bool SetMin;                   // which setter is called
    int Value;
    const char* Error;             // nullptr: no error
    int MinAfter, MaxAfter, ProgressAfter;
};

TEST(GaugeProperties, RangeRules)
{
    const RangeCase Cases[] = {
        {"min above max", 0, 100, 50, true, 101, "Value must be between -2147483647 and 99", 0, 100, 50},
        {"min far above max", -5, -3, -4, true, INT_MAX, "Value must be between -2147483647 and -4", -5, -3, -4},
        {"max below min", 10, 100, 50, false, 9, "Value must be between 11 and 2147483647", 10, 100, 50},
        {"max below negative min", -20, 0, 0, false, INT_MIN, "Value must be between -19 and 2147483647", -20, 0, 0},
        {"min equal to max", 0, 100, 50, true, 100, nullptr, 100, 100, 100},
        {"max equal to min", 10, 100, 50, false, 10, nullptr, 10, 10, 10},
        {"min pulls progress up", 0, 100, 20, true, 30, nullptr, 30, 100, 30},
        {"min leaves progress above it", 0, 100, 40, true, 30, nullptr, 30, 100, 40},
        {"max pulls progress down", 0, 100, 80, false, 60, nullptr, 0, 60, 60},
        {"max leaves progress below it", 0, 100, 40, false, 60, nullptr, 0, 60, 40},
        {"widest range", 0, 100, 0, true, INT_MIN, nullptr, INT_MIN, 100, 0},
    };
    // Max is raised to INT_MAX first so that any starting Min can be set without exceeding the
    // default max of 100. Min is set before Max: for -5 to -3, setting Max to -3 while Min is
    // still 0 would throw.
    for (const RangeCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TGauge Gauge;
        Gauge.SetMaxValue(INT_MAX);
        Gauge.SetMinValue(C.Min);
        Gauge.SetMaxValue(C.Max);
        Gauge.SetProgress(C.Progress);
        // Repaints are counted only from here. A rejected value throws EInvalidOperation, leaves
        // min, max and progress unchanged, and requests no repaint. An accepted one requests
        // exactly one, even when it also pulls progress along.
        const int RepaintsBefore = Gauge.RepaintCount();
        std::string Message;
        try {
            if (C.SetMin)
                Gauge.SetMinValue(C.Value);
            else
                Gauge.SetMaxValue(C.Value);
        } catch (const EInvalidOperation& Error) {
            Message = Error.what();
        }
        // Message stays empty when nothing was thrown, which matches the nullptr rows.
        EXPECT_EQ(Message, C.Error ? C.Error : "");
        EXPECT_EQ(Gauge.MinValue(), C.MinAfter);
        EXPECT_EQ(Gauge.MaxValue(), C.MaxAfter);
        EXPECT_EQ(Gauge.Progress(), C.ProgressAfter);
        EXPECT_EQ(Gauge.RepaintCount() - RepaintsBefore, C.Error ? 0 : 1);
    }
}

// Catching it as std::logic_error shows that EInvalidOperation derives from it. 200 is above the
// default max of 100.
TEST(GaugeProperties, InvalidOperationIsALogicError)
{
    TGauge Gauge;
    EXPECT_THROW(Gauge.SetMinValue(200), std::logic_error);
}

// Values far outside 10 to 20, up to the int limits, are clamped without overflow, and the
// percentage follows the clamped value.
TEST(GaugeProperties, ProgressIsClamped)
{
    TGauge Gauge;
    Gauge.SetMinValue(10);
    Gauge.SetMaxValue(20);
    Gauge.SetProgress(-1000);
    EXPECT_EQ(Gauge.Progress(), 10);
    Gauge.SetProgress(INT_MAX);
    EXPECT_EQ(Gauge.Progress(), 20);
    EXPECT_EQ(Gauge.PercentComplete(), 100);
    Gauge.SetProgress(INT_MIN);
    EXPECT_EQ(Gauge.Progress(), 10);
    EXPECT_EQ(Gauge.PercentComplete(), 0);
}

// 1 of 3 gives 33 and 2 of 3 gives 66. Max 0 with min 0 leaves an empty range: progress is pulled
// to 0 and the percentage is 0 rather than a division by zero.
TEST(GaugeProperties, PercentCompleteIsTruncated)
{
    TGauge Gauge;
    Gauge.SetMaxValue(3);
    Gauge.SetProgress(1);
    EXPECT_EQ(Gauge.PercentComplete(), 33);
    Gauge.SetProgress(2);
    EXPECT_EQ(Gauge.PercentComplete(), 66);
    Gauge.SetMaxValue(0);   // empty range
    EXPECT_EQ(Gauge.Progress(), 0);
    EXPECT_EQ(Gauge.PercentComplete(), 0);
}

// 0 sits 2147483648 above INT_MIN in a span of 4294967295, which is just over half and truncates
// to 50.
TEST(GaugeProperties, PercentOfTheWholeIntRange)
{
    TGauge Gauge;
    Gauge.SetMaxValue(INT_MAX);
    Gauge.SetMinValue(INT_MIN);
    Gauge.SetProgress(0);
    EXPECT_EQ(Gauge.PercentComplete(), 50);
    Gauge.SetProgress(INT_MAX);
    EXPECT_EQ(Gauge.PercentComplete(), 100);
}

// Every setter, given its current value, asks for no repaint; given a new one,
// for exactly one.
TEST(GaugeRepaint, OnlyChangesRepaint)
{
    // Same passes each property's default, and Changed passes another value. Calling Changed twice
    // checks that repeating a new value is treated as no change.
    struct Setter {
        const char* Name;
        std::function<void(TGauge&)> Same;
        std::function<void(TGauge&)> Changed;
    };
    // For "Progress below range", -50 clamps to 0, the current value, so it requests no repaint.
    // 500 clamps to 100, which requests one, and a second 500 requests none.
    const Setter Setters[] = {
        {"Kind", [](TGauge& G) { G.SetKind(gkHorizontalBar); }, [](TGauge& G) { G.SetKind(gkPie); }},
        {"ShowText", [](TGauge& G) { G.SetShowText(true); }, [](TGauge& G) { G.SetShowText(false); }},
        {"BorderStyle", [](TGauge& G) { G.SetBorderStyle(bsSingle); },
         [](TGauge& G) { G.SetBorderStyle(bsNone); }},
        {"ForeColor", [](TGauge& G) { G.SetForeColor(QColor(0, 0, 0)); },
         [](TGauge& G) { G.SetForeColor(QColor(0, 0, 255)); }},
        {"BackColor", [](TGauge& G) { G.SetBackColor(QColor(255, 255, 255)); },
         [](TGauge& G) { G.SetBackColor(QColor(1, 2, 3)); }},
        {"MinValue", [](TGauge& G) { G.SetMinValue(0); }, [](TGauge& G) { G.SetMinValue(-10); }},
        {"MaxValue", [](TGauge& G) { G.SetMaxValue(100); }, [](TGauge& G) { G.SetMaxValue(1000); }},
        {"Progress", [](TGauge& G) { G.SetProgress(0); }, [](TGauge& G) { G.SetProgress(5); }},
        {"Progress below range", [](TGauge& G) { G.SetProgress(-50); },
         [](TGauge& G) { G.SetProgress(500); }},
    };
    for (const Setter& S : Setters) {
        SCOPED_TRACE(S.Name);
        TGauge Gauge;
        S.Same(Gauge);
        EXPECT_EQ(Gauge.RepaintCount(), 0);
        S.Changed(Gauge);
        EXPECT_EQ(Gauge.RepaintCount(), 1);
        S.Changed(Gauge);
        EXPECT_EQ(Gauge.RepaintCount(), 1);
    }
}

// In 0 to 1000, 10 and 19 are both 1 % after truncation, so 19 is stored but requests no repaint.
// 20 moves to 2 % and 15 back to 1 %, and each requests one.
TEST(GaugeRepaint, ProgressRepaintsOnlyWhenTheWholePercentageChanges)
{
    TGauge Gauge;
    Gauge.SetMaxValue(1000);
    Gauge.SetProgress(10);   // 1 %
    const int Start = Gauge.RepaintCount();
    Gauge.SetProgress(19);
    EXPECT_EQ(Gauge.Progress(), 19);
    EXPECT_EQ(Gauge.RepaintCount(), Start);
    Gauge.SetProgress(20);   // 2 %
    EXPECT_EQ(Gauge.RepaintCount(), Start + 1);
    Gauge.SetProgress(15);   // back to 1 %
    EXPECT_EQ(Gauge.RepaintCount(), Start + 2);
}

// A row's gauge on screen gets its values every second; only a new whole
// percentage may cost a paint.
TEST(GaugeRepaint, RefreshingWithTheSamePercentagePaintsNothing)
{
    // PaintCount counts paints actually done, not repaint requests. The exposure paint must have
    // happened first, so the baseline excludes it. With a 3600 range, seconds 1 to 35 stay at 0 %.
    // Re-setting an unchanged range and colour every tick must not paint. 36 of 3600 is exactly 1
    // % and costs one paint.
    TGauge Gauge;
    Gauge.resize(200, 3);
    Gauge.SetShowText(false);
    Gauge.SetMaxValue(3600);
    Gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Gauge));
    QApplication::processEvents();
    const int Painted = Gauge.PaintCount();
    ASSERT_GT(Painted, 0);

    for (int Second = 1; Second <= 35; ++Second) {   // 0 % for 35 ticks
        Gauge.SetMinValue(0);
        Gauge.SetMaxValue(3600);
        Gauge.SetProgress(Second);
        Gauge.SetForeColor(Qt::black);
        QApplication::processEvents();
    }
    EXPECT_EQ(Gauge.PaintCount(), Painted);

    Gauge.SetProgress(36);   // 1 %
    QApplication::processEvents();
    EXPECT_EQ(Gauge.PaintCount(), Painted + 1);
}

} // namespace
