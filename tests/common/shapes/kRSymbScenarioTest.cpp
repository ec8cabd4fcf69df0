// Placed symbols as the program makes and edits them: built by the model from the symbol
// drawings of a file, through the drawing's input hub, each step undone to the archive
// bytes from before and redone to those after.
#include "ServicesWorld.h"
#include "ShapeWorld.h"

#include "common/figures/olLn.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kLnSymb.h"
#include "common/shapes/kLnWrap.h"
#include "common/shapes/kRSymb.h"
#include "common/styles/ksText.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

class kRSymbScenario : public ShapeWorld
{
protected:
    void SetUp() override
    {
        ShapeWorld::SetUp();
        SetString(60, "Set Text");
        SetString(40040, "Flip Side to Side");
        SetString(40041, "Alternate Symbol");
        m_world.ReloadProfile("[Symbolics]\nSysFldr=" + m_dir.Path() + "\nSymbFldr=Symbols\n");
        std::filesystem::create_directories(m_dir.Path() + "/Symbols");
        std::ofstream(m_dir.Path() + "/Symbols/Rings.ini")
            << "[Cars]\n1=&SysFldr\\Cars-SideView.qvd\\Sedan\n2=&SysFldr\\Cars-SideView.qvd\\Coupe\n";
        UsePlainLayer();
    }
    kRSymb& Symbol() { return Shape<kRSymb>(); }

    // A vehicle drawing: a body and a label frame that draws no line.
    static kDrawing* Vehicle(const std::string& name, const SRect& body)
    {
        auto* drawing = new kDrawing(name, kUsScale, ModuleEnvironment());
        kLayer* layer = drawing->AddLayerByName("Symbol");
        layer->SetAttribute("Class", "unit");
        layer->SetAttribute("Ring", "Cars");
        layer->SetAttribute("HasFront", "TRUE");
        layer->AddShape(new kCfWrap(body), false);
        auto* frame = new kCfWrap(SRect(body.left + 20, body.top - 20, body.right - 20, body.bottom + 20));
        frame->SetAttribute("TxtPosn", "5");
        frame->GetStyle().SetLineColor(kNoColor);
        layer->AddShape(frame, false);
        return drawing;
    }
    // The file of the ring: a sedan and a longer coupe.
    std::string SaveCars()
    {
        CCorvaneDoc doc{ModuleEnvironment()};
        doc.OnNewDocument();
        doc.GetWrkBk()->AddDrawing(Vehicle("Sedan", SRect(0, 180, 480, 0)));
        doc.GetWrkBk()->AddDrawing(Vehicle("Coupe", SRect(0, 160, 560, 0)));
        const std::string path = m_dir.File("Cars-SideView.qvd");
        EXPECT_EQ(doc.SaveToPath(path), 1);
        return path;
    }
    SPoint PressOn(const SPoint& grip)
    {
        kHandleList handles;
        Symbol().CreateHandles(*m_sdc, handles);
        for (const auto& handle : handles)
            if (handle->m_reportedPoint == grip)
                return handle->m_worldRect.Center();
        return grip;
    }
    void Drag(const SPoint& from, const SPoint& to)
    {
        kMouseEvent down(m_context.get(), kMouseEvent::kLeftDown, 1, from, from);
        ASSERT_TRUE(Symbol().BeginHandleDrag(down, *m_context));
        Mouse(kMouseEvent::kMove, to, kMouseEvent::kLeftButtonFlag);
        Mouse(kMouseEvent::kLeftUp, to);
    }
    std::vector<std::string> MemberClasses()
    {
        std::vector<std::string> classes;
        for (const auto& member : Layer()->Members().GetMembers())
            classes.push_back(member->GetRuntimeClass()->m_lpszClassName);
        return classes;
    }
    // Every member is selected.
    void ExpectAllSelected(const std::string& what)
    {
        std::vector<DWORD> all;
        for (const auto& member : Layer()->Members().GetMembers())
            all.push_back(static_cast<DWORD>(member->GetId()));
        std::vector<DWORD> selected = Layer()->Members().Selected();
        std::sort(all.begin(), all.end());
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, all) << what;
    }

    ServicesWorld m_world;
    TempDir m_dir;
};

