// Reads arbitrary bytes as a run of stored records, each chosen by a leading byte: points,
// the three counted arrays, matrices, scales, printer settings, a shape's style chain from
// its head, shapes and shape lists (a layer list expanded too), layers, drawings, the
// measurement shapes (station lines then drawn, measured and hit as the editor and the
// printer would), figures (each then asked what a shape asks of it), the stripe records
// (stripes and free stripes then drawn), the connection and the repeated parts of line
// symbols (laid out, drawn, hit and broken up), the street components (drawn, laid out
// across a line and an arc, hit), component lists and streets (laid out, drawn, hit,
// edited), streets layers (re-cut and drawn), curb returns and intersection areas (drawn,
// hit, moved), callouts (drawn in every style, fitted, gripped, hit and described), the
// drawable shapes (closed shapes, buttons, pictures, text boxes, lines, line symbols,
// measuring tapes, dimension lines, parking stalls, triangulation baselines and points,
// placed symbols and icons: drawn, measured, hit and copied), and any record behind a
// polymorphic reference (style links among them, each bringing the rest of its chain).
// Drawing lands on a device that only counts its calls. Any outcome but a clean
// CException is a fault.
#include "common/application/kPrtSettingsDrawing.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/context/kFontRec.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfMedian.h"
#include "common/figures/cfPolyg.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfRndRect.h"
#include "common/figures/cfSq.h"
#include "common/figures/cfWrap.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olOffsetArc.h"
#include "common/figures/olPolyArc.h"
#include "common/figures/olPolyOffsetArc.h"
#include "common/figures/olWrap.h"
#include "common/geometry/CDoubleArray.h"
#include "common/geometry/CPointArray.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPoint.h"
#include "common/geometry/SPointArray.h"
#include "common/context/Sdc.h"
#include "common/application/UnitRatios.h"
#include "common/engine/EngineServices.h"
#include "common/measure/kTrigBase.h"
#include "common/measure/kTrigLegs.h"
#include "common/model/kDrawing.h"
#include "common/model/kFMPt.h"
#include "common/model/kLayer.h"
#include "common/model/kLayerList.h"
#include "common/model/kLnConn.h"
#include "common/model/kMultiFigWrap.h"
#include "common/model/kMultiShapeWrap.h"
#include "common/model/kShape.h"
#include "common/model/kShapeSelList.h"
#include "common/model/kStationLn.h"
#include "common/streets/kStrtLayer.h"
#include "common/shapes/kBM.h"
#include "common/shapes/kCallout.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kCmdBtn.h"
#include "common/shapes/kLnDimLine.h"
#include "common/shapes/kLnParking.h"
#include "common/shapes/kIcon.h"
#include "common/shapes/kLnShadow.h"
#include "common/shapes/kLnSymb.h"
#include "common/shapes/kLnTp.h"
#include "common/shapes/kLnWrap.h"
#include "common/shapes/kRSymb.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/kFrStrp.h"
#include "common/streets/kSCDiv.h"
#include "common/streets/kSCInt.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kSCName.h"
#include "common/streets/kSCRgn.h"
#include "common/streets/kSCShldr.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kStCompList.h"
#include "common/streets/kStrt.h"
#include "tests/support/common/application/ModuleEnvironment.h"
#include "common/streets/kSPArray.h"
#include "common/streets/kStrpPtrn.h"
#include "common/streets/kZone.h"
#include "common/streets/olStrp.h"
#include "common/styles/kStyleHead.h"
#include "FuzzCountingDevice.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/gdi/CDC.h"
#include "common/application/CommandIds.h"
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

template <class T>
void ReadRecord(CArchive& ar)
{
    T record;
    record.Serialize(ar);
}

void ReadPoint(CArchive& ar)
{
    SPoint p;
    p.Load(ar);
}

// Any registered class behind a polymorphic reference.
void ReadObjectReference(CArchive& ar)
{
    std::unique_ptr<CObject> o(ar.ReadOwnedObject(nullptr));
}

// A layer list, expanded as its first use does.
void ReadLayerList(CArchive& ar)
{
    kLayerList layers;
    layers.Serialize(ar);
    layers.Expand();
}

// A drawing, with its layers expanded and walked as the editor's first look does.
void ReadDrawing(CArchive& ar)
{
    kDrawing drawing{ModuleEnvironment()};
    drawing.Serialize(ar);
    SRect bounds;
    drawing.GetBounds(bounds);
    drawing.GetCurrentLayerName();
    for (kLayer* layer : drawing.GetLayers())
        layer->GetBounds(bounds);
}

} // namespace

