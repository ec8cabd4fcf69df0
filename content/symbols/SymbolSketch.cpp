/*
 * Builds one symbol drawing from parts given in inches and gives it a rendered palette picture.
 * The constructor makes the drawing and its symbol layer, the part methods convert their sizes to
 * logical units and wrap them as shapes, and Finish builds the symbol from the layer, renders it
 * and hands the drawing over. m_unit decides where a part goes: while it is set, parts collect
 * there, and EndUnit puts them on the layer as one nested symbol. Finish must be the last call,
 * since it gives up the drawing the other methods work on.
 */
#include "SymbolSketch.h"

#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/context/kFontRec.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfPolyg.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfRndRect.h"
#include "common/figures/olLn.h"
#include "common/figures/olPolyArc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SPointArray.h"
#include "common/geometry/SSize.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/shapes/kBM.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kLnWrap.h"
#include "common/shapes/kRSymb.h"
#include "common/styles/ksFill.h"
#include "common/styles/ksText.h"
#include "platform/base/GlobalMemory.h"
#include "platform/gdi/GdiDefs.h"

#include <cmath>
#include <stdexcept>

namespace {

// Logical units per inch of the sets' scale.
constexpr double kUnitsPerInch = 10.0;
// The picture's background and frame, as the icon library's pictures have them.
constexpr COLORREF kPictureBackground = RGB(255, 255, 255);
constexpr COLORREF kPictureFrame = RGB(192, 192, 192);

SPointArray Points(const SymbolSketch::Outline& outline)
{
    SPointArray points;
    for (const SymbolSketch::Pt& p : outline)
        points.AddPoint(SymbolSketch::Point(p));
    return points;
}

// The edge with the larger y is passed second, as y grows upwards: a box of 20 by 10 around the
// origin gives (-100, 50, 100, -50).
SRect Box(SymbolSketch::Pt centre, double width, double height)
{
    return SRect(SymbolSketch::Units(centre.x - width / 2), SymbolSketch::Units(centre.y + height / 2),
                 SymbolSketch::Units(centre.x + width / 2), SymbolSketch::Units(centre.y - height / 2));
}

} // namespace

kScale SymbolSketch::SetScale()
{
    // 12 inches of 10 units make 120 units to the foot. Deriving this from kUnitsPerInch keeps the
    // scale in step with Units.
    return kScale(kPaperInch, kWorldFoot, 20.0, static_cast<int>(12 * kUnitsPerInch));
}

int SymbolSketch::Units(double inches)
{
    // Detail finer than a tenth of an inch is lost: 0.86 in becomes 9 units.
    return RoundToInt(inches * kUnitsPerInch);
}

SPoint SymbolSketch::Point(const Pt& p)
{
    return SPoint(Units(p.x), Units(p.y));
}

SymbolSketch::SymbolSketch(kEnvironment& environment, const std::string& name, COLORREF bodyColor)
    : m_drawing(std::make_unique<kDrawing>(name, SetScale(), environment))
{
    // The drawing's own text follows the profile; a set must not.
    kFontRec font;
    font.SetFaceName("Arial");
    m_drawing->GetStyle().SetTextStyle(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, RGB(0, 0, 0), kNoColor, 0);
    m_drawing->SetTextSize("18 in", SetScale(), m_drawing->Environment().Settings());
    m_layer = m_drawing->AddLayerByName(kLayer::kSymbolName);
    if (!m_layer)
        throw std::runtime_error("no symbol layer");
    // These are the values a part with kInheritFill relies on, because Add leaves such a part's
    // fill untouched.
    kStyleHead& style = m_layer->GetStyle();
    style.SetLineColor(RGB(0, 0, 0));
    style.SetLineWidth(0);
    style.SetFill(bodyColor, ksFill::kPatternSolid);
}

SymbolSketch::~SymbolSketch()
{
    // Only a unit begun and not ended still has its parts here, for example after an exception
    // between the two calls. EndUnit empties m_unit, so parts it has passed on are not deleted
    // again.
    if (m_unit)
        for (kShape* part : *m_unit)
            delete part;
}

void SymbolSketch::Property(const std::string& name, const std::string& value)
{
    m_layer->SetAttribute(name, value);
}

kShape& SymbolSketch::Add(kShape* shape, const Paint& paint)
{
    kStyleHead& style = shape->GetStyle();
    style.SetLineColor(paint.line);
    style.SetLineWidth(paint.width);
    // Three cases: no fill, a solid colour of the part's own, or, for kInheritFill, no call at
    // all.
    if (paint.fill == kNoColor)
        style.SetNoFill();
    else if (paint.fill != kInheritFill)
        style.SetFill(paint.fill, ksFill::kPatternSolid);
    if (m_unit)
        m_unit->push_back(shape);
    else
        m_layer->AddShape(shape, false);
    return *shape;
}

kShape& SymbolSketch::Polygon(const Outline& points, const Paint& paint)
{
    return Add(new kCfWrap(new cfPolyg(Points(points)), kCfWrap::kShapeBarId), paint);
}

kShape& SymbolSketch::Rect(Pt centre, double width, double height, const Paint& paint, double angle)
{
    // Callers give degrees, the figure takes radians: the 45 of a crossed bar becomes about 0.785.
    return Add(new kCfWrap(new cfRect(Point(centre), Units(width), Units(height), angle * kPi / 180.0),
                           kCfWrap::kShapeBarId),
               paint);
}

