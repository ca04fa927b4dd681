/*
 * Runs the dialog's modal loop and returns its result code.
 */
#include "dialog_runner.h"

#include <QDialog>

int ExecDialog(QDialog& Dialog)
{
    return Dialog.exec();
}
