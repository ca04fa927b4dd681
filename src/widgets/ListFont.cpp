/*
 * Picks the preferred family when it is installed, or else the system's general font, and sets it
 * to 8 points.
 */
#include "ListFont.h"

#include <QFontDatabase>

QFont DefaultListFont()
{
    const QString Preferred = QStringLiteral("MS Sans Serif");
    QFont Font = QFontDatabase::hasFamily(Preferred)
                     ? QFont(Preferred)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    Font.setPointSize(8);
    return Font;
}
