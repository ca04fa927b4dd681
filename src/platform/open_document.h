#pragma once
// Opening a document with the desktop's default handler (xdg-open on Linux
// desktops, the shell's "open" verb on Windows).
#include <QString>

// Asks the desktop to open the file; what the desktop then does (or reports)
// is its own business. False only when no handler could be started.
bool OpenWithDesktop(const QString& Path);

// The same for an address: a web page, a file: URL, a mailto: URL.
bool OpenUrlWithDesktop(const QString& Url);
