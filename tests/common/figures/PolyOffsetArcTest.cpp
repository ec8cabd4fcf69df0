// The chain with offset ends: shifts made by dragging the line's ends sideways and moved
// along by their centre grips, a one-piece chain whose shift changes ends, the pieces of
// the line joined in order, the grips and what a grip hit leaves alone, the extents the
// streets ask for, tidying, transforms, copies and intersections in both orders.
#include "MouseFigureTest.h"
#include "common/application/kEnvironment.h"
#include "OffsetTestSupport.h"

#include "common/application/kSettings.h"
#include "common/figures/olLn.h"
#include "common/figures/olPolyOffsetArc.h"
#include "common/geometry/SPointArray.h"

#include <memory>

namespace {

// Copies each arc into a piece of its own, because olArcArray holds its pieces by owning pointer.
// The order given is the order of travel.
olPolyArc ChainOf(std::initializer_list<olArc> arcs)
{
    olArcArray pieces;
    for (const olArc& arc : arcs)
        pieces.push_back(std::make_unique<olArc>(arc));
    return olPolyArc(pieces);
}

// The one-piece chain of the examples.
olPolyOffsetArc OnePiece()
{
    return olPolyOffsetArc(ChainOf({Straight({0, 0}, {1000, 0})}));
}

// Straight, curved (bulging left of travel), straight.
olPolyArc ThreePieces()
{
    olArc bend = Straight({1000, 0}, {2000, 600});
    bend.SetMidOrdinate(-150);
    // The last piece runs straight up for 1400, so a sideways shift of it shows in x alone, and
    // left of it is -x.
    return ChainOf({Straight({0, 0}, {1000, 0}), bend, Straight({2000, 600}, {2000, 2000})});
}

// Both ends shifted: the start 80 to the right, the end 70 to the left.
olPolyOffsetArc BothEnds()
{
    olPolyOffsetArc chain(ThreePieces());
    // Each drag is split in half: the shift piece's own base lies midway between the chain and the
    // dropped end. So 80 to the right gives an offset of 40 and a shift of -40, and 70 to the left
    // gives 35 for both. The grip kinds are passed in directly, with no hit test before.
    chain.MoveGrip({0, -80}, kFigure::kGripStartLine, 0, 0.0);
    chain.MoveGrip({1930, 2000}, kFigure::kGripEndLine, 0, 0.0);
    return chain;
}

// Lists the ends of each piece in order, for comparison. Curvature is not part of it, so where a
// bend matters its centre has to be checked as well.
std::vector<std::pair<SPoint, SPoint>> ChainEnds(const olPolyArc& chain)
{
    std::vector<std::pair<SPoint, SPoint>> ends;
    for (int i = 0; i < chain.GetPieceCount(); ++i)
        ends.emplace_back(chain.GetPiece(i).start, chain.GetPiece(i).end);
    return ends;
}

class PolyOffsetArcTest : public MouseFigureTest
{
};

// ---- shifts made by the end grips ------------------------------------------------------------

TEST_F(PolyOffsetArcTest, AOnePieceChainShiftsItsStartThenItsEnd)
{
    olPolyOffsetArc chain = OnePiece();
    EXPECT_FALSE(chain.HasOffset());
    EXPECT_EQ(chain.curve.GetPieceCount(), 1);
    int kind = 0;
    int index = -1;
    double angle = 0.0;
    ASSERT_TRUE(chain.HitGrip({0, 0}, kind, index, angle));
    EXPECT_EQ(kind, kFigure::kGripStartLine);
    chain.MoveGrip({0, -60}, kind, index, angle);
    ASSERT_NE(chain.startPiece, nullptr);
    EXPECT_EQ(chain.startPiece->centrePosition, 0.66);
    // The piece's base lies at y = -30, so its start at -30 - 30 reaches the dropped -60, and its
    // end at -30 + 30 comes back to the chain at 0.
    EXPECT_EQ(chain.startPiece->offset, 30.0);
    EXPECT_EQ(chain.startShift, -30.0) << "the piece's base lies 30 right of the chain";
    EXPECT_EQ(chain.GetStart(), SPoint(0, -60));
    EXPECT_EQ(chain.GetEnd(), SPoint(1000, 0));
    EXPECT_EQ(chain.curve.GetPieceCount(), 4);
    EXPECT_EQ(chain.startPiece->centreGrip, SPoint(660, -30));
    EXPECT_TRUE(chain.HasOffset());
    double a = -1, b = -1, c = -1, d = -1;
    // The extents come in pairs, the offset and then the distance along the chain to the shift's
    // centre, with the start pair first. The end pair is 0 while nothing is shifted there.
    EXPECT_TRUE(chain.GetOffsetExtents(a, b, c, d));
    EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({30.0, 660.0, 0.0, 0.0}));

