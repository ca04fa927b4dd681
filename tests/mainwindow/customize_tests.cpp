// The options dialog, answered without a modal loop on the offscreen
// platform: Cancel changes nothing, OK takes all twelve options, the sort
// frame keeps one key, texts come from the language file, nothing is cut off.
#include "customize.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Starts from default settings, switches on each listed bool member and pins Window to one
// rectangle, so every settings value a test compares starts from the same window.
TSettings With(std::initializer_list<bool TSettings::*> On)
{
    TSettings Settings;
    for (bool TSettings::*Member : On)
        Settings.*Member = true;
    Settings.Window = {0, 0, 219, 379};
    return Settings;
}

// Runs the dialog shown but without a modal loop: Act plays the user, then
// the result the dialog closed with is returned.
TDialogRunner Answer(std::function<void(TCustomizeForm&)> Act)
{
    // The lambda keeps its own copy of Act, so the runner still works after the caller's temporary
    // has gone.
    return [Act](QDialog& Dialog) {
        // The dialog is shown but no exec() loop runs, so Act must close the dialog itself (OK,
        // Cancel, Enter or Esc) for result() to report its choice.
        Dialog.show();
        // The runner assumes it is only ever handed a TCustomizeForm; the cast is not checked.
        Act(static_cast<TCustomizeForm&>(Dialog));
        return Dialog.result();
    };
}

// Pairs a check box of the form with the settings flag it edits, so one table drives the toggling
// tests and the layout check alike.
struct TBoxOf {
    QCheckBox* TCustomizeForm::*Box;
    bool TSettings::*Setting;
};

// Nine pairs: the twelve options less the three sort keys, which the form shows as radio buttons
// and which are tested on their own.
const TBoxOf Boxes[] = {
    {&TCustomizeForm::chbMinimizeOnLoad, &TSettings::MinimizeOnLoad},
    {&TCustomizeForm::chbShOnEvIfMinimize, &TSettings::ShowOnEventIfMinimized},
    {&TCustomizeForm::chbCloseOnlyTaskbar, &TSettings::CloseOnlyFromTaskBar},
    {&TCustomizeForm::chbAskBeforeExit, &TSettings::AskBeforeExitFromProgram},
    {&TCustomizeForm::chbSavePosAndSize, &TSettings::SavePosSize},
    {&TCustomizeForm::chbAutostart, &TSettings::Autostart},
    {&TCustomizeForm::chbShAllEvents, &TSettings::ShowAllEvents},
    {&TCustomizeForm::chbAutoResize, &TSettings::AutoResize},
    {&TCustomizeForm::chbAutoHide, &TSettings::AutoHide},
};

TEST(CustomizeForm, ShowsTheSettingsAndTheLanguageTexts)
{
    TTexts Texts;
    Texts.CustomizeMnu = QStringLiteral("&Anpassen");
    Texts.AutoHide = QStringLiteral("Automatisch ausblenden");
    Texts.SortOnLoad = QStringLiteral("Sortierung beim Start:");
    TCustomizeForm Form(With({&TSettings::AutoHide, &TSettings::Autostart, &TSettings::Descending}),
                        Texts);
    // The title is the program name before the menu text with its ampersand dropped: "&Anpassen"
    // becomes "Norvella: Anpassen".
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Norvella: Anpassen"));
    EXPECT_EQ(Form.chbAutoHide->text(), QStringLiteral("Automatisch ausblenden"));
    EXPECT_TRUE(Form.chbAutoHide->toolTip().contains(QStringLiteral("Automatisch ausblenden")));
    EXPECT_EQ(Form.rgSortOnLoad->title(), QStringLiteral("Sortierung beim Start:"));
    // A text the language file leaves unset keeps the default of a fresh TTexts.
    EXPECT_EQ(Form.chbMinimizeOnLoad->text(), TTexts().MinOnLoadMnu);
    EXPECT_EQ(Form.rbNone->text(), QStringLiteral("None"));
    EXPECT_TRUE(Form.chbAutoHide->isChecked());
    EXPECT_TRUE(Form.chbAutostart->isChecked());
    EXPECT_FALSE(Form.chbAutoResize->isChecked());
    // With only Descending on, exactly its radio button is selected.
    EXPECT_TRUE(Form.rbDescending->isChecked());
    EXPECT_FALSE(Form.rbAscending->isChecked() || Form.rbNone->isChecked());
    EXPECT_EQ(Form.btnOk->text(), QStringLiteral("Ok"));
    EXPECT_EQ(Form.btnCancel->text(), QStringLiteral("Cancel"));
}

