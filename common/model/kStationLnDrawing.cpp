// How a station line appears: the line with its zero mark and arrowhead, the compass
// letters, the point markers with their id labels; its drawing passes, bounds and hit
// tests. Sizes are in points on the output device (the tick unit), labels in the
// station-line font size of the settings.
#include "kStationLn.h"
#include "ScopedStyle.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/application/ReportZeroDivisor.h"
#include "common/context/Sdc.h"
#include "common/context/kFontRec.h"
#include "common/application/kSettings.h"
#include "platform/gdi/GdiDefs.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The decoration's tick unit: four points, as twips on printed output.
constexpr int kTickPoints = 4;
constexpr int kTickTwips = 80;
// One point of line width on printed output, in twips.
constexpr int kOutputLineTwips = 20;
// Where the label-height report says it comes from.
constexpr const char* kLabelHeightSource = "Common/fm";
constexpr int kLabelHeightLine = 1648;

// A null rectangle takes the other; any other grows by it.
void MergeInto(SRect& rect, const SRect& other)
{
    if (rect.IsNull())
        rect = other;
    else
        rect.Union(other);
}

// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const long long q = ((product < 0) != (c < 0) ? product - half : product + half) / c;
    return SaturateToInt(q);
}

} // namespace

// --- the label style -----------------------------------------------------------------

class kStationLn::LabelStyle
{
public:
    LabelStyle(Sdc& dc, const kStationLn& line)
    {
        m_head.MergeFrom(line.m_style);
        kFontRec font;
        font.Assign(dc.GetFont());
        // A negative height: the character height.
        font.lfHeight = SaturateToInt(-std::llabs(static_cast<long long>(line.GetLabelFontHeight(dc))));
        m_head.SetTextStyle(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, dc.m_crText, kNoColor, 0);
        m_scope.Apply(dc, m_head);
    }
    ~LabelStyle() { m_scope.Restore(); }
    LabelStyle(const LabelStyle&) = delete;
    LabelStyle& operator=(const LabelStyle&) = delete;

private:
    kStyleHead m_head;
    kStyleScope m_scope;
};

// --- sizes ---------------------------------------------------------------------------

int kStationLn::GetTickSize(Sdc& dc, double& fourT, int& arrow) const
{
    int t = 0;
    if (dc.m_bEditorWindow) {
        const int pixels = MulDiv(kTickPoints, dc.GetDeviceCaps(LOGPIXELSY), 72);
        t = RoundToInt(std::ceil(pixels * dc.m_dLogUnitsPerPixel));
    } else {
        t = dc.m_scale.TwipsToLogical(RoundToInt(kTickTwips * dc.m_dTextFactor));
    }
    fourT = 4.0 * t;
    arrow = t + t / 2;
    m_nTickCache = t;
    return t;
}

int kStationLn::GetTickSize(Sdc& dc) const
{
    double fourT = 0.0;
    int arrow = 0;
    return GetTickSize(dc, fourT, arrow);
}

int kStationLn::GetLabelFontHeight(Sdc& dc) const
{
    const long long twips = static_cast<long long>(dc.Settings().GetInt("StationLine", "FontHeightPts", 8)) * 20;
    if (!dc.m_bEditorWindow)
        return SaturateToInt(twips);
    double height = static_cast<double>(twips);
    if (dc.m_dZoom != 0.0)
        height = std::ceil(height / dc.m_dZoom);
    // Reported, and the label goes on without a height of its own.
    if (dc.m_dTextZoom == 0.0) {
        ReportZeroDivisor(kLabelHeightSource, kLabelHeightLine);
        return 0;
    }
    return RoundToInt(height / dc.m_dTextZoom);
}

// --- geometry of the decoration ------------------------------------------------------

olLn kStationLn::ZeroTick(const olLn& line, int t) const
{
    const double reach = 4.0 * t;
    return olLn(line.OffsetPerpendicular(m_zeroPoint, reach), line.OffsetPerpendicular(m_zeroPoint, -reach));
}

void kStationLn::LetterPositions(const olLn& line, int t, double w, SPoint (&positions)[4]) const
{
    const SPoint& forward = line.start;
    const SPoint& back = line.end;
    // Beyond the forward end on the line's extension, beyond the back end, then aside.
    positions[0] = back;
    positions[0].MoveToward(forward, line.GetLength() + w);
    positions[1] = back;
    positions[1].MoveToward(forward, -w);
    const double aside = w + 4.0 * t;
    positions[2] = line.OffsetPerpendicular(m_zeroPoint, aside);
    positions[3] = line.OffsetPerpendicular(m_zeroPoint, -aside);
}

// --- drawing -------------------------------------------------------------------------

void kStationLn::DrawLine(Sdc& dc) const
{
    const olLn line = GetLineFigure();
    double fourT = 0.0;
    int h = 0;
    const int t = GetTickSize(dc, fourT, h);
    dc.Ellipse(SRect(m_zeroPoint, t, t));
    const olLn tick = ZeroTick(line, t);
    dc.MoveTo(tick.start);
    dc.LineTo(tick.end);
    // The arrowhead points at the forward end; the line runs on from its base.
    const int w = h / 3;
    const SPoint& forward = line.start;
    const SPoint base = line.PointAtDistance(h);
    const SPoint head[4] = {forward, line.OffsetPerpendicular(base, w), line.OffsetPerpendicular(base, -w), forward};
    dc.Polygon(head, 4);
    dc.MoveTo(base);
    dc.LineTo(line.end);
}

