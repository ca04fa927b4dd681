/*
 * Hiding to the tray needs a normal window, the taskbar-only option and no exit request. Anything
 * else closes the window, with the exit question when AskBeforeExitFromProgram is set.
 */
#include "close_rules.h"

TCloseOutcome CloseDecision(TWindowState State, bool CloseOnlyFromTaskBar, bool ExitRequested,
                            bool AskBeforeExitFromProgram)
{
    if (State == TWindowState::wsNormal && CloseOnlyFromTaskBar && !ExitRequested)
        return TCloseOutcome::HideToTray;
    return AskBeforeExitFromProgram ? TCloseOutcome::Ask : TCloseOutcome::Close;
}
