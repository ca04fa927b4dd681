#include "main_environment.h"

#include "desktop_session.h"
#include "open_document.h"
#include "program_dir.h"

#include <QCoreApplication>
#include <QCursor>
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

TMainEnvironment DefaultEnvironment()
{
    TMainEnvironment Env;
    Env.Clock = NowLocal;
    Env.WorkArea = [] { return PrimaryScreenRect(true); };
    Env.ScreenGeometry = [] { return PrimaryScreenRect(false); };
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
    Env.TrayAvailable = TrayAvailable;
    Env.OpenDocument = [](const QString& Path) { OpenWithDesktop(Path); };
    Env.Quit = [] { QCoreApplication::quit(); };
    Env.ProgramDir = ProgramDirectory();
    return Env;
}
