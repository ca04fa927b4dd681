/*
 * Turns a label into a link-like control. SetActive decides whether it reacts at all. A left press
 * and release both inside the label, or an unmodified Space, Return or Enter while it has the
 * focus, emit Clicked. paintEvent draws the style's focus frame over the label while it holds the
 * focus.
 */
#include "LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

TLinkLabel::TLinkLabel(QWidget* Parent) : QLabel(Parent)
{
    // A new label is plain text (arrow cursor, no focus) until its owner activates it.
    SetActive(false);
}

void TLinkLabel::SetActive(bool Active)
{
    IsActive = Active;
    setCursor(Active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(Active ? Qt::TabFocus : Qt::NoFocus);
}

void TLinkLabel::mousePressEvent(QMouseEvent* Event)
{
    // Only a left press on an active label counts, so a release after a press elsewhere emits
    // nothing.
    Pressed = IsActive && Event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(Event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* Event)
{
    // A click is a press and a release on the label, as with a button.
    const bool Click = Pressed && Event->button() == Qt::LeftButton &&
                       rect().contains(Event->position().toPoint());
    Pressed = false;
    QLabel::mouseReleaseEvent(Event);
    if (Click)
        emit Clicked();
}

void TLinkLabel::keyPressEvent(QKeyEvent* Event)
{
    const int Key = Event->key();
    // The keypad flag is masked off so the keypad's Enter counts as Enter.
    if (IsActive && (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (Key == Qt::Key_Space || Key == Qt::Key_Return || Key == Qt::Key_Enter)) {
        emit Clicked();
        return;
    }
    QLabel::keyPressEvent(Event);
}

void TLinkLabel::paintEvent(QPaintEvent* Event)
{
    QLabel::paintEvent(Event);
    if (!hasFocus())
        return;
    QStylePainter Painter(this);
    QStyleOptionFocusRect Option;
    Option.initFrom(this);
    Option.backgroundColor = palette().color(QPalette::Window);
    Painter.drawPrimitive(QStyle::PE_FrameFocusRect, Option);
}
