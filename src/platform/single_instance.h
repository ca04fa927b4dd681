#pragma once
// One running program per task file: the first start holds the lock file that
// lies beside the tasks and listens on a local socket; a second start that
// finds the same lock asks the first to bring its window to the front and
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
        Busy,        // a live program holds the lock but does not answer
    };

    // LockFile: the lock's full path (see program_files.h).
    explicit TSingleInstance(const QString& LockFile, QObject* Parent = nullptr);
    ~TSingleInstance() override;

    TRole Start();
    // The local socket's name for a directory.
    static QString ServerName(const QString& Directory);

signals:
    // A second start asked this one to bring its window to the front.
    void RaiseRequested();

private:
    TRole Listen(const QString& Name);

    QString LockFile;
    std::unique_ptr<QLockFile> Lock;
    QLocalServer* Server = nullptr;
};
