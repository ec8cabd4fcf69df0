#pragma once
// A shape that repeats a prototype shape along a line: one copy, one at each end, or a
// copy every spacing units. The line belongs to the owner (a linear symbol), which
// passes it whenever the copies are laid out; the copies are never stored, so a wrapper
// read back draws nothing until its owner lays it out again.
#include "kLnConn.h"
#include "kShape.h"
#include "kShapeList.h"
#include <memory>

class outlineFigure;

class kMultiShapeWrap : public kShape
{
    DECLARE_SERIAL(kMultiShapeWrap)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kDefaultSpacing = 1000;

    // No prototype, placement (0, 0), spacing 1000, no copies.
    kMultiShapeWrap();
    // A clone of the shape as the prototype, laid out on the line at once.
    kMultiShapeWrap(const kShape& shape, const outlineFigure& line, int along, int across, int spacing);
    ~kMultiShapeWrap() override;

    // Version 1, the shape part, the placement, the prototype, then the spacing.
    void Serialize(CArchive& ar) override;
    // Nothing: the copies follow from the line.
    void SerializeGeometry(CArchive& ar) override;
    // These act on the copies only; the prototype and the placement stay.
    void Transform(const Matrix& matrix) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    // The style, the prototype, the placement and a positive spacing; the copies wait
    // for the next layout.
    void Scale(double factor) override;
    // The copies under the wrapper's style chain.
    void Draw(Sdc& dc) override;
    void DiscardCaches() override;
    void PushStyleToChildren() override;
    void ApplyStyle(const kStyleHead& chain) override;
    // The wrapper, the prototype and every copy.
    int SetProperty(const std::string& name, const std::string& value) override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    // Inside the bounds grown by max(tolerance, line width / 2 + 1), then some copy
    // hit with the tolerance given.
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    kShape* Clone() const override;
    // A placed symbol of copies of the copies; null without any.
    kShape* CloneForUngroup(const kEnvironment& environment) const override;
    // The prototype and the most copies a layout may place of it.
    long long HeldShapeCount() const override;

    // Deletes the copies and places new ones from the prototype along the line.
    void Layout(const outlineFigure& line);
    // The prototype goes to the other side of the line.
    void FlipSide();
    void RotatePrototype(double angle);
    // The highest top among the copies overlapping the open span (x1, x2); 0 when none
    // overlaps (top untouched), else 1.
    int GetTopInRange(int x1, int x2, int& top) const;

    const kShape* GetPrototype() const { return m_pPrototype.get(); }
    const kLnConn& GetPlacement() const { return m_placement; }
    int GetSpacing() const { return m_nSpacing; }
    const kShapeList& GetCopies() const { return m_copies; }

private:
    kMultiShapeWrap(const kMultiShapeWrap& other);
    // A copy of the prototype centred on the line at the distance and turned with it.
    void PlaceCopy(const outlineFigure& line, int distance, bool mirrored);
    void RefreshBounds();

    std::unique_ptr<kShape> m_pPrototype;
    kLnConn m_placement;
    int m_nSpacing = kDefaultSpacing;
    kShapeList m_copies;
    SRect m_bounds;
    // What the last Draw covered; null after any change but a move. Never stored.
    SRect m_drawnBounds;
};
