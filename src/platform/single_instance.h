#pragma once
// One running program per program directory: the first start holds a lock
// file in the directory and listens on a local socket; a second start from
// the same directory asks the first to bring its window to the front and
// exits, so two programs never work on the same "Events.dat".

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class TRole {
        Primary,     // this process owns the directory
        Secondary,   // another one does; it has been asked to show itself
        Unguarded,   // the lock could not be taken (e.g. read-only directory)
    };

    // Directory with a trailing '/'.
    explicit TSingleInstance(const QString& Directory, QObject* Parent = nullptr);
    ~TSingleInstance() override;

    TRole Start();
    // The local socket's name for a directory.
    static QString ServerName(const QString& Directory);

signals:
    // A second start asked this one to bring its window to the front.
    void RaiseRequested();

private:
    TRole Listen(const QString& Name);

    QString Directory;
    std::unique_ptr<QLockFile> Lock;
    QLocalServer* Server = nullptr;
};
