#pragma once
// The progress gauge: shows how far a value has come between a minimum and a
// maximum as a whole percentage, as a plain area, a horizontal or vertical
// bar, a pie or a needle dial, optionally with the percentage written over it
// in the inverse colour of whatever lies beneath.

#include "BltBitmap.h"
#include "GaugeMath.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <stdexcept>

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
enum TGaugeBorderStyle { bsNone, bsSingle };

// The program's invalid-operation error.
class EInvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class TGauge : public QWidget {
    Q_OBJECT

public:
    explicit TGauge(QWidget* Owner = nullptr);

    // A minimum above the maximum, or a maximum below the minimum, throws
    // EInvalidOperation ("Value must be between %d and %d") and changes
    // nothing. Progress follows a range that moves past it.
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);

    // Clamped to MinValue..MaxValue; repaints only when the whole percentage
    // changes.
    int Progress() const { return FCurValue; }
    void SetProgress(int Value);

    TGaugeKind Kind() const { return FKind; }
    void SetKind(TGaugeKind Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    TGaugeBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TGaugeBorderStyle Value);
    QColor ForeColor() const { return FForeColor; }
    void SetForeColor(const QColor& Value);
    QColor BackColor() const { return FBackColor; }
    void SetBackColor(const QColor& Value);

    // The area outside the pie and the dial: the widget's window colour,
    // inherited from its parent unless set.
    QColor Color() const;
    void SetColor(const QColor& Value);

    // The whole percentage shown.
    int PercentComplete() const;

    // The exact image a paint copies to the screen.
    QImage RenderImage() const;

    // How many times the gauge asked to be repainted, and how many paints it
    // has carried out.
    int RepaintCount() const { return FRepaintCount; }
    int PaintCount() const { return FPaintCount; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void Repaint();
    void ClearToBlack(QImage& Bitmap) const;
    void PaintPlain(QImage& Bitmap, const TGdiRect& Paint) const;
    void PaintBar(QImage& Bitmap, const TGdiRect& Paint) const;
    void PaintPie(QImage& Bitmap, const TGdiRect& Paint) const;
    void PaintNeedle(QImage& Bitmap, const TGdiRect& Paint) const;
    void PaintText(QImage& Image, const TGdiRect& Paint) const;

    int FMinValue = 0;
    int FMaxValue = 100;
    int FCurValue = 0;
    TGaugeKind FKind = gkHorizontalBar;
    bool FShowText = true;
    TGaugeBorderStyle FBorderStyle = bsSingle;
    QColor FForeColor = Qt::black;
    QColor FBackColor = Qt::white;
    int FRepaintCount = 0;
    int FPaintCount = 0;
};
