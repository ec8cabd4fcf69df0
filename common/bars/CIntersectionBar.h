#pragma once
// An intersection area of a street: whether the street's interior stripes are drawn
// inside it. The flag belongs to the street, which gets the verb naming the area by its
// id. The box follows the model on every change (an undo included), not only when the
// bar is made.
#include "CPropertyBar.h"

class QCheckBox;
class kSCInt;

class CIntersectionBar : public CPropertyBar
{
public:
    enum : UINT { kBarId = 7064, kHideStripesId = 1103 };

    CIntersectionBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                     kIntContext* context, QWidget* host);

    void OnHideStripesClicked();
    QCheckBox* HideStripesBox() const;

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;

private:
    kSCInt* Area() const;

    kIndexPath m_streetPath;
    int m_nHideStripes = 0;
};
