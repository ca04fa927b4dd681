/*
 * Both calls hand a local path or an address to Qt's desktop services and return its result.
 */
#include "open_document.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenWithDesktop(const QString& Path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
}

bool OpenUrlWithDesktop(const QString& Url)
{
    return QDesktopServices::openUrl(QUrl(Url));
}
