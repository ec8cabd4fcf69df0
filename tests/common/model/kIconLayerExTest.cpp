// The symbol-set layer: the icon drawing a workbook of symbols builds, icons dragged out as
// their symbol drawing or the palette command its global properties name, line-symbol
// icons choosing the paint tool, and a workbook reference that never dangles.
#include "CmdTestSupport.h"
#include "FakeSymbolServices.h"

#include "common/context/kMouseEvent.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kIconLayerEx.h"
#include "common/model/kPaletteCmdBlock.h"
#include "common/model/kWrkBk.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/services/ClipboardFormats.h"

#include <gtest/gtest.h>

#include <iterator>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// A symbol set of three drawings "Car", "Truck" and "Bus", each with a "Symbol" layer.
class kIconLayerExTest : public CmdWorld
{
public:
    // The drawings go in as "Car" 0, "Truck" 1 and "Bus" 2, and the tests rely on these indexes.
    // No icons are built yet, so that a test can still alter the set or the fake services first.
    void SetUp() override
    {
        CmdWorld::SetUp();
        m_set = std::make_unique<kWrkBk>();
        for (const char* name : {"Car", "Truck", "Bus"}) {
            auto* drawing = new kDrawing(name, kUsScale, ModuleEnvironment());
            drawing->AddLayerByName("Symbol")->AddShape(new CmdTestQuad(SRect(0, 40, 40, 0)), false);
            drawing->SetAttribute("SymbSetPath", "C:\\Sets\\vehicles.qvds");
            m_set->AddDrawing(drawing);
        }
    }
    // Each test calls this itself once its symbol set is ready. The drawing is owned by m_icons,
    // and m_layer only points into it, so the layer is usable for as long as that drawing lives.
    void Build()
    {
        m_icons.reset(m_set->BuildIconDrawing(ModuleEnvironment(), SSize(60, 14), m_style));
        ASSERT_NE(m_icons, nullptr);
        m_layer = dynamic_cast<kIconLayerEx*>(m_icons->FindLayer("IconLayer1"));
        ASSERT_NE(m_layer, nullptr);
    }
    // Counts from the front of the layer, where the last drawing's icon stands: with all three
    // icons 0 is "Bus", 1 is "Truck" and 2 is "Car". The index is not checked and must be below
    // the number of icons.
    kShape& IconAt(size_t index) { return **std::next(m_layer->Members().GetMembers().begin(), static_cast<long>(index)); }
    // The icon moved onto the rectangle (the icons of the fake services have no extent);
    // returns its centre.
    SPoint Place(kShape& icon, const SRect& r)
    {
        // Only the corners are replaced, so the icon keeps its id and attributes. The cast throws
        // if the icon is not a CmdTestQuad.
        dynamic_cast<CmdTestQuad&>(icon).m_corners = CmdTestQuad(r).m_corners;
        return r.Center();
    }
    std::vector<std::string> IconNames()
    {
        std::vector<std::string> names;
        for (const auto& icon : m_layer->Members().GetMembers())
            names.push_back(icon->GetAttribute("Name"));
        return names;
    }
    // The drawing a pending drag in the drawing format carries; empty when there is none.
    std::string DraggedDrawing()
    {
        UINT format = 0;
        HGLOBAL block = Context().GetPendingDrag(format);
        // A command block counts as no drawing here, so an empty result means either no drag or a
        // drag in another format.
        if (!block || format != RegisterClipboardFormat("QVD_Doc6"))
            return {};
        std::unique_ptr<CCorvaneDoc> document(LoadDocumentFromMemory(ModuleEnvironment(), block));
        kWrkBk* workbook = document ? document->GetWrkBk() : nullptr;
        // A block that does not load, or that holds more or less than one drawing, gives a text of
        // its own and so cannot be mistaken for a missing drag.
        if (!workbook || workbook->GetCount() != 1)
            return "not one drawing";
        return workbook->GetDrawingAt(0)->GetName();
    }
    void Mouse(int code, UINT flags, const SPoint& point)
    {
        kMouseEvent event(&Context(), code, flags, point, point);
        kCmdGroup group(Drawing());
        m_layer->OnMouseEvent(event, group);
        // Whatever the layer does with the mouse, it must add no command to the group.
        EXPECT_EQ(group.GetCommandCount(), 0);
    }

