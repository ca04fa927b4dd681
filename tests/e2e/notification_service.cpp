// A notification service for the end-to-end tests, on the session bus of a
// dbus-run-session:
//
//   norvella-test-notifications serve LOG   owns org.freedesktop.Notifications,
//                                           appends every call to LOG ("ready"
//                                           first), runs until ended
//   norvella-test-notifications invoke      clicks the newest open notice of
//                                           the running service (its default
//                                           action); exit 0 when there was one
#include "fake_notifications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>

#include <cstdio>

namespace {

const QString ControlPath = QStringLiteral("/org/norvella/TestNotifications");
const QString ControlInterface = QStringLiteral("org.norvella.TestNotifications");

// Exports InvokeDefault on the same connection that owns org.freedesktop.Notifications, so the
// invoke command can reach it by that name at ControlPath. The returned number comes straight from
// the fake service, and Invoke reads 0 as "no open notice".
class TControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.norvella.TestNotifications")
public:
    explicit TControl(TFakeNotificationService& Service) : Service(Service) {}

public slots:
    uint InvokeDefault() { return Service.InvokeDefault(); }

private:
    TFakeNotificationService& Service;
};

int Serve(const QString& LogPath)
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    // These strings are capability names from the desktop notification specification.
    TFakeNotificationService Service(
        {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")});
    Service.LogPath = LogPath;
    TControl Control(Service);
    // Exporting the control object before Service.Register means it already answers once the name
    // is owned; a failure of either step ends the process with 1 before anything is logged.
    if (!Bus.registerObject(ControlPath, &Control, QDBusConnection::ExportAllSlots) ||
        !Service.Register(Bus)) {
        std::fprintf(stderr, "cannot own org.freedesktop.Notifications\n");
        return 1;
    }
    // "ready" is written only after both registrations succeed, so a test can wait for that line
    // before sending calls. If LOG cannot be opened the line is skipped, and the service still
    // runs.
    QFile Log(LogPath);
    if (Log.open(QIODevice::Append | QIODevice::Text))
        Log.write("ready\n");
    Log.close();
    return QCoreApplication::exec();
}

int Invoke()
{
    const QDBusMessage Call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), ControlPath, ControlInterface,
        QStringLiteral("InvokeDefault"));
    // Blocks for at most 5000 ms; an error reply, such as no service running or a timeout, prints
    // its message and exits with 1.
    const QDBusReply<uint> Reply = QDBusConnection::sessionBus().call(Call, QDBus::Block, 5000);
    if (!Reply.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(Reply.error().message()));
        return 1;
    }
    // Exit 2, not 1, tells "no open notice" apart from a bus failure.
    return Reply.value() != 0 ? 0 : 2;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication Application(argc, argv);
    const QStringList Args = Application.arguments();
    if (Args.size() == 3 && Args[1] == QStringLiteral("serve"))
        return Serve(Args[2]);
    if (Args.size() == 2 && Args[1] == QStringLiteral("invoke"))
        return Invoke();
    std::fprintf(stderr, "usage: %s serve LOG | invoke\n", argv[0]);
    return 64;
}

#include "notification_service.moc"
