/*
 * A frameless, unfocusable, always-on-top tool window that bypasses the window manager. It paints
 * itself as a filled rectangle with a one-pixel outline and emits Entered whenever the pointer
 * comes into it.
 */
#include "edge_strip.h"

#include <QPainter>

TEdgeStrip::TEdgeStrip(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
}

void TEdgeStrip::enterEvent(QEnterEvent* Event)
{
    QWidget::enterEvent(Event);
    emit Entered();
}

void TEdgeStrip::paintEvent(QPaintEvent* Event)
{
    (void)Event;
    QPainter Painter(this);
    Painter.fillRect(rect(), palette().color(QPalette::Window));
    Painter.setPen(palette().color(QPalette::Mid));
    // The rectangle is shrunk by one pixel on the right and bottom so that the outline falls
    // inside the widget.
    Painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
