#pragma once
// A notification service of the tests' own: owns org.freedesktop.Notifications
// on the bus it is given, keeps (and optionally logs to a file) every call,
// and invokes a notice's default action when a test asks.

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct TNoticeCall {
    uint Id = 0;
    QString AppName;
    QString Summary;
    QString Body;
    QStringList Actions;
    QVariantMap Hints;
    int Timeout = -1;
};

class TFakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit TFakeNotificationService(QStringList Capabilities, QObject* Parent = nullptr);
    // Takes the service's name on Bus; false when it cannot.
    bool Register(QDBusConnection Bus);
    // Each call is appended to this file as one line ("" for none).
    QString LogPath;

    QList<TNoticeCall> Calls;
    QList<uint> Closed;
    // Notices shown and not closed, oldest first.
    QList<uint> OpenIds;

    // The user clicks the notice (0: the newest open one): ActionInvoked with
    // "default", then NotificationClosed with reason 2 (dismissed). Returns
    // the id, 0 when there was none.
    uint InvokeDefault(uint Id = 0);

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString& AppName, uint ReplacesId, const QString& AppIcon,
                const QString& Summary, const QString& Body, const QStringList& Actions,
                const QVariantMap& Hints, int ExpireTimeout);
    void CloseNotification(uint Id);
    QString GetServerInformation(QString& Vendor, QString& Version, QString& SpecVersion);

signals:
    void ActionInvoked(uint Id, const QString& ActionKey);
    void NotificationClosed(uint Id, uint Reason);

private:
    void Log(const QString& Line);

    QStringList Capabilities;
    uint NextId = 1;
};
