#pragma once
// The rounded kerb line at a corner where the borders of two streets meet: a quadratic
// curve from one tangent point to the other with the corner (the apex) as its control
// point. The streets layer makes one at every corner and keeps it up to date; it keeps
// the setbacks the user chose by matching the same two borders again. Each side names
// one border (a street and its edge stripe by id) with the apex's and the tangent's
// distances along that edge stripe.
#include "common/figures/kPointCache.h"
#include "StampedFields.h"
#include "common/model/kShape.h"

#include <cstdint>
#include <memory>

class kBorderManager;
class kBreakLine;
class kSCStrp;

class kCrbRet : public kShape
{
    DECLARE_SERIAL(kCrbRet)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kBarId = 7072;
    static constexpr UINT kContextMenuId = 5120;
    // The drag modes of the two tangent grips.
    static constexpr int kDragTangent1 = 10;
    static constexpr int kDragTangent2 = 11;

    // For reading: everything zero, the curve dirty.
    kCrbRet();
    // Each tangent point is its edge's main stripe at the tangent position, each setback
    // the distance between crossing and tangent positions; id 0, empty style.
    kCrbRet(const SPoint& apex, int street1Id, const kSCStrp& edge1, double crossPos1, double tangentPos1,
            int street2Id, const kSCStrp& edge2, double crossPos2, double tangentPos2);
    // Every field and the style chain; the curve is made again.
    kCrbRet(const kCrbRet& other);
    kCrbRet& operator=(const kCrbRet&) = delete;
    ~kCrbRet() override;
    // Final: a street step reads the id of every curb return a street lists, and
    // this way that read is a plain load.
    int GetId() const final { return kShape::GetId(); }

    // The same assignments as the constructor on this curb return.
    void Update(const SPoint& apex, int street1Id, const kSCStrp& edge1, double crossPos1, double tangentPos1,
                int street2Id, const kSCStrp& edge2, double crossPos2, double tangentPos2);

    // What a rebuild sets: the points, the six distances and the four ids. Two are the
    // same when every field has the same bits (a distance that is not a number too).
    struct Placement {
        SPoint apex;
        SPoint tangent1;
        SPoint tangent2;
        double distances[6] = {};
        std::int32_t ids[4] = {};
        bool operator==(const Placement& other) const;
    };
    Placement GetPlacement() const;
    // Puts the fields back as they were; the curve is made again.
    void SetPlacement(const Placement& placement);

    // Update with each tangent point already worked out on its edge at the tangent
    // position. True when a field of the placement takes another value (bit for bit);
    // then was, when given, first gets the placement as it stood.
    bool Update(const SPoint& apex, int street1Id, int edge1Id, double crossPos1, double tangentPos1,
                const SPoint& tangent1, int street2Id, int edge2Id, double crossPos2, double tangentPos2,
                const SPoint& tangent2, Placement* was = nullptr);

    // Version 1, the shape record, then the geometry.
    void Serialize(CArchive& ar) override;
    // The three points, the six distances and the four ids.
    void SerializeGeometry(CArchive& ar) override;
    // "INCSETBACK" and "DECSETBACK": both setbacks by one world unit, then the streets
    // are rebuilt.
    void ExecuteCommand(kCmdRecord& record, kCmdGroup& group) override;
    // Properties opens the line page only.
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    // The right button gives the curb return's context menu.
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    void Transform(const Matrix& matrix) override;
    // The style chain, the points and the six distances.
    void Scale(double factor) override;
    // The points and the curve's points; nothing is recomputed.
    void MoveBy(const SSize& offset) override;
    // The apex mark (on the editor's own context when asked for), then the curve.
    void Draw(Sdc& dc) override;
    // The curve with the caller's pen.
    void DrawOverlay(Sdc& dc) override;
    void DrawDragImage(Sdc& dc) override;
    // The drag's end rebuilds the streets.
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    // The dragged tangent slides along its border, found through the layer on the
    // group's path.
    void DragStep(kMouseEvent& event, kCmdGroup& group) override;
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    // Spanned by the tangents and the apex.
    void GetBounds(SRect& bounds) const override;
    // A grip at each tangent point.
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    // Both from the current curve, flattened again when it changed.
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;
    kShape* Clone() const override { return new kCrbRet(*this); }
    int PropertyBarId() const override { return kBarId; }

