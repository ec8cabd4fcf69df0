// Copying shapes to the clipboard and pasting them back: the shape block's bytes, paste
// as one undoable step within a drawing and across scales, the picture beside the shapes,
// picture pastes, and damaged clipboard data from other programs.
#include "tests/support/common/application/TestEnvironment.h"
#include "BehaviourTestSupport.h"
#include "MemoryClipboard.h"
#include "ServicesWorld.h"
#include "ShapeTestSupport.h"
#include "TestClasses.h"

#include "common/application/CQvDrawApp.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kRenderCopyServices.h"
#include "common/model/kWrkBk.h"
#include "platform/services/ClipboardFormats.h"
#include "common/model/kToolShapeServices.h"
#include "platform/gdi/PackedDib.h"
#include "platform/services/ModifierKeys.h"

#include <gtest/gtest.h>
#include <cstring>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"
#include "tests/support/common/application/UnusableScales.h"

namespace {

constexpr const char* kShapesType = "QVD_Shape + docVer";
constexpr const char* kBitmapType = "image/bmp";
constexpr const char* kArchiveError = "Archive exception copying data from the clipboard";
enum : DWORD { kCopy = 57634, kCut = 57635, kPaste = 57637 };

// Pictures are quads of the bitmap's size; copying one is noted.
class PictureServices : public kToolShapeServices
{
public:
    PictureServices() = default;
    kShape* MakePicture(HGLOBAL dib, Sdc&) override
    {
        const QImage image = PackedDib::Read(GlobalLock(dib), GlobalSize(dib));
        GlobalUnlock(dib);
        return image.isNull() ? nullptr : new CmdTestQuad(SRect(0, image.height(), image.width(), 0));
    }
    bool CopyPictureToClipboard(const kEnvironment&, kShape&, const kScale&) override
    {
        ++pictureCopies;
        return true;
    }
    int pictureCopies = 0;

private:
    // Given to the module's environment, which the fixture's drawing was made with.
    ScopedService<kToolShapeServices> m_given{ModuleEnvironment(), this};
};

// A quad that says it is a picture.
class kBM : public CmdTestQuad
{
    DECLARE_DYNAMIC(kBM)
public:
    using CmdTestQuad::CmdTestQuad;
};
IMPLEMENT_DYNAMIC(kBM, CmdTestQuad)
REGISTER_TEST_CLASS(kBM);

Bytes& AppendDouble(Bytes& bytes, double value)
{
    BYTE raw[8];
    std::memcpy(raw, &value, sizeof raw);
    for (BYTE b : raw)
        bytes.u8(b);
    return bytes;
}

// The 24 bytes of a scale on the clipboard.
Bytes ScaleBytes(const kScale& scale)
{
    Bytes bytes;
    bytes.i32(scale.m_nPaperUnit).i32(scale.m_nWorldUnit);
    AppendDouble(bytes, scale.m_dRatio);
    bytes.u16(static_cast<std::uint16_t>(scale.m_nResolution));
    for (int i = 0; i < 6; ++i)
        bytes.u8(0);
    return bytes;
}

Bytes Stored(kShape& shape)
{
    Bytes bytes;
    bytes.data = Store(shape);
    return bytes;
}

// A CmdTestQuad's record data after its class reference.
Bytes QuadData(std::int32_t id, const SRect& r)
{
    return Bytes()
        .u8(1)
        .add(ShapeRecord(id))
        .i32(r.left).i32(r.top)
        .i32(r.left).i32(r.bottom)
        .i32(r.right).i32(r.bottom)
        .i32(r.right).i32(r.top);
}

class kLayerClipboardTest : public HubWorld
{
protected:
    void SetUp() override
    {
        HubWorld::SetUp();
        // The plain layer's own commands, not the hub's.
        BuildDrawing();
        m_environment.Provide<kDrawingCopyServices>(&m_services);
    }
    int Run(DWORD id, const SPoint& point = SPoint())
    {
        kCommandEvent event(m_context.get(), id, {}, point);
        return m_drawing->OnCommand(event);
    }
    void SelectOnly(std::initializer_list<int> indexes)
    {
        Layer()->Members().DeselectAll(*m_context);
        for (int i : indexes)
            Select(i);
    }
    std::vector<SRect> SelectedBounds()
    {
        std::vector<SRect> rects;
        for (DWORD id : Layer()->Members().Selected()) {
            kShape* member = nullptr;
            Layer()->Members().FindById(static_cast<int>(id), member);
            SRect bounds;
            member->GetBounds(bounds);
            rects.push_back(bounds);
        }
        return rects;
    }

