/*
 * Tests kSCName, the street name label: its record, the fitting of its box to the text, and its
 * position relative to a street's centre line. The position is kept as a fraction along the line
 * and a signed offset across it; SetFromPoint works both out and PlaceLabel puts the box back from
 * them. Drawing is also what measures the text, so a box matches its text only after Draw.
 * Expected sizes are measured on the same recording context under the label's own style.
 */
#include "StripeTestSupport.h"

#include "common/figures/olLn.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kDrawing.h"
#include "common/streets/kSCName.h"
#include "common/styles/ksText.h"

#include <gtest/gtest.h>

#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// A box's side as its corners give it: an odd side loses a unit.
int Even(int side)
{
    // An extent of 41 becomes 40: 20 whole units to each side of the centre.
    return side - side % 2;
}

// Labels made for a drawing at the test's scale, measured on the recording context.
class kSCNameTest : public StripeDrawingTest
{
protected:
    std::unique_ptr<kSCName> Label(const std::string& text)
    {
        return std::make_unique<kSCName>(text, m_drawing, kIndexPath{});
    }
    // The text's extent under the label's style.
    SIZE Extent(kSCName& label, const std::string& text)
    {
        // The style applies to the context while scope lives, so the text has to be measured
        // before the function returns.
        ScopedStyle scope(sdc(), label.GetStyle());
        return sdc().GetTextExtent(text);
    }

    kDrawing m_drawing{"Drawing", kFigureScale, ModuleEnvironment()};
};

TEST_F(kSCNameTest, RecordStoresBoxAndPositionButNoMeasuredSize)
{
    auto label = Label("Main St");
    label->SetId(11);
    label->SetBox(cfRect(SPoint(100, 50), 80, 20, 0.0));
    label->SetFromPoint(olLn(SPoint(0, 0), SPoint(1000, 0)), SPoint(250, -40));
    const Bytes box = Store(const_cast<cfRect&>(label->Box()));
    // The geometry is the box followed by the two position values. No measured text size is
    // stored, so a label that has been read must be measured again.
    const Bytes geometry = Concat({box, Double(0.25), Double(-40.0)});
    const Bytes shape = StoreBytes([&](CArchive& ar) { static_cast<kShape&>(*label).kShape::Serialize(ar); });
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { label->Serialize(ar); }), Concat({Bytes{1}, shape, geometry}));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { label->SerializeGeometry(ar); }), geometry);
    EXPECT_EQ(label->PropertyBarId(), 7071);
    EXPECT_EQ(label->GetWidth(), 0);

    const Bytes object = StoreObject(*label);
    Bytes other = object;
    // Overwrites the record's leading byte, which follows the class header, with 3. Reading has to
    // accept that too, and storing writes the usual 1 again, which is why both variants are
    // compared with object.
    other[NewClass("kSCName").size()] = 3;
    for (const Bytes& bytes : {object, other}) {
        auto read = LoadObject<kSCName>(bytes, RUNTIME_CLASS(kShape));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetStreetName(), "Main St");
        EXPECT_EQ(StoreObject(*read), object);
        // Nothing was measured: the first drawing fits the box to the text.
        read->Draw(sdc());
        // The expected box is the text's extent plus the default margin.
        const SIZE fitted = kSCName::PaddedExtent(Extent(*read, "Main St"), ksText::kDefaultMargin);
        EXPECT_EQ(read->Box().GetBounds().Width(), Even(fitted.cx));
        EXPECT_EQ(read->Box().GetBounds().top - read->Box().GetBounds().bottom, Even(fitted.cy));
    }
    // A label made for reading.
    kSCName empty;
    EXPECT_EQ(empty.AlongFraction(), 0.3);
    EXPECT_EQ(empty.AcrossOffset(), 0.0);
    EXPECT_EQ(empty.GetStreetName(), "");
    EXPECT_EQ(empty.LabelBounds(sdc()), SRect(0, 0, 0, 0));
}