// The font library keeps what it looked up (fallback fonts for odd characters among
// them) for the life of the process; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

// Measuring text needs the application object; no display is needed.
void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_records";
    static char* argv[] = {name, nullptr};
    static const bool platformSet = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    static QGuiApplication app(argc, argv);
    (void)platformSet;
}

// A station line, then drawn on the editing display and on output, measured, gripped
// and hit wherever its drawing put something, and its texts made.
void ReadStationLine(CArchive& ar)
{
    kStationLn line;
    line.Serialize(ar);
    EnsureGuiApplication();
    CDC dc;
    if (!CreateFuzzCountingDC(dc))
        return;
    const kScale scale(kPaperInch, kWorldFoot, 20.0, 24);
    Sdc sdc(&dc, scale, kEnvironment::Module().Settings());
    sdc.SetZoom(1.0, RECT{0, 0, 1000, 1000}, SPoint(0, 0));
    for (const BOOL editing : {TRUE, FALSE}) {
        sdc.m_bEditorWindow = editing;
        line.Draw(sdc);
        line.DrawOverlay(sdc);
        line.DrawDragImage(sdc);
        line.DrawPass3(sdc);
        line.DrawPass4(sdc);
        SRect bounds;
        line.GetBoundsWithHandles(bounds, sdc, true);
        line.GetPrintBounds(sdc, bounds);
        kHandleList handles;
        line.CreateHandles(sdc, handles);
        std::vector<SPoint> probes = {line.Centre(), bounds.Center(), SPoint(bounds.left, bounds.top)};
        for (const auto& point : line.Points()) {
            probes.push_back(point->m_markerBox.Center());
            probes.push_back(point->m_labelBox.Center());
        }
        for (const SPoint& p : probes) {
            line.HitTest(p, 3.0);
            line.Distance(p);
        }
    }
    std::ostringstream text;
    line.AppendDescription(text, nullptr, scale, sdc.Settings());
    line.GetSideWords();
    for (const bool metric : {false, true}) {
        kStationLn::LengthText(line.m_nForwardLength, scale, metric, true);
        for (const auto& point : line.Points())
            line.StationText(point->m_nStation, scale, metric, false);
    }
}

// Any figure behind a reference, then measured, hit, flattened and copied as the shape
// holding it would after loading.
void ReadFigure(CArchive& ar)
{
    std::unique_ptr<CObject> object(ar.ReadOwnedObject(RUNTIME_CLASS(kFigure)));
    auto* figure = static_cast<kFigure*>(object.get());
    if (!figure)
        return;
    const SRect bounds = figure->GetBounds();
    figure->Distance(bounds.Center());
    figure->HitTest(SPoint(bounds.left, bounds.top), 3.0);
    if (auto* outline = dynamic_cast<outlineFigure*>(figure)) {
        const double length = outline->GetLength();
        SPointArray points;
        outline->AppendPoints(points, 1000.0, 0.0, length);
        double angle = 0.0;
        outline->PointAndAngleAt(length / 2, 5.0, &angle);
        outline->NearestPoint(bounds.Center());
        std::unique_ptr<outlineFigure> copy(outline->ParallelCopy(10));
    }
}

// A closed figure behind a reference, then asked for its frame, converted, turned and
// flattened as a closed-figure shape would.
void ReadFrameFigure(CArchive& ar)
{
    std::unique_ptr<CObject> object(ar.ReadOwnedObject(RUNTIME_CLASS(closedFigure)));
    auto* figure = static_cast<closedFigure*>(object.get());
    if (!figure)
        return;
    const SPoint centre = figure->GetFrameCentre();
    figure->IsInside(centre);
    figure->GetAngle();
    figure->GetWidth();
    for (closedFigure* (closedFigure::*convert)() const :
         {&closedFigure::ToRect, &closedFigure::ToSquare, &closedFigure::ToCircle, &closedFigure::ToEllipse})
        std::unique_ptr<closedFigure>((figure->*convert)());
    SPointArray points;
    if (auto* ellipse = dynamic_cast<cfEllip*>(figure)) {
        SPoint f1;
        SPoint f2;
        ellipse->GetFoci(f1, f2);
        ellipse->Flatten(points, 1000.0);
    } else if (auto* rounded = dynamic_cast<cfRndRect*>(figure)) {
        rounded->BuildOutline(points, 1000.0);
    } else if (auto* circle = dynamic_cast<cfCirc*>(figure)) {
        circle->Flatten(points, 0.1);
    }
    figure->RotateAboutCentre(0.5);
    figure->Scale(2.0);
    figure->MirrorX(centre.x);
}

