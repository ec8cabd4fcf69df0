/*
 * Declares a thin subclass of CStreetRegionBar that adds its ids, a constructor and the Serves
 * test, with no state of its own.
 */
#pragma once
// A street's shoulder: its width and "Remove Shoulder".
#include "CStreetRegionBar.h"

class CShoulderBar : public CStreetRegionBar
{
public:
    enum : UINT { kBarId = 7062, kWidthLabelId = 1097, kWidthArrowId = 1096, kMenuId = 5123, kMetricMenuId = 5137 };

    CShoulderBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                 kIntContext* context, QWidget* host);

protected:
    bool Serves(const kShape& shape) const override;
};