kShape& SymbolSketch::RoundRect(Pt centre, double width, double height, double radius, const Paint& paint)
{
    return Add(new kCfWrap(new cfRndRect(Point(centre), Units(width), Units(height), Units(radius), 0.0),
                           kCfWrap::kShapeBarId),
               paint);
}

kShape& SymbolSketch::Ellipse(Pt centre, double width, double height, const Paint& paint, double angle)
{
    const cfRect frame(Point(centre), Units(width), Units(height), angle * kPi / 180.0);
    return Add(new kCfWrap(new cfEllip(frame), kCfWrap::kShapeBarId), paint);
}

kShape& SymbolSketch::Circle(Pt centre, double diameter, const Paint& paint)
{
    return Ellipse(centre, diameter, diameter, paint);
}

kShape& SymbolSketch::Line(Pt from, Pt to, const Paint& paint)
{
    return Add(new kLnWrap(new olLn(Point(from), Point(to))), paint);
}

kShape& SymbolSketch::Polyline(const Outline& points, const Paint& paint)
{
    return Add(new kLnWrap(new olPolyArc(Points(points))), paint);
}

kShape& SymbolSketch::Text(const std::string& text, Pt centre, double width, double height, double letterHeight,
                           COLORREF color, COLORREF background)
{
    kFontRec font;
    font.SetFaceName("Arial");
    font.lfHeight = Units(letterHeight);
    font.lfWeight = FW_BOLD;
    ksText style(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, color, background, 0);
    style.SetText(text);
    // Text does not go through Add, since its colours are in the text style. The choice between
    // unit and layer is therefore repeated below and must stay the same as in Add.
    auto* box = new kCfTxt(style, Box(centre, width, height), 0.0);
    if (m_unit)
        m_unit->push_back(box);
    else
        m_layer->AddShape(box, false);
    return *box;
}

kShape& SymbolSketch::LabelFrame(Pt centre, double width, double height)
{
    kShape& frame = Rect(centre, width, height, Paint{kNoColor, kNoColor, 0});
    frame.SetAttribute("TxtPosn", "5");
    return frame;
}

// Units do not nest: end one before beginning the next, because the new list replaces the old one
// without deleting the shapes it points to.
void SymbolSketch::BeginUnit()
{
    m_unit = std::make_unique<std::vector<kShape*>>();
}

// Needs an open unit, as m_unit is dereferenced unchecked. The list is taken out and m_unit
// cleared first, so later parts go to the layer again and the destructor leaves these alone.
kShape& SymbolSketch::EndUnit(const std::string& name)
{
    std::vector<kShape*> parts = std::move(*m_unit);
    m_unit.reset();
    auto* unit = new kRSymb(parts, 0);
    unit->SetAttribute("Name", name);
    m_layer->AddShape(unit, false);
    return *unit;
}

kDrawing* SymbolSketch::Finish()
{
    const kScale scale = SetScale();
    // This symbol serves only to render the picture and is deleted on return. It is built from the
    // layer, so a unit still open would be absent from it.
    std::unique_ptr<kShape> symbol(m_drawing->MakeSymbol(scale));
    if (!symbol)
        throw std::runtime_error("symbol " + m_drawing->GetName() + " builds nothing");
    HGLOBAL dib = symbol->RenderToDib(scale, m_drawing->Environment().Settings(), SSize(kPictureWidth, kPictureHeight), kPictureMargin, kPictureBackground,
                                      kPictureFrame);
    if (!dib)
        throw std::runtime_error("no picture of " + m_drawing->GetName());
    auto picture = std::make_unique<kBM>(dib);
    GlobalFree(dib);
    m_drawing->SetSymbolInfo(std::move(picture));
    std::string properties;
    if (m_layer->GetSymbolText(properties))
        m_drawing->SetSymbolInfoText(properties);
    // Until this point a throw leaves the drawing with the sketch, which deletes it. Afterwards
    // m_drawing is empty and m_layer belongs to the caller's drawing, so no further part or
    // property may be added.
    return m_drawing.release();
}

// Appends steps + 1 points; steps must be at least 1, as it is the divisor. Centre (0, 96), radius
// 108, from -90 to 0 in 16 steps gives 17 points from (0, -12) to (108, 96), 5.625 degrees apart.
// An end angle below the start runs the arc clockwise, as the inner edge of a bent shaft needs.
void SymbolSketch::AddArc(Outline& points, Pt centre, double radius, double fromDegrees, double toDegrees, int steps)
{
    for (int i = 0; i <= steps; ++i) {
        const double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * kPi / 180.0;
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
}

// Four arcs of 7 points each, counter-clockwise from the right front corner; the straight sides
// are the gaps between them, and the first point is not repeated. For a 200 by 70 box at the
// origin with a front radius of 10, the first arc runs from (90, -35) to (100, -25). Two radii on
// one side must not add up to more than that side, or the outline crosses itself.
SymbolSketch::Outline SymbolSketch::RoundedBox(Pt centre, double length, double width, double frontRadius,
                                               double rearRadius)
{
    const double front = centre.x + length / 2;
    const double rear = centre.x - length / 2;
    const double left = centre.y + width / 2;
    const double right = centre.y - width / 2;
    Outline points;
    AddArc(points, {front - frontRadius, right + frontRadius}, frontRadius, -90, 0, 6);
    AddArc(points, {front - frontRadius, left - frontRadius}, frontRadius, 0, 90, 6);
    AddArc(points, {rear + rearRadius, left - rearRadius}, rearRadius, 90, 180, 6);
    AddArc(points, {rear + rearRadius, right + rearRadius}, rearRadius, 180, 270, 6);
    return points;
}