// A drawing context over a counting device at zoom 1 of a scale of 24 units a foot.
Sdc& CountingContext()
{
    static CDC dc;
    static std::unique_ptr<Sdc> sdc;
    if (!sdc) {
        CreateFuzzCountingDC(dc);
        sdc = std::make_unique<Sdc>(&dc, kScale(kPaperInch, kWorldFoot, 20.0, 24), kEnvironment::Module().Settings());
        sdc->SetZoom(1.0, RECT{0, 0, 960, 960}, SPoint(0, 0));
    }
    return *sdc;
}

// A stripe, drawn twice (once to expand its segments, once from the expansion), then
// measured as the shape holding it does.
void ReadStripe(CArchive& ar)
{
    olStrp stripe;
    stripe.Serialize(ar);
    Sdc& dc = CountingContext();
    stripe.Draw(dc);
    stripe.Draw(dc);
    stripe.GetBounds();
    stripe.Distance(SPoint(0, 0));
    std::unique_ptr<kFigure> copy(stripe.Clone());
}

void ReadFreeStripe(CArchive& ar)
{
    kFrStrp stripe;
    stripe.Serialize(ar);
    Sdc& dc = CountingContext();
    stripe.Draw(dc);
    SRect bounds;
    stripe.GetBoundsWithHandles(bounds, dc, true);
    stripe.HitTest(bounds.Center(), 3.0);
}

// A repeated part of a line symbol, laid out along a line as its owner does, then drawn,
// measured, hit, copied and broken up.
template <class Wrap>
void ReadRepeatedPart(CArchive& ar)
{
    Wrap wrap;
    wrap.Serialize(ar);
    EnsureGuiApplication();
    const olLn line(SPoint(-300, 20), SPoint(700, 400));
    wrap.Layout(line);
    Sdc& dc = CountingContext();
    wrap.Draw(dc);
    SRect bounds;
    wrap.GetBoundsWithHandles(bounds, dc, false);
    wrap.HitTest(bounds.Center(), 3.0);
    wrap.Distance(SPoint(0, 0));
    int top = 0;
    wrap.GetTopInRange(bounds.left, bounds.right, top);
    std::unique_ptr<kShape> copy(wrap.Clone());
    std::unique_ptr<kShape> parts(wrap.CloneForUngroup(kEnvironment::Module()));
    wrap.FlipSide();
    wrap.Scale(0.5);
    wrap.Layout(line);
}

// A street component, drawn in both passes, measured, hit, laid out across a line and an
// arc as its street would, drawn again and copied.
template <class Component>
void ReadStreetComponent(CArchive& ar)
{
    Component component;
    component.Serialize(ar);
    EnsureGuiApplication();
    Sdc& dc = CountingContext();
    const auto drawAndProbe = [&] {
        component.Draw(dc);
        component.DrawOverlay(dc);
        component.DrawDragImage(dc);
        SRect bounds;
        component.GetBoundsWithHandles(bounds, dc, true);
        component.GetBounds(bounds);
        kHandleList handles;
        component.CreateHandles(dc, handles);
        component.HitTest(bounds.Center(), 3.0);
        component.Distance(SPoint(bounds.left, bounds.top));
    };
    drawAndProbe();
    const olLn line(SPoint(-300, 20), SPoint(700, 400));
    olArc arc(SPoint(-300, 20), SPoint(700, 400), olArc::kStraight, SPoint(0, 0));
    arc.SetMidOrdinate(150);
    for (const outlineFigure* centreline : {static_cast<const outlineFigure*>(&line), static_cast<const outlineFigure*>(&arc)}) {
        component.Place(*centreline, 60);
        if (auto* label = dynamic_cast<kSCName*>(static_cast<kShape*>(&component)))
            label->PlaceLabel(*centreline, 100.0);
        drawAndProbe();
    }
    std::unique_ptr<kShape> copy(component.Clone());
    component.Scale(0.5);
    drawAndProbe();
}

// A callout, drawn as the editor and the printer draw it, its frame fitted, its grips made
// and its text described, then hit where it drew.
void ReadCallout(CArchive& ar)
{
    kCallout callout;
    callout.Serialize(ar);
    EnsureGuiApplication();
    Sdc& dc = CountingContext();
    callout.Draw(dc);
    callout.DrawOverlay(dc);
    SRect bounds;
    callout.GetBoundsWithHandles(bounds, dc, true);
    kHandleList handles;
    callout.CreateHandles(dc, handles);
    callout.GetBounds(bounds);
    for (const SPoint& p : {bounds.Center(), callout.Frame().GetCentre(), callout.Leader().start}) {
        callout.HitTest(p, 3.0);
        callout.Distance(p);
    }
    std::ostringstream text;
    callout.AppendDescription(text, nullptr, dc.m_scale, dc.Settings());
    std::unique_ptr<kShape> copy(callout.Clone());
    callout.Rotate(0.5, SPoint(0, 0));
    callout.Transform(kShape::MirrorMatrix(SPoint(0, 0), SPoint(0, 1)));
    callout.Draw(dc);
}

