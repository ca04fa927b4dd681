/*
 * Uses Qt's executable directory, adding a trailing slash when it lacks one.
 */
#include "program_dir.h"

#include <QCoreApplication>

QString ProgramDirectory()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
