#pragma once
// The stretch of a street that lies inside an intersection: two straight lines across
// the street bounding it, and whether the street's interior stripes are hidden there.
// Only the intersection rebuild makes and deletes areas; the ids of the curb returns at
// the ends of its two lines recognise the same area after a rebuild, so the user's hide
// setting survives it. Areas take no width and are never copied.
#include "kStComp.h"

#include "common/figures/olLn.h"

#include <array>
#include <cstdint>

class kBreakLine;

// Final: a rebuild finds the areas among a street's members by their exact class.
class kSCInt final : public kStComp
{
    DECLARE_SERIAL(kSCInt)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kBarId = 7064;
    // From the street's start to a break, from a break to the street's end, between two
    // breaks.
    enum : BYTE { kKindStart = 1, kKindEnd = 2, kKindBetween = 3 };

    // For reading: ids 0, both lines (0, 0)-(100, 0), kind 0.
    kSCInt();
    // From the street's start (the line p-q) to the break.
    kSCInt(const SPoint& p, const SPoint& q, const kBreakLine& secondBreak, BYTE kind);
    // From the break to the street's end (the line p-q).
    kSCInt(const kBreakLine& firstBreak, const SPoint& p, const SPoint& q, BYTE kind);
    kSCInt(const kBreakLine& firstBreak, const kBreakLine& secondBreak, BYTE kind);
    ~kSCInt() override = default;

    // Version 1, the shape record, the four ids, kind, flag and both lines.
    void Serialize(CArchive& ar) override;
    // The two lines.
    void SerializeGeometry(CArchive& ar) override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    // Nothing: the area shows only as the selection's two lines.
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    void DrawDragImage(Sdc& dc) override;
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    void DragStep(kMouseEvent& event, kCmdGroup& group) override;
    void DragTo(const SPoint& point, kSettings& settings) override;
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    void GetBounds(SRect& bounds) const override;
    // Inside the quadrilateral of the two lines, whatever the tolerance.
    bool HitTest(const SPoint& point, double tolerance) const override;
    // The nearer of the two lines.
    double Distance(const SPoint& point) const override;
    // Areas are not copied: the next rebuild makes them again.
    kShape* Clone() const override { return nullptr; }
    int PropertyBarId() const override { return kBarId; }

    // The four ids are those of the other area.
    bool SameBreaks(const kSCInt& other) const
    {
        // Compared id by id: asked of every old area for each one made anew.
        return m_firstCurbReturnIds[0] == other.m_firstCurbReturnIds[0] &&
               m_firstCurbReturnIds[1] == other.m_firstCurbReturnIds[1] &&
               m_secondCurbReturnIds[0] == other.m_secondCurbReturnIds[0] &&
               m_secondCurbReturnIds[1] == other.m_secondCurbReturnIds[1];
    }

    // All the area holds, as a value: the streets' rebuild keeps the records of the areas
    // it made and takes an area that still has its record for the one it made. A field
    // the area gains belongs in it too, or kept areas go stale.
    struct Record {
        std::int32_t id = 0;
        std::int32_t kind = 0;
        std::int32_t hide = 0;
        // The first break's two ids, then the second's.
        std::int32_t curbReturns[4] = {};
        // The first line's ends, then the second's.
        SPoint lines[4];
        std::int32_t styleFlags = 0;
        std::int32_t styleHollow = 0;
        std::int32_t lineWidth = 0;
        bool operator==(const Record&) const = default;
    };
    // The area's record; false when its style has a chain of its own, which no record
    // holds (the area is then never taken for one recorded).
    bool GetRecord(Record& record) const;
    // GetRecord would give that record and true: compared in place, the fields most
    // likely to differ first, as a rebuild asks it of every area it keeps.
    bool Holds(const Record& record) const
    {
        const kStyleHead& style = GetStyle();
        return record.id == GetId() && record.curbReturns[0] == m_firstCurbReturnIds[0] &&
               record.curbReturns[1] == m_firstCurbReturnIds[1] && record.curbReturns[2] == m_secondCurbReturnIds[0] &&
               record.curbReturns[3] == m_secondCurbReturnIds[1] && record.lines[0] == m_firstEdge.start &&
               record.lines[1] == m_firstEdge.end && record.lines[2] == m_secondEdge.start &&
               record.lines[3] == m_secondEdge.end && record.kind == m_kind &&
               record.hide == (m_hideInteriorStripes != 0 ? 1 : 0) && record.styleFlags == style.GetFlags() &&
               record.styleHollow == style.GetHollow() && record.lineWidth == style.GetRawLineWidth() &&
               style.GetNext() == nullptr;
    }

    BYTE Kind() const { return m_kind; }
    bool HidesInteriorStripes() const { return m_hideInteriorStripes != 0; }
    void SetHideInteriorStripes(bool hide) { m_hideInteriorStripes = hide ? 1 : 0; }
    const olLn& FirstEdge() const { return m_firstEdge; }
    const olLn& SecondEdge() const { return m_secondEdge; }
    const std::array<std::int32_t, 2>& FirstCurbReturnIds() const { return m_firstCurbReturnIds; }
    const std::array<std::int32_t, 2>& SecondCurbReturnIds() const { return m_secondCurbReturnIds; }

private:
    static void TakeBreak(const kBreakLine& line, std::array<std::int32_t, 2>& ids, olLn& edge);

    std::array<std::int32_t, 2> m_firstCurbReturnIds{0, 0};
    std::array<std::int32_t, 2> m_secondCurbReturnIds{0, 0};
    olLn m_firstEdge{SPoint(0, 0), SPoint(100, 0)};
    olLn m_secondEdge{SPoint(0, 0), SPoint(100, 0)};
    BYTE m_kind = 0;
    BYTE m_hideInteriorStripes = 1;
};