// A drawable shape, then drawn on the editing display and for output, measured with and
// without grips, hit and copied as the editor and the printer would.
template <class Shape>
void ReadDrawableShape(CArchive& ar)
{
    Shape shape;
    shape.Serialize(ar);
    EnsureGuiApplication();
    Sdc& dc = CountingContext();
    for (const BOOL editing : {TRUE, FALSE}) {
        dc.m_bEditorWindow = editing;
        shape.Draw(dc);
        shape.DrawOverlay(dc);
        shape.DrawDragImage(dc);
        shape.DrawPass4(dc);
    }
    SRect bounds;
    shape.GetBoundsWithHandles(bounds, dc, true);
    kHandleList handles;
    shape.CreateHandles(dc, handles);
    for (const SPoint& p : {shape.Centre(), bounds.Center(), SPoint(bounds.left, bounds.top)}) {
        shape.HitTest(p, 3.0);
        shape.Distance(p);
    }
    std::unique_ptr<kShape> copy(shape.Clone());
    std::unique_ptr<kShape> parts(shape.CloneForUngroup(kEnvironment::Module()));
    shape.Scale(0.5);
    shape.Rotate(0.3, bounds.Center());
}

// A street's component list, measured and asked about its cross-section.
void ReadComponentList(CArchive& ar)
{
    kStCompList list;
    list.Serialize(ar);
    list.GetBounds();
    list.GetTotalWidth();
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    list.GetEdgeStripes(first, last);
    double distance = 0.0;
    list.NearestStripe(SPoint(0, 0), distance);
    list.NearestRegion(SPoint(0, 0), distance);
    list.FindDividerAnchor();
    int before = 0;
    list.FindLaneInsertStripe(SPoint(0, 0), before);
}

// A street, then laid out, drawn, hit and measured as the editor would; then edited as
// its commands would.
void ReadStreet(CArchive& ar)
{
    kStrt street;
    street.Serialize(ar);
    EnsureGuiApplication();
    Sdc& dc = CountingContext();
    const auto probe = [&] {
        street.Draw(dc);
        street.DrawOverlay(dc);
        SRect bounds;
        street.GetBoundsWithHandles(bounds, dc, true);
        for (const SPoint& p : {bounds.Center(), SPoint(bounds.left, bounds.top), street.Centre()}) {
            street.HitTest(p, 3.0);
            street.Distance(p);
            street.PointInStreet(p);
            double angle = 0.0;
            street.Components().GetAutoVehicleRotation(p, dc.Settings(), angle);
        }
        std::ostringstream text;
        street.AppendDescription(text, nullptr, dc.m_scale, dc.Settings());
    };
    probe();
    street.Recalc();
    probe();
    std::unique_ptr<kShape> copy(street.Clone());
    const kScale& scale = dc.m_scale;
    street.Components().AddLane(120, scale, dc.Settings(), nullptr);
    street.Components().AddDivider(kSCDiv::kTwoWayLeftTurn, scale, dc.Settings());
    street.Components().RemoveLane();
    street.SetLaneWidth(street.LaneWidth() / 2 + 1);
    street.SetCentreline(street.MakeProfile(kCmdIdProfileOffsetArc, scale, dc.Settings()));
    probe();
}

// A streets layer, re-cut as every edit of its streets would re-cut it, twice (the second
// time over the curb returns the first made), then drawn and copied.
void ReadStreetsLayer(CArchive& ar)
{
    kStrtLayer layer;
    layer.Serialize(ar);
    EnsureGuiApplication();
    Sdc& dc = CountingContext();
    for (int pass = 0; pass < 2; ++pass) {
        layer.RecalcIntersections(dc.m_scale, dc.Settings());
        layer.Draw(dc);
    }
    kIndexPath path;
    layer.FindStreetAt(SPoint(0, 0), path);
    layer.FindNearestStripe(SPoint(0, 0), 100.0, path);
    std::unique_ptr<kShape> copy(layer.Clone());
}

