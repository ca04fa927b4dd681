// Desktop notifications against a notification service of the test's own on
// a private bus: what a notice carries, markup escaped only for a service
// that reads it, the default action, withdrawing notices (also one still on
// its way), and no service or no bus at all.
#include "desktop_notifications.h"
#include "fake_notifications.h"

#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A bus daemon of the test's own, without service activation, so no real
// notification service can answer in place of the test's.
class TPrivateBus {
public:
    // Returns false when dbus-daemon is not on the path, the config cannot be written, the daemon
    // does not start, or no address line appears within about 5 s. SetUp then skips the test. The
    // config makes a session-type bus that listens on a socket in the temporary directory and lets
    // any connection own any name.
    bool Start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return false;
        const QString Config = Dir.filePath(QStringLiteral("bus.conf"));
        QFile File(Config);
        if (!File.open(QIODevice::WriteOnly))
            return false;
        File.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type>"
                   "<listen>unix:dir=" + Dir.path().toUtf8() + "</listen>"
                   "<auth>EXTERNAL</auth>"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        File.close();
        // --nofork keeps the daemon as this child process, so terminate stops it.
        // --print-address=1 writes the bus address to standard output.
        Daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + Config, QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        if (!Daemon.waitForStarted(5000))
            return false;
        QElapsedTimer Waited;
        Waited.start();
        // Polls in 100 ms steps until a whole line has arrived. A partial read would give a cut
        // address.
        while (!Daemon.canReadLine() && Waited.elapsed() < 5000)
            Daemon.waitForReadyRead(100);
        Address = QString::fromUtf8(Daemon.readLine()).trimmed();
        return !Address.isEmpty();
    }
    // Remembers each connection name so the destructor can drop it. Qt hands back an existing
    // connection when the name is reused.
    QDBusConnection Connect(const QString& Name)
    {
        Names << Name;
        return QDBusConnection::connectToBus(Address, Name);
    }
    ~TPrivateBus()
    {
        // Connections are dropped before the daemon is stopped.
        for (const QString& Name : Names)
            QDBusConnection::disconnectFromBus(Name);
        Daemon.terminate();
        Daemon.waitForFinished(3000);
    }

private:
    QTemporaryDir Dir;
    QProcess Daemon;
    QString Address;
    QStringList Names;
};

class DesktopNotifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Bus.Start())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
        // The counter keeps growing across tests. Each test therefore gets new connection names
        // and never reuses a connection tied to an earlier test's bus, which is already gone.
        static int Count = 0;
        ++Count;
        // The client and the service use separate connections. Calls then travel through the bus
        // the way they would between two programs.
        ClientBus = std::make_unique<QDBusConnection>(
            Bus.Connect(QStringLiteral("client-%1").arg(Count)));
        ServiceBus = std::make_unique<QDBusConnection>(
            Bus.Connect(QStringLiteral("service-%1").arg(Count)));
        ASSERT_TRUE(ClientBus->isConnected());
        ASSERT_TRUE(ServiceBus->isConnected());
    }
    // Uses EXPECT rather than ASSERT because this function returns a value, and gtest's ASSERT
    // macros work only in functions that return void.
    std::unique_ptr<TFakeNotificationService> StartService(QStringList Capabilities)
    {
        auto Service = std::make_unique<TFakeNotificationService>(std::move(Capabilities));
        EXPECT_TRUE(Service->Register(*ServiceBus));
        return Service;
    }

    TPrivateBus Bus;
    std::unique_ptr<QDBusConnection> ClientBus;
    std::unique_ptr<QDBusConnection> ServiceBus;
};

