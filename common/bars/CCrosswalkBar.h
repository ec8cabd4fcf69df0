#pragma once
// The bar of a crosswalk: border and interior as the closed shapes', its border line
// width (stepped by an inch or a centimetre) and its width (stepped to the next whole
// unit), bare numbers in inches or centimetres; "Style" for its other style.
#include "CCentreLineFigureBar.h"

class CCrosswalkBar : public CCentreLineFigureBar
{
public:
    enum : UINT {
        kBarId = 7095,
        kLineWidthId = 1018,
        kLineWidthSpinId = 22216,
        kWidthId = 1020,
        kWidthSpinId = 1019,
        kStyleId = 1034,
        kMessageId = 86,
    };

    CCrosswalkBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                  kIntContext* context, QWidget* host);

    // The line width (or the width) as typed (0) or stepped, sent; a text that does not
    // read is reported and nothing is sent.
    void Apply(bool lineWidth, int stepMode);

protected:
    bool OnInitDialog() override;
    void OnIdleUpdate() override;
    bool FormatLengths(const kScale& scale, std::string& first, std::string& second) const override;
    void Step(bool first, bool up) override;
};