    // Pressing on the end grip changes nothing yet.
    const Bytes before = Store(chain);
    const auto lineBefore = ChainEnds(chain.curve);
    ASSERT_TRUE(chain.HitGrip({1000, 0}, kind, index, angle));
    EXPECT_EQ(kind, kFigure::kGripEndLine);
    ASSERT_TRUE(chain.HitSecondaryGrip({1000, 0}, kind, index, angle));
    EXPECT_EQ(Store(chain), before);
    EXPECT_EQ(ChainEnds(chain.curve), lineBefore);

    // Dragging it moves the shift to the end: the same piece, its centre kept.
    const olOffsetArc* piece = chain.startPiece.get();
    chain.MoveGrip({1000, 60}, kind, index, angle);
    EXPECT_EQ(chain.startPiece.get(), piece);
    EXPECT_EQ(chain.startPiece->centrePosition, 0.66);
    // The sign turns over with the side dropped on: the base is now at y = 30, so the start comes
    // out at 30 - 30 = 0 and the end at 30 + 30 = 60.
    EXPECT_EQ(chain.startShift, 30.0);
    EXPECT_EQ(chain.GetStart(), SPoint(0, 0));
    EXPECT_EQ(chain.GetEnd(), SPoint(1000, 60));
    EXPECT_EQ(chain.startPiece->centreGrip, SPoint(660, 30));
    // A one-piece chain keeps its single shift in startPiece whichever end is shifted, so a null
    // endPiece must not be read as an unshifted end.
    EXPECT_EQ(chain.endPiece, nullptr);
    EXPECT_TRUE(chain.GetOffsetExtents(a, b, c, d));
    EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({0.0, 0.0, 30.0, 660.0}));
    // Dragging on, the shift stays at the end.
    chain.MoveGrip({1000, 90}, kind, index, angle);
    EXPECT_EQ(chain.GetStart(), SPoint(0, 0));
    EXPECT_EQ(chain.GetEnd(), SPoint(1000, 90));

    // A fresh chain's first end drag makes a piece centred a third of the way along.
    olPolyOffsetArc fresh = OnePiece();
    fresh.MoveGrip({1000, -50}, kFigure::kGripEndLine, 0, 0.0);
    ASSERT_NE(fresh.startPiece, nullptr);
    EXPECT_EQ(fresh.startPiece->centrePosition, 0.33);
    EXPECT_EQ(fresh.startShift, -25.0);
    EXPECT_EQ(fresh.GetStart(), SPoint(0, 0));
    EXPECT_EQ(fresh.GetEnd(), SPoint(1000, -50));
}

