/*
 * Draws a measuring tape along a line: a band with ticks and numbered labels whose size follows
 * the zoom. DrawTape does the work both for painting and for measuring; with drawing off it takes
 * the same steps and only collects the bounds. Draw keeps the result in m_cachedBounds, which
 * GetBoundsWithHandles returns when handles are not wanted, so each change of geometry has to
 * empty it. DrawTape also sets the line width in the style, so even measuring changes the shape.
 */
#include "kLnTp.h"
#include "common/application/ReportZeroDivisor.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kFontRec.h"
#include "common/figures/cfRect.h"
#include "common/figures/olArc.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksFill.h"
#include "platform/base/CArchive.h"
#include "platform/services/StringTable.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

IMPLEMENT_SERIAL(kLnTp, kLnWrap, 1)

namespace {

constexpr int kUnitTypeMetric = 1;
constexpr int kLabelGapPixels = 2;
constexpr int kSubTicks = 10;
constexpr double kSubTicksFromPixels = 30.0;

int CeilToInt(double x)
{
    return RoundToInt(std::ceil(x));
}

// Rectangles that touch count as overlapping.
bool Overlaps(const SRect& a, const SRect& b)
{
    return a.Intersects(b);
}

} // namespace

int kLnTp::UserUnit(kSettings& settings)
{
    return settings.GetInt("WorldSettings", "UnitType", 0) == kUnitTypeMetric ? kWorldMetre : kWorldFoot;
}

BYTE kLnTp::SettingLabelPoints(kSettings& settings)
{
    return static_cast<BYTE>(settings.GetInt("MeasuringTape", "FontHeightPts", kDefaultLabelPoints));
}

// Reading sets both from the record.
kLnTp::kLnTp() = default;

kLnTp::kLnTp(const olArc& arc, kSettings& settings)
    : kLnWrap(arc.start, arc.end, arc.direction, arc.centre), m_nLabelPoints(SettingLabelPoints(settings)),
      m_nUnit(UserUnit(settings))
{
    m_style.SetLineColor(kTapeColor);
}

kLnTp::kLnTp(const kLnTp& other)
    : kLnWrap(other), m_bPrintFlag(other.m_bPrintFlag), m_nLabelPoints(other.m_nLabelPoints),
      m_nUnit(other.m_nUnit), m_cachedBounds(other.m_cachedBounds)
{
}

void kLnTp::Serialize(CArchive& ar)
{
    const BYTE version = ArchiveVersion(ar, kVersion);
    kLnWrap::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int16_t>(m_nUnit) << m_bPrintFlag << m_nLabelPoints;
        return;
    }
    std::int16_t unit = 0;
    ar >> unit >> m_bPrintFlag;
    m_nUnit = unit;
    // Records before version 2 have no label size, so it comes from the settings of the drawing
    // being read; with no such drawing the present value stays.
    if (version >= 2)
        ar >> m_nLabelPoints;
    else if (kDrawing* drawing = kDrawing::BeingRead(ar))
        m_nLabelPoints = SettingLabelPoints(drawing->Environment().Settings());
    // The bounds are not in the record, and old ones would belong to the figure before reading.
    m_cachedBounds.SetEmpty();
}

void kLnTp::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    if (record.m_strVerb != "PRINTFLAG") {
        kShape::ExecuteCommand(record, group);
        return;
    }
    // The state is taken before the flag changes, so the recorded step holds the old value.
    HGLOBAL before = SaveState();
    m_bPrintFlag = static_cast<BYTE>(record.m_nValue1);
    group.AddCommand(
        new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, LoadString(kPrintStatusNameId)));
}

// --- geometry: every change empties the cached bounds ----------------------------------

void kLnTp::Transform(const Matrix& matrix)
{
    kLnWrap::Transform(matrix);
    m_cachedBounds.SetEmpty();
}

void kLnTp::Scale(double factor)
{
    kLnWrap::Scale(factor);
    m_cachedBounds.SetEmpty();
}

void kLnTp::ScaleWith(double factor, kSettings& settings)
{
    Scale(factor);
    // Unlike Scale, this also takes the unit from the settings again, so the tape may change
    // between feet and metres.
    m_nUnit = UserUnit(settings);
}

void kLnTp::MoveBy(const SSize& offset)
{
    kLnWrap::MoveBy(offset);
    m_cachedBounds.SetEmpty();
}

void kLnTp::Rotate(double angle, const SPoint& centre)
{
    kLnWrap::Rotate(angle, centre);
    m_cachedBounds.SetEmpty();
}

void kLnTp::FlipHAbout(int x)
{
    kLnWrap::FlipHAbout(x);
    m_cachedBounds.SetEmpty();
}

void kLnTp::FlipVAbout(int y)
{
    kLnWrap::FlipVAbout(y);
    m_cachedBounds.SetEmpty();
}

