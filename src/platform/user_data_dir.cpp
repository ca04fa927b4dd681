/*
 * Uses XdgBaseDirectory with Qt's home directory, then appends a slash if needed and the fixed
 * "norvella/" part.
 */
#include "user_data_dir.h"

#include "xdg_dirs.h"

#include <QDir>

QString UserDataDirectory()
{
    QString Base = XdgBaseDirectory(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath(),
                                    QStringLiteral(".local/share"));
    if (!Base.endsWith(QLatin1Char('/')))
        Base += QLatin1Char('/');
    return Base + QStringLiteral("norvella/");
}