TEST_F(kRSymbScenario, AVehicleIsLabelledTurnedResizedFlippedReplacedAndUngrouped)
{
    const std::string path = SaveCars();
    std::unique_ptr<kDrawing> sedan = LoadNamedDrawing(ModuleEnvironment(), path, "Sedan");
    ASSERT_NE(sedan, nullptr);
    sedan->SetAttribute("File", "Cars-SideView.qvd");
    kShape* made = sedan->MakeSymbol(kUsScale);
    ASSERT_NE(dynamic_cast<kRSymb*>(made), nullptr);
    made->MoveBy(SSize(2000, 1000));
    Add(made);

    // A label dropped nearest the left side.
    const SPoint left = Symbol().GetFrame().GetEdgeMidpoint(0);
    ExpectOneStep(
        "label",
        [&] {
            kToolMsgRecord drop(m_context.get(), kToolMsgRecord::kDrop, SPoint(left.x + 2, left.y));
            drop.m_strMessage = "SETTEXT";
            drop.m_strArgs[0] = "Unit";
            drop.m_strArgs[1] = "V1";
            m_drawing->OnToolMessage(drop);
        },
        true, "Set Text");
    EXPECT_EQ(Symbol().GetText(), "V1");
    EXPECT_EQ(Symbol().GetTextPosition(), 3);

    // Turned a quarter by the rotation grip.
    const SPoint centre = Symbol().GetFrame().GetFrameCentre();
    ExpectOneStep("turn", [&] {
        Drag(PressOn(Symbol().GetRotateGripPoint(*m_sdc)), SPoint(centre.x, centre.y + 900));
    });
    EXPECT_NEAR(std::remainder(Symbol().GetFrame().GetAngle() - kTruePi / 2, kTurn), 0.0, 1e-6);

    // Resized by a corner pulled away from the opposite one, which stays.
    const cfRect before = Symbol().GetFrame();
    const SPoint press = PressOn(before.GetCorner(2));
    const SPoint away(press.x + (before.GetCorner(2).x - before.GetCorner(0).x) / 4,
                      press.y + (before.GetCorner(2).y - before.GetCorner(0).y) / 4);
    ExpectOneStep("resize", [&] { Drag(press, away); });
    EXPECT_LE(Symbol().GetFrame().GetCorner(0).Distance(before.GetCorner(0)), 1.5);
    EXPECT_GT(Symbol().GetFrame().GetWidth(), before.GetWidth());

    // Flipped front to back by its key.
    ExpectOneStep("flip", [&] { Key(0x71); }, true, "Flip Front to Back");

    // Replaced by the next of its ring: place, turn and scale, side-view fill, ring and
    // label stay.
    Symbol().GetStyle().SetFill(0x0000FF, 1);
    const Matrix placed = Symbol().GetTransform();
    const int sedanLength = Symbol().GetFrame().GetWidth();
    SRect bounds;
    Symbol().GetBounds(bounds);
    ExpectOneStep("next in ring", [&] { Key(0x73); }, true, "Flip Over");
    for (UINT r = 0; r < 2; ++r)
        for (UINT c = 0; c < 2; ++c)
            EXPECT_EQ(Symbol().GetTransform().At(r, c), placed.At(r, c));
    SRect now;
    Symbol().GetBounds(now);
    EXPECT_LE(now.Center().Distance(bounds.Center()), 1.5);
    EXPECT_NEAR(Symbol().GetFrame().GetWidth(), sedanLength * 560.0 / 480.0, 3.0) << "the coupe is longer";
    COLORREF fill = 0;
    ASSERT_TRUE(Symbol().GetStyle().GetFillColor(fill));
    EXPECT_EQ(fill, 0x0000FFu);
    EXPECT_EQ(Symbol().GetAttribute("Ring"), "Cars");
    EXPECT_EQ(Symbol().GetAttribute("Source"), "Cars-SideView.qvd\\Coupe");
    EXPECT_EQ(Symbol().GetText(), "V1");

    // Ungrouped: the body and the label as a text box; the label frame draws no line
    // and goes.
    ExpectOneStep(
        "ungroup",
        [&] {
            Command(kCmdIdUngroup);
            ExpectAllSelected("ungroup");
        },
        true, "Ungroup");
    EXPECT_EQ(MemberClasses(), (std::vector<std::string>{"kCfWrap", "kCfTxt"}));
}

TEST_F(kRSymbScenario, ADragImageShowsTheOutlineOnly)
{
    std::unique_ptr<kDrawing> sedan = LoadNamedDrawing(ModuleEnvironment(), SaveCars(), "Sedan");
    ASSERT_NE(sedan, nullptr);
    std::unique_ptr<kShape> image(sedan->MakeDragImage(kUsScale));
    auto* symbol = dynamic_cast<kRSymb*>(image.get());
    ASSERT_NE(symbol, nullptr);
    std::vector<const kShape*> all = {symbol};
    for (const auto& part : symbol->Parts().GetMembers())
        all.push_back(part.get());
    for (const kShape* shape : all) {
        COLORREF fill = 0;
        ASSERT_TRUE(shape->GetStyle().GetFillColor(fill));
        EXPECT_EQ(fill, 0xFFFFFFu);
    }
}

TEST_F(kRSymbScenario, ASymbolAlongALineFlipsSidesAndUngroups)
{
    // The symbol drawing: an axis drawn as a line of its own, a stretched line beside it
    // and a post repeated at both ends; the layer gives the label.
    kDrawing drawing("Fence", kUsScale, ModuleEnvironment());
    kLayer* layer = drawing.AddLayerByName("Symbol");
    layer->SetAttribute("SymbolText", "Fence");
    auto* axis = new kLnWrap(new olLn(SPoint(0, 0), SPoint(1200, 0)));
    axis->SetAttributeText("AXIS;DRAW=TRUE");
    layer->AddShape(axis, false);
    auto* rail = new kLnWrap(new olLn(SPoint(0, 60), SPoint(1200, 60)));
    rail->SetAttributeText("STRETCH");
    layer->AddShape(rail, false);
    auto* post = new kCfWrap(SRect(-20, 100, 20, 20));
    post->SetAttributeText("RTERMINATOR;Repeat=5 ft");
    layer->AddShape(post, false);
    kShape* made = drawing.MakeSymbol(kUsScale);
    ASSERT_NE(dynamic_cast<kLnSymb*>(made), nullptr);
    Add(made);

    ExpectOneStep("flip sides", [&] { Key(0x72); }, true, "Flip Side to Side");
    ExpectOneStep(
        "ungroup",
        [&] {
            Command(kCmdIdUngroup);
            ExpectAllSelected("ungroup");
        },
        true, "Ungroup");
    EXPECT_EQ(MemberClasses(), (std::vector<std::string>{"kLnWrap", "kLnWrap", "kRSymb", "kCfTxt"}));
    // The posts stand on the side the flip gave them: below the axis.
    for (const auto& member : Layer()->Members().GetMembers()) {
        if (auto* group = dynamic_cast<kRSymb*>(member.get())) {
            EXPECT_EQ(group->Parts().GetCount(), 2u);
            SRect bounds;
            group->GetBounds(bounds);
            EXPECT_LT(bounds.top, 0);
        }
    }
}

} // namespace
