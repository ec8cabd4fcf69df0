#pragma once
// The property bar of a selected station line: its line colour, "Edit Measurements"
// (the line's command 40042, which opens the "Station Line" sheet) and "More" (the
// line's context menu). It never touches the line: the colour goes to the drawing as a
// "LINECOLOR" command on the line's index path, the rest as menu commands.
#include "common/geometry/kIndexPath.h"
#include "platform/ui/WndMessages.h"
#include <QWidget>
#include <string>

class CBitTextButton;
class CColorCombo;
class CCorvaneDoc;
class CPropertyBarHost;
class kDrawing;
class kIntContext;

class CStationLineBar : public QWidget, public CWndMessageTarget
{
public:
    enum : UINT { kTemplateId = 7117, kColorId = 1055, kEditMeasurementsId = 1066, kMoreId = 1105, kMenuId = 5136 };
    enum : UINT { kCmdIdEditMeasurements = 40042 };

    CStationLineBar(CCorvaneDoc* document, const std::string& drawingName, kIntContext* context,
                    const kIndexPath& path, QWidget* parent = nullptr);

    // Builds the controls from the template, attaches the colour list and the "More"
    // button and shows the line's colour; false when a control cannot be made.
    bool Create();
    // The bar host's constructor of the bar; null when it cannot be made.
    static QWidget* Construct(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                              kIntContext* context, CPropertyBarHost* host);

    // 0x466: the line's colour shown anew.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDrawingChanged();
    void OnColorChange();
    void OnMore();
    void OnEditMeasurements();

    CColorCombo* ColorCombo() const { return m_pColor; }
    CBitTextButton* MoreButton() const { return m_pMore; }

private:
    // The drawing named in the bar; null once it is gone.
    kDrawing* FindDrawing() const;

    CCorvaneDoc* m_pDocument;
    std::string m_strDrawingName;
    kIntContext* m_pContext;
    kIndexPath m_path;
    CColorCombo* m_pColor = nullptr;
    CBitTextButton* m_pMore = nullptr;
};
