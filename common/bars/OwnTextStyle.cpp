/*
 * Finds a shape's text style or builds one from the values in effect at its path.
 */
#include "OwnTextStyle.h"

#include "common/context/Sdc.h"
#include "common/model/kDrawing.h"
#include "common/styles/ksText.h"

ksText* OwnTextStyle(kDrawing& drawing, kShape& shape, const kIndexPath& path)
{
    if (ksText* own = shape.GetStyle().FindText())
        return own;
    return FreshTextStyle(drawing, shape, path);
}

ksText* FreshTextStyle(kDrawing& drawing, kShape& shape, const kIndexPath& path)
{
    const std::unique_ptr<ksText> effective = drawing.GetPathTextStyle(path);
    kFontRec font;
    effective->GetFont(font);
    BYTE hAlign = Sdc::kAlignCentre;
    BYTE vAlign = Sdc::kAlignMiddle;
    effective->GetHAlign(hAlign);
    effective->GetVAlign(vAlign);
    // Font and alignments are copied out before this removal, while the shape's own style can
    // still contribute to them.
    shape.GetStyle().RemoveText();
    return shape.GetStyle().GetOrAddText(font, hAlign, vAlign);
}
