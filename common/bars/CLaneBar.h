#pragma once
// A street's travel lane: its width and "Remove Lane".
#include "CStreetRegionBar.h"

class CLaneBar : public CStreetRegionBar
{
public:
    enum : UINT { kBarId = 7061, kWidthLabelId = 1092, kWidthArrowId = 1093, kMenuId = 5122, kMetricMenuId = 5129 };

    CLaneBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path, kIntContext* context,
             QWidget* host);

protected:
    bool Serves(const kShape& shape) const override;
};
