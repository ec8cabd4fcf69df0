/*
 * Builds a closed ring of four arcs around a centre line: two long sides and a cap at either end.
 * The centre line, two widths, an extension and four signed bulges are the inputs, and Rebuild
 * derives the corners, the arcs and the outline from them. Code that changes an input has to reach
 * Rebuild before the shape is drawn or tested; the setters, drags and loading call it themselves,
 * while MapLengths and ExchangeSides leave it to Remake. Drawing, bounds and the inside test use
 * the outline, while hit tests, distances and middle grips use the arcs.
 */
#include "cfMedian.h"

#include "cfCirc.h"
#include "cfEllip.h"
#include "cfRect.h"
#include "cfSq.h"

#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kDiamondHandle.h"
#include "common/context/kFontRec.h"
#include "common/context/kTriangleHandle.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt.h"
#include "common/styles/kStyleHead.h"
#include "common/styles/kStyleScope.h"
#include "platform/base/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

IMPLEMENT_SERIAL(cfMedian, CentreLineFigure, 1)

namespace {

constexpr UINT kMedianNameId = 144;
constexpr UINT kMedianHintId = 101;
constexpr UINT kMedianCursorId = 146;
constexpr BYTE kMedianVersion = 1;
constexpr double kMedianAngleTolerance = 0.0087266465;
constexpr int kMedianCornerGripPriority = 3;
constexpr int kMedianMiddleGripPriority = 2;

// The construction labels: green, 200 units high unless zoomed out.
constexpr COLORREF kLabelColour = 0x008000;
constexpr double kLabelHeight = 200.0;
constexpr int kCopyPen = 13;
constexpr int kLabelMargin = 1;

// The arc from the chord's end back to its start, through the point the bulge to the
// left of the chord from its middle. The corners run so that left is outward.
olArc ArcOverChord(const SPoint& chordStart, const SPoint& chordEnd, int bulge)
{
    const olLn chord(chordStart, chordEnd);
    // The arc runs against its chord, so a chord J to V yields an arc V to J, which lets the four
    // arcs join end to start in Rebuild. It begins straight and is then bent; a bulge of 0 aims it
    // at the chord's own midpoint.
    olArc arc(chordEnd, chordStart, olArc::kStraight, SPoint(0, 0));
    arc.FitThroughPoint(chord.OffsetPerpendicular(chord.GetMidpoint(), bulge));
    return arc;
}

// The mapped length with the sign of the value it came from.
int WithSignOf(int old, int length)
{
    // Expects the mapped length as a magnitude: an old bulge of -50 with a mapped length of 100
    // becomes -100. An old 0 stays 0 whatever the map gives, so a straight side stays straight.
    return old < 0 ? -length : old == 0 ? 0 : length;
}

} // namespace

cfMedian::cfMedian(const olLn& centre, int fullWidthA, int fullWidthB, int bulgeOfSideA, int bulgeOfStartCap,
                   int bulgeOfSideB, int bulgeOfEndCap)
    : CentreLineFigure(centre), widthA(fullWidthA), widthB(fullWidthB), extension(kDefaultExtension),
      bulgeSideA(bulgeOfSideA), bulgeStartCap(bulgeOfStartCap), bulgeSideB(bulgeOfSideB), bulgeEndCap(bulgeOfEndCap)
{
    Rebuild();
}

cfMedian::cfMedian(const cfMedian& other)
    : CentreLineFigure(other), sideA(other.sideA), sideB(other.sideB),
      startCap(other.startCap), endCap(other.endCap), widthA(other.widthA), widthB(other.widthB),
      extension(other.extension), bulgeSideA(other.bulgeSideA), bulgeStartCap(other.bulgeStartCap),
      bulgeSideB(other.bulgeSideB), bulgeEndCap(other.bulgeEndCap)
{
    // The grips and the outline are not copied above; this makes them for the new object from the
    // copied inputs.
    Rebuild();
}

