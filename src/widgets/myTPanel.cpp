#include "myTPanel.h"

#include "LabelAutoSizer.h"

#include <QChildEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

TMeTPanel::TMeTPanel(QWidget* Owner)
    : QFrame(Owner)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    resize(185, 41);
}

void TMeTPanel::MouseEntered()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TMeTPanel::MouseLeft()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TMeTPanel::enterEvent(QEnterEvent* Event)
{
    QFrame::enterEvent(Event);
    MouseEntered();
}

void TMeTPanel::leaveEvent(QEvent* Event)
{
    QFrame::leaveEvent(Event);
    MouseLeft();
}

bool TMeTPanel::event(QEvent* Event)
{
    if (Event->type() == QEvent::ChildAdded) {
        QObject* Child = static_cast<QChildEvent*>(Event)->child();
        if (Child->isWidgetType())
            Child->installEventFilter(this);
    }
    return QFrame::event(Event);
}

bool TMeTPanel::eventFilter(QObject* Watched, QEvent* Event)
{
    // The toolkit counts the pointer over a child as over the panel and tells
    // the panel nothing when it moves between the two. Report the move as
    // the pointer leaving one and entering the other. After a child's leave
    // the pointer is back over the panel, unless it has left the panel
    // altogether, in which case the panel's own leave follows at once.
    if (Watched->parent() == this
        && (Event->type() == QEvent::Enter || Event->type() == QEvent::Leave)) {
        MouseLeft();
        MouseEntered();
    }
    return QFrame::eventFilter(Watched, Event);
}

TMyPanelCl::TMyPanelCl(QWidget* Owner, int TextWidth, int TaskIndex, const QFont& Font)
    : TMeTPanel(Owner)
    , FTaskIndex(TaskIndex)
    , FTextWidth(TextWidth)
{
    FTimeLabel = new QLabel(QStringLiteral(" "), this);
    FTimeLabel->setFont(Font);
    FTimeLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    FGauge = new TGauge(this);
    FGauge->SetForeColor(QColor(0, 0, 255));
    FGauge->SetShowText(false);

    FDescLabel = new QLabel(QStringLiteral(" "), this);
    FDescLabel->setFont(Font);
    FDescLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Created after the parts, so that they stay the first three children.
    FAutoSizer = new TLabelAutoSizer(this);
    for (QLabel* Label : {FTimeLabel, FDescLabel}) {
        Label->show();
        FAutoSizer->Watch(Label);
    }

    FTimeLabel->move(2, 2);
    FTimeLabel->resize(TextWidth + 6, FTimeLabel->height());
    FGauge->setGeometry(FTimeLabel->x(), FTimeLabel->y() + FTimeLabel->height() + 2,
                        FGauge->width(), 3);
    FDescLabel->move(FTimeLabel->x() + FTimeLabel->width() + 10, FTimeLabel->y());

    OnMouseEnter = [this](TMeTPanel* Sender) { RowEnter(Sender); };
    OnMouseLeave = [this](TMeTPanel* Sender) { RowLeave(Sender); };
    RowResize();
}

int TMyPanelCl::GaugeBottom(const QFont& Font)
{
    // The time label at top 2 is as high as its one-line caption; the gauge
    // follows 2 pixels below it and is 3 pixels high.
    return 2 + QFontMetrics(Font).height() + 2 + 3;
}

void TMyPanelCl::RowEnter(TMeTPanel*)
{
    setFrameShadow(QFrame::Sunken);
    FHot = true;
}

void TMyPanelCl::RowLeave(TMeTPanel*)
{
    setFrameShadow(QFrame::Raised);
    FHot = false;
}

void TMyPanelCl::SetTimeLabelAutoSize(bool AutoSize)
{
    FAutoSizer->Unwatch(FTimeLabel);
    if (AutoSize)
        FAutoSizer->Watch(FTimeLabel);
}

void TMyPanelCl::RowResize()
{
    FGauge->resize(std::max(0, width() - 4), FGauge->height());
}

void TMyPanelCl::resizeEvent(QResizeEvent* Event)
{
    TMeTPanel::resizeEvent(Event);
    RowResize();
}
