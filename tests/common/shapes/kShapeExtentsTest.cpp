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

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The shape's extent without handles on the printer at 1 in = n / 12 ft.
SRect ExtentAt(kShape& shape, CDC& printer, int n)
{
    const int saved = printer.SaveDC();
    SRect extent;
    {
        Sdc dc(&printer, kScale(kPaperInch, kWorldFoot, n / 12.0, 24), TRUE);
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
