#pragma once
// Desktop notifications through the freedesktop notification service on the
// session bus (org.freedesktop.Notifications). Every call to the service is
// asynchronous, so a missing, slow or hung service never holds the program
// up; where there is no session bus or no service, notices are simply not
// shown.

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// Text made safe for a notification body that the service reads as markup:
// '&', '<' and '>' as entities. Line feeds stay line breaks.
QString NotificationMarkupEscaped(const QString& Text);

class TDesktopNotifications : public QObject {
    Q_OBJECT
public:
    // AppName is the program's name as the service shows it; DesktopEntry the
    // name of its desktop file (without ".desktop"), which lets the service
    // find the program's icon.
    TDesktopNotifications(const QString& AppName, const QString& DesktopEntry,
                          QObject* Parent = nullptr);
    // The same on another bus (tests use a private one).
    TDesktopNotifications(const QDBusConnection& Bus, const QString& AppName,
                          const QString& DesktopEntry, QObject* Parent = nullptr);
    ~TDesktopNotifications() override;

    // Posts a notice that stays until the user or CloseAll takes it away,
    // with a default action (a click on the notice). Body is plain text.
    void Notify(const QString& Summary, const QString& Body);
    // Withdraws every notice posted here that is still open, also those
    // whose posting is still on its way.
    void CloseAll();
    // Notices posted here that the service has shown and not yet closed.
    int OpenCount() const { return static_cast<int>(Open.size()); }

signals:
    // The user chose the default action of one of the notices posted here.
    void Activated();

private slots:
    // Signals of the service (any sender: the service may come and go).
    void OnActionInvoked(uint Id, const QString& ActionKey);
    void OnNotificationClosed(uint Id, uint Reason);

private:
    struct TNotice {
        QString Summary;
        QString Body;
    };
    void AskCapabilities();
    void Send(const TNotice& Notice);

    QDBusConnection Bus;
    QString AppName;
    QString DesktopEntry;
    // Whether the service reads body markup; unknown until it has answered.
    std::optional<bool> Markup;
    bool Asking = false;
    QList<TNotice> Held;        // waiting for the answer about markup
    QList<uint> Open;           // ids of notices shown and not yet closed
    quint64 Posted = 0;         // Notify calls sent
    quint64 ClosedUpTo = 0;     // CloseAll covers the calls sent up to this
};
