#include "single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

// On Linux the socket lives in the abstract namespace: its name does not
// depend on $TMPDIR (which a login session may set and a start from
// elsewhere may not) and no temporary-file cleaner can remove it.
#ifdef Q_OS_LINUX
constexpr bool Abstract = true;
#else
constexpr bool Abstract = false;
#endif

}   // namespace

TSingleInstance::TSingleInstance(const QString& TheLockFile, QObject* Parent)
    : QObject(Parent), LockFile(TheLockFile)
{
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::ServerName(const QString& Directory)
{
    const QString Canonical = QDir(Directory).canonicalPath();
    const QByteArray Hash =
        QCryptographicHash::hash(Canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("norvella-") + QString::fromLatin1(Hash);
}

TSingleInstance::TRole TSingleInstance::Listen(const QString& Name)
{
    Server = new QLocalServer(this);
    if (Abstract) {
        Server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    } else {
        Server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(Name);   // a socket left behind by a crash
    }
    Server->listen(Name);
    connect(Server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* Peer = Server->nextPendingConnection()) {
            connect(Peer, &QLocalSocket::disconnected, Peer, &QObject::deleteLater);
            Peer->disconnectFromServer();
            emit RaiseRequested();
        }
    });
    return TRole::Primary;
}

TSingleInstance::TRole TSingleInstance::Start()
{
    // The socket is named after the lock's directory.
    const QString Name = ServerName(QFileInfo(LockFile).absolutePath());
    Lock = std::make_unique<QLockFile>(LockFile);
    // Only a lock whose owner is gone counts as stale, never an old one.
    Lock->setStaleLockTime(0);
    if (Lock->tryLock(0))
        return Listen(Name);
    if (Lock->error() != QLockFile::LockFailedError) {
        Lock.reset();
        return TRole::Unguarded;
    }
    QLocalSocket Peer;
    if (Abstract)
        Peer.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    Peer.connectToServer(Name);
    if (!Peer.waitForConnected(2000)) {
        // Locked, but nobody answers: the lock was left by a program that is
        // gone (its process id since reused). Take the directory over.
        if (Lock->removeStaleLockFile() && Lock->tryLock(0))
            return Listen(Name);
        // A live program still holds it: never a second one on its tasks.
        Lock.reset();
        return TRole::Busy;
    }
    Peer.write("raise\n");
    Peer.waitForBytesWritten(1000);
    Peer.disconnectFromServer();
    return TRole::Secondary;
}