TEST_F(kSCNameTest, TheMarginPadsTheTextExtent)
{
    // In these rows the width grows by three margins and one unit, the height by two margins: a
    // margin of 3 makes 100 by 20 into 110 by 26, and a margin of 1 makes 7 by 9 into 11 by 11. A
    // margin of 0 or less adds nothing, not even the single unit.
    const struct {
        SIZE extent;
        int margin;
        SIZE box;
    } cases[] = {{{100, 20}, 3, {110, 26}}, {{100, 20}, 0, {100, 20}}, {{100, 20}, -1, {100, 20}}, {{7, 9}, 1, {11, 11}}};
    for (const auto& c : cases) {
        const SIZE box = kSCName::PaddedExtent(c.extent, c.margin);
        EXPECT_EQ(box.cx, c.box.cx) << c.margin;
        EXPECT_EQ(box.cy, c.box.cy) << c.margin;
    }
}

TEST_F(kSCNameTest, ANewLabelIsCentredOnWhiteWithoutBorder)
{
    auto label = Label("Elm Ave");
    const ksText* text = label->GetStyle().FindText();
    ASSERT_NE(text, nullptr);
    BYTE align = 0;
    EXPECT_TRUE(text->GetHAlign(align));
    EXPECT_EQ(align, 1);
    EXPECT_TRUE(text->GetVAlign(align));
    EXPECT_EQ(align, 1);
    COLORREF color = 0;
    EXPECT_TRUE(text->GetTextBkColor(color));
    EXPECT_EQ(color, 0xFFFFFFu);
    EXPECT_TRUE(label->GetStyle().GetLineColor(color));
    // A line colour of -1 stands for no border.
    EXPECT_EQ(color, static_cast<COLORREF>(-1));
    EXPECT_TRUE(label->GetStyle().GetFillColor(color));
    EXPECT_EQ(color, 0xFFFFFFu);
    // Copies keep everything but the id.
    label->SetId(4);
    std::unique_ptr<kShape> copy(label->Clone());
    // A copy starts without an id, so it cannot clash with the label it was made from.
    EXPECT_EQ(copy->GetId(), 0);
    EXPECT_EQ(dynamic_cast<kSCName&>(*copy).GetStreetName(), "Elm Ave");
}

TEST_F(kSCNameTest, AnEmptyTextDrawsNothingAndIsMeasuredOnX)
{
    auto label = Label("");
    label->SetBox(cfRect(SPoint(0, 0), 10, 10, 0.0));
    label->Draw(sdc());
    EXPECT_TRUE(Lines().empty());
    ScopedStyle scope(sdc(), label->GetStyle());
    // With no text to measure, an "X" stands in, so the label keeps a box of usable size.
    const SIZE x = kSCName::PaddedExtent(sdc().GetTextExtent("X"), ksText::kDefaultMargin);
    const SRect bounds = label->LabelBounds(sdc());
    EXPECT_EQ(bounds.Width(), Even(x.cx));
    EXPECT_EQ(bounds.top - bounds.bottom, Even(x.cy));
}

TEST_F(kSCNameTest, AChangedTextRefitsTheBoxByItsAlignment)
{
    // Alignment 1 centres the text and 0 sets it to the left, which decides the point that stays
    // put when the box grows.
    for (const int hAlign : {1, 0}) {
        SCOPED_TRACE(hAlign);
        auto label = Label("A");
        label->GetStyle().FindText()->SetHAlign(hAlign);
        label->SetBox(cfRect(SPoint(500, 300), 40, 30, 0.0));
        // This first drawing fits the box to "A"; the 40 by 30 set above does not count as a fit.
        label->Draw(sdc());
        const SRect first = label->Box().GetBounds();
        // The text is changed through the style and the label is not told, so the next Draw has to
        // notice it by itself.
        label->GetStyle().FindText()->SetText("A much longer street name");
        label->Draw(sdc());
        const SRect second = label->Box().GetBounds();
        EXPECT_GT(second.Width(), first.Width());
        if (hAlign == 1)
            EXPECT_LE(std::abs(second.Center().x - first.Center().x), 1);
        else
            EXPECT_EQ(second.left, first.left);
        // Drawn again with nothing changed, the box stays.
        label->Draw(sdc());
        EXPECT_EQ(label->Box().GetBounds(), second);
    }
}

