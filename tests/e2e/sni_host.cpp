// A StatusNotifierItem watcher and host for the end-to-end tests, on the
// session bus the test runs on (a private one from dbus-run-session). It plays
// the part a panel such as lxqt-panel or Plasma plays.
//
//   sni_host watch FILE             own org.kde.StatusNotifierWatcher with a
//                                   host registered; write each item that
//                                   registers to FILE, one a line
//   sni_host activate ITEM [N [MS]] Activate(x, y) N times (1), MS apart (100)
//   sni_host context ITEM X Y       ContextMenu(X, Y)
//   sni_host click ITEM LABEL       the item's exported menu: Event "clicked"
//                                   on the entry labelled LABEL
//
// ITEM is what the item registered with: a bus name, or a bus name followed
// by an object path. Exit code 0 on success, 1 with a message otherwise.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <cstdio>

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString ItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString MenuInterface = QStringLiteral("com.canonical.dbusmenu");

int Fail(const QString& Text)
{
    std::fprintf(stderr, "sni_host: %s\n", qPrintable(Text));
    return 1;
}

// One entry of a dbusmenu layout: (id, properties, children).
struct TMenuEntry {
    int Id = 0;
    QVariantMap Properties;
    QVariantList Children;
};

const QDBusArgument& operator>>(const QDBusArgument& Argument, TMenuEntry& Entry)
{
    Argument.beginStructure();
    Argument >> Entry.Id >> Entry.Properties >> Entry.Children;
    Argument.endStructure();
    return Argument;
}

QDBusArgument& operator<<(QDBusArgument& Argument, const TMenuEntry& Entry)
{
    Argument.beginStructure();
    Argument << Entry.Id << Entry.Properties << Entry.Children;
    Argument.endStructure();
    return Argument;
}

}   // namespace

Q_DECLARE_METATYPE(TMenuEntry)

namespace {

// Labels carry the mnemonic marker; "&&" is a plain '&'.
QString PlainLabel(QString Label)
{
    Label.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    Label.remove(QLatin1Char('_'));
    Label.remove(QLatin1Char('&'));
    Label.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return Label;
}

int FindEntry(const TMenuEntry& Entry, const QString& Label)
{
    if (PlainLabel(Entry.Properties.value(QStringLiteral("label")).toString()) == Label)
        return Entry.Id;
    for (QVariant Child : Entry.Children) {
        if (Child.metaType() == QMetaType::fromType<QDBusVariant>())
            Child = Child.value<QDBusVariant>().variant();
        const TMenuEntry Sub = qdbus_cast<TMenuEntry>(Child);
        if (const int Id = FindEntry(Sub, Label); Id > 0)
            return Id;
    }
    return 0;
}

}   // namespace

// The watcher: items register with it, and it says that a host is there
// (Qt puts its tray icon on the bus only then).
class TWatcher : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)

public:
    TWatcher(QObject* Parent, QString ItemsFile)
        : QDBusAbstractAdaptor(Parent), File(std::move(ItemsFile))
    {
    }

    QStringList RegisteredStatusNotifierItems() const { return Items; }
    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& Service, const QDBusMessage& Message)
    {
        // An item may name itself by object path only: its bus name is the
        // sender's.
        const QString Item = Service.startsWith(QLatin1Char('/'))
                                 ? Message.service() + Service
                                 : Service;
        Items << Item;
        QFile Out(File);
        if (Out.open(QIODevice::Append | QIODevice::Text))
            Out.write((Item + QLatin1Char('\n')).toUtf8());
        emit StatusNotifierItemRegistered(Item);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& Service);
    void StatusNotifierItemUnregistered(const QString& Service);
    void StatusNotifierHostRegistered();

private:
    QString File;
    QStringList Items;
};

