#pragma once
// The strip that stands in for the main window while auto-hide has slid it
// off a screen edge: a thin frameless window that reports the pointer
// entering it. Window managers keep normal windows partly on screen, so the
// window itself cannot stay at the slid-out place.

#include <QWidget>

class TEdgeStrip : public QWidget {
    Q_OBJECT
public:
    explicit TEdgeStrip(QWidget* Parent = nullptr);

signals:
    void Entered();

protected:
    void enterEvent(QEnterEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
};
