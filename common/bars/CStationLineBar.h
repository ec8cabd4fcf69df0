#pragma once
// The property bar of a selected station line: its line colour, "Edit Measurements"
// (the line's kCmdIdEditMeasurements, which opens the "Station Line" sheet) and "More" (the
// line's context menu). It never touches the line: the colour goes to the drawing as a
// "LINECOLOR" command on the line's index path, the rest as menu commands.
#include "CPropertyBar.h"

class CColorCombo;

class CStationLineBar : public CPropertyBar
{
public:
    enum : UINT { kTemplateId = 7117, kColorId = 1055, kEditMeasurementsId = 1066, kMenuId = 5136 };

    CStationLineBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                    kIntContext* context, QWidget* host);

    CColorCombo* ColorCombo() const;

    // The chosen colour to the line as one "LINECOLOR" step; nothing without a selection
    // or the drawing.
    void OnColorChange();
    // The line's context menu under "More".
    void OnMore();
    // The line's own "Edit Measurements" command, which runs the "Station Line" sheet.
    void OnEditMeasurements();

protected:
    // Attaches the colour list and the "More" button and shows the line's colour; false
    // when a control cannot be made.
    bool OnInitDialog() override;
};
