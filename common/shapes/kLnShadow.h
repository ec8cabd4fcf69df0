#pragma once
// A part of a symbol along a line: a line kept parallel to the path at a fixed signed
// distance (positive to the left of the path's direction).
#include "kLnWrap.h"
#include "common/model/kLnConn.h"

class kLnShadow : public kLnWrap
{
    DECLARE_SERIAL(kLnShadow)
public:
    static constexpr BYTE kVersion = 1;

    kLnShadow() = default;
    // The source line's parallel copy at the offset, with a copy of its style.
    kLnShadow(const kLnWrap& source, int offset);
    kLnShadow(const kLnShadow& other);

    // Version byte, the line shape's record, then the link's.
    void Serialize(CArchive& ar) override;
    // Both offsets of the link scale too.
    void Scale(double factor) override;
    kShape* Clone() const override;
    // A plain line shape: figure, label settings and style, no link.
    kShape* CloneForUngroup(const kEnvironment& environment) const override;

    // The path's parallel copy at the offset replaces the figure, when there is one.
    void Follow(const outlineFigure& path);
    void NegateOffset() { m_link.m_nAcross = -m_link.m_nAcross; }
    int GetOffset() const { return m_link.m_nAcross; }
    // How far the line reaches to the left (>= 0) and to the right (<= 0) of the path.
    void GetExtents(int& positive, int& negative) const;

private:
    kLnConn m_link;
};