void kStationLn::DrawLetters(Sdc& dc, const olLn& line, int t) const
{
    const SIZE extent = dc.GetTextExtent("W");
    SPoint positions[4];
    LetterPositions(line, t, std::max(extent.cx, extent.cy), positions);
    const char letters[4] = {m_cForwardLetter, m_cBackLetter, m_cRightLetter, m_cLeftLetter};
    for (int i = 0; i < 4; ++i) {
        if (letters[i])
            dc.TextOut(positions[i].x, positions[i].y, LetterText(letters[i]));
    }
}

void kStationLn::DrawPoints(Sdc& dc, int t, bool withLabels) const
{
    for (const auto& point : m_points)
        point->Draw(dc, m_zeroPoint, m_dAngle, t, withLabels);
}

void kStationLn::Draw(Sdc& dc)
{
    ScopedStyle scope(dc, m_style);
    DrawLine(dc);
    const int t = m_nTickCache;
    LabelStyle label(dc, *this);
    DrawLetters(dc, GetLineFigure(), t);
    DrawPoints(dc, t, true);
}

void kStationLn::DrawOverlay(Sdc& dc)
{
    DrawLine(dc);
}

void kStationLn::DrawDragImage(Sdc& dc)
{
    DrawLine(dc);
    DrawPoints(dc, m_nTickCache, false);
}

void kStationLn::DrawPass3(Sdc& dc)
{
    ScopedStyle scope(dc, m_style);
    DrawLine(dc);
}

void kStationLn::DrawPass4(Sdc& dc)
{
    if (!IsPrintLine() && !IsPrintMarkers())
        return;
    // Printed lines are a point wide unless the line sets a width.
    kStyleHead style;
    style.CopyFrom(m_style);
    WORD width = 0;
    if (!style.GetLineWidth(width)) {
        const int logical = dc.m_scale.TwipsToLogical(std::ceil(kOutputLineTwips * dc.m_dTextFactor));
        style.SetLineWidth(static_cast<WORD>(std::clamp(logical, 0, 0xFFFF)));
    }
    ScopedStyle scope(dc, style);
    const int t = GetTickSize(dc);
    if (IsPrintLine())
        DrawLine(dc);
    LabelStyle label(dc, *this);
    if (IsPrintLine())
        DrawLetters(dc, GetLineFigure(), t);
    if (IsPrintMarkers())
        DrawPoints(dc, t, true);
}

// --- bounds --------------------------------------------------------------------------

void kStationLn::GetFullBounds(Sdc& dc, bool withLine, bool withPoints, SRect& rect) const
{
    const olLn line = GetLineFigure();
    const int t = GetTickSize(dc);
    if (withLine) {
        SRect r = line.GetBounds();
        const int reach = static_cast<int>(LineWidth() / 2 + 1);
        r.Inflate(reach, reach);
        r.Union(SRect(m_zeroPoint, t, t));
        MergeInto(rect, r);
    }
    if (!withLine && !withPoints)
        return;

    // Extents are measured in the label font.
    LabelStyle label(dc, *this);
    if (withLine) {
        const SIZE extent = dc.GetTextExtent("W");
        SPoint positions[4];
        LetterPositions(line, t, std::max(extent.cx, extent.cy), positions);
        for (const SPoint& p : positions)
            MergeInto(rect, SRect(p, extent.cx / 2, extent.cy / 2));
    }
    if (withPoints && !m_points.empty()) {
        SRect points = m_points.front()->GetBounds(dc, m_zeroPoint, m_dAngle, t);
        for (const auto& point : m_points)
            points.Union(point->GetBounds(dc, m_zeroPoint, m_dAngle, t));
        MergeInto(rect, points);
    }
}

void kStationLn::GetPrintBounds(Sdc& dc, SRect& rect) const
{
    GetFullBounds(dc, IsPrintLine(), IsPrintMarkers(), rect);
}

void kStationLn::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool)
{
    bounds.SetEmpty();
    GetFullBounds(dc, true, true, bounds);
}

// --- hit tests -----------------------------------------------------------------------

bool kStationLn::HitTest(const SPoint& point, double tolerance) const
{
    const double reach = std::max(tolerance, static_cast<double>(LineWidth() / 2 + 1));
    const olLn line = GetLineFigure();
    if (line.HitTest(point, reach))
        return true;
    // The zero tick and the points are where the last drawing put them.
    if (m_nTickCache != 0) {
        if (ZeroTick(line, m_nTickCache).HitTest(point, reach) ||
            SRect(m_zeroPoint, m_nTickCache, m_nTickCache).Contains(point))
            return true;
    }
    return std::any_of(m_points.begin(), m_points.end(), [&point](const auto& p) { return p->HitTest(point); });
}

double kStationLn::Distance(const SPoint& point) const
{
    const olLn line = GetLineFigure();
    double d = line.Distance(point);
    if (m_nTickCache != 0)
        d = std::min(d, ZeroTick(line, m_nTickCache).Distance(point));
    return std::max(0.0, d - static_cast<double>(LineWidth() / 2 + 1));
}
