#include "user_data_dir.h"

#include <QDir>

QString UserDataDirectory()
{
    QString Base = qEnvironmentVariable("XDG_DATA_HOME");
    if (Base.isEmpty() || !QDir::isAbsolutePath(Base))
        Base = QDir::homePath() + QStringLiteral("/.local/share");
    if (!Base.endsWith(QLatin1Char('/')))
        Base += QLatin1Char('/');
    return Base + QStringLiteral("norvella/");
}