    // The dragged tangent to the point nearest on its edge within the container, which
    // holds the two streets; nothing when a street or an edge is gone.
    void DragWithin(const SPoint& point, kShape& container);

    // --- queries of the rebuild ------------------------------------------------------
    // Side 1 is one border and side 2 the other, in either order.
    bool Matches(const kBorderManager& b1, const kBorderManager& b2) const;
    // On the side that is the border: the distance between crossing and tangent
    // positions, both included.
    bool ContainsPositionOn(const kBorderManager& border, double distance) const;
    // On the first border both share, the two stretches from crossing to tangent cross.
    bool Overlaps(const kCrbRet& other) const;
    // On each shared border where the two overlap, both tangents meet between the apexes.
    void MergeWith(kCrbRet& other);
    // Each tangent position inside its edge stripe becomes a crossing of its border.
    void AddTangentsTo(std::vector<kBorderManager*>& borders) const;
    // On the side that is the border, by its street and edge ids (side 1 tried first):
    // whether it is, and whether its tangent position lies inside the border's edge
    // stripe of that length (position).
    bool TangentInside(int streetId, int edgeId, double length, bool& inside, double& position) const;

    // --- the areas' break lines -------------------------------------------------------
    // The edge id of the side on that street (side 1 first); false when neither side is.
    // Asked of every curb return at a street in each rebuild.
    bool GetEdgeOnStreet(int streetId, int& edgeId) const
    {
        if (m_f->street1 != streetId && m_f->street2 != streetId)
            return false;
        edgeId = m_f->street1 == streetId ? m_f->edge1 : m_f->edge2;
        return true;
    }
    // The point the setback away from the apex toward the tangent, and its distance
    // along the edge.
    void BreakPointOnSide1(double& position, SPoint& point, double setback) const;
    void BreakPointOnSide2(double& position, SPoint& point, double setback) const;
    // The break line the two (or this one) make; false when they make none (the line
    // is left as it was).
    bool MakeBreakLinePair(int streetId, const kCrbRet& other, double setback, kBreakLine& line) const;
    bool MakeBreakLineNear(int streetId, double streetWidth, const kCrbRet& other, double setback,
                           kBreakLine& line) const;
    // The same two with the break points of both sides on the street worked out already
    // (BreakPointOnSide1 or 2): this one's position and point, and the other's point.
    bool MakeBreakLinePair(int streetId, const kCrbRet& other, double position, const SPoint& mine,
                           const SPoint& theirs, kBreakLine& line) const;
    bool MakeBreakLineNear(int streetId, double streetWidth, const kCrbRet& other, double position,
                           const SPoint& mine, const SPoint& theirs, kBreakLine& line) const;
    bool MakeBreakLineSingle(int streetId, const kSCStrp& firstEdge, const kSCStrp& lastEdge, double setback,
                             kBreakLine& line) const;

    // What the break lines across a street read of one side (1 or 2) of the curb
    // return, as a value: the streets' rebuild keeps a street's sides and takes back the
    // break lines of sides that still read the same. What the break lines come to read
    // belongs in it too, or kept lines go stale.
    struct SideRecord {
        std::int32_t curbReturn = 0;
        std::int32_t side = 0;
        std::int32_t edge = 0;
        std::int32_t otherStreet = 0;
        std::int32_t otherEdge = 0;
        SPoint apex;
        SPoint tangent;
        double crossPos = 0.0;
        double tangentPos = 0.0;
        bool operator==(const SideRecord&) const = default;
    };
    SideRecord RecordOf(int side) const;

