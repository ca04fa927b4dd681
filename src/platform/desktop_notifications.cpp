/*
 * Posts notices to the freedesktop notification service over D-Bus without ever blocking. The
 * first Notify holds its notice and asks the service for its capabilities. When the answer comes,
 * the held notices are sent, with the body escaped if the service reads markup, and later notices
 * go straight to Send. Each successful Notify reply adds the returned id to Open, which the
 * service's ActionInvoked and NotificationClosed signals consult and trim. Posted and ClosedUpTo
 * number the Notify calls, so CloseAll can also withdraw notices whose id has not come back yet.
 */
#include "desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <utility>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString DefaultAction = QStringLiteral("default");
// The service shows the notice until it is closed (a reminder must not slip
// away unseen).
constexpr int NeverExpires = 0;
// The urgency hint is a byte in the notification protocol, hence unsigned char rather than int.
constexpr unsigned char NormalUrgency = 1;

}   // namespace

QString NotificationMarkupEscaped(const QString& Text)
{
    QString Out;
    Out.reserve(Text.size());
    for (const QChar C : Text) {
        if (C == QLatin1Char('&'))
            Out += QStringLiteral("&amp;");
        else if (C == QLatin1Char('<'))
            Out += QStringLiteral("&lt;");
        else if (C == QLatin1Char('>'))
            Out += QStringLiteral("&gt;");
        else
            Out += C;
    }
    return Out;
}

TDesktopNotifications::TDesktopNotifications(const QString& TheAppName,
                                             const QString& TheDesktopEntry, QObject* Parent)
    : TDesktopNotifications(QDBusConnection::sessionBus(), TheAppName, TheDesktopEntry, Parent)
{
}

TDesktopNotifications::TDesktopNotifications(const QDBusConnection& TheBus,
                                             const QString& TheAppName,
                                             const QString& TheDesktopEntry, QObject* Parent)
    : QObject(Parent), Bus(TheBus), AppName(TheAppName), DesktopEntry(TheDesktopEntry)
{
    // Without a connection no signal hooks are made, and Notify returns early too, so the object
    // does nothing.
    if (!Bus.isConnected())
        return;
    // An empty service name accepts these signals from any sender, so a service that restarts
    // under a new unique bus name still reaches the slots.
    Bus.connect(QString(), Path, Interface, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    Bus.connect(QString(), Path, Interface, QStringLiteral("NotificationClosed"), this,
                SLOT(OnNotificationClosed(uint, uint)));
}

TDesktopNotifications::~TDesktopNotifications() = default;

void TDesktopNotifications::Notify(const QString& Summary, const QString& Body)
{
    if (!Bus.isConnected())
        return;
    const TNotice Notice{Summary, Body};
    // Markup stays unset until a GetCapabilities reply succeeds, so after a failed query the next
    // notice is held again and triggers a new query.
    if (Markup.has_value()) {
        Send(Notice);
        return;
    }
    Held.append(Notice);
    AskCapabilities();
}

void TDesktopNotifications::AskCapabilities()
{
    // Only one query runs at a time; notices posted meanwhile join Held and are sent by that
    // query's reply.
    if (Asking)
        return;
    Asking = true;
    const QDBusMessage Call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetCapabilities"));
    auto* Watcher = new QDBusPendingCallWatcher(Bus.asyncCall(Call), this);
    connect(Watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* Done) {
                // deleteLater rather than delete, because the watcher is still emitting finished.
                Done->deleteLater();
                Asking = false;
                const QDBusPendingReply<QStringList> Reply = *Done;
                if (Reply.isError()) {
                    // No service (or a broken one): what was held is dropped,
                    // and the next notice asks again, as a service may have
                    // come by then.
                    Held.clear();
                    return;
                }
                // Markup is fixed from this reply on. Example: a reply listing body and
                // body-markup makes every later body go through NotificationMarkupEscaped.
                Markup = Reply.value().contains(QStringLiteral("body-markup"));
                // Held is taken out and left empty before the loop, so the notices are sent from a
                // separate list.
                const QList<TNotice> Now = std::exchange(Held, {});
                for (const TNotice& Notice : Now)
                    Send(Notice);
            });
}

void TDesktopNotifications::Send(const TNotice& Notice)
{
    QVariantMap Hints;
    Hints.insert(QStringLiteral("urgency"), QVariant::fromValue(NormalUrgency));
    if (!DesktopEntry.isEmpty())
        Hints.insert(QStringLiteral("desktop-entry"), DesktopEntry);
    QDBusMessage Call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // Arguments follow the Notify method's order: app name, replaces-id 0 for a new notice, no
    // icon, summary, body, actions as key/label pairs, hints and the expiry timeout.
    Call << AppName << uint(0) << QString() << Notice.Summary
         << (Markup.value_or(false) ? NotificationMarkupEscaped(Notice.Body) : Notice.Body)
         << QStringList{DefaultAction, QStringLiteral("Show")} << Hints << NeverExpires;
    // The call is numbered before it is sent, so a CloseAll made before the reply arrives already
    // covers it.
    const quint64 Sequence = ++Posted;
    auto* Watcher = new QDBusPendingCallWatcher(Bus.asyncCall(Call), this);
    connect(Watcher, &QDBusPendingCallWatcher::finished, this,
            [this, Sequence](QDBusPendingCallWatcher* Done) {
                Done->deleteLater();
                const QDBusPendingReply<uint> Reply = *Done;
                if (Reply.isError())
                    return;
                // Example: this call got Sequence 3 and CloseAll set ClosedUpTo to 3 before the
                // reply. The id is appended first, so the CloseAll below finds it in Open and
                // closes the notice at once.
                const uint Id = Reply.value();
                Open.append(Id);
                // Withdrawn while it was on its way.
                if (Sequence <= ClosedUpTo)
                    CloseAll();
            });
}

void TDesktopNotifications::CloseAll()
{
    // Every Notify sent so far counts as withdrawn; the replies still on the way close their
    // notice when they arrive.
    ClosedUpTo = Posted;
    // Held notices were never sent, so dropping them is enough to withdraw them.
    Held.clear();
    // Open is emptied by the exchange, so a NotificationClosed for these ids that arrives later
    // finds nothing to remove.
    for (const uint Id : std::exchange(Open, {})) {
        QDBusMessage Call = QDBusMessage::createMethodCall(Service, Path, Interface,
                                                           QStringLiteral("CloseNotification"));
        Call << Id;
        // No answer is awaited: there is nothing to do about a failure.
        Bus.asyncCall(Call);
    }
}

void TDesktopNotifications::OnActionInvoked(uint Id, const QString& ActionKey)
{
    // The check on Open limits the signal to notices this object posted; clicks on other programs'
    // notices from the same service are ignored.
    if (ActionKey == DefaultAction && Open.contains(Id))
        emit Activated();
}

void TDesktopNotifications::OnNotificationClosed(uint Id, uint /*Reason*/)
{
    // removeAll does nothing for an id that is not in Open.
    Open.removeAll(Id);
}