cfMedian& cfMedian::operator=(const cfMedian& other)
{
    if (this == &other)
        return *this;
    centreLine.SetEnds(other.centreLine);
    sideA.Assign(other.sideA);
    sideB.Assign(other.sideB);
    startCap.Assign(other.startCap);
    endCap.Assign(other.endCap);
    widthA = other.widthA;
    widthB = other.widthB;
    extension = other.extension;
    bulgeSideA = other.bulgeSideA;
    bulgeStartCap = other.bulgeStartCap;
    bulgeSideB = other.bulgeSideB;
    bulgeEndCap = other.bulgeEndCap;
    Rebuild();
    return *this;
}

void cfMedian::SetWidthA(int width)
{
    // A refused width leaves the median as it was. A negative one would put J on the right of the
    // line and M on the left, turning the sides' outward direction inward.
    if (width <= 0)
        return;
    widthA = width;
    Rebuild();
}

void cfMedian::SetWidthB(int width)
{
    if (width <= 0)
        return;
    widthB = width;
    Rebuild();
}

void cfMedian::SetCentreLine(const olLn& line)
{
    // A line without length has no direction to offset the corners from.
    if (line.start == line.end)
        return;
    centreLine.SetEnds(line);
    Rebuild();
}

SPoint cfMedian::ExtendedStart() const
{
    return centreLine.PointAtDistance(-static_cast<double>(extension));
}

SPoint cfMedian::ExtendedEnd() const
{
    return centreLine.PointAtDistance(centreLine.GetLength() + extension);
}

// Remakes the derived parts from the inputs. For a centre line from (0, 0) to (1000, 0), extension
// 200, width A 300 and width B 200, with y up, the corners are J (-200, 150), M (-200, -150), Q
// (1200, -100) and V (1200, 100).
void cfMedian::Rebuild()
{
    const SPoint ps = ExtendedStart();
    const SPoint pe = ExtendedEnd();
    // Halves toward zero; the minus goes on the half so both sides get the same size.
    const int halfA = widthA / 2;
    const int halfB = widthB / 2;
    const SPoint j = centreLine.OffsetPerpendicular(ps, halfA);
    const SPoint m = centreLine.OffsetPerpendicular(ps, -halfA);
    const SPoint q = centreLine.OffsetPerpendicular(pe, -halfB);
    const SPoint v = centreLine.OffsetPerpendicular(pe, halfB);
    // The order must match the grip indices S, E, J, M, Q, V, by which the other methods look
    // these points up.
    grips = {centreLine.start, centreLine.end, j, m, q, v};

    sideA = ArcOverChord(j, v, bulgeSideA);
    startCap = ArcOverChord(m, j, bulgeStartCap);
    sideB = ArcOverChord(q, m, bulgeSideB);
    endCap = ArcOverChord(v, q, bulgeEndCap);

    // V -> J -> M -> Q -> V.
    olArcArray pieces;
    // The outline receives copies, so the four member arcs stay available for hit tests and for
    // MoveGrip, which bends one of them before the rebuild.
    for (const olArc* arc : {&sideA, &startCap, &sideB, &endCap})
        pieces.push_back(std::make_unique<olArc>(*arc));
    outline.TakePieces(pieces);
}

void cfMedian::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kMedianVersion;
        centreLine.Serialize(ar);
        // The arcs are stored sides first and then caps, unlike the ring order used for the grip
        // indices. Reading must follow the same sequence.
        sideA.Serialize(ar);
        sideB.Serialize(ar);
        startCap.Serialize(ar);
        endCap.Serialize(ar);
        for (const int value : {widthA, widthB, extension, bulgeSideA, bulgeStartCap, bulgeSideB, bulgeEndCap})
            ar << static_cast<std::int32_t>(value);
        return;
    }
    BYTE version = 0;
    ar >> version; // any version reads the same
    // Read whole before anything changes.
    olLn line;
    line.Serialize(ar);
    std::array<olArc, 4> arcs;
    for (olArc& arc : arcs)
        arc.Serialize(ar);
    std::array<std::int32_t, 7> values{};
    for (std::int32_t& value : values)
        ar >> value;
    centreLine.SetEnds(line);
    sideA.Assign(arcs[0]);
    sideB.Assign(arcs[1]);
    startCap.Assign(arcs[2]);
    endCap.Assign(arcs[3]);
    widthA = values[0];
    widthB = values[1];
    extension = values[2];
    bulgeSideA = values[3];
    bulgeStartCap = values[4];
    bulgeSideB = values[5];
    bulgeEndCap = values[6];
    // Replaces the arcs just read with ones derived from the centre line and the seven numbers, so
    // those decide the loaded shape. The stored arcs still have to be read to reach the numbers
    // behind them.
    Rebuild();
}

