#include "main_environment.h"

#include "autostart.h"
#include "desktop_session.h"
#include "open_document.h"
#include "user_data_dir.h"
#include "window_frame.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>

namespace {

QRect PrimaryScreenRect(bool WorkAreaOnly)
{
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Screen)
        return QRect(0, 0, 1024, 768);
    return WorkAreaOnly ? Screen->availableGeometry() : Screen->geometry();
}

void LogLine(const QString& Text)
{
    std::fprintf(stderr, "norvella: %s\n", Text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The window a box belongs to: the parent's window, or the box already open
// above it, so that boxes stack as one chain (each blocks the one below it,
// and the window manager hands the keyboard to the newest).
QWidget* BoxOwner(QWidget* Parent)
{
    if (!Parent)
        return nullptr;
    QWidget* Owner = Parent->window();
    if (QWidget* Open = QApplication::activeModalWidget())
        Owner = Open;
    // A window not shown yet still gets its native window, so that the box
    // blocks it once it is shown.
    Owner->winId();
    return Owner;
}

// Shows a box and waits for its answer. Modal to its owner's window only: an
// application-modal box would also block the tray icon (its own small
// window) and so the tray menu's Exit.
int ShowBox(QMessageBox::Icon Icon, const QString& Caption, const QString& Text,
            QMessageBox::StandardButtons Buttons, QWidget* Parent)
{
    if (qEnvironmentVariableIsSet("NORVELLA_LOG_BOXES")) {
        QString Logged = Text;
        Logged.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        LogLine(QStringLiteral("box: %1: %2").arg(Caption, Logged));
    }
    QWidget* Owner = BoxOwner(Parent);
    QMessageBox Box(Icon, Caption, Text, Buttons, Owner);
    // Task texts and file names are shown as typed, never read as markup.
    Box.setTextFormat(Qt::PlainText);
    if (Owner)
        Box.setWindowModality(Qt::WindowModal);
    return Box.exec();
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
        ShowBox(QMessageBox::Warning, Caption, Text, QMessageBox::Ok, Parent);
    };
    Env.Question = [](QWidget* Parent, const QString& Caption, const QString& Text) {
        return ShowBox(QMessageBox::Question, Caption, Text,
                       QMessageBox::Ok | QMessageBox::Cancel, Parent) == QMessageBox::Ok;
    };
    Env.Error = [](QWidget* Parent, const QString& Text) {
        ShowBox(QMessageBox::Critical, QCoreApplication::applicationName(), Text,
                QMessageBox::Ok, Parent);
    };
    Env.YesNo = [](QWidget* Parent, const QString& Caption, const QString& Text) {
        return ShowBox(QMessageBox::NoIcon, Caption, Text, QMessageBox::Yes | QMessageBox::No,
                       Parent) == QMessageBox::Yes;
    };
    Env.ChooseFont = [](QWidget* Parent, QFont& Font) {
        bool Chosen = false;
        const QFont Picked = QFontDialog::getFont(&Chosen, Font, Parent);
        if (Chosen)
            Font = Picked;
        return Chosen;
    };
    // Modal to the main window only, as the boxes are, so that the tray menu
    // (its Exit above all) still works while a dialog is open.
    Env.RunDialog = [](QDialog& Dialog) {
        if (Dialog.parentWidget())
            Dialog.setWindowModality(Qt::WindowModal);
        return Dialog.exec();
    };
    Env.Log = LogLine;
    Env.TrayAvailable = TrayAvailable;
    Env.TrayOnStatusNotifierHost = TrayIconOnStatusNotifierHost;
    Env.ReportedFrame = ReportedFrame;
    Env.WatchReportedFrame = WatchReportedFrame;
    Env.OpenDocument = [](const QString& Path) { OpenWithDesktop(Path); };
    // quit() would first ask every window to close, and the main window's
    // close decision (a question, hiding to the tray, a failed save) could
    // refuse; exit() ends every running loop, open boxes included.
    Env.Quit = [] { QCoreApplication::exit(0); };
    Env.ApplyAutostart = [](bool On) { ApplyAutostart(On, CurrentAutostartEnvironment()); };
    Env.Files = Files;
    Env.RescueDir = UserDataDirectory();
    Env.About = DefaultAboutSetup(Files.HelpFile);
    return Env;
}
