#pragma once
// The bar of a median: border and interior as the closed shapes', and its two widths A
// and B, typed with their unit ("12 ft", "3.2 m") or stepped by a tenth of a foot or a
// metre, or a whole inch or centimetre; "Text" for the shape's text bar.
#include "CCentreLineFigureBar.h"

class CMedianBar : public CCentreLineFigureBar
{
public:
    enum : UINT {
        kBarId = 7094,
        kWidthAId = 1017,
        kWidthASpinId = 1016,
        kWidthBId = 1010,
        kWidthBSpinId = 1009,
        kTypedMessageId = 85,
        kSteppedMessageId = 86,
    };

    CMedianBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
               kIntContext* context, QWidget* host);

    // The typed width A (or B) sent when it changed; a text without its unit is reported.
    void CommitWidth(bool widthA);

protected:
    bool OnInitDialog() override;
    void OnIdleUpdate() override;
    void SwitchToOtherSide(kShape& shape) override;
    bool FormatLengths(const kScale& scale, std::string& first, std::string& second) const override;
    void Step(bool first, bool up) override;

private:
    // The text read whole and turned into the scale's logical units (negatives 0), stepped
    // by the delta of its unit's size; false when it names no unit.
    bool ReadWidth(const std::string& text, double tenths, double wholes, int& logical) const;
};