    ServicesWorld m_world;
    MemoryClipboard m_clipboard;
    kRenderCopyServices m_services;
    TestEnvironment m_environment;
};

TEST_F(kLayerClipboardTest, CopyOffersTheShapeBlockAndAPicture)
{
    SelectOnly({0, 2});
    Run(kCopy);
    ASSERT_EQ(m_clipboard.offered.count(kShapesType), 1u);
    // The scale, then the shapes in selection order; the second names the class by index.
    // The layer gave the members its defaults: their records are their own.
    EXPECT_EQ(m_clipboard.offered[kShapesType], ScaleBytes(kUsScale)
                                                    .u16(2)
                                                    .newClass("CmdTestQuad")
                                                    .add(Stored(Quad(0)))
                                                    .u16(0x8001)
                                                    .add(Stored(Quad(2)))
                                                    .data);
    const std::vector<BYTE>& file = m_clipboard.offered[kBitmapType];
    const QImage picture = PackedDib::ReadFile(file.data(), file.size());
    ASSERT_FALSE(picture.isNull());
    // 240 x 40 units at 24 a foot and 20 feet an inch: 0.5 x 0.083 in, at 120 pixels
    // an inch 60 x 10, with the margin of 3 around.
    EXPECT_EQ(picture.width(), 66);
    EXPECT_EQ(picture.height(), 16);
    // Copying changes nothing that can be undone.
    EXPECT_EQ(History().GetCount(), 0);
}

TEST_F(kLayerClipboardTest, PasteIsOneStepCentredOnThePointAndUndoRestoresTheDrawing)
{
    SelectOnly({0, 1});
    Run(kCopy);
    const DrawingState before = StateOf(*m_drawing);
    Run(kPaste, SPoint(1000, 2000));
    // Two new members, both selected alone, the group centred on the point.
    EXPECT_EQ(Layer()->Members().GetCount(), 5u);
    EXPECT_EQ(SelectedBounds(), (std::vector<SRect>{SRect(930, 2020, 970, 1980), SRect(1030, 2020, 1070, 1980)}));
    Undo();
    EXPECT_EQ(StateOf(*m_drawing).bytes, before.bytes);
    Redo();
    EXPECT_EQ(Layer()->Members().GetCount(), 5u);

    // Without a point the group lands on the middle of the window.
    Run(kPaste);
    SRect window = m_context->GetWindowRect();
    m_sdc->DPtoLPRect(window);
    const std::vector<SRect> rects = SelectedBounds();
    ASSERT_EQ(rects.size(), 2u);
    SRect all = rects[0];
    all.Union(rects[1]);
    EXPECT_EQ(all.Center(), window.Center());
}

TEST_F(kLayerClipboardTest, PasteIntoAnotherScaleScalesByTheRatioOfUnitsPerMetre)
{
    SelectOnly({1});
    Run(kCopy);
    // The same world unit at 120 units a foot: five times the size.
    const kScale fine(kPaperInch, kWorldFoot, 20.0, 120);
    m_sdc->SetScale(fine, 1.0);
    m_drawing = std::make_unique<kDrawing>("Other", fine, ModuleEnvironment());
    m_context->SetDrawing(m_drawing.get());
    m_layerId = m_drawing->AddLayerByName("Layer")->GetId();
    m_drawing->SetCurrentLayerByName("Layer", *m_context);
    const DrawingState before = StateOf(*m_drawing);
    Run(kPaste, SPoint(0, 0 + 1));
    ASSERT_EQ(SelectedBounds().size(), 1u);
    const SRect pasted = SelectedBounds().front();
    EXPECT_EQ(pasted.Width(), 200);
    EXPECT_EQ(pasted.Height(), 200);
    Undo();
    EXPECT_EQ(StateOf(*m_drawing).bytes, before.bytes);
}

TEST_F(kLayerClipboardTest, StreetComponentsAppearInThePictureOnly)
{
    auto* component = new ShapeTestBox(SRect(0, 300, 100, 200));
    component->streetComponent = true;
    const int componentId = Layer()->AddShape(component, false);
    Layer()->Members().DeselectAll(*m_context);
    Layer()->Members().SelectById(componentId);
    Select(0);
    Run(kCopy);
    const std::vector<BYTE>& block = m_clipboard.offered[kShapesType];
    EXPECT_EQ(block, ScaleBytes(kUsScale).u16(1).newClass("CmdTestQuad").add(Stored(Quad(0))).data);
    // The picture spans both: 100 x 290 units is 0.208 x 0.604 in, 25 x 72 pixels.
    const std::vector<BYTE>& file = m_clipboard.offered[kBitmapType];
    const QImage picture = PackedDib::ReadFile(file.data(), file.size());
    EXPECT_EQ(picture.width(), 25 + 6);
    EXPECT_EQ(picture.height(), 72 + 6);

    // A street component alone: the picture, no shapes.
    m_clipboard.offered.clear();
    Layer()->Members().DeselectAll(*m_context);
    Layer()->Members().SelectById(componentId);
    Run(kCopy);
    EXPECT_EQ(m_clipboard.offered.count(kShapesType), 0u);
    EXPECT_EQ(m_clipboard.offered.count(kBitmapType), 1u);
}

TEST_F(kLayerClipboardTest, PictureSizeOverridesCountOnlyTogether)
{
    struct Case {
        int x, y, margin, width, height;
    };
    // The shapes alone give 40 x 40 units: at least 10 pixels each way.
    for (const Case& c : {Case{400, 0, 3, 16, 16}, Case{400, 300, 3, 400, 300}, Case{0, 0, 0, 10, 10}}) {
        m_world.Store().WriteInt("Clipboard", "xBitmapDimOverride", c.x);
        m_world.Store().WriteInt("Clipboard", "yBitmapDimOverride", c.y);
        m_world.Store().WriteInt("Clipboard", "bitmapMargin", c.margin);
        SelectOnly({1});
        Run(kCopy);
        const std::vector<BYTE>& file = m_clipboard.offered[kBitmapType];
        const QImage picture = PackedDib::ReadFile(file.data(), file.size());
        EXPECT_EQ(picture.width(), c.width) << c.x << " " << c.y;
        EXPECT_EQ(picture.height(), c.height) << c.x << " " << c.y;
    }
    // A black background brush fills the picture's corner.
    m_world.Store().WriteInt("Clipboard", "BackgroundBrush", 4);
    Run(kCopy);
    const std::vector<BYTE>& file = m_clipboard.offered[kBitmapType];
    EXPECT_EQ(PackedDib::ReadFile(file.data(), file.size()).pixel(0, 0) & 0xFFFFFF, 0u);
}

TEST_F(kLayerClipboardTest, PicturesPasteWhenNoShapesAreOfferedOrCtrlAndAltAreHeld)
{
    PictureServices pictures;
    FakeModifierKeys keys;
    SelectOnly({0});
    Run(kCopy);
    std::vector<std::unique_ptr<kShape>> out;
    ASSERT_TRUE(kLayer::PasteFromClipboard(out, *m_context, nullptr));
    EXPECT_TRUE(IsOfClassNamed(*out.front(), "CmdTestQuad"));
    SRect bounds;
    out.front()->GetBounds(bounds);
    EXPECT_EQ(bounds.Width(), 40);

    keys.ctrl = keys.alt = true;
    ASSERT_TRUE(kLayer::PasteFromClipboard(out, *m_context, nullptr));
    out.front()->GetBounds(bounds);
    EXPECT_EQ(bounds.Width(), 16); // the picture's pixels
    keys.ctrl = keys.alt = false;

    m_clipboard.offered.erase(kShapesType);
    ASSERT_TRUE(kLayer::PasteFromClipboard(out, *m_context, nullptr));
    out.front()->GetBounds(bounds);
    EXPECT_EQ(bounds.Width(), 16);

    m_clipboard.offered.clear();
    EXPECT_FALSE(kLayer::PasteFromClipboard(out, *m_context, nullptr));
    EXPECT_TRUE(out.empty());

    // A single picture copies itself.
    const int picture = Layer()->AddShape(new kBM(SRect(0, 10, 10, 0)), false);
    Layer()->Members().DeselectAll(*m_context);
    Layer()->Members().SelectById(picture);
    Run(kCopy);
    EXPECT_EQ(pictures.pictureCopies, 1);
    EXPECT_TRUE(m_clipboard.offered.empty());
}

TEST_F(kLayerClipboardTest, CutCopiesThenDeletesAsOneStep)
{
    SelectOnly({1});
    const DrawingState before = StateOf(*m_drawing);
    Run(kCut);
    EXPECT_EQ(Layer()->Members().GetCount(), 2u);
    EXPECT_EQ(m_clipboard.offered.count(kShapesType), 1u);
    Undo();
    EXPECT_EQ(StateOf(*m_drawing).bytes, before.bytes);
}

TEST_F(kLayerClipboardTest, DamagedShapeBlocksPasteNothingAndSaySo)
{
    const Bytes quad = Bytes().newClass("CmdTestQuad").add(QuadData(4, SRect(0, 10, 10, 0)));
    std::vector<std::vector<BYTE>> damaged = {
        {},
        ScaleBytes(kUsScale).data,                                  // no count
        Bytes(ScaleBytes(kUsScale)).u16(2).add(quad).data,          // one shape short
        Bytes(ScaleBytes(kUsScale)).u16(0xFFFF).i32(-1).data,       // a count no block holds
        Bytes(ScaleBytes(kUsScale)).u16(1).newClass("olLn").u8(1).u8(1).u16(0).u16(0).u8(1).u16(5).u16(5).data,
        Bytes(ScaleBytes(kUsScale)).u16(1).newClass("NoSuchShape").data,
        Bytes(ScaleBytes(kUsScale)).u16(2).add(quad).u16(2).data,   // the same object twice
    };
    // A scale the pasted shapes would be scaled by, dividing by its resolution, which no
    // drawing has.
    for (const UnusableScale& scale : kUnusableScales)
        damaged.push_back(Bytes(ScaleBytes(scale.Scale())).u16(1).add(quad).data);
    const DrawingState before = StateOf(*m_drawing);
    for (const std::vector<BYTE>& bytes : damaged) {
        m_clipboard.offered = {{kShapesType, bytes}};
        m_messages.messages.clear();
        Run(kPaste, SPoint(5, 5));
        EXPECT_EQ(StateOf(*m_drawing).bytes, before.bytes) << bytes.size();
        ASSERT_EQ(m_messages.messages.size(), 1u) << bytes.size();
        EXPECT_EQ(m_messages.messages[0].text, kArchiveError);
    }
    EXPECT_EQ(History().GetCount(), 0);

    // The same shape behind an ordinary scale pastes as it is.
    m_clipboard.offered = {{kShapesType, Bytes(ScaleBytes(kUsScale)).u16(1).add(quad).data}};
    m_messages.messages.clear();
    std::vector<std::unique_ptr<kShape>> out;
    ASSERT_TRUE(kLayer::PasteFromClipboard(out, *m_context, nullptr));
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_EQ(out.front()->GetId(), 0);
    SRect bounds;
    out.front()->GetBounds(bounds);
    EXPECT_EQ(bounds.Width(), 10);
}

TEST_F(kLayerClipboardTest, AWholeDrawingTravelsAsTheDocumentFormat)
{
    CCorvaneDoc doc{ModuleEnvironment()};
    auto* drawing = new kDrawing("Drawing", kUsScale, ModuleEnvironment());
    drawing->AddLayerByName("Layer")->AddShape(new CmdTestQuad(SRect(0, 5, 5, 0)), false);
    doc.GetWrkBk()->AddDrawing(drawing);
    const std::vector<BYTE> bytes = Store(doc);
    const UINT format = RegisterClipboardFormat(CQvDrawApp::DrawingFormatName());
    m_services.SetClipboard({{format, PackedDib::ToGlobal(bytes)}});
    EXPECT_EQ(m_clipboard.offered["QVD_Doc6"], bytes);

    ASSERT_TRUE(m_services.IsClipboardFormatAvailable(format));
    HGLOBAL block = m_services.GetClipboardData(format, bytes.size());
    std::unique_ptr<CCorvaneDoc> read(LoadDocumentFromMemory(ModuleEnvironment(), block));
    GlobalFree(block);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Store(*read), bytes);
    // Nothing beyond the bound is read.
    EXPECT_EQ(m_services.GetClipboardData(format, bytes.size() - 1), nullptr);
}

} // namespace