TEST_F(PolyOffsetArcTest, BothEndsOfALongerChainShiftThroughTheirOwnPieces)
{
    const olPolyOffsetArc chain = BothEnds();
    const olPolyArc base = ThreePieces();
    ASSERT_NE(chain.startPiece, nullptr);
    ASSERT_NE(chain.endPiece, nullptr);
    EXPECT_EQ(chain.startPiece->centrePosition, 0.66);
    EXPECT_EQ(chain.endPiece->centrePosition, 0.5);
    EXPECT_EQ(chain.startShift, -40.0);
    EXPECT_EQ(chain.endShift, 35.0) << "the last piece runs up: left of it is -x";
    // The start piece's four pieces, the middle piece, the end piece's four.
    ASSERT_EQ(chain.curve.GetPieceCount(), 9);
    // Piece 4 is the middle one, right after the start shift's pieces 0 to 3. No shift touches it,
    // and its centre is compared too because equal ends alone would not prove the same bend.
    EXPECT_EQ(chain.curve.GetPiece(4).start, base.GetPiece(1).start);
    EXPECT_EQ(chain.curve.GetPiece(4).end, base.GetPiece(1).end);
    EXPECT_EQ(chain.curve.GetPiece(4).centre, base.GetPiece(1).centre);
    EXPECT_EQ(chain.GetStart(), SPoint(0, -80));
    EXPECT_EQ(chain.GetEnd(), SPoint(1930, 2000));
    // Each shift runs on without a kink; the chain's own corners stay.
    ExpectSmooth(chain.curve, chain.startPiece->transitionRadius, "start shift", 0, 3);
    ExpectSmooth(chain.curve, chain.endPiece->transitionRadius, "end shift", 5, 8);
    EXPECT_NEAR(chain.GetLength(), chain.curve.GetLength(), 1e-9);

    double a = 0, b = 0, c = 0, d = 0;
    EXPECT_TRUE(chain.GetOffsetExtents(a, b, c, d));
    EXPECT_EQ(a, 40.0);
    EXPECT_DOUBLE_EQ(b, 1000.0 * 0.66);
    EXPECT_EQ(c, 35.0);
    // The end shift's centre is also measured from the start of the chain: the whole length less
    // the half of the 1400 long last piece that lies beyond the centre.
    EXPECT_DOUBLE_EQ(d, base.GetLength() - 1400.0 * 0.5);

    // The centre grips move their own piece's transition along its piece.
    olPolyOffsetArc moved = BothEnds();
    int kind = 0;
    int index = 0;
    double angle = 0.0;
    ASSERT_TRUE(moved.HitGrip(moved.endPiece->centreGrip, kind, index, angle));
    EXPECT_EQ(kind, kFigure::kGripTransitionCentre);
    EXPECT_EQ(index, 2);
    // The end piece's base runs along x = 1965 from y = 600, so a drop at 1200 puts the centre 600
    // into its 1400. Index 2 names the end piece and 1 the start piece.
    moved.MoveGrip({1965, 1200}, kind, index, angle);
    EXPECT_NEAR(moved.endPiece->centrePosition, 600.0 / 1400.0, 1e-9);
    EXPECT_EQ(moved.startPiece->centrePosition, 0.66);
    ASSERT_TRUE(moved.HitGrip(moved.startPiece->centreGrip, kind, index, angle));
    EXPECT_EQ(index, 1);
    moved.MoveGrip({300, -40}, kind, index, angle);
    EXPECT_NEAR(moved.startPiece->centrePosition, 0.3, 1e-3);
    ExpectSmooth(moved.curve, moved.startPiece->transitionRadius, "start shift after the centre moves", 0, 3);
    ExpectSmooth(moved.curve, moved.endPiece->transitionRadius, "end shift after the centre moves", 5, 8);
}

TEST_F(PolyOffsetArcTest, ShiftedEndsLieAtTheirSidewaysDistanceOnCurvedPieces)
{
    olArc first = Straight({0, 0}, {3000, 0});
    // The two mid-ordinates have opposite signs and both sides are tried, so the shifts are made
    // on the inner and the outer side of a bend.
    first.SetMidOrdinate(400);
    olArc last = Straight({3000, 0}, {3000, 2500});
    last.SetMidOrdinate(-300);
    for (const double side : {-90.0, 75.0}) {
        SCOPED_TRACE(side);
        olPolyOffsetArc chain(ChainOf({first, last}));
        // The drop points are taken from the arcs themselves, at the chain's two ends and side
        // units across, so the expected sideways distance holds however the arc bends there. The
        // angle is not wanted, hence the null.
        const SPoint startTo = first.PointAndAngleAt(0.0, side, nullptr);
        const SPoint endTo = last.PointAndAngleAt(last.GetLength(), side, nullptr);
        chain.MoveGrip(startTo, kFigure::kGripStartLine, 0, 0.0);
        chain.MoveGrip(endTo, kFigure::kGripEndLine, 0, 0.0);
        EXPECT_NEAR(SidewaysOf(first, chain.GetStart()), side, 3.0);
        EXPECT_NEAR(SidewaysOf(last, chain.GetEnd()), side, 3.0);
        // Two pieces, both shifted, give 4 + 4 with no plain piece between them, so the second
        // shift starts at index 4 and not at 5 as in the three-piece chain.
        ASSERT_EQ(chain.curve.GetPieceCount(), 8);
        // The shifted pieces rejoin each other where the chain's pieces meet, each
        // without a kink of its own.
        EXPECT_LE(chain.curve.GetPiece(3).end.Distance(first.end), 1.5);
        ExpectSmooth(chain.curve, chain.startPiece->transitionRadius, "start shift", 0, 3);
        ExpectSmooth(chain.curve, chain.endPiece->transitionRadius, "end shift", 4, 7);
    }
}

