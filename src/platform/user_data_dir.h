#pragma once
// The user's own data directory for Norvella, outside the program's
// directory: $XDG_DATA_HOME/norvella/, or ~/.local/share/norvella/ when
// XDG_DATA_HOME is unset, empty or not an absolute path. With a trailing '/'.
// It may not exist yet.

#include <QString>

QString UserDataDirectory();
