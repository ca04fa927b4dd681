/*
 * Resizes each watched label to its caption's extent as soon as its text or font differs from what
 * it was last fitted to, checking on every invalidation of the layout. Fit records the text and
 * font it sized for, so only a real change causes a resize. While Fit runs, FFitting makes
 * invalidate skip its scan. Items handed to the layout are discarded, and geometry goes straight
 * to the base class.
 */
#include "LabelAutoSizer.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace {

// The caption's extent in the label's font: the widest line's advance, and
// the font's height for each line.
QSize CaptionSize(const QLabel& Label)
{
    const QFontMetrics Metrics(Label.font());
    const QStringList Lines = Label.text().split(QLatin1Char('\n'));
    int Width = 0;
    for (const QString& Line : Lines)
        Width = std::max(Width, Metrics.horizontalAdvance(Line));
    // One line is just the font height; three lines add two line spacings, so the result is height
    // + 2 × lineSpacing.
    const int Height = Metrics.height() + static_cast<int>(Lines.size() - 1) * Metrics.lineSpacing();
    const QMargins Margins = Label.contentsMargins();
    // The label's margin applies on both sides, so it counts twice in each direction.
    const int Margin = 2 * Label.margin();
    return {Width + Margins.left() + Margins.right() + Margin,
            Height + Margins.top() + Margins.bottom() + Margin};
}

} // namespace

TLabelAutoSizer::TLabelAutoSizer(QWidget* Owner)
    : QLayout(Owner)
{
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

void TLabelAutoSizer::Watch(QLabel* Label)
{
    FLabels.push_back({Label, {}, {}});
    Fit(FLabels.back());
}

void TLabelAutoSizer::Unwatch(QLabel* Label)
{
    // Removes every entry for Label, so a label watched twice is dropped entirely; a label never
    // watched leaves the list as it is.
    std::erase_if(FLabels, [Label](const TWatched& Watched) { return Watched.Label == Label; });
}

void TLabelAutoSizer::Fit(TWatched& Watched)
{
    FFitting = true;
    Watched.Text = Watched.Label->text();
    Watched.Font = Watched.Label->font();
    Watched.Label->resize(CaptionSize(*Watched.Label));
    FFitting = false;
}

void TLabelAutoSizer::invalidate()
{
    QLayout::invalidate();
    if (FFitting)
        return;
    // A destroyed label leaves a null QPointer, which is skipped but stays in the list.
    for (TWatched& Watched : FLabels)
        if (Watched.Label
            && (Watched.Label->text() != Watched.Text || Watched.Label->font() != Watched.Font))
            Fit(Watched);
}

void TLabelAutoSizer::addItem(QLayoutItem* Item)
{
    // The layout takes ownership of added items and keeps none, so it deletes each one.
    delete Item;
}

void TLabelAutoSizer::setGeometry(const QRect& Rect)
{
    QLayout::setGeometry(Rect);
}
