#pragma once
// The colour list: a swatch, and optionally the name, of each named colour, the
// COLORREF in the item data. "Transparent" (-1) is offered only when allowed.
#include "OwnerDrawCombo.h"

class CColorCombo : public OwnerDrawCombo
{
public:
    explicit CColorCombo(QWidget* parent = nullptr);

    // Takes the place of the parent's combo box of the id (see OwnerDrawCombo).
    bool Attach(UINT id, QWidget* parent, bool showNames, bool allowTransparent, int margin);
    // The named colours in table order ("Transparent" only when allowed).
    void FillList();
    // The first item of the colour becomes current; a colour not offered selects nothing.
    BOOL SelectColor(COLORREF color);

    bool m_bShowNames = true;
    bool m_bAllowTransparent = false;
    int m_nMargin = 2;

protected:
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const override;
};
