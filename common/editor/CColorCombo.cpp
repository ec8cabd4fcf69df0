/*
 * Fills a combo box with the named colours and paints each row as a swatch, with its name if
 * wanted. Attach stores the options that FillList and DrawItem read; the colour kept as item data
 * serves both the drawing and the search in SelectColor.
 */
#include "CColorCombo.h"

#include "StyleTables.h"
#include "SysColors.h"

#include <QPainter>

CColorCombo::CColorCombo(QWidget* parent) : OwnerDrawCombo(parent)
{
}

bool CColorCombo::Attach(UINT id, QWidget* parent, bool showNames, bool allowTransparent, int margin)
{
    m_bShowNames = showNames;
    m_bAllowTransparent = allowTransparent;
    m_nMargin = margin;
    return AttachItem(id, parent, margin);
}

void CColorCombo::FillList()
{
    clear();
    for (const NamedColor& row : kNamedColors) {
        // The row with the value -1 stands for no colour and is listed only when transparent is
        // allowed.
        if (row.value != static_cast<COLORREF>(-1) || m_bAllowTransparent)
            AddItem(row.name, row.value);
    }
}

BOOL CColorCombo::SelectColor(COLORREF color)
{
    return SelectItemData(color) ? TRUE : FALSE;
}

void CColorCombo::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const
{
    if (index < 0 || index >= count())
        return;
    QRect swatch = rect;
    QRect name;
    if (m_bShowNames) {
        // A row 20 high with a margin of 2 gives a 16 x 16 swatch and a name starting 24 from the
        // left.
        swatch.setWidth(rect.height());
        name = QRect(QPoint(swatch.right() + 1 + 2 * m_nMargin, rect.top()), QPoint(rect.right() - m_nMargin, rect.bottom()));
    }
    swatch.adjust(m_nMargin, m_nMargin, -m_nMargin, -m_nMargin);
    painter.fillRect(rect, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An outline in black on white, then the colour inside it; no colour shows white.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // The pen adds one pixel to the right and bottom, so the rectangle is made smaller by one.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    // The mask turns the no-colour value -1 into 0xFFFFFF, which is white.
    painter.fillRect(swatch.adjusted(1, 1, -1, -1), ColorOf(GetItemData(index) & 0xFFFFFF));
    if (m_bShowNames) {
        painter.setPen(SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(index));
    }
}
