/*
 * Stands in for the desktop notification service on a D-Bus connection. Register exports the
 * object's slots and signals at the standard path and then takes the service name, and fails if
 * either step fails. Notify records each call in Calls, hands out increasing ids (or reuses
 * ReplacesId) and tracks them in OpenIds. CloseNotification and InvokeDefault remove an open id,
 * add it to Closed and emit the signals a server sends. Each event can also be appended as one
 * line to the file at LogPath.
 */
#include "fake_notifications.h"

#include <QFile>

#include <utility>

namespace {

// Backslashes are escaped before newlines, so a literal backslash-n in the text logs as "\\n" and
// stays distinct from a real newline, which logs as "\n".
QString OneLine(QString Text)
{
    return Text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

}   // namespace

TFakeNotificationService::TFakeNotificationService(QStringList TheCapabilities, QObject* Parent)
    : QObject(Parent), Capabilities(std::move(TheCapabilities))
{
}

bool TFakeNotificationService::Register(QDBusConnection Bus)
{
    return Bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                              QDBusConnection::ExportAllSlots |
                                  QDBusConnection::ExportAllSignals) &&
           Bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

QStringList TFakeNotificationService::GetCapabilities()
{
    return Capabilities;
}

uint TFakeNotificationService::Notify(const QString& AppName, uint ReplacesId, const QString&,
                                      const QString& Summary, const QString& Body,
                                      const QStringList& Actions, const QVariantMap& Hints,
                                      int ExpireTimeout)
{
    // A nonzero ReplacesId keeps that id and uses no new one, and the check below keeps each id in
    // OpenIds only once.
    const uint Id = ReplacesId != 0 ? ReplacesId : NextId++;
    Calls.append(TNoticeCall{Id, AppName, Summary, Body, Actions, Hints, ExpireTimeout});
    if (!OpenIds.contains(Id))
        OpenIds.append(Id);
    Log(QStringLiteral("notify %1 app=%2 summary=%3 body=%4 actions=%5 timeout=%6")
            .arg(Id)
            .arg(OneLine(AppName), OneLine(Summary), OneLine(Body), Actions.join(QLatin1Char(',')))
            .arg(ExpireTimeout));
    return Id;
}

void TFakeNotificationService::CloseNotification(uint Id)
{
    // An unknown or already closed id is ignored: nothing goes to Closed or the log, and no signal
    // is emitted.
    if (!OpenIds.removeAll(Id))
        return;
    Closed.append(Id);
    Log(QStringLiteral("close %1").arg(Id));
    emit NotificationClosed(Id, 3);   // closed by a call to CloseNotification
}

QString TFakeNotificationService::GetServerInformation(QString& Vendor, QString& Version,
                                                       QString& SpecVersion)
{
    Vendor = QStringLiteral("Norvella tests");
    Version = QStringLiteral("1");
    SpecVersion = QStringLiteral("1.2");
    return QStringLiteral("fake-notifications");
}

uint TFakeNotificationService::InvokeDefault(uint Id)
{
    // Id 0 picks the newest open notice, the last one appended to OpenIds.
    if (Id == 0 && !OpenIds.isEmpty())
        Id = OpenIds.last();
    // With no open notice, or an id that is not open, nothing is emitted and 0 is returned.
    if (Id == 0 || !OpenIds.removeAll(Id))
        return 0;
    Log(QStringLiteral("invoke %1").arg(Id));
    emit ActionInvoked(Id, QStringLiteral("default"));
    Closed.append(Id);
    emit NotificationClosed(Id, 2);   // dismissed by the user
    return Id;
}

void TFakeNotificationService::Log(const QString& Line)
{
    // The file is reopened in append mode on every call, so lines pile up across calls, and a
    // failed open silently drops that one line.
    if (LogPath.isEmpty())
        return;
    QFile File(LogPath);
    if (!File.open(QIODevice::Append | QIODevice::Text))
        return;
    File.write(Line.toUtf8() + '\n');
}
