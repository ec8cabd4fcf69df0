/*
 * Offers the named line styles and draws each as a sample line instead of its name. FillList
 * stores the style number as the item's data, which SelectStyle searches and DrawItem turns into a
 * pen.
 */
#include "CLineStyleCombo.h"

#include "StyleTables.h"
#include "SysColors.h"

#include <QPainter>

namespace {

// Room left and right of the line.
constexpr int kLineInset = 8;

// Any number outside 1 to 4, 0 included, draws as a solid line.
Qt::PenStyle QtPenStyle(WORD style)
{
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

CLineStyleCombo::CLineStyleCombo(QWidget* parent) : CStyleCombo(parent)
{
}

void CLineStyleCombo::FillList()
{
    clear();
    for (const NamedLineStyle& row : kNamedLineStyles)
        AddItem(row.name, row.style);
}

BOOL CLineStyleCombo::SelectStyle(DWORD style)
{
    return SelectItemData(style, 0xFFFF) ? TRUE : FALSE;
}

void CLineStyleCombo::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const
{
    // A combo box without a selection has the index -1, which has no data to draw.
    if (index < 0 || index >= count())
        return;
    painter.fillRect(rect, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    QPen pen(SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    pen.setWidth(1);
    pen.setStyle(QtPenStyle(static_cast<WORD>(GetItemData(index))));
    painter.setPen(pen);
    const int middle = rect.top() + rect.height() / 2;
    // In an item 100 wide from 0, the line runs from 8 to 91.
    painter.drawLine(rect.left() + kLineInset, middle, rect.right() - kLineInset, middle);
}