UINT cfMedian::GetNameId() const
{
    return kMedianNameId;
}

UINT cfMedian::GetHintId() const
{
    return kMedianHintId;
}

bool cfMedian::IsInside(const SPoint& point) const
{
    // The outline follows the arcs, so an outward bulge counts as inside and an inward one cuts
    // area away.
    return outline.IsInside(point);
}

bool cfMedian::HitTest(const SPoint& point, double tolerance) const
{
    return sideA.HitTest(point, tolerance) || sideB.HitTest(point, tolerance) ||
           startCap.HitTest(point, tolerance) || endCap.HitTest(point, tolerance);
}

double cfMedian::Distance(const SPoint& point) const
{
    return std::min({sideA.Distance(point), sideB.Distance(point), startCap.Distance(point), endCap.Distance(point)});
}

void cfMedian::CreateHandles(Sdc& dc, kHandleList& list) const
{
    centreLine.CreateHandles(dc, list);
    double theta = 0.0;
    centreLine.PointAndAngleAt(0.0, 0.0, &theta);
    // Alpha points a quarter turn to the left of the centre line and beta the opposite way. V and
    // J lie on the left, M and Q on the right, so the triangles point away from the line.
    const double alpha = NormalizeAngle(theta + kPiOver2, kMedianAngleTolerance);
    const double beta = NormalizeAngle(alpha + kPi, kMedianAngleTolerance);
    const std::pair<int, double> corners[] = {{kGripV, alpha}, {kGripJ, alpha}, {kGripM, beta}, {kGripQ, beta}};
    for (const auto& [index, direction] : corners) {
        const SPoint& p = GetGripPoint(index);
        list.push_back(
            std::make_unique<kTriangleHandle>(p, p, direction, 0, IDC_CROSS, kMedianCornerGripPriority, 0, dc));
    }
    for (const olArc* arc : {&sideA, &sideB, &startCap, &endCap}) {
        const SPoint middle = arc->GetMidpoint();
        list.push_back(std::make_unique<kDiamondHandle>(middle, middle, 0, IDC_CROSS, kMedianMiddleGripPriority, 0, dc));
    }
}

SRect cfMedian::GetBounds() const
{
    return outline.GetBounds();
}

kFigure* cfMedian::Clone() const
{
    return new cfMedian(*this);
}

HCURSOR cfMedian::GetCursor() const
{
    return LoadResourceCursor(kMedianCursorId);
}

bool cfMedian::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const
{
    return HitGripOrEnd(point, gripKind, gripIndex, angle, [this, &point](int& kind, int& index) {
        // Grips match only on the exact point. Corners are tried before arc middles, and the first
        // match ends both loops because its kind is no longer 0. The loop relies on J, M, Q and V
        // having consecutive indices.
        for (int k = kGripJ; k <= kGripV && !kind; ++k)
            if (point == GetGripPoint(k)) {
                kind = kGripCorner;
                index = k;
            }
        // The position in this array becomes the grip index, so the order must stay the same as
        // that of the two arrays in MoveGrip.
        const olArc* arcs[] = {&sideA, &startCap, &sideB, &endCap};
        for (int i = 0; i < 4 && !kind; ++i)
            if (point == arcs[i]->GetMidpoint()) {
                kind = kGripMiddle;
                index = i;
            }
    });
}