// ---- grips -------------------------------------------------------------------------------------

TEST_F(PolyOffsetArcTest, GripsAreTheLinesEndsAndTheShiftsCentres)
{
    const olPolyOffsetArc chain = BothEnds();
    kHandleList primary;
    chain.CreateHandles(sdc(), primary);
    EXPECT_TRUE(primary.empty());
    kHandleList handles;
    chain.CreateSecondaryHandles(sdc(), handles);
    const struct {
        SPoint at;
        int cursor;
        int priority;
    } expected[] = {{chain.GetStart(), 5102, 3},
                    {chain.startPiece->centreGrip, 5104, 3},
                    {chain.GetEnd(), 5102, 3},
                    {chain.endPiece->centreGrip, 5104, 3}};
    ASSERT_EQ(handles.size(), std::size(expected));
    for (size_t i = 0; i < handles.size(); ++i) {
        EXPECT_EQ(handles[i]->m_gripPoint, expected[i].at) << i;
        EXPECT_EQ(handles[i]->m_nCursorId, expected[i].cursor) << i;
        EXPECT_EQ(handles[i]->m_nCursorPriority, expected[i].priority) << i;
    }
    kHandleList plain;
    OnePiece().CreateSecondaryHandles(sdc(), plain);
    EXPECT_EQ(plain.size(), 2u);

    // The last two places belong to the unshifted chain: its start lies 80 away from the line's
    // start, and joints are no grips, so neither may be hit.
    const struct {
        const char* name;
        SPoint at;
        int kind; // 0: no grip
        int index;
    } hits[] = {
        {"line start", chain.GetStart(), 7, 0},
        {"line end", chain.GetEnd(), 8, 0},
        {"start shift's centre", chain.startPiece->centreGrip, 9, 1},
        {"end shift's centre", chain.endPiece->centreGrip, 9, 2},
        {"the chain's own start", {0, 0}, 0, 0},
        {"a joint", {1000, 0}, 0, 0},
    };
    // Serialize is not const, since an MFC figure loads and stores through the same method, hence
    // the cast. Equal bytes after the loop show that the hit tests changed nothing that is stored.
    const Bytes before = StoreBytes([&](CArchive& ar) { const_cast<olPolyOffsetArc&>(chain).Serialize(ar); });
    for (const auto& h : hits) {
        SCOPED_TRACE(h.name);
        int kind = 0;
        int index = -1;
        double angle = 0.0;
        EXPECT_EQ(chain.HitGrip(h.at, kind, index, angle), h.kind != 0);
        if (h.kind) {
            EXPECT_EQ(kind, h.kind);
            EXPECT_EQ(index, h.index);
        }
    }
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { const_cast<olPolyOffsetArc&>(chain).Serialize(ar); }), before);
}

TEST_F(PolyOffsetArcTest, ANewShiftOfNothingIsTidiedAway)
{
    olPolyOffsetArc chain = BothEnds();
    chain.startPiece->offset = 0.0;
    // Writing offset directly leaves startShift and the curve as they were, so Recompute has to
    // follow. The piece with the empty shift then counts as one plain piece again: 1 + 1 + 4 = 6.
    chain.Recompute();
    EXPECT_EQ(chain.startShift, 0.0);
    EXPECT_EQ(chain.curve.GetPieceCount(), 6);
    // Recompute keeps the empty shift piece; Normalize is what removes it.
    chain.Normalize(0);
    EXPECT_EQ(chain.startPiece, nullptr);
    EXPECT_NE(chain.endPiece, nullptr);
    EXPECT_TRUE(chain.HasOffset());
    chain.endPiece->offset = 0.0;
    // No Recompute comes before this: Normalize removes the piece and also leaves the curve as the
    // plain chain.
    chain.Normalize(0);
    EXPECT_FALSE(chain.HasOffset());
    EXPECT_EQ(ChainEnds(chain.curve), ChainEnds(ThreePieces()));
    // Started at 1 to show that a false result still sets all four to 0.
    double a = 1, b = 1, c = 1, d = 1;
    EXPECT_FALSE(chain.GetOffsetExtents(a, b, c, d));
    EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>(4, 0.0));
}