TEST(CustomizeForm, CancelChangesNothing)
{
    const TSettings Before = With({&TSettings::AutoHide, &TSettings::Ascending});
    // Every box and the sort choice are changed before Cancel, so an empty optional shows that
    // none of those changes is taken.
    const auto Chosen = RunCustomizeForm(Before, TTexts(), nullptr, Answer([](TCustomizeForm& Form) {
        for (const TBoxOf& Of : Boxes)
            (Form.*Of.Box)->click();
        Form.rbNone->click();
        Form.btnCancel->click();
    }));
    EXPECT_FALSE(Chosen.has_value());
    // Esc is Cancel too.
    EXPECT_FALSE(RunCustomizeForm(Before, TTexts(), nullptr, Answer([](TCustomizeForm& Form) {
        Form.chbAutoHide->click();
        // The Escape key closes the dialog the same way as the Cancel button.
        QTest::keyClick(&Form, Qt::Key_Escape);
    })).has_value());
}

// Each box is clicked from both starting states, for 18 runs in all.
TEST(CustomizeForm, OkTakesEachOfTheNineCheckBoxes)
{
    for (std::size_t i = 0; i < std::size(Boxes); ++i) {
        const TBoxOf& Of = Boxes[i];
        for (const bool Start : {false, true}) {
            // Ascending is on as the single sort key so that the sort frame has a value which OK
            // should leave unchanged.
            TSettings Before = With({&TSettings::Ascending});
            Before.*Of.Setting = Start;
            const auto Chosen = RunCustomizeForm(Before, TTexts(), nullptr,
                                                 Answer([&](TCustomizeForm& Form) {
                                                     (Form.*Of.Box)->click();
                                                     Form.btnOk->click();
                                                 }));
            ASSERT_TRUE(Chosen.has_value());
            TSettings Expected = Before;
            // For box 0 starting false, Expected has MinimizeOnLoad true and every other field
            // equal to Before, so a click that altered any other option fails the equality.
            Expected.*Of.Setting = !Start;
            EXPECT_EQ(*Chosen, Expected) << "box " << i << " from " << Start;
        }
    }
}

TEST(CustomizeForm, OkWithoutChangesGivesTheSameTwelveAndEnterIsOk)
{
    // Nine boxes on plus None as the sort key, with Ascending and Descending off, covers all
    // twelve options.
    const TSettings Before =
        With({&TSettings::MinimizeOnLoad, &TSettings::ShowOnEventIfMinimized,
              &TSettings::CloseOnlyFromTaskBar, &TSettings::AskBeforeExitFromProgram,
              &TSettings::SavePosSize, &TSettings::Autostart, &TSettings::None,
              &TSettings::ShowAllEvents, &TSettings::AutoResize, &TSettings::AutoHide});
    const auto Chosen = RunCustomizeForm(Before, TTexts(), nullptr, Answer([](TCustomizeForm& Form) {
        // Return triggers the default button, so the dialog closes with OK and Chosen holds a
        // value.
        QTest::keyClick(&Form, Qt::Key_Return);
    }));
    ASSERT_TRUE(Chosen.has_value());
    EXPECT_EQ(*Chosen, Before);
}

