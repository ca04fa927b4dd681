#pragma once
// TCustomizeForm: the options dialog of the main menu's "Customize". It is
// created for one use from the settings and the texts, shown, and read back;
// it never reaches into the main window.

#include "dialog_runner.h"
#include "language.h"
#include "settings.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TCustomizeForm : public QDialog {
    Q_OBJECT

public:
    // Client area 269 x 351 (wider or taller only where longer texts need
    // it), fixed size, centred on the screen.
    TCustomizeForm(const TSettings& Settings, const TTexts& Texts, QWidget* Parent = nullptr);

    // Settings as given, with the twelve options as the controls hold them.
    TSettings ChosenSettings() const;

    QCheckBox* chbMinimizeOnLoad = nullptr;
    QCheckBox* chbShOnEvIfMinimize = nullptr;
    QCheckBox* chbCloseOnlyTaskbar = nullptr;
    QCheckBox* chbAskBeforeExit = nullptr;
    QCheckBox* chbSavePosAndSize = nullptr;
    QCheckBox* chbAutostart = nullptr;
    QCheckBox* chbShAllEvents = nullptr;
    QCheckBox* chbAutoResize = nullptr;
    QCheckBox* chbAutoHide = nullptr;
    QGroupBox* rgSortOnLoad = nullptr;
    QRadioButton* rbAscending = nullptr;
    QRadioButton* rbDescending = nullptr;
    QRadioButton* rbNone = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TSettings Given;
    bool Placed = false;
};

// The dialog step of Cust1Click: a new dialog filled from Settings and
// Texts, shown through Run. The chosen settings on OK; nothing otherwise.
std::optional<TSettings> RunCustomizeForm(const TSettings& Settings, const TTexts& Texts,
                                          QWidget* Parent, const TDialogRunner& Run = ExecDialog);

// A text with its "&" mnemonic markers taken out ("&&" is a plain "&"), for
// places that show it as it is: a window caption, a tooltip.
QString WithoutMnemonics(const QString& Text);