namespace {

int Watch(const QString& ItemsFile)
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected())
        return Fail(QStringLiteral("no session bus"));
    QObject Root;
    new TWatcher(&Root, ItemsFile);
    if (!Bus.registerObject(WatcherPath, &Root))
        return Fail(QStringLiteral("cannot export the watcher"));
    if (!Bus.registerService(WatcherService))
        return Fail(QStringLiteral("cannot own %1").arg(WatcherService));
    Bus.registerService(QStringLiteral("org.kde.StatusNotifierHost-%1")
                            .arg(QCoreApplication::applicationPid()));
    std::printf("watching\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

struct TItemAddress {
    QString Service;
    QString Path = QStringLiteral("/StatusNotifierItem");
};

TItemAddress ParseItem(const QString& Item)
{
    TItemAddress Address;
    const qsizetype Slash = Item.indexOf(QLatin1Char('/'));
    Address.Service = Slash < 0 ? Item : Item.left(Slash);
    if (Slash >= 0)
        Address.Path = Item.mid(Slash);
    return Address;
}

int CallItem(const TItemAddress& Item, const QString& Method, int X, int Y)
{
    QDBusMessage Call =
        QDBusMessage::createMethodCall(Item.Service, Item.Path, ItemInterface, Method);
    Call << X << Y;
    const QDBusMessage Answer = QDBusConnection::sessionBus().call(Call, QDBus::Block, 5000);
    if (Answer.type() == QDBusMessage::ErrorMessage)
        return Fail(QStringLiteral("%1: %2").arg(Method, Answer.errorMessage()));
    return 0;
}

int ClickMenuEntry(const TItemAddress& Item, const QString& Label)
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    QDBusMessage Get = QDBusMessage::createMethodCall(
        Item.Service, Item.Path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    Get << ItemInterface << QStringLiteral("Menu");
    const QDBusReply<QDBusVariant> MenuPath = Bus.call(Get, QDBus::Block, 5000);
    if (!MenuPath.isValid())
        return Fail(QStringLiteral("no Menu property: %1").arg(MenuPath.error().message()));
    const QString Menu = MenuPath.value().variant().value<QDBusObjectPath>().path();

    QDBusMessage Layout =
        QDBusMessage::createMethodCall(Item.Service, Menu, MenuInterface, QStringLiteral("GetLayout"));
    Layout << 0 << -1 << QStringList();
    const QDBusMessage Answer = Bus.call(Layout, QDBus::Block, 5000);
    if (Answer.type() == QDBusMessage::ErrorMessage || Answer.arguments().size() < 2)
        return Fail(QStringLiteral("GetLayout: %1").arg(Answer.errorMessage()));
    const TMenuEntry Root = qdbus_cast<TMenuEntry>(Answer.arguments().at(1));
    const int Id = FindEntry(Root, Label);
    if (Id <= 0)
        return Fail(QStringLiteral("no menu entry \"%1\"").arg(Label));

    // A host tells the menu that it opens before the user picks from it.
    QDBusMessage Opening =
        QDBusMessage::createMethodCall(Item.Service, Menu, MenuInterface, QStringLiteral("AboutToShow"));
    Opening << 0;
    Bus.call(Opening, QDBus::Block, 5000);

    QDBusMessage Event =
        QDBusMessage::createMethodCall(Item.Service, Menu, MenuInterface, QStringLiteral("Event"));
    Event << Id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
          << static_cast<uint>(0);
    const QDBusMessage Clicked = Bus.call(Event, QDBus::Block, 5000);
    if (Clicked.type() == QDBusMessage::ErrorMessage)
        return Fail(QStringLiteral("Event: %1").arg(Clicked.errorMessage()));
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    qDBusRegisterMetaType<TMenuEntry>();
    const QStringList Args = App.arguments().mid(1);
    const QString Command = Args.value(0);
    if (Command == QLatin1String("watch") && Args.size() == 2)
        return Watch(Args.at(1));
    if (Command == QLatin1String("activate") && Args.size() >= 2) {
        const int Count = Args.size() > 2 ? Args.at(2).toInt() : 1;
        const int GapMs = Args.size() > 3 ? Args.at(3).toInt() : 100;
        for (int i = 0; i < Count; ++i) {
            if (i > 0)
                QThread::msleep(static_cast<unsigned long>(GapMs));
            if (const int Code = CallItem(ParseItem(Args.at(1)), QStringLiteral("Activate"), 10, 10))
                return Code;
        }
        return 0;
    }
    if (Command == QLatin1String("context") && Args.size() == 4)
        return CallItem(ParseItem(Args.at(1)), QStringLiteral("ContextMenu"), Args.at(2).toInt(),
                        Args.at(3).toInt());
    if (Command == QLatin1String("click") && Args.size() == 3)
        return ClickMenuEntry(ParseItem(Args.at(1)), Args.at(2));
    return Fail(QStringLiteral("usage: sni_host watch FILE | activate ITEM [N [MS]] | "
                               "context ITEM X Y | click ITEM LABEL"));
}

#include "sni_host.moc"