void kLnTp::DiscardCaches()
{
    kLnWrap::DiscardCaches();
    m_cachedBounds.SetEmpty();
}

void kLnTp::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    kLnWrap::EndDrag(event, group);
    m_cachedBounds.SetEmpty();
}

// --- drawing and bounds ------------------------------------------------------------------

void kLnTp::Draw(Sdc& dc)
{
    // An editor window always shows the tape; elsewhere it appears only when the print flag is 1.
    // When skipped, the cached bounds stay as they were.
    if (dc.m_bEditorWindow || m_bPrintFlag == 1)
        m_cachedBounds = DrawTape(dc, true);
}

bool kLnTp::GetHintText(std::string& text)
{
    text = LoadString(kHintId);
    return !text.empty();
}

void kLnTp::GetBoundsEx(SRect& bounds, Sdc& dc)
{
    GetBoundsWithHandles(bounds, dc, true);
}

void kLnTp::GetBounds(SRect& bounds) const
{
    kLnWrap::GetBounds(bounds);
}

void kLnTp::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles)
{
    // The cache answers only requests without handles. The other path measures on the given
    // context and does not store the result.
    if (!withHandles && !m_cachedBounds.IsNull())
        bounds = m_cachedBounds;
    else
        bounds = DrawTape(dc, false);
}

