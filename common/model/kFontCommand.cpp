/*
 * Works out the font and alignments in effect at a shape's path and packs them into a "FONT"
 * command record.
 */
#include "kFontCommand.h"

#include "kDrawing.h"
#include "common/context/Sdc.h"
#include "common/styles/ksText.h"

void ToggleFont(kFontRec& font, kFontToggle toggle)
{
    switch (toggle) {
    case kFontToggle::Bold:
        // Weight 600 counts as not bold: the first toggle gives 700, the next 400.
        font.lfWeight = font.lfWeight == 700 ? 400 : 700;
        break;
    case kFontToggle::Italic:
        font.lfItalic = font.lfItalic == 0 ? 1 : 0;
        break;
    case kFontToggle::Underline:
        font.lfUnderline = font.lfUnderline == 0 ? 1 : 0;
        break;
    }
}

kCmdRecord MakeFontCommand(kDrawing& drawing, const kIndexPath& path, kIntContext* context,
                           const std::function<void(kFontRec&)>& change)
{
    std::unique_ptr<ksText> effective = drawing.GetPathTextStyle(path);
    kFontRec font;
    effective->GetFont(font); // the default record when no level sets one
    // Calling an empty std::function would throw. The change works on the local copy, so it
    // reaches the record and not the drawing.
    if (change)
        change(font);
    BYTE hAlign = Sdc::kAlignLeft;
    BYTE vAlign = Sdc::kAlignTop;
    effective->GetHAlign(hAlign);
    effective->GetVAlign(vAlign);
    kCmdRecord record(context, "FONT");
    record.m_nValue1 = hAlign;
    record.m_nValue2 = vAlign;
    record.m_font = font;
    return record;
}
