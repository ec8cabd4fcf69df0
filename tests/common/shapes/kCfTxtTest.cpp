/*
 * Tests two shapes built on the closed-figure wrapper, the text box and the button: the bytes they
 * store, what they draw, and how a text box comes into being. Record tests compare whole byte
 * strings, with the closed-figure part produced by a plain wrapper of the same figure, id and
 * style. Drawing tests run a shape against a recording device and read back the recorded calls or
 * the new bounds. Creation tests click a box into place, finish it through a command group as the
 * drawing does, and check the undo history.
 */
#include "ShapeWorld.h"

#include "common/application/UnitRatios.h"
#include "common/figures/cfRect.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCmdBtn.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Serialize is reached through the base reference, so the record written is that of the object's
// real class, leading bytes included.
Bytes StoreBox(kShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

// The closed-figure part of a shape: its record without the leading byte(s) of the class.
Bytes ClosedPart(kCfWrap& shape)
{
    // The plain wrapper takes over figure, id and style because all three end up in the record. If
    // one were left out, the expected bytes would differ from the tail of the real shape's record.
    kCfWrap plain(*shape.GetFigure(), kCfWrap::kShapeBarId);
    plain.SetId(shape.GetId());
    plain.GetStyle().CopyFrom(shape.GetStyle());
    return StoreBox(plain);
}

TEST(kCfTxtRecord, GoldenBytesOfEachVersion)
{
    kCfTxt box(SRect(0, 50, 100, 0));
    box.SetId(9);
    const Bytes closed = ClosedPart(box);
    // A new text box does not fit to its text, so its record starts with version 2 and flag 0.
    EXPECT_EQ(StoreBox(box), Concat({Bytes{2, 0}, closed}));
    struct Case {
        const char* what;
        Bytes record;
        bool fits;
    };
    // Version 1 has no flag byte: the closed part follows the version directly, and the flag reads
    // as false. Writing always uses version 2, so the record {1, closed} comes back as {2, 0,
    // closed}, one byte longer than it was read.
    const Case cases[] = {
        {"version 2 fitting", Concat({Bytes{2, 1}, closed}), true},
        {"version 2", Concat({Bytes{2, 0}, closed}), false},
        {"version 1", Concat({Bytes{1}, closed}), false},
    };
    for (const Case& c : cases) {
        kCfTxt read;
        // LoadBytes returns the number of bytes left unread. Zero shows that the reader took the
        // flag byte exactly where the version has one.
        EXPECT_EQ(LoadBytes(c.record, [&](CArchive& ar) { read.Serialize(ar); }), 0u) << c.what;
        EXPECT_EQ(read.FitsText(), c.fits) << c.what;
        EXPECT_EQ(read.GetId(), 9) << c.what;
        const Bytes written = StoreBox(read);
        EXPECT_EQ(written, Concat({Bytes{2, BYTE(c.fits ? 1 : 0)}, closed})) << c.what;
    }
}

TEST(kCmdBtnRecord, GoldenBytesAndRoundTrip)
{
    kCmdBtn button(SRect(0, 40, 120, 0));
    button.SetId(2);
    COLORREF line = 0;
    COLORREF fill = 0;
    ASSERT_TRUE(button.GetStyle().GetLineColor(line));
    ASSERT_TRUE(button.GetStyle().GetFillColor(fill));
    // Without a border of its own the button relies on the bevel for its edge; only the face
    // colour comes from the style.
    EXPECT_EQ(line, kNoColor);
    EXPECT_EQ(fill, kCmdBtn::kFace);
    const Bytes written = StoreBox(button);
    // A button adds one leading byte and no flag, unlike the two bytes of a text box.
    EXPECT_EQ(written, Concat({Bytes{1}, ClosedPart(button)}));
    kCmdBtn read;
    EXPECT_EQ(LoadBytes(written, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(StoreBox(read), written);
}

class kCmdBtnDrawing : public ScaledSdcTest
{
};

TEST_F(kCmdBtnDrawing, BevelOutsideOnDrawInsideOnTheOverlay)
{
    kCmdBtn button(SRect(0, 500, 1000, 0));
    button.Draw(sdc());
    const std::vector<std::string> drawn = Lines();
    // The recorder gathers calls until it is cleared. Without this the overlay's lines would also
    // contain those of Draw, and the comparison below would prove nothing.
    Recorder().Clear();
    button.DrawOverlay(sdc());
    const std::vector<std::string> overlay = Lines();
    EXPECT_NE(drawn, overlay);
    // Each pass fills the five bands of its bevel.
    const auto fills = [](const std::vector<std::string>& lines) {
        // rfind with start position 0 can match only at the very beginning, so this is a
        // starts-with test.
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("FillRect(", 0) == 0; });
    };
    EXPECT_GE(fills(drawn), 5);
    EXPECT_GE(fills(overlay), 5);
    kHandleList handles;
    button.CreateHandles(sdc(), handles);
    // The figure's grips only: a button has no rotation grip.
    kHandleList rectangleGrips;
    button.GetFigure()->CreateHandles(sdc(), rectangleGrips);
    EXPECT_EQ(handles.size(), rectangleGrips.size());
}

// --- creating a text box through the drawing -----------------------------------------------

class kCfTxtInput : public ShapeWorld
{
protected:
    // A box drawn by a click at the point (no drag), then finished.
    bool ClickBox(const SPoint& at, std::unique_ptr<kCfTxt>& box)
    {
        // The box starts with no extent, and the button comes up at the point where it went down.
        // CreateStep therefore has no drag to size the box from and gives it the default size,
        // centred on the click.
        box = std::make_unique<kCfTxt>(SRect(at.x, at.y, at.x, at.y));
        kMouseEvent up(m_context.get(), kMouseEvent::kLeftUp, 0, at, at);
        EXPECT_EQ(box->CreateStep(up), kShape::kCreateDone);
        return true;
    }
    // Runs the end of the creation as one undoable step. The path to the layer goes into the group
    // first, so the commands that FinishCreate adds know where they apply. An empty group is
    // neither run nor recorded, and is freed here; a filled one is run first and then handed over
    // to the history, which owns it from then on.
    bool Finish(kCfTxt& box)
    {
        auto group = std::make_unique<kCmdGroup>(*m_drawing);
        group->PushPath(static_cast<DWORD>(Layer()->GetId()));
        const bool kept = box.FinishCreate(*m_context, *group);
        if (group->GetCommandCount() > 0) {
            group->Do(*m_context);
            History().Add(group.release());
        }
        return kept;
    }
};

TEST_F(kCfTxtInput, AClickMakesAnInchAndAHalfByHalfAnInchAtAnyScale)
{
    const kScale scales[] = {kUsScale, kScale(kPaperInch, kWorldFoot, 10.0, 100),
                             kScale(kPaperCentimetre, kWorldMetre, 200.0, 100)};
    for (const kScale& scale : scales) {
        m_sdc->SetScale(scale, 1.0);
        std::unique_ptr<kCfTxt> box;
        ClickBox(SPoint(1000, 1000), box);
        // The ratio turns one inch into the scale's own paper unit before the conversion to
        // logical units. With the centimetre scale the box must still measure an inch and a half,
        // not a centimetre and a half.
        const int inch = scale.PaperToLogical(PaperUnitRatio(kPaperInch, scale.m_nPaperUnit));
        const auto& frame = dynamic_cast<const cfRect&>(*box->GetFigure());
        // Multiplying before halving keeps the integer rounding at the end: an inch of 1000 units
        // gives a width of 1500 and a height of 500.
        EXPECT_EQ(frame.GetWidth(), 3 * inch / 2) << scale.m_nPaperUnit;
        EXPECT_EQ(frame.GetHeight(), inch / 2) << scale.m_nPaperUnit;
        EXPECT_EQ(frame.GetFrameCentre(), SPoint(1000, 1000));
    }
}

TEST_F(kCfTxtInput, StaysOnlyWithATypedText)
{
    // The box stands in the layer while the text is typed; the id it takes there is given
    // back: a box without text leaves the bytes as they were, a kept one's undo too.
    struct Case {
        const char* what;
        int result;
        std::string typed;
        bool kept;
    };
    const Case cases[] = {
        {"cancelled", IDCANCEL, "text", false},
        {"blanks", IDOK, "   ", false},
        {"typed", IDOK, "Vehicle 1", true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kCfTxt> box;
        ClickBox(SPoint(2000, 2000), box);
        // The raw pointer serves the dialog reply and the checks after release, when the
        // unique_ptr no longer holds the box.
        kCfTxt* raw = box.get();
        // The reply is queued before Finish, which opens the dialog. Its callback types the text
        // into the box's style while the dialog is up, so even the cancelled case has a text in
        // place and must be dropped because of the result alone.
        m_dialogs.replies.push_back(
            {c.result, {}, [raw, &c] { raw->GetStyle().GetOrAddText(kFontRec(), 0, 0)->SetText(c.typed); }});
        // A rejected box stays with the unique_ptr, which deletes it at the end of this pass.
        if (!c.kept) {
            ExpectNoStep(c.what, [&] { EXPECT_FALSE(Finish(*raw)) << c.what; });
            continue;
        }
        ExpectOneStep(c.what, [&] { EXPECT_TRUE(Finish(*raw)) << c.what; }, true);
        box.release(); // the step owns it now
        COLORREF line = 0;
        EXPECT_TRUE(raw->GetStyle().GetLineColor(line));
        EXPECT_EQ(line, kNoColor) << c.what;
    }
}

class kCfTxtDrawing : public ScaledSdcTest
{
};

TEST_F(kCfTxtDrawing, FitToTextKeepsTheAlignedEdge)
{
    Bytes record = StoreBox(*std::make_unique<kCfTxt>(SRect(0, 2000, 4000, 0)));
    // Byte 0 is the version and byte 1 the flag, so patching byte 1 and loading the record gives a
    // fitting box without a setter.
    record[1] = 1; // fit to text
    kCfTxt box;
    LoadBytes(record, [&](CArchive& ar) { box.Serialize(ar); });
    kFontRec font;
    font.lfHeight = -200;
    ksText* text = box.GetStyle().GetOrAddText(font, Sdc::kAlignRight, Sdc::kAlignTop);
    text->SetHAlign(Sdc::kAlignRight);
    text->SetVAlign(Sdc::kAlignTop);
    text->SetText("AB");
    SRect before;
    box.GetBounds(before);
    // The fitting happens during Draw, which is why the bounds are taken once before it and again
    // after it.
    box.Draw(sdc());
    SRect oneLine;
    box.GetBounds(oneLine);
    // With right and top alignment those two edges stay put and the box shrinks from the left and
    // the bottom. The width of 4000 is far more than two letters need.
    EXPECT_EQ(oneLine.right, before.right);
    EXPECT_EQ(oneLine.top, before.top);
    EXPECT_LT(oneLine.right - oneLine.left, before.right - before.left);

    text->SetText("AB\r\nC");
    box.Draw(sdc());
    SRect twoLines;
    box.GetBounds(twoLines);
    EXPECT_EQ(twoLines.right, before.right);
    // Y grows upwards, so a height is top minus bottom. The second line must add more than half of
    // the first one's height, a loose bound that does not depend on exact font metrics.
    const int h1 = oneLine.top - oneLine.bottom;
    const int h2 = twoLines.top - twoLines.bottom;
    EXPECT_GT(h2, h1 + h1 / 2);
}

// A box as the Text Box tool draws it, 6 by 4 feet at 1 inch to 10 feet, holding a short
// label in the drawing's 18-inch text: the whole label is one line inside the frame at
// every zoom, not cut to its first letter.
TEST_F(kCfTxtDrawing, AShortLabelIsOneLineInsideTheFrameAtEveryZoom)
{
    const kScale scale(kPaperInch, kWorldFoot, 10.0, 100);
    // The frame is 600 by 400 units for 6 by 4 feet, so a foot is 100 units and the 1.5-foot text
    // is 150 units high. One line fits well within the height at any zoom.
    const SRect frame(1700, 1900, 2300, 1500);
    for (double zoom : {1.0, 4.0, 8.0}) {
        m_sdc->SetScale(scale, zoom);
        m_sdc->SetZoom(zoom, kWindow, frame.Center());
        kCfTxt box(frame);
        kFontRec font;
        font.lfHeight = scale.WorldToLogical(1.5);
        font.SetFaceName("Arial");
        ksText* text = box.GetStyle().GetOrAddText(font, Sdc::kAlignCentre, Sdc::kAlignMiddle);
        text->SetText("Car 1");
        Recorder().Clear();
        box.Draw(sdc());
        const std::vector<std::string> drawn = LinesStartingWith("TextOut(");
        // Exactly one TextOut means the label was not wrapped. The loop stops here otherwise,
        // because the next line reads the first entry.
        ASSERT_EQ(drawn.size(), 1u) << zoom;
        EXPECT_NE(drawn[0].find(",\"Car 1\")"), std::string::npos) << drawn[0];
        ASSERT_NE(text->Layout(), nullptr);
        EXPECT_EQ(text->Layout()->lines, std::vector<std::string>{"Car 1"}) << zoom;
        // Draw leaves its layout with the text, so the block's corners can be compared with the
        // frame. As y grows upwards, the block's top must not exceed 1900 and its bottom must not
        // fall below 1500.
        const SRect block = text->Layout()->corners.Bounds();
        EXPECT_GE(block.left, frame.left) << zoom;
        EXPECT_LE(block.right, frame.right) << zoom;
        EXPECT_LE(block.top, frame.top) << zoom;
        EXPECT_GE(block.bottom, frame.bottom) << zoom;
        box.DropTextLayout();
        EXPECT_EQ(text->Layout(), nullptr) << zoom;
    }
}

} // namespace
