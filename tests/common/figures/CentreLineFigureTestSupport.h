#pragma once
// What the median and crosswalk tests share: a table of grip hits and the comparison of
// point sets after a move, a turn or a mirror (which may exchange which point is which).
#include "FigureTestSupport.h"

#include "common/figures/kFigure.h"

#include <algorithm>
#include <vector>

struct GripCase {
    const char* name;
    SPoint at;
    bool hit;
    int kind;
    int index;
};

inline void ExpectGrips(const kFigure& figure, const std::vector<GripCase>& cases)
{
    for (const GripCase& c : cases) {
        SCOPED_TRACE(c.name);
        int kind = -1;
        int index = -1;
        double angle = 7.0;
        EXPECT_EQ(figure.HitGrip(c.at, kind, index, angle), c.hit);
        if (c.hit) {
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(index, c.index);
            EXPECT_EQ(angle, 0.0);
        }
    }
}

// Every actual point has its own expected point within the slack.
inline void ExpectSamePoints(std::vector<SPoint> expected, const std::vector<SPoint>& actual, double slack)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (const SPoint& p : actual) {
        const auto nearest = std::min_element(expected.begin(), expected.end(), [&p](const SPoint& a, const SPoint& b) {
            return p.Distance(a) < p.Distance(b);
        });
        EXPECT_LE(p.Distance(*nearest), slack) << p.x << "," << p.y;
        expected.erase(nearest);
    }
}
