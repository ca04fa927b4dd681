#pragma once
// The state of modifier keys at this moment (not as of the last input event).

// True while a Shift key is held down.
bool ShiftKeyDown();