    // Members are destroyed in reverse order: the icon drawing goes first, then the workbook, and
    // the fake services outlast both.
    FakeSymbolServices m_symbols;
    ksText m_style;
    std::unique_ptr<kWrkBk> m_set;
    std::unique_ptr<kDrawing> m_icons;
    kIconLayerEx* m_layer = nullptr;
};

TEST_F(kIconLayerExTest, TheIconDrawingHoldsOneIconPerDrawingTheFirstLast)
{
    Build();
    EXPECT_EQ(m_icons->GetName(), "*Icons*");
    EXPECT_EQ(m_icons->GetScale(), kScale(1, 1, 1.0, 1));
    EXPECT_EQ(m_icons->GetLayers().size(), 1u);
    EXPECT_EQ(IconNames(), (std::vector<std::string>{"Bus", "Truck", "Car"}));
    EXPECT_EQ(IconAt(0).GetAttribute("SymbSetPath"), "C:\\Sets\\vehicles.qvds");
    COLORREF line = 0;
    EXPECT_TRUE(m_layer->GetStyle().GetLineColor(line));
    EXPECT_EQ(line, kNoColor);
    // The same object is expected, not a copy: the layer refers to the workbook the fixture owns.
    EXPECT_EQ(m_layer->GetSymbolSet(), m_set.get());
    EXPECT_TRUE(m_layer->Members().Selected().empty());
}

TEST_F(kIconLayerExTest, DraggingAnIconDragsItsSymbolDrawingInADocumentOfItsOwn)
{
    Build();
    // Icon 2 of three belongs to drawing 3 - 1 - 2 = 0, because the icons stand in the reverse
    // order of the drawings.
    m_layer->StartIconDrag(Context(), IconAt(2));
    EXPECT_EQ(DraggedDrawing(), "Car");
    // Without this the next check could be reading the block left by the first drag.
    Context().ClearDrag();
    m_layer->StartIconDrag(Context(), IconAt(0));
    EXPECT_EQ(DraggedDrawing(), "Bus");
}

TEST_F(kIconLayerExTest, AnIconStillDragsItsOwnSymbolWhenADrawingBeforeItGaveNoIcon)
{
    // Has to be set before Build, which is when the icons are made.
    m_symbols.refuseLabel = 0; // "Car" gives no icon
    Build();
    EXPECT_EQ(IconNames(), (std::vector<std::string>{"Bus", "Truck"}));
    // Counted from the end the "Truck" icon stands where "Car" would: its name decides.
    m_layer->StartIconDrag(Context(), IconAt(1));
    EXPECT_EQ(DraggedDrawing(), "Truck");
    Context().ClearDrag();
    // By position among two icons this would be drawing 2 - 1 - 0 = 1, the "Truck"; the name leads
    // to "Bus" instead.
    m_layer->StartIconDrag(Context(), IconAt(0));
    EXPECT_EQ(DraggedDrawing(), "Bus");
}

TEST_F(kIconLayerExTest, ASymbolNamingAPaletteCommandDragsTheCommandWithTheIconsTexts)
{
    // The command sits on the symbol's own layer, not on the icon. The text mixes a semicolon and
    // a line break, and both have to separate entries.
    m_set->GetDrawingAt(1)->FindLayer("Symbol")->SetAttributeText("Cmd=ADDPOINT;SubCmd=Zero\r\nDragCursor=PTCUR");
    Build();
    kShape& truck = IconAt(1);
    // These are set after the icons were built, so the block must take S1 and S2 from the icon at
    // the time of the drag, while the command comes from the symbol drawing.
    truck.SetAttribute("S1", "from the icon");
    truck.SetAttribute("S2", "also the icon");
    m_layer->StartIconDrag(Context(), truck);
    UINT format = 0;
    HGLOBAL block = Context().GetPendingDrag(format);
    ASSERT_NE(block, nullptr);
    // The format tells the two kinds of drag apart: this is the command block and not the drawing
    // format that DraggedDrawing accepts.
    EXPECT_EQ(format, RegisterClipboardFormat("QVD_Cmd + docVer"));
    kPaletteCmdBlock read;
    ASSERT_TRUE(read.FromGlobal(block));
    EXPECT_EQ(read.m_strCmd, "ADDPOINT");
    EXPECT_EQ(read.m_strSubCmd, "Zero");
    EXPECT_EQ(read.m_strDragCursor, "PTCUR");
    EXPECT_EQ(read.m_strS1, "from the icon");
    EXPECT_EQ(read.m_strS2, "also the icon");
}

