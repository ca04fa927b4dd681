#pragma once
// The program's directory: where the executable lies; all of the program's
// files live there.
#include <QString>

// With a trailing '/'.
QString ProgramDirectory();