TEST_F(DesktopNotifications, ANoticeCarriesItsTextsAndADefaultActionAndStays)
{
    struct Case { const char* What; QStringList Capabilities; QString Body; };
    const Case Cases[] = {
        {"a service that reads markup gets it escaped",
         {QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")},
         QStringLiteral("02.03.26   09:00:00\nBring &lt;card&gt; &amp; pen")},
        {"a plain-text service gets it as it is",
         {QStringLiteral("body"), QStringLiteral("actions")},
         QStringLiteral("02.03.26   09:00:00\nBring <card> & pen")},
    };
    for (const Case& C : Cases) {
        auto Service = StartService(C.Capabilities);
        TDesktopNotifications Notices(*ClientBus, QStringLiteral("Quorvane Norvella"),
                                      QStringLiteral("norvella"));
        Notices.Notify(QStringLiteral("Dentist"),
                       QStringLiteral("02.03.26   09:00:00\nBring <card> & pen"));
        // Notify is asynchronous, so the test waits for the call to reach the service.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Service->Calls.size() == 1; }, 5000)) << C.What;
        const TNoticeCall& Call = Service->Calls[0];
        EXPECT_EQ(Call.AppName, QStringLiteral("Quorvane Norvella")) << C.What;
        EXPECT_EQ(Call.Summary, QStringLiteral("Dentist")) << C.What;
        EXPECT_EQ(Call.Body, C.Body) << C.What;
        ASSERT_GE(Call.Actions.size(), 2) << C.What;
        EXPECT_EQ(Call.Actions[0], QStringLiteral("default")) << C.What;
        // Under the notification specification, a timeout of 0 means the notice never expires.
        EXPECT_EQ(Call.Timeout, 0) << C.What;   // never expires
        EXPECT_EQ(Call.Hints.value(QStringLiteral("desktop-entry")).toString(),
                  QStringLiteral("norvella")) << C.What;
        // The count becomes 1 only once the service's reply with the notice id has arrived.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Notices.OpenCount() == 1; }, 5000)) << C.What;
        // Frees the well-known name and the object path, so the next case's service can register
        // both again.
        ServiceBus->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        ServiceBus->unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
}

TEST_F(DesktopNotifications, OnlyTheDefaultActionOfOurOwnNoticeActivates)
{
    auto Service = StartService({QStringLiteral("actions")});
    TDesktopNotifications Notices(*ClientBus, QStringLiteral("Norvella"), QString());
    QSignalSpy Activated(&Notices, &TDesktopNotifications::Activated);
    // Another program's notice, clicked: not ours.
    const uint Foreign = Service->Notify(QStringLiteral("Mail"), 0, QString(),
                                         QStringLiteral("New mail"), QString(),
                                         {QStringLiteral("default"), QStringLiteral("Open")}, {}, -1);
    Notices.Notify(QStringLiteral("Dentist"), QStringLiteral("09:00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices.OpenCount() == 1; }, 5000));
    Service->InvokeDefault(Foreign);
    // Leaves time for a wrongly emitted signal to arrive before the count is checked.
    QTest::qWait(100);
    EXPECT_EQ(Activated.count(), 0);
    ASSERT_NE(Service->InvokeDefault(), 0u);
    // Checks the count first because the signal may already have been emitted, and wait would then
    // block until a second one.
    ASSERT_TRUE(Activated.count() == 1 || Activated.wait(5000));
    // The service closed it after the click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Notices.OpenCount() == 0; }, 5000));
}

TEST_F(DesktopNotifications, CloseAllWithdrawsOpenNoticesAndThoseOnTheirWay)
{
    auto Service = StartService({QStringLiteral("actions")});
    TDesktopNotifications Notices(*ClientBus, QStringLiteral("Norvella"), QString());
    Notices.Notify(QStringLiteral("First"), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notices.OpenCount() == 1; }, 5000));
    Notices.Notify(QStringLiteral("Second"), QString());
    // The second notice's reply has not come back yet. It still has to be closed once its id is
    // known, so two closes are expected.
    Notices.CloseAll();   // the second one's id is not known yet
    ASSERT_TRUE(QTest::qWaitFor([&] { return Service->Closed.size() == 2; }, 5000));
    EXPECT_TRUE(Service->OpenIds.isEmpty());
    EXPECT_EQ(Notices.OpenCount(), 0);
}

TEST_F(DesktopNotifications, NoServiceNoHangAndALaterServiceIsFound)
{
    TDesktopNotifications Notices(*ClientBus, QStringLiteral("Norvella"), QString());
    QElapsedTimer Took;
    Took.start();
    // No service owns the name. Notify must still return quickly and not block on the missing
    // reply.
    Notices.Notify(QStringLiteral("Lost"), QString());
    EXPECT_LT(Took.elapsed(), 1000);
    QTest::qWait(300);   // the bus has said there is no such service
    EXPECT_EQ(Notices.OpenCount(), 0);
    auto Service = StartService({QStringLiteral("actions")});
    // The earlier failure is not remembered, so the next notice reaches the service that has just
    // appeared.
    Notices.Notify(QStringLiteral("Found"), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Service->Calls.size() == 1; }, 5000));
    EXPECT_EQ(Service->Calls[0].Summary, QStringLiteral("Found"));
}

TEST(DesktopNotificationsNoBus, NothingHappensAndNothingBreaks)
{
    const QString Name = QStringLiteral("nowhere");
    {
        // A bus address that cannot exist, so the connection stays unconnected.
        const QDBusConnection Nowhere = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/norvella-bus"), Name);
        ASSERT_FALSE(Nowhere.isConnected());
        // Every call on a dead connection must do nothing: no open notice and no Activated signal.
        TDesktopNotifications Notices(Nowhere, QStringLiteral("Norvella"), QString());
        QSignalSpy Activated(&Notices, &TDesktopNotifications::Activated);
        Notices.Notify(QStringLiteral("Dentist"), QStringLiteral("09:00"));
        Notices.CloseAll();
        QTest::qWait(50);
        EXPECT_EQ(Notices.OpenCount(), 0);
        EXPECT_EQ(Activated.count(), 0);
    }
    // The inner scope has already destroyed Notices and the connection object, so the named
    // connection can be dropped here.
    QDBusConnection::disconnectFromBus(Name);
}

}   // namespace
