#pragma once
// A measurement point: the zero point from which field distances were measured, or a
// marker point. A small mark (dot, plus or diagonal cross), optionally framed by a
// circle, a square or both, of a fixed size on the output device whatever the scale.
// Whether it is a zero point or a marker lives in its attributes ("PtZero", "PtMarker");
// the point itself treats both alike.
#include "kShape.h"

class kFMPt : public kShape
{
    DECLARE_SERIAL(kFMPt)
public:
    // The writer stores version 2; version 1 had no style bytes.
    static constexpr BYTE kVersion = 2;
    // Mark styles.
    enum : int { kMarkNone = 0, kMarkDot = 1, kMarkPlus = 2, kMarkCross = 3 };
    // Frame styles.
    enum : int { kFrameNone = 0, kFrameCircle = 1, kFrameSquare = 2, kFrameSquareAndCircle = 3 };

    // The factory's point: (0, 0), a plus without a frame until a record fills it.
    kFMPt();
    kFMPt(const SPoint& position, int markStyle, int frameStyle);

    // Version 2, the shape part, mark and frame style bytes, then the compact position.
    // A version-1 record has no style bytes and reads as a plus without a frame.
    void Serialize(CArchive& ar) override;
    // The compact position alone.
    void SerializeGeometry(CArchive& ar) override;
    void Transform(const Matrix& matrix) override;
    // About the origin, rounded.
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    // The position turns about the centre with the rest of a turned selection.
    void Rotate(double angle, const SPoint& centre) override;
    // The marker under the point's own style chain.
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    // The marker with the caller's pen and mode (the outline while dragged).
    void DrawDragImage(Sdc& dc) override;
    // The marker's square on the device: half side 3 x ceil(3 x logical units a pixel).
    void GetBoundsEx(SRect& bounds, Sdc& dc) override;
    // Degenerate at the position.
    void GetBounds(SRect& bounds) const override;
    // The display bounds, grips or not.
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    // One square grip on the position; dragging it moves the point like any drag.
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    SPoint Centre() const override { return m_position; }
    // Inside the square of half side ceil(max(tolerance, line width / 2 + 1)) around the
    // position, edges included.
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    // Position and styles; the copy's style chain starts empty.
    kShape* Clone() const override;

    const SPoint& GetPosition() const { return m_position; }
    int GetMarkStyle() const { return m_nMarkStyle; }
    int GetFrameStyle() const { return m_nFrameStyle; }

private:
    void DrawMarker(Sdc& dc);

    SPoint m_position;
    int m_nMarkStyle = kMarkPlus;
    int m_nFrameStyle = kFrameNone;
};