void cfMedian::MapLengths(const LengthMap& map)
{
    // Mapped before anything changes: a mapping that throws leaves the median as it was.
    const int a = map(widthA);
    const int b = map(widthB);
    const int e = map(extension);
    const int sa = WithSignOf(bulgeSideA, map(bulgeSideA));
    const int sc = WithSignOf(bulgeStartCap, map(bulgeStartCap));
    const int sb = WithSignOf(bulgeSideB, map(bulgeSideB));
    const int ec = WithSignOf(bulgeEndCap, map(bulgeEndCap));
    // Only the inputs change here; the corners, arcs and outline keep their old shape until Remake
    // runs.
    widthA = a;
    widthB = b;
    extension = e;
    bulgeSideA = sa;
    bulgeStartCap = sc;
    bulgeSideB = sb;
    bulgeEndCap = ec;
}

void cfMedian::ExchangeSides()
{
    // When left and right change places, a bulge of 50 on side A belongs to side B. The widths
    // stay, as they spread evenly to both sides of the line, and so do the caps, which keep their
    // ends and their outward direction.
    std::swap(bulgeSideA, bulgeSideB);
}

// The flag does not matter here: unlike the crosswalk with its ratios, the median has nothing
// further to derive when lengths were mapped.
void cfMedian::Remake(bool)
{
    Rebuild();
}

void cfMedian::Draw(Sdc& dc)
{
    outline.Draw(dc);
}

void cfMedian::DrawConstruction(Sdc& dc)
{
    Draw(dc);
    centreLine.Draw(dc);
    const SPoint& j = GetGripPoint(kGripJ);
    const SPoint& m = GetGripPoint(kGripM);
    const SPoint& q = GetGripPoint(kGripQ);
    const SPoint& v = GetGripPoint(kGripV);
    // The straight lines across the two ends show where the widths are measured, even when the
    // caps are curved.
    dc.MoveTo(v);
    dc.LineTo(q);
    dc.MoveTo(j);
    dc.LineTo(m);

    // Readable when zoomed out: the labels keep their size on the screen.
    double height = kLabelHeight;
    // At a zoom of 0.25 the height becomes 800. A zoom of 0 or less keeps 200, which also avoids
    // dividing by zero.
    if (dc.m_dZoom > 0.0 && dc.m_dZoom < 1.0)
        height = std::ceil(kLabelHeight / dc.m_dZoom);
    kFontRec font;
    // A negative height asks for that character height rather than the height of the whole text
    // cell, as in a Windows LOGFONT.
    font.lfHeight = -TruncateToInt(height);
    font.SetFaceName(dc.Settings().GetString("MeasuringTape", "TypeFace", "Arial"));
    kStyleHead style;
    style.SetLineColor(kLabelColour);
    style.SetLinePattern(0);
    style.SetLineWidth(1);
    style.SetROP2(kCopyPen);
    style.SetTextStyle(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, kLabelColour, kNoColor, kLabelMargin);
    kStyleScope scope;
    scope.Apply(dc, style);
    // Halfway between the middle of the end's chord and the centre line's own end, so inside the
    // extension. With an extension of 200, A sits 100 before the start and B 100 beyond the end.
    const SPoint a = Midpoint(Midpoint(m, j), centreLine.start);
    const SPoint b = Midpoint(Midpoint(v, q), centreLine.end);
    dc.TextOut(a.x, a.y, "A");
    dc.TextOut(b.x, b.y, "B");
    scope.Restore();
}

