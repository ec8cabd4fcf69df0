// Which of the library's shapes a print may measure once for every scale: the plain
// closed-figure and line shapes without text or label. Each one said to keep its extent
// has the same extent on the printer at scales a hundred times apart.
#include "ServicesWorld.h"
#include "common/application/kSettings.h"
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kLnTp.h"
#include "common/shapes/kLnWrap.h"
#include "common/shapes/kShapeServices.h"
#include "common/styles/ksText.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/ReferencePrinter.h"
#include "tests/platform/base/ArchiveTestSupport.h"
#include "tests/support/common/application/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The shape's extent without handles on the printer at 1 in = n / 12 ft.
SRect ExtentAt(kShape& shape, CDC& printer, int n)
{
    const int saved = printer.SaveDC();
    SRect extent;
    {
        Sdc dc(&printer, kScale(kPaperInch, kWorldFoot, n / 12.0, 24), ModuleSettings(), TRUE);
        dc.SetZoom(1.0, RECT{600, 600, 4200, 5700}, SPoint(0, 0));
        shape.GetBoundsWithHandles(extent, dc, false);
    }
    printer.RestoreDC(saved);
    return extent;
}

kShape* Note(const std::string& text)
{
    kFontRec font;
    font.lfHeight = 3 * 24;
    font.SetFaceName("Arial");
    const ksText style(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, RGB(0, 0, 0), kNoColor, 3);
    auto* note = new kCfTxt(style, SRect(0, 72, 288, 0), 0.0);
    note->GetStyle().FindText()->SetText(text);
    return note;
}

// A line with a label style holding the text.
kLnWrap* LabelledLine(const std::string& label)
{
    auto* line = new kLnWrap(new olLn(SPoint(0, 0), SPoint(2400, 0)));
    line->GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText(label);
    return line;
}

// An unlabelled line showing its length: its record ends with the flag.
kShape* DimensionedLine()
{
    std::unique_ptr<kLnWrap> line(LabelledLine(""));
    Bytes bytes = StoreBytes([&](CArchive& ar) { line->Serialize(ar); });
    bytes.back() = 1;
    auto* read = new kLnWrap;
    LoadBytes(bytes, [&](CArchive& ar) { read->Serialize(ar); });
    return read;
}

} // namespace

TEST(kShapeExtents, PlainShapesWithoutTextKeepTheirExtent)
{
    ServicesWorld world;
    kSettings& settings = world.Store();
    std::unique_ptr<CDC> printer(CreateReferencePrinterDC());
    ASSERT_TRUE(printer);
    const kShapeExtents extents;
    struct Case
    {
        const char* what;
        std::function<kShape*()> make;
        bool keeps;
    };
    const Case cases[] = {
        {"rectangle", [] { return new kCfWrap(SRect(0, 480, 960, 0)); }, true},
        {"empty text box", [] { return Note(""); }, true},
        {"text box", [] { return Note("Point of impact"); }, false},
        {"line", [] { return new kLnWrap(new olLn(SPoint(0, 0), SPoint(2400, 600))); }, true},
        {"line with an empty label", [] { return LabelledLine(""); }, true},
        {"labelled line", [] { return LabelledLine("Skid 100 ft"); }, false},
        {"line showing its length", [] { return DimensionedLine(); }, false},
        {"measuring tape", [&] { return new kLnTp(olArc(SPoint(0, 0), SPoint(2400, 0), olArc::kStraight, SPoint()), settings); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<kShape> shape(c.make());
        ASSERT_TRUE(shape);
        EXPECT_EQ(extents.KeepsExtentAtAnyScale(*shape), c.keeps);
        if (c.keeps) {
            EXPECT_EQ(ExtentAt(*shape, *printer, 120), ExtentAt(*shape, *printer, 12000));
        }
    }
}

namespace {

// A text box of the font height (negative: twips of paper, positive: logical units),
// alignment and angle.
kShape* TurnedNote(const std::string& text, int height, int align, int valign, double angle)
{
    kFontRec font;
    font.lfHeight = height;
    font.SetFaceName("Arial");
    const ksText style(font, align, valign, RGB(0, 0, 0), kNoColor, 3);
    auto* note = new kCfTxt(style, SRect(0, 72, 288, 0), angle);
    note->GetStyle().FindText()->SetText(text);
    return note;
}

} // namespace

// A text box's bound holds its extent at scales a thousand times apart, before it was
// drawn there and after (when its kept layout answers, grown as drawn); a shape the
// library cannot bound has none.
TEST(kShapeExtents, BoundsHoldTheExtentsOfTextBoxes)
{
    ServicesWorld world;
    std::unique_ptr<CDC> printer(CreateReferencePrinterDC());
    ASSERT_TRUE(printer);
    const kShapeExtents extents;
    std::vector<std::unique_ptr<kShape>> shapes;
    for (const std::string text : {"Skid 12 ft", "Final rest of unit 2, facing north", "W\r\nWW\r\nWWW", "x"}) {
        for (const int height : {-200, -90, 3 * 24, 37}) {
            shapes.emplace_back(TurnedNote(text, height, Sdc::kAlignCentre, Sdc::kAlignMiddle, 0.0));
            shapes.emplace_back(TurnedNote(text, height, Sdc::kAlignLeft, Sdc::kAlignTop, 0.5));
            shapes.emplace_back(TurnedNote(text, height, Sdc::kAlignRight, Sdc::kAlignBottom, -2.0));
        }
    }
    shapes.emplace_back(Note(""));
    shapes.emplace_back(new kCfWrap(SRect(0, 480, 960, 0)));
    for (const int n : {12, 120, 1200, 12000}) {
        const int saved = printer->SaveDC();
        {
            Sdc dc(printer.get(), kScale(kPaperInch, kWorldFoot, n / 12.0, 24), ModuleSettings(), TRUE);
            dc.SetZoom(1.0, RECT{600, 600, 4200, 5700}, SPoint(0, 0));
            for (const bool drawn : {false, true}) {
                for (const auto& shape : shapes) {
                    if (drawn)
                        shape->Draw(dc);
                    SRect extent;
                    shape->GetBoundsWithHandles(extent, dc, false);
                    SRect bound;
                    ASSERT_TRUE(extents.BoundExtent(*shape, dc, bound));
                    const ksText* text = shape->GetStyle().FindText();
                    EXPECT_TRUE(bound.left <= extent.left && bound.right >= extent.right && bound.top >= extent.top &&
                                bound.bottom <= extent.bottom)
                        << (text ? text->Text() : "") << " at 1:" << n << (drawn ? " drawn" : "");
                }
            }
        }
        printer->RestoreDC(saved);
    }
    SRect bound;
    std::unique_ptr<kShape> tabbed(Note("tab\there"));
    std::unique_ptr<kShape> labelled(LabelledLine("Skid 100 ft"));
    Sdc dc(printer.get(), kScale(kPaperInch, kWorldFoot, 10.0, 24), ModuleSettings(), TRUE);
    EXPECT_FALSE(extents.BoundExtent(*tabbed, dc, bound));
    EXPECT_FALSE(extents.BoundExtent(*labelled, dc, bound));
}