// A curb return, drawn on the editing display and for output, measured, hit where it
// drew and elsewhere, described, copied and moved.
void ReadCurbReturn(CArchive& ar)
{
    kCrbRet corner;
    corner.Serialize(ar);
    EnsureGuiApplication();
    Sdc& dc = CountingContext();
    const auto probe = [&] {
        for (const BOOL editing : {TRUE, FALSE}) {
            dc.m_bEditorWindow = editing;
            corner.Draw(dc);
            corner.DrawOverlay(dc);
            corner.DrawDragImage(dc);
        }
        SRect bounds;
        corner.GetBoundsWithHandles(bounds, dc, true);
        kHandleList handles;
        corner.CreateHandles(dc, handles);
        for (const SPoint& p : {corner.Apex(), corner.Tangent1(), bounds.Center()}) {
            corner.HitTest(p, 3.0);
            corner.Distance(p);
        }
        corner.GetSetbackText(dc.m_scale, dc.Settings());
    };
    probe();
    std::unique_ptr<kShape> copy(corner.Clone());
    corner.Scale(0.5);
    corner.MoveBy(SSize(7, -3));
    corner.Rotate(0.3, SPoint(0, 0));
    probe();
}

// One entry per stored record; new records are appended.
using Reader = void (*)(CArchive&);
const Reader kReaders[] = {
    ReadPoint,
    ReadRecord<CPointArray>,
    ReadRecord<SPointArray>,
    ReadRecord<CDoubleArray>,
    ReadRecord<Matrix>,
    ReadRecord<kScale>,
    ReadRecord<kPrtSettingsDrawing>,
    ReadObjectReference,
    ReadRecord<kStyleHead>, // a style chain from its head, as every shape stores it
    ReadRecord<kFontRec>,
    ReadRecord<kShape>,
    ReadRecord<kShapeList>,
    ReadRecord<kShapeMapList>,
    ReadRecord<kShapeSelList>,
    ReadLayerList,
    ReadRecord<kLayer>,
    ReadStreetsLayer,
    ReadDrawing,
    ReadRecord<kFMPt>,
    ReadStationLine,
    ReadFigure,
    ReadRecord<olLn>,
    ReadRecord<olArc>,
    ReadRecord<olWrap>,
    ReadRecord<cfWrap>,
    ReadRecord<cfRect>,
    ReadRecord<cfSq>,
    ReadRecord<cfRndRect>,
    ReadRecord<cfCirc>,
    ReadRecord<cfEllip>,
    ReadFrameFigure,
    ReadRecord<olPolyArc>,
    ReadRecord<cfPolyg>,
    ReadRecord<olOffsetArc>,
    ReadRecord<olPolyOffsetArc>,
    ReadRecord<cfMedian>,
    ReadRecord<cfCrossWalk>,
    ReadRecord<kStrpPtrn>,
    ReadRecord<kSPArray>,
    ReadRecord<kZone>,
    ReadStripe,
    ReadFreeStripe,
    ReadRecord<kConn>,
    ReadRecord<kLnConn>,
    ReadRepeatedPart<kMultiShapeWrap>,
    ReadRepeatedPart<kMultiFigWrap>,
    ReadStreetComponent<kSCRgn>,
    ReadStreetComponent<kSCLane>,
    ReadStreetComponent<kSCShldr>,
    ReadStreetComponent<kSCDiv>,
    ReadStreetComponent<kSCStrp>,
    ReadStreetComponent<kSCName>,
    ReadCallout,
    ReadDrawableShape<kCfWrap>,
    ReadDrawableShape<kCmdBtn>,
    ReadDrawableShape<kBM>,
    ReadDrawableShape<kCfTxt>,
    ReadDrawableShape<kLnWrap>,
    ReadDrawableShape<kLnShadow>,
    ReadDrawableShape<kLnSymb>,
    ReadComponentList,
    ReadStreet,
    ReadDrawableShape<kLnTp>,
    ReadDrawableShape<kLnDimLine>,
    ReadDrawableShape<kLnParking>,
    ReadDrawableShape<kTrigBase>,
    ReadDrawableShape<kTrigLegs>,
    ReadDrawableShape<kRSymb>,
    ReadDrawableShape<kIcon>,
    ReadCurbReturn,
    ReadStreetComponent<kSCInt>,
};

} // namespace

// The engine installed as the program's start-up installs it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InstallEngineServices(kEnvironment::Module());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file(data, UINT(size));
    CArchive ar(&file, CArchive::load);
    try {
        while (ar.Remaining() > 0) {
            BYTE kind;
            ar >> kind;
            kReaders[kind % std::size(kReaders)](ar);
        }
    } catch (const CException&) {
    }
    return 0;
}
