#pragma once
// A whole street's bar: its name (typed, or chosen from the names offered for streets),
// its number of travel lanes with a spinner that adds or removes one, its default lane
// width from a menu of presets or typed, its divider from a menu, and "More" for the
// street's menu. Every change is one step the street carries out, its intersections cut
// again where its width changed.
#include "CPropertyBar.h"
#include "CStreetNameFields.h"

class CTransBmpButton;
class kStrt;

class CStreetBar : public CPropertyBar
{
public:
    enum : UINT {
        kBarId = 7058,
        kNameListId = 1049,
        kNameId = 1088,
        kLanesId = 1087,
        kLaneWidthId = 1092,
        kLaneWidthArrowId = 1093,
        kDividerArrowId = 1091,
        kMoreButtonId = 1119,
        kLaneSpinnerId = 22217,
        kCmdAddLane = 1075,
        kCmdRemoveLane = 1076,
        kMenuId = 5110,
        kLaneWidthMenuId = 130,
        kMetricLaneWidthMenuId = 5128,
        kDividerMenuId = 5121,
        kLaneWidthTitleId = 44,
    };

    CStreetBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path, kIntContext* context,
               QWidget* host);

    bool OnCmdMsg(UINT id) override;

    void OnLaneWidthArrow();
    void OnDividerArrow();
    const CStreetNameFields& NameFields() const { return m_names; }

protected:
    void OnValueMenuCommand(UINT id) override;
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;

private:
    kStrt* Street() const;
    // "SETNAME" with the text typed in one-line form, when it is not the street's name.
    void OnNameChanged(const std::string& text);

    CStreetNameFields m_names;
    CTransBmpButton* m_pLaneWidthArrow = nullptr;
    CTransBmpButton* m_pDividerArrow = nullptr;
};
