/*
 * Builds the options dialog: one check box per boolean option and an exclusive group for the
 * start-up sort. Each control is captioned and given a tooltip from the language texts and is
 * checked from the given settings. The dialog fixes its size at the designed client size or
 * larger, and centres itself on a screen the first time it is shown. ChosenSettings copies the
 * given settings and overwrites only the fields that have controls. RunCustomizeForm runs the form
 * through an injected runner and returns the choice only when the dialog is accepted.
 */
#include "customize.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The designed client size in pixels; the dialog is never made smaller than this.
constexpr int DesignClientWidth = 269;
constexpr int DesignClientHeight = 351;

// Caption and tooltip from the language text, checked from the setting.
template <class TButton>
TButton* OptionButton(const QString& Text, bool Checked, QWidget* Parent)
{
    auto* Button = new TButton(Text, Parent);
    // The tooltip drops mnemonic ampersands and is converted as plain text, so "&&" shows as a
    // single "&" and text that looks like markup is not interpreted.
    Button->setToolTip(Qt::convertFromPlainText(WithoutMnemonics(Text), Qt::WhiteSpaceNormal));
    Button->setChecked(Checked);
    return Button;
}

}   // namespace

QString WithoutMnemonics(const QString& Text)
{
    QString Plain;
    Plain.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // An ampersand at the very end has no character after it and is kept. For example, "E&xit"
        // gives "Exit" and "A && B" gives "A & B".
        if (Text[i] == QLatin1Char('&') && i + 1 < Text.size())
            ++i;   // the marked letter, or the second "&" of "&&"
        Plain += Text[i];
    }
    return Plain;
}

TCustomizeForm::TCustomizeForm(const TSettings& Settings, const TTexts& Texts, QWidget* Parent)
    : QDialog(Parent), Given(Settings)
{
    setWindowTitle(QStringLiteral("Norvella: ") + WithoutMnemonics(Texts.CustomizeMnu));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);

    auto* Column = new QVBoxLayout(this);
    Column->setContentsMargins(10, 8, 10, 8);
    Column->setSpacing(2);

    chbMinimizeOnLoad = OptionButton<QCheckBox>(Texts.MinOnLoadMnu, Settings.MinimizeOnLoad, this);
    chbShOnEvIfMinimize =
        OptionButton<QCheckBox>(Texts.ShEvIfMinMnu, Settings.ShowOnEventIfMinimized, this);
    chbCloseOnlyTaskbar =
        OptionButton<QCheckBox>(Texts.ClOnlyFromTbMnu, Settings.CloseOnlyFromTaskBar, this);
    chbAskBeforeExit =
        OptionButton<QCheckBox>(Texts.AskBeforeExit, Settings.AskBeforeExitFromProgram, this);
    chbSavePosAndSize = OptionButton<QCheckBox>(Texts.SaveWindowPosSize, Settings.SavePosSize, this);
    chbAutostart = OptionButton<QCheckBox>(Texts.Autostart, Settings.Autostart, this);
    chbShAllEvents = OptionButton<QCheckBox>(Texts.ShowAllEvents, Settings.ShowAllEvents, this);
    chbAutoResize = OptionButton<QCheckBox>(Texts.AutoResize, Settings.AutoResize, this);
    chbAutoHide = OptionButton<QCheckBox>(Texts.AutoHide, Settings.AutoHide, this);
    for (QCheckBox* Box : {chbMinimizeOnLoad, chbShOnEvIfMinimize, chbCloseOnlyTaskbar,
                           chbAskBeforeExit, chbSavePosAndSize, chbAutostart, chbShAllEvents,
                           chbAutoResize, chbAutoHide})
        Column->addWidget(Box);

    // One exclusive group. Of several sort keys on in the file, the one that
    // takes effect at start is the one shown, so OK keeps the start-up sort.
    rgSortOnLoad = new QGroupBox(Texts.SortOnLoad, this);
    auto* Sorts = new QVBoxLayout(rgSortOnLoad);
    Sorts->setSpacing(2);
    rbAscending = OptionButton<QRadioButton>(Texts.Ascending, Settings.Ascending, rgSortOnLoad);
    rbDescending = OptionButton<QRadioButton>(
        Texts.Descending, Settings.Descending && !Settings.Ascending, rgSortOnLoad);
    // Ascending takes precedence over Descending, and both over None, so at most one button starts
    // checked. If the file sets none of them, no button starts checked, and OK then writes all
    // three as false.
    rbNone = OptionButton<QRadioButton>(
        Texts.None, Settings.None && !Settings.Ascending && !Settings.Descending, rgSortOnLoad);
    for (QRadioButton* Button : {rbAscending, rbDescending, rbNone})
        Sorts->addWidget(Button);
    Column->addSpacing(2);
    Column->addWidget(rgSortOnLoad);
    Column->addStretch(1);

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(btnOk);
    Buttons->addWidget(btnCancel);
    Column->addLayout(Buttons);

    // The designed size, unless the texts (a translation, a large font)
    // need more: nothing is cut off.
    const QSize Needed = sizeHint();
    // For example, a hint of 300 by 340 gives a fixed size of 300 by 351.
    setFixedSize(std::max(DesignClientWidth, Needed.width()),
                 std::max(DesignClientHeight, Needed.height()));
}

TSettings TCustomizeForm::ChosenSettings() const
{
    // Starting from Given keeps every setting that has no control in this dialog unchanged.
    TSettings Chosen = Given;
    Chosen.MinimizeOnLoad = chbMinimizeOnLoad->isChecked();
    Chosen.ShowOnEventIfMinimized = chbShOnEvIfMinimize->isChecked();
    Chosen.CloseOnlyFromTaskBar = chbCloseOnlyTaskbar->isChecked();
    Chosen.AskBeforeExitFromProgram = chbAskBeforeExit->isChecked();
    Chosen.SavePosSize = chbSavePosAndSize->isChecked();
    Chosen.Autostart = chbAutostart->isChecked();
    Chosen.Ascending = rbAscending->isChecked();
    Chosen.Descending = rbDescending->isChecked();
    Chosen.None = rbNone->isChecked();
    Chosen.ShowAllEvents = chbShAllEvents->isChecked();
    Chosen.AutoResize = chbAutoResize->isChecked();
    Chosen.AutoHide = chbAutoHide->isChecked();
    return Chosen;
}

void TCustomizeForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Placed limits the centring to the first show, so if the dialog is shown again it stays where
    // the user moved it.
    if (Placed)
        return;
    Placed = true;
    // Centred on the screen, whatever the main window's place.
    const QScreen* Screen = parentWidget() ? parentWidget()->screen() : screen();
    if (Screen) {
        QRect Frame = frameGeometry();
        // The frame geometry, not the client area, is centred within the available area, so the
        // title bar is included in the centring.
        Frame.moveCenter(Screen->availableGeometry().center());
        move(Frame.topLeft());
    }
}

std::optional<TSettings> RunCustomizeForm(const TSettings& Settings, const TTexts& Texts,
                                          QWidget* Parent, const TDialogRunner& Run)
{
    TCustomizeForm Form(Settings, Texts, Parent);
    // Run gets a form that lives on this stack frame, so Run must finish with the dialog before
    // returning. Any result other than Accepted gives nullopt.
    if (Run(Form) != QDialog::Accepted)
        return std::nullopt;
    return Form.ChosenSettings();
}
