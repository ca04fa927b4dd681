#include "main_environment.h"

#include "autostart.h"
#include "desktop_session.h"
#include "open_document.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

QRect PrimaryScreenRect(bool WorkAreaOnly)
{
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Screen)
        return QRect(0, 0, 1024, 768);
    return WorkAreaOnly ? Screen->availableGeometry() : Screen->geometry();
}

}   // namespace

TMainEnvironment DefaultEnvironment(const TProgramFiles& Files)
{
    TMainEnvironment Env;
    Env.Clock = NowLocal;
    Env.WorkArea = [] { return PrimaryScreenRect(true); };
    Env.ScreenGeometry = [] { return PrimaryScreenRect(false); };
    Env.WorkAreas = [] {
        std::vector<QRect> Areas;
        for (const QScreen* Screen : QGuiApplication::screens())
            Areas.push_back(Screen->availableGeometry());
        return Areas;
    };
    Env.CursorPos = [] { return QCursor::pos(); };
    Env.Warning = [](QWidget* Parent, const QString& Caption, const QString& Text) {
        QMessageBox Box(QMessageBox::Warning, Caption, Text, QMessageBox::Ok, Parent);
        Box.exec();
    };
    Env.Question = [](QWidget* Parent, const QString& Caption, const QString& Text) {
        QMessageBox Box(QMessageBox::Question, Caption, Text,
                        QMessageBox::Ok | QMessageBox::Cancel, Parent);
        return Box.exec() == QMessageBox::Ok;
    };
    Env.Error = [](QWidget* Parent, const QString& Text) {
        QMessageBox Box(QMessageBox::Critical, QCoreApplication::applicationName(), Text,
                        QMessageBox::Ok, Parent);
        Box.exec();
    };
    Env.RunDialog = [](QDialog& Dialog) { return Dialog.exec(); };
    Env.TrayAvailable = TrayAvailable;
    Env.OpenDocument = [](const QString& Path) { OpenWithDesktop(Path); };
    Env.Quit = [] { QCoreApplication::quit(); };
    Env.ApplyAutostart = [](bool On) { ApplyAutostart(On, CurrentAutostartEnvironment()); };
    Env.Files = Files;
    return Env;
}
