#pragma once
// The painted line on a band edge of a street: the edge lines and the lines between
// bands. It takes no width in the cross-section. It holds two stripe figures: the main
// stripe, which follows the band edge and may be shifted sideways at its ends (the
// offset pieces edited with the "Edit Offsets" grips), and the axis extension, the same
// line without the shifts, drawn only while the main stripe has shifts and then only
// outside a hidden window around each transition, so that the unshifted line runs on
// past the point where the shifted one leaves it.
#include "kStComp.h"
#include "olStrp.h"

#include <cstdint>
#include <string>

class kIntersectColl;
class olPolyArc;

class kSCStrp : public kStComp
{
    DECLARE_SERIAL(kSCStrp)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kBarId = 7060;
    // The grips of the drags: a boundary of the main stripe, one of the axis extension.
    static constexpr int kGripMainBoundary = olStrp::kGripBoundary;
    static constexpr int kGripAxisBoundary = 13;
    // The hidden window of the axis extension reaches this many shift offsets past the
    // transition.
    static constexpr double kWindowReach = 2.5;

    // For reading: both stripes on the straight line (0, 0)-(100, 100) with the default
    // pattern, both flags 0.
    kSCStrp();
    // Both stripes on the straight line; the main stripe single solid, the axis extension
    // hidden.
    kSCStrp(const SPoint& start, const SPoint& end);
    // Id 0; both stripes (no zones), the axis flag and the style chain copied; Edit
    // Offsets off.
    kSCStrp(const kSCStrp& other);
    kSCStrp& operator=(const kSCStrp&) = delete;
    ~kSCStrp() override;

    // Version 1, the shape record, the main stripe, the Edit Offsets byte, the axis byte
    // and the axis extension only when that byte is 1. Every version reads the same way;
    // without a stored axis extension it is the main stripe, hidden.
    void Serialize(CArchive& ar) override;
    // The same without the version byte and the shape record.
    void SerializeGeometry(CArchive& ar) override;
    // "NEXTPATTERN" and "SETNPATTERNS" on the main stripe; others are the shape's.
    void ExecuteCommand(kCmdRecord& record, kCmdGroup& group) override;
    // To both stripes, the main stripe first.
    void Transform(const Matrix& matrix) override;
    // The style chain too.
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    // During a boundary drag that boundary highlighted; otherwise the main outline.
    void DrawDragImage(Sdc& dc) override;
    // A boundary drag moves the boundary for good; the street is recomputed.
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    void DragTo(const SPoint& point, kSettings& settings) override;
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    // The preview of a pattern tool: a free stripe showing the segment the pattern goes to.
    kShape* QueryToolMessage(kToolMsgRecord& record) override;
    // The main stripe's, grown by half the line width and one, with the axis extension's.
    void GetBounds(SRect& bounds) const override;
    // In Edit Offsets mode the offset grips first; then the pattern boundaries of the main
    // stripe and of a drawn axis extension.
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;
    kShape* Clone() const override { return new kSCStrp(*this); }
    int PropertyBarId() const override { return kBarId; }

    // Both stripes on the street centreline's copy at the offset (the main stripe keeps
    // its shifts); then the axis extension's window.
    void Place(const outlineFigure& centreline, int offset) override;

    // The Edit Offsets mode; the grips are built again.
    void SetEditOffsets(bool on);
    bool EditOffsets() const { return m_bEditOffsets != 0; }
    bool HasAxisExtension() const { return m_bHasAxisExtension != 0; }
    // A dropped pattern tool: the type of the segment under the point, on the stripe the
    // point picks.
    void SetPatternAt(const std::string& patternName, const SPoint& point, kIntContext* context, kSettings& settings);
    // The painter's stroke: side 0 on the axis extension, 1 on the main stripe, any other
    // on both.
    void PaintRangeOnSide(const SPoint& from, const SPoint& to, const kScale& scale, kSettings& settings, int side,
                          std::int16_t type);
    // 1 when the main stripe is at least as near as the axis extension (or there is none).
    int IsMainStripeNearer(const SPoint& point) const;
    // Either stripe left without zones, whole again: the intersection rebuild clears them
    // before it hands a stripe what the areas hide.
    void ClearMainZones() { m_stripe.ClearZones(); }
    void ClearAxisZones() { m_axisExtension.ClearZones(); }
    // Take every zone of the array.
    void SetMainZones(kZoneArray& zones) { m_stripe.SetZones(zones); }
    void SetAxisZones(kZoneArray& zones) { m_axisExtension.SetZones(zones); }
    // The main profiles' crossings, this stripe's first.
    int IntersectMain(const kSCStrp& other, kIntersectColl& collector) const;
    // The axis extension's window after the main stripe's shifts.
    void UpdateAxisExtension();
    // The axis extension is drawn, hit and stored while the main stripe has shifts.
    void FollowMainProfile();

    olStrp& Stripe() { return m_stripe; }
    const olStrp& Stripe() const { return m_stripe; }
    olStrp& AxisExtension() { return m_axisExtension; }
    const olStrp& AxisExtension() const { return m_axisExtension; }

private:
    // Half the line width and one.
    int Reach() const;
    // The stripe a pattern tool at the point works on.
    olStrp& StripeForTool(const SPoint& point, kIntContext* context);
    // The axis extension hidden along its whole length.
    void HideAxisExtension();
    void SerializeStripes(CArchive& ar);

    olStrp m_stripe;
    BYTE m_bHasAxisExtension = 0;
    BYTE m_bEditOffsets = 0;
    olStrp m_axisExtension;
};
