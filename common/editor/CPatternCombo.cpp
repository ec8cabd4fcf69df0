/*
 * Fills a style combo with the named fill patterns and paints each row as a bordered square of the
 * pattern followed by its name. FillList stores the bitmap id in the item data, and both
 * SelectPattern and DrawItem work from that id, so the list has to be filled before either has a
 * row to find.
 */
#include "CPatternCombo.h"

#include "StyleTables.h"
#include "SysColors.h"
#include "platform/services/ResourceBitmap.h"

#include <QPainter>

namespace {

// Room between the square at an item's left and the swatch inside it.
constexpr int kSwatchInset = 4;

} // namespace

CPatternCombo::CPatternCombo(QWidget* parent) : CStyleCombo(parent)
{
}

void CPatternCombo::FillList()
{
    // Emptying first lets a second call refill the list without doubling its rows.
    clear();
    for (const NamedPattern& row : kNamedPatterns)
        AddItem(row.name, row.id);
}

BOOL CPatternCombo::SelectPattern(WORD id)
{
    return SelectItemData(id == 0 ? kNoPattern : id) ? TRUE : FALSE;
}

void CPatternCombo::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const
{
    if (index < 0 || index >= count())
        return;
    // The square is as wide as the row is high: a 20-pixel row gives 20 by 20, and 12 by 12 after
    // the inset.
    QRect swatch(rect.topLeft(), QSize(rect.height(), rect.height()));
    swatch.adjust(kSwatchInset, kSwatchInset, -kSwatchInset, -kSwatchInset);
    QRect name = rect;
    painter.fillRect(rect, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const WORD id = static_cast<WORD>(GetItemData(index));
    if (id == kNoPattern) {
        // "None" has no swatch, so its name starts where the square would.
        name.setLeft(swatch.left());
    } else {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it
        // is shrunk to keep the outline inside the swatch.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        swatch.adjust(1, 1, -1, -1);
        ResourceBitmap pattern;
        if (pattern.LoadBitmap(id)) {
            // Black pattern pixels in black, the rest white, the pattern aligned to the
            // swatch as the brush origin puts it.
            QBrush brush(pattern.Image());
            // For an 8-pixel pattern the remainder is enough: a swatch at x 13 shifts the brush by
            // 5, and the next tile starts at 13.
            brush.setTransform(QTransform::fromTranslate(swatch.left() % 8, swatch.top() % 8));
            painter.fillRect(swatch, Qt::white);
            painter.fillRect(swatch, brush);
        }
        name = QRect(QPoint(swatch.right() + 1 + kSwatchInset, rect.top()), QPoint(rect.right() - 2, rect.bottom()));
    }
    painter.setPen(SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(index));
}
