#include "single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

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
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(Name);   // a socket left behind by a crash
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
    Peer.connectToServer(Name);
    if (!Peer.waitForConnected(2000)) {
        // Locked, but nobody answers: the lock was left by a program that is
        // gone (its process id since reused). Take the directory over.
        if (Lock->removeStaleLockFile() && Lock->tryLock(0))
            return Listen(Name);
        Lock.reset();
        return TRole::Unguarded;
    }
    Peer.write("raise\n");
    Peer.waitForBytesWritten(1000);
    Peer.disconnectFromServer();
    return TRole::Secondary;
}
