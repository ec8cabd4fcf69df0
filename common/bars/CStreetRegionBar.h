#pragma once
// What the bars of a street's lane, shoulder and divider share: the region's width shown
// and chosen from a menu of presets or typed, and the button that removes the region. A
// region's width and its removal belong to the street's cross-section, so the verbs go
// to the street (the bar's path without its last id) naming the region by its id. The
// labels follow the model at the idle pass.
#include "CPropertyBar.h"

#include <vector>

class CTransBmpButton;
class kSCRgn;

class CStreetRegionBar : public CPropertyBar
{
public:
    enum : UINT { kRemoveId = 1094 };

    // What tells one bar of the family from the others.
    struct Kind
    {
        UINT barId;
        UINT widthLabelId;
        const char* widthPrefix;
        UINT widthArrowId;
        UINT menuId;
        UINT metricMenuId;
        UINT titleId;
        const char* removeCaption;
        // The preset commands the bar maps.
        std::vector<UINT> presets;
    };

    CStreetRegionBar(const Kind& kind, CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                     kIntContext* context, QWidget* host);

    const kIndexPath& GetStreetPath() const { return m_streetPath; }
    void OnWidthArrow();
    void OnRemove();

protected:
    void OnValueMenuCommand(UINT id) override;
    bool OnInitDialog() override;
    void OnDrawingChanged() override {}
    void OnIdleUpdate() override;
    kSCRgn* Region() const;
    // "SETREGIONWIDTH" for the region, when the drawing and the region are there.
    void SetWidth(int width);

    kIndexPath m_streetPath;

private:
    Kind m_kind;
    CTransBmpButton* m_pWidthArrow = nullptr;
};
