#pragma once
// Keeps labels sized to their captions, as auto-sized labels are: a watched
// label whose text or font changes is resized to fit at once, while the
// change is being made, so that a width its owner sets afterwards sticks
// until the next change.
//
// It hears the change through the layout slot of the labels' parent: a label
// that changes its text or font tells its parent's layout straight away. The
// sizer places nothing; every child keeps the geometry it is given.

#include <QFont>
#include <QLayout>
#include <QPointer>
#include <QString>

#include <vector>

class QLabel;

class TLabelAutoSizer : public QLayout {
    Q_OBJECT

public:
    // Becomes Owner's layout.
    explicit TLabelAutoSizer(QWidget* Owner);

    // Sizes Label to its caption now and after every change of its text or
    // font. Label must be a shown child of the owner (shown: the owner may
    // still be hidden), or it will not report its changes.
    void Watch(QLabel* Label);
    // Leaves Label at whatever size it has now and is given later.
    void Unwatch(QLabel* Label);

    void invalidate() override;

    // Nothing is laid out.
    void addItem(QLayoutItem* Item) override;
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 0; }
    QSize sizeHint() const override { return {}; }
    void setGeometry(const QRect& Rect) override;

private:
    struct TWatched {
        QPointer<QLabel> Label;
        QString Text;
        QFont Font;
    };
    void Fit(TWatched& Watched);

    std::vector<TWatched> FLabels;
    bool FFitting = false;
};