TEST_F(PolyOffsetArcTest, ShiftsThatDoNotFitAreRefused)
{
    olPolyOffsetArc chain = OnePiece();
    // A drop 1000 to the side would need a half shift of 500 on a chain only 1000 long. The drag
    // is refused by leaving the offset at 0, but the new piece stays until Normalize takes it
    // away.
    chain.MoveGrip({100, -1000}, kFigure::kGripStartLine, 0, 0.0);
    ASSERT_NE(chain.startPiece, nullptr);
    EXPECT_EQ(chain.startPiece->offset, 0.0);
    EXPECT_EQ(chain.startShift, 0.0);
    EXPECT_EQ(ChainEnds(chain.curve), ChainEnds(ChainOf({Straight({0, 0}, {1000, 0})})));
    chain.Normalize(0);
    EXPECT_FALSE(chain.HasOffset());
    // Grips of an empty chain move nothing.
    olPolyOffsetArc empty;
    empty.MoveGrip({0, 0}, kFigure::kGripStartLine, 0, 0.0);
    EXPECT_EQ(empty.startPiece, nullptr);
    EXPECT_EQ(empty.curve.GetPieceCount(), 0);
}

// ---- transforms, copies and edits ------------------------------------------------------------

TEST_F(PolyOffsetArcTest, TransformsKeepTheShiftsOnTheirSides)
{
    olPolyOffsetArc scaled = BothEnds();
    scaled.Scale(2.0);
    EXPECT_EQ(scaled.startShift, -80.0);
    EXPECT_EQ(scaled.endShift, 70.0);
    EXPECT_EQ(scaled.startPiece->offset, 80.0);
    EXPECT_EQ(scaled.endPiece->offset, 70.0);
    EXPECT_EQ(scaled.GetStart(), SPoint(0, -160));
    EXPECT_EQ(scaled.GetEnd(), SPoint(3860, 4000));

    // Mirrored, the shifts keep their signs: the line starts right of the mirrored chain.
    olPolyOffsetArc mirrored = BothEnds();
    // The chain is reflected, while each shift stays on its side of travel. The start therefore
    // stays at y = -80 instead of going to 80, and at the end, which now runs down, left is +x,
    // giving 2070.
    mirrored.MirrorY(0);
    EXPECT_EQ(mirrored.startShift, -40.0);
    EXPECT_EQ(mirrored.endShift, 35.0);
    EXPECT_EQ(mirrored.startPiece->offset, 40.0);
    EXPECT_EQ(mirrored.base.GetStart(), SPoint(0, 0));
    EXPECT_EQ(mirrored.base.GetEnd(), SPoint(2000, -2000));
    EXPECT_EQ(mirrored.GetStart(), SPoint(0, -80));
    EXPECT_EQ(mirrored.GetEnd(), SPoint(2070, -2000));

    olPolyOffsetArc turned = BothEnds();
    // A quarter turn takes (x, y) to (-y, x), so (0, -80) becomes (80, 0) and (1930, 2000) becomes
    // (-2000, 1930).
    turned.Rotate(kPiOver2, SPoint(0, 0));
    EXPECT_EQ(turned.GetStart(), SPoint(80, 0));
    EXPECT_EQ(turned.GetEnd(), SPoint(-2000, 1930));

    olPolyOffsetArc moved = BothEnds();
    const auto line = ChainEnds(moved.curve);
    moved.Offset(SSize(500, -700));
    for (size_t i = 0; i < line.size(); ++i)
        EXPECT_EQ(moved.curve.GetPiece(static_cast<int>(i)).start,
                  SPoint(line[i].first.x + 500, line[i].first.y - 700));
    // Taken from a fresh chain, since the grip of the moved one already holds its new place.
    SPoint centre = BothEnds().startPiece->centreGrip;
    centre.Offset(500, -700);
    EXPECT_EQ(moved.startPiece->centreGrip, centre);
    EXPECT_EQ(moved.base.GetStart(), SPoint(500, -700));
}