void cfMedian::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle)
{
    switch (gripKind) {
    case kGripStart:
    case kGripEnd:
        centreLine.MoveGrip(point, gripKind, gripIndex, angle);
        if (centreLine.start == centreLine.end) {
            // The ends would meet: the drag is undone.
            centreLine.start = GetGripPoint(kGripS);
            centreLine.end = GetGripPoint(kGripE);
            return;
        }
        Rebuild();
        return;
    case kGripCorner: {
        const bool startEnd = gripIndex == kGripJ || gripIndex == kGripM;
        if (!startEnd && gripIndex != kGripQ && gripIndex != kGripV)
            return;
        const SPoint from = startEnd ? ExtendedStart() : ExtendedEnd();
        // The width comes from the pointer's distance to the extended end alone, in whatever
        // direction it lies, so J and M act alike and so do Q and V. A pointer 150 away gives a
        // width of 300.
        const int width = TruncateToInt(2.0 * from.Distance(point));
        if (width <= 0)
            return;
        (startEnd ? widthA : widthB) = width;
        Rebuild();
        return;
    }
    case kGripMiddle: {
        olArc* arcs[] = {&sideA, &startCap, &sideB, &endCap};
        int* bulges[] = {&bulgeSideA, &bulgeStartCap, &bulgeSideB, &bulgeEndCap};
        if (gripIndex < 0 || gripIndex >= 4)
            return;
        // A reference to the member arc, which is bent directly to measure the new bulge. Rebuild
        // then makes it again from the whole-unit value.
        olArc& arc = *arcs[gripIndex];
        arc.MoveGrip(point, kGripMiddle, 0, angle);
        // The arc's height over its chord, also when it bends round more than half a
        // circle; inward when its middle lies inside the corners' quadrilateral.
        const int height = TruncateToInt(arc.MidOrdinate());
        // The corners run in ring order and are unaffected by this drag. An arc middle 40 units
        // outside them stores a bulge of 40, one 40 units inside stores -40, and a height below 1
        // truncates to 0.
        const SPoint corners[] = {GetGripPoint(kGripJ), GetGripPoint(kGripM), GetGripPoint(kGripQ),
                                  GetGripPoint(kGripV)};
        *bulges[gripIndex] = PointInPointList(arc.GetMidpoint(), corners, 4) ? -height : height;
        Rebuild();
        return;
    }
    default:
        return;
    }
}

void cfMedian::SetFromDrag(const SPoint& start, const SPoint& end)
{
    if (start != end)
        SetCentreLine(olLn(start, end));
}

closedFigure* cfMedian::ToRect() const
{
    // Bounds taken upright, then turned back to the median's direction about the same
    // pivot: a median longer on one side of its centre line's midpoint than on the other
    // has bounds centred off that midpoint.
    const double angle = GetAngle();
    const SPoint pivot = GetFrameCentre();
    // The turn is done on a copy, so the median itself does not change.
    cfMedian upright(*this);
    upright.Rotate(NormalizeAngle(-angle, kMedianAngleTolerance), pivot);
    // Held by a smart pointer until the turn is done, then released to the caller.
    auto rect = std::make_unique<cfRect>(upright.GetBounds());
    rect->Rotate(angle, pivot);
    return rect.release();
}

closedFigure* cfMedian::ToSquare() const
{
    const SRect b = GetBounds();
    // The side is the average of the bounds' width and height: 1400 by 300 gives 850. The
    // differences are taken in 64 bits because extreme coordinates could overflow an int.
    const long long side =
        (static_cast<long long>(b.right) - b.left + (static_cast<long long>(b.top) - b.bottom)) / 2;
    return new cfSq(GetFrameCentre(), SaturateToInt(side), GetAngle());
}

closedFigure* cfMedian::ToCircle() const
{
    const SRect b = GetBounds();
    const long long smaller =
        std::min(static_cast<long long>(b.right) - b.left, static_cast<long long>(b.top) - b.bottom);
    // Halving and doubling makes the side even, so the radius is a whole number: 301 becomes 300.
    // Releasing the pointer below leaves the square to the circle.
    auto square = std::make_unique<cfSq>(GetFrameCentre(), SaturateToInt(smaller / 2 * 2), 0.0);
    return new cfCirc(square.release());
}

closedFigure* cfMedian::ToEllipse() const
{
    // Made from the bounds alone, so the median's direction is not carried over as it is in
    // ToRect.
    return new cfEllip(cfRect(GetBounds()));
}

int cfMedian::GetWidth() const
{
    // Half the length plus the extension reaches the corners' end; the cap's middle reaches
    // further when it bulges outward. With length 1000, extension 200 and an end bulge of 50,
    // measured from the line's midpoint, these are 700 and 750, giving 1500. With a bulge of -50
    // the first wins and gives 1400.
    const double alongLine = static_cast<double>(extension) + RoundToInt(centreLine.GetLength()) / 2;
    const double toCap = GetFrameCentre().Distance(endCap.GetMidpoint());
    return TruncateToInt(2.0 * std::max(alongLine, toCap));
}
