#pragma once
// The freedesktop base directories ($XDG_DATA_HOME, $XDG_CONFIG_HOME).

#include <QString>

// The directory an XDG variable names: its Value when that is an absolute
// path, else Default under Home (Home + '/' + Default) when it is unset,
// empty or relative. As given: not cleaned, no trailing '/' added.
QString XdgBaseDirectory(const QString& Value, const QString& Home, const QString& Default);
