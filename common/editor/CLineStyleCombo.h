#pragma once
// The line-style list: a line drawn in each pen style (no name), the pen style in the
// item data.
#include "CStyleCombo.h"

class CLineStyleCombo : public CStyleCombo
{
public:
    explicit CLineStyleCombo(QWidget* parent = nullptr);

    void FillList();
    // Only the low 16 bits of the style count. False when no item has them.
    BOOL SelectStyle(DWORD style);

protected:
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) const override;
};