TEST_F(PolyOffsetArcTest, CopiesOwnTheirShiftsAndEditsComputeTheLineAgain)
{
    kSettings& settings = m_world.Store();
    const olPolyOffsetArc chain = BothEnds();
    std::unique_ptr<kFigure> clone(chain.Clone());
    auto* copy = dynamic_cast<olPolyOffsetArc*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->startPiece, nullptr);
    // The copy needs a piece of its own, or the drag below would shift the original as well.
    EXPECT_NE(copy->startPiece.get(), chain.startPiece.get());
    EXPECT_EQ(ChainEnds(copy->curve), ChainEnds(chain.curve));
    EXPECT_EQ(copy->startShift, chain.startShift);
    EXPECT_EQ(copy->endShift, chain.endShift);
    copy->MoveGrip({0, -200}, kFigure::kGripStartLine, 0, 0.0);
    EXPECT_EQ(chain.GetStart(), SPoint(0, -80)) << "the original keeps its shift";

    olPolyOffsetArc assigned = OnePiece();
    assigned = chain;
    EXPECT_EQ(ChainEnds(assigned.curve), ChainEnds(chain.curve));

    // The ends of the chain move; the shifts follow.
    olPolyOffsetArc edited = BothEnds();
    // The first piece now starts at x = -500 but still runs east, so the line's start stays 80
    // below it. Likewise the last piece stays upright when its end moves, and x stays 1930.
    edited.SetStart({-500, 0});
    EXPECT_EQ(edited.GetStart(), SPoint(-500, -80));
    edited.SetEnd({2000, 3000});
    EXPECT_EQ(edited.GetEnd(), SPoint(1930, 3000));
    // A new chain keeps the shifts; another figure becomes the one arc through it.
    edited.SetEndsFrom(ChainOf({Straight({0, 0}, {0, 1000}), Straight({0, 1000}, {1000, 1000})}));
    // The new first piece runs up, so its right is +x, giving (80, 0). The last runs east, so its
    // left is +y, giving 1000 + 70.
    EXPECT_EQ(edited.GetStart(), SPoint(80, 0));
    EXPECT_EQ(edited.GetEnd(), SPoint(1000, 1070));
    edited.SetEndsFrom(olLn({0, 0}, {5000, 0}));
    EXPECT_EQ(edited.base.GetPieceCount(), 1);
    EXPECT_EQ(edited.endPiece, nullptr) << "one piece has only the start slot";
    EXPECT_EQ(edited.GetStart(), SPoint(0, -80));
    EXPECT_FALSE(edited.EditEndPoint(kEnvironment::Module(), edited.GetStart()));

    std::string text;
    // The text gives the length of the shifted line, not that of the chain under it.
    chain.Describe(text, kFigureScale, settings);
    EXPECT_EQ(text, "Length: " + kFigureScale.FormatLengthForUser(RoundToInt(chain.curve.GetLength()), settings));
    EXPECT_EQ(chain.GetNameId(), 36u);
    EXPECT_EQ(chain.GetHintId(), 0u);
}

// ---- intersections ---------------------------------------------------------------------------

TEST_F(PolyOffsetArcTest, IntersectionsRunAlongTheWholeLineInBothOrders)
{
    const olPolyOffsetArc chain = BothEnds();
    const olLn across({100, -300}, {100, 300});
    const olOffsetArc shift(Straight({1900, 1500}, {2200, 1500}), 30, 1.33, 0.5);
    // At y = -50 its first piece meets the line only because the shift brings the line from -80 to
    // 0 there; the unshifted chain runs along y = 0 and would be missed.
    const olPolyArc plain = ChainOf({Straight({-100, -50}, {2500, -50}), Straight({2500, -50}, {1500, 1900})});
    const struct {
        const char* name;
        const outlineFigure* with;
        size_t hits;
    } cases[] = {
        {"a segment across the start", &across, 1},
        {"an offset arc across the end", &shift, 1},
        // The bend bulges away from it.
        {"a chain across the start shift and the last piece", &plain, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<HitList::Hit> hits = ExpectBothOrdersAgree(chain, *c.with);
        EXPECT_EQ(hits.size(), c.hits);
        for (const HitList::Hit& hit : hits) {
            EXPECT_LE(chain.Distance(hit.point), 1.5);
            EXPECT_NEAR(hit.pos1, chain.DistanceAlong(hit.point), 1.0);
        }
    }
}

} // namespace
