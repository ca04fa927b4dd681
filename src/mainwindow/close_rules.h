#pragma once
// What happens when the user tries to close the main window.

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

enum class TCloseOutcome {
    HideToTray,   // not closed: hidden to the tray instead
    Close,        // closed without a question
    Ask,          // closed only if the user answers OK to the exit question
};

TCloseOutcome CloseDecision(TWindowState State, bool CloseOnlyFromTaskBar, bool ExitRequested,
                            bool AskBeforeExitFromProgram);
