#pragma once
// What the stripe tests share: the figure tests' recording context and record forms, a
// settings profile of the test's own, and the record forms of pattern segments.
#include "common/streets/kSPArray.h"
#include "common/streets/kStrpPtrn.h"
#include "common/streets/kZone.h"
#include "tests/common/figures/FigureTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

inline Bytes Short(std::int16_t v)
{
    return LeBytes(v);
}

// The record a segment's own Serialize writes.
inline Bytes SegmentRecord(const kStrpPtrn& segment)
{
    return StoreBytes([&](CArchive& ar) { const_cast<kStrpPtrn&>(segment).Serialize(ar); });
}

// Reads a segment record; the bytes must be used up.
inline kStrpPtrn ReadSegment(const Bytes& bytes)
{
    kStrpPtrn segment;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { segment.Serialize(ar); }), 0u);
    return segment;
}

inline bool SameSegment(const kStrpPtrn& a, const kStrpPtrn& b)
{
    return a.start == b.start && a.type == b.type && a.innerGap == b.innerGap && a.dashLength == b.dashLength &&
           a.gapLength == b.gapLength && a.firstDash == b.firstDash && a.firstGap == b.firstGap;
}

// The figure tests' recording context, with the polylines and ellipses it saw.
class StripeDrawingTest : public FigureTest
{
protected:
    // The lines drawn, each from a MoveTo through its LineTo points (a point repeated in a
    // row counts once) or from a Polyline.
    std::vector<std::vector<SPoint>> Polylines()
    {
        std::vector<std::vector<SPoint>> out;
        for (const std::string& line : Lines()) {
            int x = 0;
            int y = 0;
            if (std::sscanf(line.c_str(), "MoveTo(%d,%d)", &x, &y) == 2) {
                out.push_back({SPoint(x, y)});
            } else if (std::sscanf(line.c_str(), "LineTo(%d,%d)", &x, &y) == 2 && !out.empty()) {
                if (out.back().back() != SPoint(x, y))
                    out.back().emplace_back(x, y);
            } else if (line.rfind("Polyline(", 0) == 0) {
                std::vector<SPoint> points;
                std::istringstream in(line.substr(9));
                char comma = 0;
                while (in >> x >> comma >> y)
                    points.emplace_back(x, y);
                out.push_back(points);
            }
        }
        return out;
    }
    std::vector<SRect> Ellipses()
    {
        std::vector<SRect> out;
        for (const std::string& line : LinesStartingWith("Ellipse(")) {
            SRect r;
            std::sscanf(line.c_str(), "Ellipse(%d,%d,%d,%d)", &r.left, &r.top, &r.right, &r.bottom);
            out.push_back(r);
        }
        return out;
    }
};
