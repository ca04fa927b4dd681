#pragma once
// TLinkLabel: a label that acts as a link. A left click on it, or Space or
// Enter while it has the keyboard focus, emits Clicked. It takes the focus
// with Tab and shows a focus frame then.
#include <QLabel>

class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkLabel(QWidget* Parent = nullptr);

    // Whether the label is a link at all: a hand cursor and Tab focus when on.
    void SetActive(bool Active);
    bool Active() const { return IsActive; }

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    bool IsActive = false;
    bool Pressed = false;
};
