#pragma once
// The fill-pattern list: a swatch of each pattern beside its name, the id of the
// pattern's bitmap in the item data (1 for "None").
#include "CStyleCombo.h"

class CPatternCombo : public CStyleCombo
{
public:
    explicit CPatternCombo(QWidget* parent = nullptr);

    void FillList();
    // The pattern's item becomes current; 0 stands for "None". False when not offered.
    BOOL SelectPattern(WORD id);

protected:
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const override;
};