    // "Setbacks: " and the apex's distance to each tangent in the user's units, the
    // second only when it reads differently.
    std::string GetSetbackText(const kScale& scale, kSettings& settings) const;

    const SPoint& Apex() const { return m_f->apex; }
    const SPoint& Tangent1() const { return m_f->tangent1; }
    const SPoint& Tangent2() const { return m_f->tangent2; }
    double CrossPos1() const { return m_f->crossPos1; }
    double CrossPos2() const { return m_f->crossPos2; }
    double TangentPos1() const { return m_f->tangentPos1; }
    double TangentPos2() const { return m_f->tangentPos2; }
    double Setback1() const { return m_f->setback1; }
    double Setback2() const { return m_f->setback2; }
    int Street1() const { return m_f->street1; }
    int Edge1() const { return m_f->edge1; }
    int Street2() const { return m_f->street2; }
    int Edge2() const { return m_f->edge2; }
    void SetSetbacks(double setback1, double setback2)
    {
        Fields& f = m_f.Change();
        f.setback1 = setback1;
        f.setback2 = setback2;
    }
    // Tells this curb return as it stands from every other state of it and from every
    // other curb return: it takes a new value, never used before, whenever a field of its
    // placement or its setbacks may change. The streets' rebuild takes back what a
    // corner worked out while its curb return still has the value it had then.
    std::uint64_t Stamp() const { return m_f.Stamp(); }
    // The last value given out: every curb return is made and changed with a larger one,
    // so one whose stamp is at most this value has been as it stands since then.
    static std::uint64_t LastStamp();

private:
    // One side's view of the fields.
    struct Side {
        int street;
        int edge;
        double crossPos;
        double tangentPos;
        const SPoint& tangent;
    };
    Side SideOf(int side) const
    {
        if (side == 1)
            return {m_f->street1, m_f->edge1, m_f->crossPos1, m_f->tangentPos1, m_f->tangent1};
        return {m_f->street2, m_f->edge2, m_f->crossPos2, m_f->tangentPos2, m_f->tangent2};
    }
    // 1 or 2 for the side on that street, 0 when none is.
    int StreetSide(int streetId) const;
    // 1 when the crossing lies below the tangent on the side.
    int Direction(int side) const;
    void BreakPointOnSide(int side, double& position, SPoint& point, double setback) const;
    // The break line from this side across to the other's side, from their break points.
    void PairedBreakLine(int mine, const kCrbRet& other, double position, const SPoint& from, const SPoint& to,
                         int pairing, kBreakLine& line) const;
    // Both break points of the two sides on the street.
    void BreakPointsOn(int streetId, const kCrbRet& other, double setback, double& position, SPoint& mine,
                       SPoint& theirs) const;
    // The curve flattened when it changed, at the context's flatness or (without one)
    // at a fine fixed tolerance.
    void RefreshCurve(Sdc* dc) const;
    // The curve's half line width and one, the margin of hits.
    int Reach() const;
    void MarkDirty() { m_curve.dirty = 1; }
    static std::uint64_t NextStamp();
    void DrawApexMark(Sdc& dc);

    // What the stamp covers: the placement and the setbacks, written only through
    // m_f.Change().
    struct Fields {
        SPoint apex;
        SPoint tangent1;
        SPoint tangent2;
        double crossPos1 = 0.0;
        double tangentPos1 = 0.0;
        double setback1 = 0.0;
        double crossPos2 = 0.0;
        double tangentPos2 = 0.0;
        double setback2 = 0.0;
        std::int32_t street1 = 0;
        std::int32_t edge1 = 0;
        std::int32_t street2 = 0;
        std::int32_t edge2 = 0;
    };
    StampedFields<Fields, &kCrbRet::NextStamp> m_f;
    mutable kPointCache m_curve;
};