SRect kLnTp::DrawTape(Sdc& dc, bool drawing)
{
    // 1. Label height and band width: the band keeps its size on screen at every zoom.
    const double twips = m_nLabelPoints * 20.0;
    const int paperHeight = dc.m_scale.TwipsToLogical(twips);
    // Dividing by the zoom cancels the magnification: 10 points are 200 twips, and at zoom 2 the
    // label is worked out from 100. A zoom that is not positive counts as 1.
    const double zoom = dc.m_dZoom > 0.0 ? dc.m_dZoom : 1.0;
    const double labelTwips = std::ceil(twips / zoom);
    const int band = CeilToInt(paperHeight / zoom);
    double textZoom = dc.m_dTextZoom;
    if (textZoom == 0.0) {
        // Reported once for each tape object, as this runs on every repaint.
        if (!m_bZeroZoomReported)
            ReportZeroDivisor(__FILE__, __LINE__);
        m_bZeroZoomReported = true;
        textZoom = 1.0;
    }
    const int labelHeight = RoundToInt(labelTwips / textZoom);

    // 2. The band's width is the tape's own line width, saved with the drawing.
    m_style.SetLineWidth(static_cast<WORD>(std::clamp(band, 0, 0xFFFF)));

    // 3. The band.
    const outlineFigure& figure = GetFigure();
    if (drawing) {
        // A straight band is a filled rectangle as long as the line and as wide as the band,
        // turned to its direction. A curved one is stroked by the base class with the line width
        // set in step 2.
        if (figure.IsStraight()) {
            const SPoint start = figure.GetStart();
            const SPoint end = figure.GetEnd();
            // The pen's colour stands in when the style has no line colour.
            COLORREF color = dc.m_crPen;
            m_style.GetLineColor(color);
            cfRect strip(Midpoint(start, end), CeilToInt(start.Distance(end)), CeilToInt(LineWidth()),
                               k2Pi - DirectionAngle(start, end));
            kStyleHead fill;
            fill.SetLineColor(color);
            fill.SetLineWidth(0);
            fill.SetFill(color, ksFill::kPatternSolid);
            kStyleScope scope;
            scope.Apply(dc, fill);
            strip.Draw(dc);
            scope.Restore();
        } else {
            kLnWrap::Draw(dc);
        }
    }

    // 4. Bounds start with the line's, grips included.
    SRect bounds;
    kLnWrap::GetBoundsWithHandles(bounds, dc, true);

    // 5. Ticks and labels: black, copied, the label font centred both ways.
    kFontRec font;
    font.SetFaceName(dc.Settings().GetString("MeasuringTape", "TypeFace", "Arial"));
    font.SetHeight(labelHeight);
    kStyleHead marks;
    marks.SetLineColor(0);
    marks.SetLineWidth(0);
    marks.SetLinePattern(0);
    marks.SetROP2(R2_COPYPEN);
    marks.SetBkMode(TRANSPARENT);
    marks.SetTextStyle(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, 0, kNoColor, 0);
    kStyleScope scope;
    // Needed for measuring too, since the text extents below depend on the label font.
    scope.Apply(dc, marks);

    // 6. Units and sides.
    const double length = figure.GetLength();
    double step = dc.m_scale.WorldToLogical(WorldUnitRatio(m_nUnit, dc.m_scale.m_nWorldUnit));
    const SPoint middle = figure.PointAtDistance(length / 2);
    // Ticks and labels go to the side with the greater y, whichever way the line was drawn. With
    // band 10 and left up, k is -5: a tick runs from -5 to 5, every fifth unit to 10, a labelled
    // one to 15, and labels are centred at 10.
    const bool leftIsUp = figure.OffsetPerpendicular(middle, band).y > figure.OffsetPerpendicular(middle, -band).y;
    const double k = leftIsUp ? -0.5 * band : 0.5 * band;
    const double labelOffset = leftIsUp ? band / 2 + 0.5 * band : -(0.5 * band + band / 2);

    // 7. Density; a tick is never closer than a device pixel to the next, and there are
    // never more ticks than the device's size allows.
    const double pixel = dc.m_dLogUnitsPerPixel > 0.0 ? dc.m_dLogUnitsPerPixel : 1.0;
    const double maxTicks = MaxTicksOn(dc);
    long long advance = 1;
    // Units 1.5 pixels apart become tens at 15 pixels, units 3 pixels apart become fives, also at
    // 15. advance grows with step, so the numbers still count single units.
    if (step / pixel < 2.0) {
        step *= 10.0;
        advance = 10;
    } else if (step / pixel < 4.0) {
        step *= 5.0;
        advance = 5;
    }
    // Each round makes the step ten times longer and the count ten times smaller, so the loop
    // ends. A step of zero must not enter, as multiplying would never change it.
    while (step > 0.0 && (step / pixel < 1.0 || length / step > maxTicks)) {
        step *= 10.0;
        advance *= 10;
    }
    const long long labelEvery = m_nUnit == kWorldFoot ? kFeetLabelEvery : kMetreLabelEvery;
    // Tenths are drawn only for metres, and only when they lie more than 3 pixels apart.
    const bool subTicks = m_nUnit != kWorldFoot && step / pixel > kSubTicksFromPixels;

    // 8. The ticks, from the start while inside the tape; a unit of no logical length
    // leaves the band alone.
    const auto sideways = [&figure](double along, double offset) {
        return figure.PointAndAngleAt(along, offset, nullptr);
    };
    bool haveLabel = false;
    SRect lastLabel;
    long long number = 0;
    // The end itself gets no tick: length 100 with step 25 gives ticks at 0, 25, 50 and 75.
    for (double d = 0.0; step > 0.0 && d < length; d += step, number += advance) {
        double reach = -k;
        bool labelled = false;
        if (number % 5 == 0)
            reach = -2.0 * k;
        // Tested after the multiple of 5, so that the longest reach wins when both hold.
        if (number % labelEvery == 0) {
            reach = -3.0 * k;
            labelled = true;
        }
        if (subTicks) {
            for (int j = 0; j < kSubTicks; ++j) {
                const double at = d + j * 0.1 * step;
                // The last unit may be cut short, and its tenths stop at the end of the tape.
                if (at >= d + step || at >= length)
                    break;
                const SPoint from = sideways(at, k);
                const SPoint to = sideways(at, -0.2 * k);
                bounds.Include(from);
                bounds.Include(to);
                if (drawing) {
                    dc.MoveTo(from);
                    dc.LineTo(to);
                }
            }
        }
        if (labelled) {
            const std::string text = number == 0 ? std::string("0 ") + (m_nUnit == kWorldFoot ? "ft" : "m")
                                                 : std::to_string(number);
            const SIZE extent = dc.GetTextExtent(text);
            // The text is centred on its point, so moving it by half its width and a small gap
            // makes it begin just past its tick.
            const SPoint centre = sideways(d + extent.cx / 2 + kLabelGapPixels * pixel, labelOffset);
            const SRect rect(centre, (extent.cx + 1) / 2, (extent.cy + 1) / 2);
            // Compared with the last label placed, not the last one tried, so a crowded tape drops
            // labels but keeps their ticks.
            if (!haveLabel || !Overlaps(rect, lastLabel)) {
                haveLabel = true;
                lastLabel = rect;
                bounds.Union(rect);
                if (drawing)
                    dc.TextOut(centre.x, centre.y, text);
            }
        }
        const SPoint from = sideways(d, k);
        const SPoint to = sideways(d, reach);
        if (drawing) {
            dc.MoveTo(from);
            dc.LineTo(to);
        }
        bounds.Include(from);
        bounds.Include(to);
    }
    scope.Restore();
    return bounds;
}

double kLnTp::MaxTicksOn(Sdc& dc)
{
    // The limit grows with width plus height of the device, up to kMaxTicks. A device that reports
    // no size gets kMaxTicks, which avoids a limit of zero that the density loop could never meet.
    const double span = static_cast<double>(std::max(dc.GetDeviceCaps(HORZRES), 0)) + std::max(dc.GetDeviceCaps(VERTRES), 0);
    return span > 0.0 ? std::min(kMaxTicks, kTicksPerDevicePixel * span) : kMaxTicks;
}

kShape* kLnTp::Clone() const
{
    return new kLnTp(*this);
}