TEST_F(kIconLayerExTest, WithoutItsWorkbookNoIconDrags)
{
    Build();
    // The workbook goes first: the layer's handle goes empty with it.
    m_set.reset();
    EXPECT_EQ(m_layer->GetSymbolSet(), nullptr);
    // The icon itself is still there, since the icon drawing is separate from the workbook; only
    // the symbol behind it is gone.
    m_layer->StartIconDrag(Context(), IconAt(2));
    UINT format = 0;
    EXPECT_EQ(Context().GetPendingDrag(format), nullptr);

    // A layer read back from its record has no workbook either, and the record holds none.
    kIconLayerEx read;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m_layer->Serialize(ar);
        // Closing writes out what the archive still buffers, so the file is complete before its
        // bytes are looked at.
        ar.Close();
    }
    // The record opens with its version, 1.
    ASSERT_EQ(file.Bytes().at(0), 1);
    // Loading has to start at the version byte, and after the store the file stands at its end.
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        read.Serialize(ar);
    }
    EXPECT_EQ(read.Members().GetCount(), 3u);
    EXPECT_EQ(read.GetName(), "IconLayer1");
    EXPECT_EQ(read.GetSymbolSet(), nullptr);
}

TEST_F(kIconLayerExTest, DoubleClickChoosesTheLineSymbolPaintToolOrAStripePattern)
{
    Build();
    kShape& bus = IconAt(0);
    // The icon gets a size and a place of its own, so that a click at its centre can find it.
    const SPoint at = Place(bus, SRect(1000, 40, 1040, 0));
    struct Case {
        const char* attributes;
        const char* prompt;
    };
    // The paint prompt joins the set's path and the symbol's name, and without either of them
    // there is none. A SetPattern command goes before the paint mode: DoubleDash gives its command
    // number, and the unknown Wavy gives nothing rather than falling back to LPaint.
    const Case cases[] = {
        {"DCMode=LPaint\r\nName=Guard rail\r\nSymbSetPath=C:\\Sets\\lines.qvds", "LPaint:C:\\Sets\\lines.qvds\\Guard rail"},
        {"DCMode=LPaint\r\nSymbSetPath=C:\\Sets\\lines.qvds", ""},
        {"DCMode=LPaint\r\nName=Guard rail", ""},
        {"Cmd=SetPattern\r\nSubCmd=DoubleDash\r\nDCMode=LPaint\r\nName=x\r\nSymbSetPath=y", "CMDID: 40038"},
        {"Cmd=SetPattern\r\nSubCmd=Wavy\r\nDCMode=LPaint\r\nName=x\r\nSymbSetPath=y", ""},
        {"Name=Bus", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Replaces the whole text, so no entry of the previous case lives on; the third case
        // relies on that to have no path.
        bus.SetAttributeText(c.attributes);
        // Several cases expect an empty prompt, which only means something if the previous one is
        // wiped first.
        Context().m_strPrompt.clear();
        // The press selects the icon, and the double click then works on the selected icon.
        Mouse(kMouseEvent::kLeftDown, kMouseEvent::kLeftButtonFlag, at);
        Mouse(kMouseEvent::kDoubleClick, 0, at);
        EXPECT_EQ(Context().m_strPrompt, c.prompt);
    }
}

TEST_F(kIconLayerExTest, ToolMessagesAreFoundUnderThePoint)
{
    Build();
    kShape& bus = IconAt(0);
    const SPoint at = Place(bus, SRect(1000, 40, 1040, 0));
    std::string text = "unchanged";
    // Two different misses return 0: no icon under the point here, and an icon without a message
    // on the next line.
    EXPECT_EQ(m_layer->GetToolMsgAt(SPoint(5000, 5000), text), 0);
    EXPECT_EQ(m_layer->GetToolMsgAt(at, text), 0) << "no ToolMsg";
    bus.SetAttribute("ToolMsg", "Drag a bus onto the drawing");
    EXPECT_EQ(m_layer->GetToolMsgAt(at, text), 1);
    EXPECT_EQ(text, "Drag a bus onto the drawing");
}

} // namespace
