// Where the About box's links lead and what it reads its version from, in
// the installed program.
#include "About.h"

#include "open_document.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

// Set by whoever builds the package (CMake cache settings of the same name);
// empty in a plain build, and the box then leaves those lines out.
#ifndef NORVELLA_MAKER_URL
#define NORVELLA_MAKER_URL ""
#endif
#ifndef NORVELLA_CONTACT_EMAIL
#define NORVELLA_CONTACT_EMAIL ""
#endif

TAboutSetup DefaultAboutSetup(const QString& HelpFile)
{
    TAboutSetup Setup;
    Setup.ExecutablePath = QCoreApplication::applicationFilePath();
    if (!HelpFile.isEmpty())
        Setup.ProductPage = QUrl::fromLocalFile(HelpFile).toString();
    Setup.MakerSite = QStringLiteral(NORVELLA_MAKER_URL);
    Setup.ContactEmail = QStringLiteral(NORVELLA_CONTACT_EMAIL);
    Setup.OpenUrl = [](const QString& Url) { OpenUrlWithDesktop(Url); };
    Setup.DesktopArea = [] {
        const QScreen* Screen = QGuiApplication::primaryScreen();
        return Screen ? Screen->availableGeometry() : QRect();
    };
    return Setup;
}
