/*
 * Holds the gauge's range, progress, kind and colours. Each setter returns early on an unchanged
 * value and otherwise asks for a repaint. paintEvent copies the image that RenderImage builds from
 * this state. The range setters throw before changing anything, and they pull progress along when
 * the range passes it.
 */
#include "Gauges.h"

#include <QPainter>
#include <QPalette>

TGauge::TGauge(QWidget* Owner)
    : QWidget(Owner)
{
    // Every pixel comes from the gauge's own image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(100, 100);
}

// Counts the request; update() lets Qt merge several requests into one paint.
void TGauge::Repaint()
{
    ++FRepaintCount;
    update();
}

// An unchanged value returns before the range check, so setting the current minimum never throws.
void TGauge::SetMinValue(int Value)
{
    if (Value == FMinValue)
        return;
    if (Value > FMaxValue)
        throw EInvalidOperation(MinValueRangeText(FMaxValue));
    FMinValue = Value;
    if (FCurValue < Value)
        FCurValue = Value;
    Repaint();
}

void TGauge::SetMaxValue(int Value)
{
    if (Value == FMaxValue)
        return;
    if (Value < FMinValue)
        throw EInvalidOperation(MaxValueRangeText(FMinValue));
    FMaxValue = Value;
    if (Value < FCurValue)
        FCurValue = Value;
    Repaint();
}

// Before is taken ahead of clamping. With a range of 0..1000, going from 500 to 501 stays at 50
// percent and does not repaint.
void TGauge::SetProgress(int Value)
{
    const int Before = PercentComplete();
    if (Value < FMinValue)
        Value = FMinValue;
    else if (Value > FMaxValue)
        Value = FMaxValue;
    if (Value == FCurValue)
        return;
    FCurValue = Value;
    if (PercentComplete() != Before)
        Repaint();
}

void TGauge::SetKind(TGaugeKind Value)
{
    if (Value == FKind)
        return;
    FKind = Value;
    Repaint();
}

void TGauge::SetShowText(bool Value)
{
    if (Value == FShowText)
        return;
    FShowText = Value;
    Repaint();
}

void TGauge::SetBorderStyle(TGaugeBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    Repaint();
}

void TGauge::SetForeColor(const QColor& Value)
{
    if (Value == FForeColor)
        return;
    FForeColor = Value;
    Repaint();
}

void TGauge::SetBackColor(const QColor& Value)
{
    if (Value == FBackColor)
        return;
    FBackColor = Value;
    Repaint();
}

QColor TGauge::Color() const
{
    return palette().color(QPalette::Window);
}

// Compares against the current window colour, which may be inherited from the parent.
void TGauge::SetColor(const QColor& Value)
{
    if (Value == Color())
        return;
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, Value);
    setPalette(Palette);
    Repaint();
}

int TGauge::PercentComplete() const
{
    // In 64 bits: the span of a 32-bit range does not always fit in 32.
    return PercentOf(static_cast<long long>(FCurValue) - FMinValue,
                     static_cast<long long>(FMaxValue) - FMinValue);
}

// The paint counts even when the widget is empty and nothing is drawn.
void TGauge::paintEvent(QPaintEvent*)
{
    ++FPaintCount;
    const QImage Image = RenderImage();
    if (Image.isNull())
        return;
    QPainter Painter(this);
    Painter.drawImage(0, 0, Image);
}