TEST(CustomizeForm, ARadioChoiceSetsExactlyOneSortKey)
{
    using TRadio = QRadioButton* TCustomizeForm::*;
    struct TCase {
        const char* Name;
        TSettings Before;
        TRadio Click;   // nullptr: none clicked
        bool Ascending, Descending, None;
    };
    const TCase Cases[] = {
        {"none set, ascending chosen", With({}), &TCustomizeForm::rbAscending, true, false, false},
        {"ascending, descending chosen", With({&TSettings::Ascending}),
         &TCustomizeForm::rbDescending, false, true, false},
        {"descending, none chosen", With({&TSettings::Descending}), &TCustomizeForm::rbNone,
         false, false, true},
        {"none set and nothing chosen stays so", With({}), nullptr, false, false, false},
        // Several keys on in the file: the one that sorts at start is shown
        // and kept, so OK does not change the start-up sort.
        {"ascending and descending in the file", With({&TSettings::Ascending, &TSettings::Descending}),
         nullptr, true, false, false},
        {"descending and none in the file", With({&TSettings::Descending, &TSettings::None}), nullptr,
         false, true, false},
    };
    for (const TCase& Case : Cases) {
        const auto Chosen = RunCustomizeForm(Case.Before, TTexts(), nullptr,
                                             Answer([&](TCustomizeForm& Form) {
                                                 // With no click the radio buttons stay as the form
                                                 // set them from Before, which the last three cases
                                                 // rely on.
                                                 if (Case.Click)
                                                     (Form.*Case.Click)->click();
                                                 Form.btnOk->click();
                                             }));
        ASSERT_TRUE(Chosen.has_value()) << Case.Name;
        EXPECT_EQ(Chosen->Ascending, Case.Ascending) << Case.Name;
        EXPECT_EQ(Chosen->Descending, Case.Descending) << Case.Name;
        EXPECT_EQ(Chosen->None, Case.None) << Case.Name;
    }
}

// Every control shows its whole text and none overlaps another.
void ExpectNothingCutOffOrOverlapping(const TCustomizeForm& Form)
{
    // Twelve widgets: the nine boxes, the sort frame and the two buttons.
    std::vector<QWidget*> Controls;
    for (const TBoxOf& Of : Boxes)
        Controls.push_back(Form.*Of.Box);
    Controls.insert(Controls.end(), {Form.rgSortOnLoad, Form.btnOk, Form.btnCancel});
    // Child geometries are compared with the form's own rect, so each control is read as placed
    // directly on the form.
    const QRect Client = Form.rect();
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const QWidget* Control = Controls[i];
        EXPECT_TRUE(Client.contains(Control->geometry())) << i;
        // A width below the size hint would cut the text; the height only has to reach the minimum
        // hint.
        EXPECT_GE(Control->width(), Control->sizeHint().width()) << i;
        EXPECT_GE(Control->height(), Control->minimumSizeHint().height()) << i;
        // Each pair is checked once, starting from j = i + 1: 66 pairs for twelve controls.
        for (std::size_t j = i + 1; j < Controls.size(); ++j)
            EXPECT_FALSE(Control->geometry().intersects(Controls[j]->geometry())) << i << " and " << j;
    }
    for (const QRadioButton* Radio : {Form.rbAscending, Form.rbDescending, Form.rbNone}) {
        // The radio buttons are measured against the frame's contents area rather than the form,
        // since they sit inside the group box.
        EXPECT_TRUE(Form.rgSortOnLoad->contentsRect().contains(Radio->geometry()));
        EXPECT_GE(Radio->width(), Radio->sizeHint().width());
    }
}

TEST(CustomizeForm, FixedDesignSizeWithNothingCutOff)
{
    TCustomizeForm Form{TSettings(), TTexts()};
    Form.show();
    // Waiting for exposure lets the layout settle before any size or position is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    EXPECT_GE(Form.width(), 269);
    EXPECT_GE(Form.height(), 351);
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize()) << "fixed size";
    ExpectNothingCutOffOrOverlapping(Form);
}

TEST(CustomizeForm, ALongerTranslationWidensTheDialogInsteadOfCuttingIt)
{
    TTexts Texts;
    // One option text far longer than its default must make the fixed dialog wider than 269, with
    // no control cut off or overlapping.
    Texts.ShEvIfMinMnu = QStringLiteral("Aufgaben anzeigen, wenn die Aufgabenliste minimiert ist, "
                                        "auch wenn sie im Infobereich liegt");
    TCustomizeForm Form(TSettings(), Texts);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    EXPECT_GT(Form.width(), 269);
    ExpectNothingCutOffOrOverlapping(Form);
}

}   // namespace
