#pragma once
// SIGTERM, SIGINT and SIGHUP as a Qt signal on the user-interface thread, so
// that the program can save and shut down in its normal order. A signal that
// comes before anything is connected to Received (the main window is still
// being created, perhaps showing a message box) waits until a receiver is
// connected.

#include <QObject>

class QSocketNotifier;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* Parent = nullptr);
    ~TTerminationSignals() override;

signals:
    void Received(int Signal);

protected:
    void connectNotify(const QMetaMethod& Signal) override;
    void disconnectNotify(const QMetaMethod& Signal) override;

private:
    // Reads the pipe only while someone listens; until then what the signal
    // handler wrote stays in it.
    void ListenWhileConnected();

    int Fds[2] = {-1, -1};
    QSocketNotifier* Notifier = nullptr;
};
