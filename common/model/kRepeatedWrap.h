#pragma once
// What the two wrappers that repeat a prototype along a line do alike: the placement and
// the spacing, the record around the prototype, moves and turns that act on the placed
// parts only, the style laid over them when drawn, and the bounds, kept and as last drawn.
// Each wrapper keeps its prototype and its placed parts (shapes or figures), the layout
// rules and the tests of a hit. The placed parts are never stored: a wrapper read back
// draws nothing until its owner lays it out again.
#include "kLnConn.h"
#include "kShape.h"

class outlineFigure;

class kRepeatedWrap : public kShape
{
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kDefaultSpacing = 1000;

    ~kRepeatedWrap() override;

    // Version 1, the shape part, the placement, the prototype, then the spacing.
    void Serialize(CArchive& ar) override;
    // Nothing: the placed parts follow from the line.
    void SerializeGeometry(CArchive& ar) override;
    // These act on the placed parts only; the prototype and the placement stay.
    void Transform(const Matrix& matrix) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    // The style, the prototype, the placement and a positive spacing; the placed parts
    // wait for the next layout.
    void Scale(double factor) override;
    // The placed parts under the wrapper's style chain.
    void Draw(Sdc& dc) override;
    void DiscardCaches() override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;

    // Deletes the placed parts and places new ones from the prototype along the line.
    virtual void Layout(const outlineFigure& line) = 0;
    // The prototype goes to the other side of the line.
    virtual void FlipSide() = 0;
    virtual void RotatePrototype(double angle) = 0;
    // The highest top among the placed parts overlapping the open span (x1, x2); 0 when
    // none overlaps (top untouched), else 1.
    virtual int GetTopInRange(int x1, int x2, int& top) const = 0;

    const kLnConn& GetPlacement() const { return m_placement; }
    int GetSpacing() const { return m_nSpacing; }

protected:
    // Placement (0, 0) and spacing 1000.
    kRepeatedWrap();
    kRepeatedWrap(int along, int across, int spacing);
    // The style, the placement, the spacing and both bounds; the prototype and the
    // placed parts are the wrapper's own to copy.
    kRepeatedWrap(const kRepeatedWrap& other);

    // The bounds of the placed parts as they now lie; the drawn bounds forgotten.
    void RefreshBounds();
    // Forgets what the last Draw covered.
    void ForgetDrawnBounds() { m_drawnBounds = SRect(); }

    kLnConn m_placement;
    int m_nSpacing = kDefaultSpacing;
    // The placed parts' bounds as last laid out or moved.
    SRect m_bounds;

private:
    // The placement, the prototype and the spacing (SerializeRepeatedPart with the
    // prototype's kind).
    virtual void SerializePart(CArchive& ar) = 0;
    virtual void ScalePrototype(double factor) = 0;
    // What the placed parts do as one.
    virtual void TransformParts(const Matrix& matrix) = 0;
    virtual void MoveParts(const SSize& offset) = 0;
    virtual void RotateParts(double angle, const SPoint& centre) = 0;
    virtual void FlipPartsH(int x) = 0;
    virtual void FlipPartsV(int y) = 0;
    virtual void DrawParts(Sdc& dc) = 0;
    virtual SRect PartsBounds() const = 0;
    virtual SRect PartsDrawBounds(Sdc& dc, bool withHandles) = 0;

    // What the last Draw covered; null after any change but a move. Never stored.
    SRect m_drawnBounds;
};
