/*
 * Asks Qt for the live modifier state and tests only Shift.
 */
#include "key_state.h"

#include <QGuiApplication>

bool ShiftKeyDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}
