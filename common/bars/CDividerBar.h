/*
 * Declares the street region bar's divider variant, which handles the kind label, arrow and menu
 * itself and passes the remaining work to CStreetRegionBar.
 */
#pragma once
// A street's divider: its kind from a menu, its width and "Remove Divider".
#include "CStreetRegionBar.h"

class CTransBmpButton;

class CDividerBar : public CStreetRegionBar
{
public:
    enum : UINT {
        kBarId = 7063,
        kKindLabelId = 1100,
        kKindArrowId = 1102,
        kWidthLabelId = 1098,
        kWidthArrowId = 1099,
        kMenuId = 5124,
        kMetricMenuId = 5138,
        kKindMenuId = 5125,
    };

    CDividerBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path, kIntContext* context,
                QWidget* host);

    void OnKindArrow();

protected:
    void OnValueMenuCommand(UINT id) override;
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnIdleUpdate() override;

private:
    // Set in OnInitDialog, which fails if it stays null, and used to place the kind menu.
    CTransBmpButton* m_pKindArrow = nullptr;
};