TEST_F(kSCNameTest, StreetPositionsAreSignedByTheSide)
{
    const olLn centreline(SPoint(0, 0), SPoint(1000, 0));
    const struct {
        SPoint point;
        double along;
        double across;
    } cases[] = {{{250, 40}, 0.25, 40.0}, {{250, -40}, 0.25, -40.0}, {{600, 0}, 0.6, 0.0}};
    // The line runs towards growing x, so points above it have a positive offset, points below a
    // negative one, and a point on it 0.
    for (const auto& c : cases) {
        auto label = Label("Oak");
        label->SetBox(cfRect(SPoint(0, 0), 60, 20, 0.0));
        label->SetFromPoint(centreline, c.point);
        EXPECT_DOUBLE_EQ(label->AlongFraction(), c.along);
        EXPECT_DOUBLE_EQ(label->AcrossOffset(), c.across);
        // SetFromPoint also moves the box, whose centre comes to lie on the given point.
        EXPECT_EQ(label->Box().GetFrameCentre(), c.point);
    }
}

TEST_F(kSCNameTest, PlacingPullsTheBoxInAndKeepsTheOffset)
{
    const olLn centreline(SPoint(0, 0), SPoint(1000, 0));
    for (const int side : {1, -1}) {
        auto label = Label("Oak");
        label->SetBox(cfRect(SPoint(0, 0), 60, 20, 0.0));
        label->SetFromPoint(centreline, SPoint(500, side * 1000));
        label->PlaceLabel(centreline, 228.0);
        // The wanted offset of 1000 is kept although the box is pulled in, so a later placing with
        // a wider limit can use it again.
        EXPECT_DOUBLE_EQ(label->AcrossOffset(), side * 1000.0);
        // The nearest corner lies at the limit.
        EXPECT_EQ(label->Box().GetFrameCentre(), SPoint(500, side * 238));
        // Within the limit it stays where it is.
        label->SetFromPoint(centreline, SPoint(500, side * 100));
        label->PlaceLabel(centreline, 228.0);
        EXPECT_EQ(label->Box().GetFrameCentre(), SPoint(500, side * 100));
    }
}

TEST_F(kSCNameTest, ScalingDoublesOffsetAndBoxButNotTheFraction)
{
    auto label = Label("Oak");
    label->SetBox(cfRect(SPoint(0, 0), 60, 20, 0.0));
    label->SetFromPoint(olLn(SPoint(0, 0), SPoint(1000, 0)), SPoint(300, 50));
    // Offset, box and centre double, so the centre goes from (300, 50) to (600, 100). The fraction
    // is relative to the line's length and stays at 0.3.
    label->Scale(2.0);
    EXPECT_DOUBLE_EQ(label->AcrossOffset(), 100.0);
    EXPECT_DOUBLE_EQ(label->AlongFraction(), 0.3);
    EXPECT_EQ(label->Box().GetWidth(), 120);
    EXPECT_EQ(label->Box().GetFrameCentre(), SPoint(600, 100));
}

TEST_F(kSCNameTest, InsideTheBoxIsAHit)
{
    auto label = Label("Oak");
    label->SetBox(cfRect(SPoint(0, 0), 60, 20, 0.0));
    EXPECT_TRUE(label->HitTest(SPoint(10, 5), 0.0));
    // The box ends at x = 30, so x = 32 is 2 units out and within the tolerance of 3, while x = 40
    // is 10 out.
    EXPECT_TRUE(label->HitTest(SPoint(32, 0), 3.0));
    EXPECT_FALSE(label->HitTest(SPoint(40, 0), 3.0));
    EXPECT_DOUBLE_EQ(label->Distance(SPoint(40, 0)), 10.0);
    SRect bounds;
    label->GetBounds(bounds);
    EXPECT_EQ(bounds, SRect(-30, 10, 30, -10));
}

} // namespace
