#pragma once
// How the program shows its dialogs modally (the options, the editor, the
// About box): one runner type, so that tests answer any of them without a
// modal loop.
#include <functional>

class QDialog;

// Shows a dialog modally and returns its result (QDialog::Accepted for OK).
using TDialogRunner = std::function<int(QDialog& Dialog)>;

// The real thing: QDialog::exec.
int ExecDialog(QDialog& Dialog);
