/*
 * Picks an XDG base directory: the variable's absolute value, else Default under Home.
 */
#include "xdg_dirs.h"

#include <QDir>

QString XdgBaseDirectory(const QString& Value, const QString& Home, const QString& Default)
{
    if (!Value.isEmpty() && QDir::isAbsolutePath(Value))
        return Value;
    return Home + QLatin1Char('/') + Default;
}
