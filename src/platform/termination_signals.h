#pragma once
// SIGTERM, SIGINT and SIGHUP as a Qt signal on the user-interface thread, so
// that the program can save and shut down in its normal order.

#include <QObject>

class QSocketNotifier;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* Parent = nullptr);
    ~TTerminationSignals() override;

signals:
    void Received(int Signal);

private:
    int Fds[2] = {-1, -1};
    QSocketNotifier* Notifier = nullptr;
};
