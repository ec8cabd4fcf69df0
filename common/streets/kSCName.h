#pragma once
// The street's name shown as a text label on or beside it. It is placed in street terms,
// by a fraction of the centreline's length and a signed lateral offset, so that it follows
// the street through every edit; each layout puts it back there and pulls it toward the
// street when it was dragged too far away, without forgetting where it was dragged. It is
// the one component the user drags on its own. The name is the text of its text style.
#include "kStComp.h"

#include "common/figures/cfRect.h"
#include <string>

class kDrawing;
class kStrt;

class kSCName : public kStComp
{
    DECLARE_SERIAL(kSCName)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kBarId = 7071;
    static constexpr double kDefaultAlong = 0.3;

    // For reading: at 0.3 along on the centreline, an empty box, nothing measured.
    kSCName();
    // A new label with the text for the shape at the path: no border, a white fill, the
    // drawing's text style for the path with the text centred both ways on opaque white.
    // On a street it lies half a lane off the centreline, pulled in to the street.
    kSCName(const std::string& text, kDrawing& drawing, const kIndexPath& path);
    // Id 0; box, position and style chain copied; nothing measured.
    kSCName(const kSCName& other);
    kSCName& operator=(const kSCName&) = delete;
    ~kSCName() override;

    // Version 1, the shape record, the box, the fraction along and the offset across.
    // Every version reads the same way; the size measured is not stored, so the first
    // drawing fits the box to the text.
    void Serialize(CArchive& ar) override;
    // The box and the two numbers.
    void SerializeGeometry(CArchive& ar) override;
    void Transform(const Matrix& matrix) override;
    // The style chain, the offset across and the box; the fraction is relative and stays.
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    // The text in the box; a changed text size refits the box first.
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    void DrawDragImage(Sdc& dc) override;
    // The drag step; on a street the label's street position follows the box.
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    void GetBounds(SRect& bounds) const override;
    // With grips the bounds the text needs now; without, the box's.
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    // Inside the box, or within the tolerance of its outline.
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    kShape* Clone() const override { return new kSCName(*this); }
    int PropertyBarId() const override { return kBarId; }

    // The box at the stored street position, pulled in so that no corner lies further
    // than the limit from the centreline; the stored offset stays.
    void PlaceLabel(const outlineFigure& centreline, double limit);
    // The street position of the point is stored and the box centred there.
    void SetFromPoint(const outlineFigure& centreline, const SPoint& point);
    // The text of the text style; empty without one. (GetName is the name lists find
    // drawings and layers by.)
    std::string GetStreetName() const;
    // The rectangle the text needs under the style bound to the context, anchored to the
    // box by the context's alignments; empty without a text style.
    SRect LabelBounds(Sdc& dc) const;

    // How far from the street's centreline the label may show: half the lane width and
    // the total width.
    static double LimitOn(const kStrt& street);
    // A text extent with the room a positive margin adds around it: a fifth of the text
    // height and one at each side, a tenth of it and one above and below.
    static SIZE PaddedExtent(const SIZE& extent, int margin);

    double AlongFraction() const { return m_dAlongFraction; }
    double AcrossOffset() const { return m_dAcrossOffset; }
    const cfRect& Box() const { return m_labelBox; }
    void SetBox(const cfRect& box) { m_labelBox.Assign(box); }

private:
    // The fraction and offset of the point's nearest point on the centreline.
    void StorePositionOf(const outlineFigure& centreline, const SPoint& point);

    double m_dAlongFraction = kDefaultAlong;
    double m_dAcrossOffset = 0.0;
    cfRect m_labelBox;
    int m_nCachedTextWidth = 0;
    int m_nCachedTextHeight = 0;
};
