#pragma once
// The task row: a panel with a time label, a thin gauge and a description
// label, that looks pressed in while the pointer is over it.

#include "Gauges.h"
#include "ListFont.h"

#include <QFont>
#include <QFrame>

#include <functional>

class QLabel;
class TLabelAutoSizer;

// A panel with a raised one-pixel bevel that tells its owner when the pointer
// enters or leaves it. Its direct children pass their enter and leave on to
// it: moving from the panel onto a child reports a leave and then an enter,
// and so does moving from a child back onto the panel.
class TMeTPanel : public QFrame {
    Q_OBJECT

public:
    explicit TMeTPanel(QWidget* Owner = nullptr);

    std::function<void(TMeTPanel* Sender)> OnMouseLeave;
    std::function<void(TMeTPanel* Sender)> OnMouseEnter;

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    void MouseEntered();
    void MouseLeft();
};

// One task row. Its parts, in this order among its children: the time label
// (centred), the gauge and the description label (left-aligned).
class TMyPanelCl : public TMeTPanel {
    Q_OBJECT

public:
    TMyPanelCl(QWidget* Owner, int TextWidth, int TaskIndex, const QFont& Font);

    QLabel* TimeLabel() const { return FTimeLabel; }
    TGauge* Gauge() const { return FGauge; }
    QLabel* DescLabel() const { return FDescLabel; }

    int GetTaskIndex() const { return FTaskIndex; }
    // A row widget that its owner reuses for another task (a list that keeps
    // widgets only for the rows on screen) takes that task's position.
    void SetTaskIndex(int TaskIndex) { FTaskIndex = TaskIndex; }
    int GetTextWidth() const { return FTextWidth; }
    // Where the gauge of a row made with Font ends (its top plus its
    // height), known before any row is made.
    static int GaugeBottom(const QFont& Font);
    bool IsHot() const { return FHot; }
    // Forgets the hot state; the bevel stays as it is.
    void ClearHot() { FHot = false; }

    void RowEnter(TMeTPanel* Sender);
    void RowLeave(TMeTPanel* Sender);
    // The gauge spans the row's width less 4.
    void RowResize();
    // Both labels size themselves to their captions. An owner that gives
    // the time label a width of its own after each caption (the list view:
    // always TextWidth + 6) turns this off, which saves a resize and a
    // repaint per caption.
    void SetTimeLabelAutoSize(bool AutoSize);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    int FTaskIndex;
    const int FTextWidth;
    bool FHot = false;
    QLabel* FTimeLabel = nullptr;
    TGauge* FGauge = nullptr;
    QLabel* FDescLabel = nullptr;
    TLabelAutoSizer* FAutoSizer = nullptr;
};
