/*
 * Keeps an ordered list of layers together with a name, a scale and a style, and forwards most
 * geometry, drawing and property calls to that list. The current layer is held as an id and looked
 * up at each use, so an id that matches no layer just means that there is none; overlay, hint and
 * tool calls go to that layer alone. Layer coordinates depend on the scale, so SetScale converts
 * style and layers before it stores a new one. Styling, scaling and street work read the settings
 * of the environment, which therefore has to be in place first.
 */
#include "kDrawing.h"
#include "ScopedStyle.h"
#include "PackedBody.h"
#include "kStreetsLayer.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/OptionText.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/styles/ksFill.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/services/ProgramInfo.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

IMPLEMENT_SERIAL(kDrawing, kShape, 1)

namespace {

constexpr int kBkTransparent = 1;
// The drawing's text before the text-size setting replaces its height, in twips.
constexpr LONG kDrawingFontHeight = -200;
constexpr int kDrawingTextMargin = 3;
// The measurement layer's look.
constexpr int kMeasurementPreset = 7;
constexpr LONG kMeasurementFontHeight = -160;
constexpr int kMeasurementTextMargin = 1;
// "WorldSettings"/"UnitType" of the metric system.
constexpr int kUnitTypeMetric = 1;
// The finest resolution the standard scales are raised to on this platform.
constexpr std::int16_t kFineImperialResolution = 120;
constexpr std::int16_t kFineMetricResolution = 400;

} // namespace

// --- life cycle ----------------------------------------------------------------------

kDrawing::kDrawing() = default;

kDrawing::kDrawing(kEnvironment& environment) : m_pEnvironment(&environment) {}

kDrawing::kDrawing(const std::string& name, const kScale& scale, kEnvironment& environment)
    : m_strName(name), m_scale(scale), m_pEnvironment(&environment)
{
    SetUpStyle();
}

// The environment is taken over before Assign runs, because Assign asks it for the settings when
// it recalculates street intersections.
kDrawing::kDrawing(const kDrawing& other) : kShape(), m_pEnvironment(other.m_pEnvironment)
{
    Assign(other);
}

kDrawing::~kDrawing() = default;

// Needs m_scale and the environment to be set already: the text height from the settings, such as
// "18 in", is converted through the scale.
void kDrawing::SetUpStyle()
{
    kLayer::SetSolidStyle(m_style, 0, kBkTransparent);
    kFontRec font;
    font.lfHeight = kDrawingFontHeight;
    font.SetFaceName(Environment().Settings().GetString("Fonts", "TextTypeFace", "Arial"));
    m_style.SetTextStyle(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, RGB(0, 0, 0), kNoColor, kDrawingTextMargin);
    SetTextSize(Environment().Settings().GetString("Fonts", "TextHeight", "18 in"), m_scale, Environment().Settings());
}

// Gives the drawing that Serialize has hung on the archive, so it is meaningful only while that
// read is running. The cast is unchecked and relies on m_pDocument holding nothing but a kDrawing.
kDrawing* kDrawing::BeingRead(const CArchive& ar)
{
    return static_cast<kDrawing*>(ar.m_pDocument);
}

// The caller owns the result. The streets layer has to be added before EnsureMeasurementLayer is
// called, since that method adds its layer only to a drawing that has streets.
kDrawing* kDrawing::CreateDefault(kEnvironment& environment)
{
    const bool metric = environment.Settings().GetInt("WorldSettings", "UnitType", 0) == kUnitTypeMetric;
    const kScale scale = metric ? kScale(kPaperCentimetre, kWorldMetre, 2.5, 100)
                                : kScale(kPaperInch, kWorldFoot, 20.0, 24);
    auto drawing = std::make_unique<kDrawing>(kDefaultName, scale, environment);
    drawing->AddLayerByName(kLayer::kStreetsName);
    drawing->AddLayerByName(kLayer::kSymbolsName);
    drawing->EnsureMeasurementLayer();
    return drawing.release();
}

kDrawing& kDrawing::Assign(const kDrawing& other)
{
    // Without this test, assigning a drawing to itself would empty the very layers it is about to
    // copy.
    if (&other == this)
        return *this;
    RemoveAllLayers();
    m_strName = other.m_strName;
    m_layers.Assign(other.m_layers);
    m_nCurrentLayer = 0;
    // The history belongs to the content just replaced, so it is dropped. The environment and the
    // print settings of this drawing are not touched by the assignment.
    m_history.Clear();
    m_scale = other.m_scale;
    m_style.CopyFrom(other.m_style);
    // Runs after m_scale has been copied, because the intersections are worked out with the scale
    // of the new content.
    for (kLayer* layer : GetLayers()) {
        if (kStreetsLayer* streets = kStreetsLayer::Of(layer))
            streets->RecalcIntersections(m_scale, Environment().Settings());
    }
    m_pSymbolInfo.reset(other.m_pSymbolInfo ? other.m_pSymbolInfo->Clone() : nullptr);
    return *this;
}

kShape* kDrawing::Clone() const
{
    return new kDrawing(*this);
}

// --- records -------------------------------------------------------------------------

void kDrawing::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Has to come before the symbol-info shape is written below, so that the record carries
        // the present text of the symbol layer.
        TakeOverSymbolText();
        ArchiveVersion(ar, kVersion);
        kShape::Serialize(ar);
        ar << m_strName;
        ar.WriteObject(m_pSymbolInfo.get());
        ar.WriteObject(m_pPrintSettings.get());
        SerializeContents(ar);
        return;
    }
    // A drawing met while a layer list is being read is refused as a bad class, so a file cannot
    // place a drawing among the layers.
    if (kLayerList::IsReadingLayers())
        ar.Throw(CArchiveException::badClass);
    // A drawing the archive made lives in its reader's environment; a reader that gives
    // none cannot hold a drawing, and the read fails as damaged data rather than reach
    // an environment nobody gave.
    if (!m_pEnvironment) {
        if (!ar.m_pReaderContext)
            ar.Throw(CArchiveException::genericException);
        m_pEnvironment = static_cast<kEnvironment*>(ar.m_pReaderContext);
    }
    // The shapes read in it may ask for its settings (BeingRead); the outermost drawing
    // read hangs itself on the archive.
    struct Hung
    {
        CArchive& ar;
        bool hung;
        ~Hung()
        {
            // The destructor also runs when a read throws, so the archive never keeps a pointer to
            // a drawing that failed to load. A nested drawing has hung at false and leaves the
            // outer one's pointer alone.
            if (hung)
                ar.m_pDocument = nullptr;
        }
    } hung{ar, ar.m_pDocument == nullptr};
    if (hung.hung)
        ar.m_pDocument = this;
    // A higher version is read as the current one.
    const BYTE version = ArchiveVersion(ar, kVersion);
    kShape::Serialize(ar);
    // From version 5 on, the name and the symbol-info shape come first. Version 6 continues with
    // print settings and contents as plain records, while version 5 wraps those two in a body with
    // its sizes in front.
    if (version >= 5) {
        ar >> m_strName;
        m_pSymbolInfo.reset(static_cast<kShape*>(ar.ReadOwnedObject(RUNTIME_CLASS(kShape))));
        if (version >= 6) {
            LoadPrintSettings(ar);
            SerializeContents(ar);
        } else {
            LoadVersion5Body(ar);
        }
        return;
    }
    // Up to version 4 the contents come first and neither a symbol-info shape nor the
    // current layer was kept.
    m_pSymbolInfo.reset();
    m_pPrintSettings.reset();
    SerializeContents(ar);
    // SerializeContents has just filled this from the number stored in the record, which does not
    // count for these versions, so it is set back to no current layer.
    m_nCurrentLayer = 0;
    ar >> m_strName;
    if (version == 4) {
        LoadPrintSettings(ar);
    } else if (version == 2 || version == 3) {
        kPrtSettingsDrawing dropped; // stored inline and no longer used
        // The record must still be read although it is thrown away, or whatever follows in the
        // archive would be read from the wrong place. Version 1 has nothing here.
        dropped.Serialize(ar);
    }
}

void kDrawing::SerializeGeometry(CArchive& ar)
{
    // Covers the layers, the current layer's id and the scale; the version, name, symbol info and
    // print settings stay outside.
    SerializeContents(ar);
}

void kDrawing::SerializeContents(CArchive& ar)
{
    m_layers.Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nCurrentLayer);
    } else {
        std::int32_t current = 0;
        ar >> current;
        // The id is taken unchecked. If it matches no layer, GetCurrentLayer returns null and the
        // callers here treat that as having no current layer.
        m_nCurrentLayer = current;
    }
    // The scale follows the layers in the record, so the layers are read before the scale they
    // belong to is known.
    m_scale.Serialize(ar);
}

void kDrawing::LoadPrintSettings(CArchive& ar)
{
    m_pPrintSettings.reset(
        static_cast<kPrtSettingsDrawing*>(ar.ReadOwnedObject(RUNTIME_CLASS(kPrtSettingsDrawing))));
}

void kDrawing::LoadVersion5Body(CArchive& ar)
{
    // Whatever the body does not supply stays at the defaults of a new drawing.
    m_pPrintSettings.reset();
    RemoveAllLayers();
    m_scale = kScale(0, 0, 10.0, 100);
    std::int32_t expanded = 0;
    std::int32_t stored = 0;
    ar >> expanded >> stored;
    // A size of 0 stores no body at all.
    if (expanded == 0 || stored == 0)
        return;
    // Equal sizes mark a body that was stored unpacked. With 5000 and 5000 it is read straight
    // from the archive; with 5000 and 1800 it goes through PackedBody, which hands the same two
    // readers an archive over the expanded bytes.
    if (expanded == stored) {
        LoadPrintSettings(ar);
        SerializeContents(ar);
        return;
    }
    // A body that does not inflate to exactly its size, or does not read, fails the read.
    PackedBody packed;
    packed.Load(ar, expanded, stored, [this](CArchive& body) {
        LoadPrintSettings(body);
        SerializeContents(body);
    });
}

void kDrawing::TakeOverSymbolText()
{
    // The text moves from the symbol layer to the symbol-info shape, never the other way. Without
    // that shape, that layer or a text in it, nothing changes.
    if (!m_pSymbolInfo)
        return;
    // Only looked at: a layer list read and never touched is still written as read.
    const auto* symbol = dynamic_cast<const kLayer*>(m_layers.PeekByName(kLayer::kSymbolName));
    std::string text;
    if (symbol && symbol->GetSymbolText(text))
        m_pSymbolInfo->SetAttributeText(text);
}

// --- layers --------------------------------------------------------------------------

std::vector<kLayer*> kDrawing::GetLayers()
{
    // The pointers are borrowed from the list and in its order. Since members that are not layers
    // are skipped, an index into this result need not equal the position that SetCurrentLayer
    // expects.
    std::vector<kLayer*> layers;
    for (const auto& member : m_layers.GetMembers()) {
        // A damaged file may have put another shape among the layers.
        if (kLayer* layer = member->AsLayer())
            layers.push_back(layer);
    }
    return layers;
}

// The list owns the new layer and the caller gets a borrowed pointer, or null when memory ran out
// while making it. An existing layer of the same name is not looked for, so callers that want one
// only must ask HasLayer first, as EnsureMeasurementLayer does.
kLayer* kDrawing::AddLayerByName(const std::string& name)
{
    std::unique_ptr<kLayer> layer;
    try {
        // The streets layer lives with the streets; without them the layer is a plain one.
        if (name == kLayer::kStreetsName)
            layer.reset(kStreetsLayer::Create(name, m_scale, Environment().Settings()));
        if (!layer)
            layer = std::make_unique<kLayer>(name);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    kLayer* added = layer.get();
    AddLayer(layer.release());
    return added;
}

void kDrawing::AddLayer(kLayer* layer)
{
    if (!layer)
        return;
    // The drawing's style is merged in once, when the layer is added. PushStyleToChildren is the
    // separate step that hands later changes down.
    layer->GetStyle().MergeFrom(m_style);
    m_layers.AddTail(layer);
}

void kDrawing::RemoveAllLayers()
{
    m_nCurrentLayer = 0;
    m_layers.Clear();
}

bool kDrawing::DeleteLayer(const std::string& name)
{
    kLayer* layer = FindLayer(name);
    if (!layer)
        return false;
    const int id = layer->GetId();
    // Clearing the id keeps the drawing from naming a layer that is about to go.
    if (id == m_nCurrentLayer)
        m_nCurrentLayer = 0;
    // Detach takes the layer out of the list and leaves it to the caller, so it has to be deleted
    // here.
    delete m_layers.Detach(id);
    return true;
}

kLayer* kDrawing::FindLayer(const std::string& name)
{
    kShape* member = m_layers.FindByName(name);
    // A member with the right name that is not a layer counts as not found.
    return member ? member->AsLayer() : nullptr;
}

bool kDrawing::HasLayer(const std::string& name)
{
    return FindLayer(name) != nullptr;
}

kLayer* kDrawing::FindLayerById(int id)
{
    kShape* member = nullptr;
    // Id 0 stands for no current layer, so it is turned away before the list is searched.
    if (id == 0 || !m_layers.FindById(id, member))
        return nullptr;
    return member->AsLayer();
}

bool kDrawing::FindMeasurementLayer(kLayer*& layer)
{
    layer = FindLayer(kLayer::kFieldMeasurementsName);
    return layer != nullptr;
}

void kDrawing::GetLayerNames(std::vector<std::string>& names)
{
    names.clear();
    // Every member is named, even one that is not a layer, so an index into the names is also the
    // position SetCurrentLayer takes.
    for (const auto& member : m_layers.GetMembers())
        names.push_back(member->GetName());
}

void kDrawing::ClearLayer(const std::string& name)
{
    if (kLayer* layer = FindLayer(name))
        layer->Members().DeleteAll();
}

bool kDrawing::SetCurrentLayerByName(const std::string& name, kIntContext& context)
{
    kLayer* layer = FindLayer(name);
    if (!layer)
        return false;
    MakeCurrent(*layer, context);
    return true;
}

bool kDrawing::SetCurrentLayer(int position, kIntContext& context)
{
    // The position is looked up before anything changes: one that names no layer
    // leaves the current layer current and active.
    const kLayerList::Members& members = m_layers.GetMembers();
    if (position < 0 || static_cast<size_t>(position) >= members.size())
        return false;
    kLayer* layer = std::next(members.begin(), position)->get()->AsLayer();
    if (!layer)
        return false;
    MakeCurrent(*layer, context);
    return true;
}

void kDrawing::MakeCurrent(kLayer& layer, kIntContext& context)
{
    // The old layer is found through m_nCurrentLayer, so it must be deactivated before the id
    // changes. Choosing the layer that is already current deactivates it as well and then repaints
    // it.
    if (kLayer* old = GetCurrentLayer())
        old->Deactivate(context);
    m_nCurrentLayer = layer.GetId();
    layer.InvalidateAll(context);
}

kLayer* kDrawing::GetCurrentLayer()
{
    return FindLayerById(m_nCurrentLayer);
}

std::string kDrawing::GetCurrentLayerName()
{
    kLayer* layer = GetCurrentLayer();
    return layer ? layer->GetName() : std::string();
}

void kDrawing::ClearCurrentLayerTool()
{
    if (kLayer* layer = GetCurrentLayer())
        layer->ClearTool();
}

void kDrawing::EnsureMeasurementLayer()
{
    // Calling this again adds no second layer, as both names are looked up each time.
    if (HasLayer(kLayer::kStreetsName) && !HasLayer(kLayer::kFieldMeasurementsName)) {
        auto layer = std::make_unique<kLayer>(kLayer::kFieldMeasurementsName);
        kStyleHead& style = layer->GetStyle();
        style.SetPresetStyle(kMeasurementPreset);
        // The preset must be applied first, because its line colour is picked up here for the
        // text; black is only the starting value.
        COLORREF lineColor = RGB(0, 0, 0);
        style.GetLineColor(lineColor);
        kFontRec font;
        font.lfHeight = kMeasurementFontHeight;
        font.SetFaceName(Environment().Settings().GetString("MeasuringTape", "TypeFace", "Arial"));
        style.SetTextStyle(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, lineColor, kNoColor, kMeasurementTextMargin);
        AddLayer(layer.release());
    }
    if (!GetSystemVersion().ntFamily)
        return;
    // The NT family draws with 32-bit coordinates: the standard scales get a finer grid.
    if (m_scale.m_nPaperUnit == kPaperInch && m_scale.m_nWorldUnit == kWorldFoot &&
        m_scale.m_nResolution < kFineImperialResolution) {
        // Resolution is only ever raised: 24 becomes 120, while 200 does not enter this branch.
        // Going through SetScale converts the existing layers along with it.
        SetScale(m_scale.WithResolution(std::max<double>(kFineImperialResolution, m_scale.m_nResolution)));
    } else if (m_scale.m_nPaperUnit == kPaperCentimetre && m_scale.m_nWorldUnit == kWorldMetre &&
               m_scale.m_nResolution < kFineMetricResolution) {
        SetScale(m_scale.WithResolution(std::max<double>(kFineMetricResolution, m_scale.m_nResolution)));
    }
}

// --- geometry ------------------------------------------------------------------------

void kDrawing::Scale(double factor)
{
    m_layers.ScaleAll(factor);
}

void kDrawing::ScaleWith(double factor, kSettings& settings)
{
    m_layers.ScaleAllWith(factor, settings);
}

void kDrawing::MoveBy(const SSize& offset)
{
    m_layers.MoveAll(offset);
}

void kDrawing::RotateAboutCentre(double angle)
{
    Rotate(angle, Centre());
}

void kDrawing::Rotate(double angle, const SPoint& centre)
{
    m_layers.RotateAll(angle, centre);
    // Intersections are recalculated only after the whole list has turned, so that they are worked
    // out from the new positions of the streets.
    for (kLayer* layer : GetLayers()) {
        if (kStreetsLayer* streets = kStreetsLayer::Of(layer))
            streets->RecalcIntersections(m_scale, Environment().Settings());
    }
}

void kDrawing::GetBounds(SRect& bounds) const
{
    bounds = m_layers.GetBounds();
}

void kDrawing::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles)
{
    bounds = m_layers.GetBoundsEx(dc, withHandles);
}

void kDrawing::SetScale(const kScale& scale)
{
    // The factor compares the old scale with the new one, so it must be taken before m_scale is
    // overwritten. Style and layers are then converted by the same factor and stay in proportion.
    const double factor = m_scale.ConversionFactorFrom(scale);
    if (factor != 1.0) {
        m_style.Scale(factor);
        m_layers.ScaleAllWith(factor, Environment().Settings());
    }
    // Caches go even when the factor is 1, because the scale object itself may still differ.
    DiscardCaches();
    m_scale = scale;
}

bool kDrawing::SetRatioForMeasure(const kScale& scale, const std::function<void()>& drop)
{
    // Only a scale that leaves every coordinate valid as it stands is accepted. Otherwise the
    // method returns false with nothing changed and without calling drop.
    if (m_scale.ConversionFactorFrom(scale) != 1.0)
        return false;
    // The callback runs while the old scale is still in place.
    drop();
    m_scale = scale;
    return true;
}

void kDrawing::ApplyLaneWidthOverride()
{
    if (kStreetsLayer* streets = kStreetsLayer::Of(FindLayer(kLayer::kStreetsName)))
        streets->ApplyLaneWidthOverride(m_scale, Environment().Settings());
}

void kDrawing::ApplyScaleToStreets()
{
    ApplyLaneWidthOverride();
}

bool kDrawing::FitToCoordinateRange()
{
    // Half the coordinate maximum is allowed on either side of zero. The check uses long long, so
    // that negating or subtracting extreme int values cannot overflow.
    const long long limit = Environment().App().m_nCoordinateMax / 2;
    SRect bounds;
    GetBounds(bounds);
    const auto within = [limit](long long v) { return v >= -limit && v <= limit; };
    if (within(bounds.left) && within(bounds.top) && within(bounds.right) && within(bounds.bottom))
        return false;
    const SPoint centre = bounds.Center();
    // Centring on the origin is tried first, as it keeps the resolution. The negated centre is
    // saturated because the negative of the lowest int does not fit in an int.
    MoveBy(SSize(SaturateToInt(-static_cast<long long>(centre.x)), SaturateToInt(-static_cast<long long>(centre.y))));
    GetBounds(bounds);
    const long long width = std::llabs(static_cast<long long>(bounds.right) - bounds.left);
    const long long height = std::llabs(static_cast<long long>(bounds.top) - bounds.bottom);
    if (width <= 2 * limit && height <= 2 * limit)
        return true;
    // The larger side is brought to 90 percent of the allowed span. With a limit of 10000 and a
    // width of 40000 the factor is 0.9 * 20000 / 40000 = 0.45, which aims at a width of 18000, or
    // 9000 on each side.
    const double factor = 0.9 * 2.0 * static_cast<double>(limit) / static_cast<double>(std::max(width, height));
    SetScale(m_scale.WithResolution(m_scale.m_nResolution * factor));
    return true;
}

bool kDrawing::GetPrintSettings(kPrtSettingsDrawing& settings) const
{
    // On false the caller's settings object is left as it was.
    if (!m_pPrintSettings)
        return false;
    settings.Copy(*m_pPrintSettings);
    return true;
}

void kDrawing::SetPrintSettings(const kPrtSettingsDrawing& settings)
{
    if (m_pPrintSettings) {
        m_pPrintSettings->Copy(settings);
        return;
    }
    try {
        m_pPrintSettings = std::make_unique<kPrtSettingsDrawing>(settings);
    } catch (const std::bad_alloc&) {
        // Running out of memory is not reported: the drawing simply has no print settings, and
        // GetPrintSettings returns false.
        m_pPrintSettings.reset();
    }
}

void kDrawing::SetSymbolInfoText(const std::string& text)
{
    if (m_pSymbolInfo)
        m_pSymbolInfo->SetAttributeText(text);
}

void kDrawing::LayoutIconLayers(int columns, int cellWidth, int rowHeight)
{
    for (kLayer* layer : GetLayers())
        layer->LayoutIconGrid(columns, cellWidth, rowHeight);
}

// --- drawing -------------------------------------------------------------------------

template <class DrawLayer>
void kDrawing::DrawLayers(Sdc& dc, bool grayOnlyInEditor, DrawLayer drawLayer)
{
    ScopedStyle scope(dc, m_style);
    const int before = dc.m_nColorMode;
    const kLayer* current = GetCurrentLayer();
    // Without a current layer nothing is grayed. Draw asks for gray only in an editor window,
    // while DrawIfVisible allows it in any context.
    const bool mayGray = current && (!grayOnlyInEditor || dc.m_bEditorWindow);
    for (const auto& member : m_layers.GetMembers()) {
        const kLayer* layer = member->AsLayer();
        // The current layer and the field measurements keep their colours. With streets, symbols
        // and measurements in the list and symbols current, only the streets turn gray.
        const bool gray = mayGray && layer != current && !(layer && layer->IsFieldMeasurements());
        dc.SetColorMode(gray ? Sdc::kColorGray : Sdc::kColorNormal);
        drawLayer(*member);
    }
    dc.SetColorMode(before);
}

void kDrawing::Draw(Sdc& dc)
{
    DrawLayers(dc, true, [&dc](kShape& layer) { layer.Draw(dc); });
}

int kDrawing::DrawIfVisible(Sdc& dc, const SRect& clip)
{
    int drawn = 0;
    // Every member is offered the clip, and one that draws is enough for a result of 1.
    DrawLayers(dc, false, [&](kShape& layer) {
        if (layer.DrawIfVisible(dc, clip))
            drawn = 1;
    });
    return drawn;
}

void kDrawing::DrawOverlay(Sdc& dc)
{
    if (kLayer* layer = GetCurrentLayer()) {
        // Overlay marks belong to the current layer and are shown in normal colours, whatever mode
        // the context had; the mode is not put back afterwards.
        dc.SetColorMode(Sdc::kColorNormal);
        layer->DrawOverlay(dc);
    }
}

int kDrawing::DrawOverlayIfVisible(Sdc& dc, const SRect& clip)
{
    kLayer* layer = GetCurrentLayer();
    if (!layer)
        return 0;
    dc.SetColorMode(Sdc::kColorNormal);
    return layer->DrawOverlayIfVisible(dc, clip);
}

void kDrawing::DrawPasses(Sdc& dc, bool withOverlay)
{
    Draw(dc);
    if (withOverlay)
        DrawOverlay(dc);
}

int kDrawing::DrawClippedPasses(Sdc& dc, const SRect& clip, bool withOverlay)
{
    DrawIfVisible(dc, clip);
    // The result speaks for the overlay alone; whether the layers themselves drew anything is not
    // passed on.
    return withOverlay ? DrawOverlayIfVisible(dc, clip) : 0;
}

void kDrawing::DrawOutputPass(Sdc& dc, int colorMode)
{
    // Every member is drawn in the one mode the caller chose, with no graying of inactive layers.
    // Style and colour mode of the context are put back at the end.
    ScopedStyle scope(dc, m_style);
    const int before = dc.m_nColorMode;
    dc.SetColorMode(colorMode);
    for (const auto& layer : m_layers.GetMembers())
        layer->DrawPass4(dc);
    dc.SetColorMode(before);
}

void kDrawing::DrawLabelPass(Sdc& dc, int colorMode)
{
    DrawOutputPass(dc, colorMode);
}

int kDrawing::RemoveHandles()
{
    return m_layers.RemoveHandlesAll();
}

void kDrawing::DiscardCaches()
{
    m_layers.DiscardCachesAll();
}

void kDrawing::PushStyleToChildren()
{
    m_layers.ApplyStyleAll(m_style);
}

void kDrawing::DrawToolPreview(kIntContext& context, int code)
{
    if (kLayer* layer = GetCurrentLayer())
        layer->DrawToolPreview(context, code);
}

// --- properties and descriptions -----------------------------------------------------

int kDrawing::SetProperty(const std::string& name, const std::string& value)
{
    const int own = kShape::SetProperty(name, value);
    // The file name concerns the drawing alone, so it is kept as an attribute here and the layers
    // never see this command.
    if (GetOptionValue(name, "Cmd", "") == "FileName") {
        SetAttribute("FileName", GetOptionValue(name, "Value", ""));
        return 1;
    }
    const int layers = m_layers.SetPropertyAll(name, value);
    // Both calls have been made by now, so a property the drawing accepted itself has still
    // reached the layers.
    return own || layers ? 1 : 0;
}

int kDrawing::AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings)
{
    kLayer* layer = GetCurrentLayer();
    return layer ? layer->AppendDescription(text, context, scale, settings) : 0;
}

bool kDrawing::GetHintText(std::string& text)
{
    kLayer* layer = GetCurrentLayer();
    return layer && layer->GetStatusHint(text) != 0;
}

// --- index paths and selection -------------------------------------------------------

kShape* kDrawing::FindByPath(const kIndexPath& path, int position, int end)
{
    // The end position is exclusive. For the path {3, 12} an end of 0 gives the drawing, 1 gives
    // layer 3, and 2 lets layer 3 look up member 12 from position 1.
    if (position == end)
        return this;
    if (position < 0 || static_cast<size_t>(position) >= path.size())
        return nullptr;
    kShape* layer = nullptr;
    if (!m_layers.FindById(static_cast<int>(path[position]), layer))
        return nullptr;
    return layer->FindByPath(path, position + 1, end);
}

kShape* kDrawing::FindByPath2(const kIndexPath& path, int position, int end)
{
    return kDrawing::FindByPath(path, position, end);
}

bool kDrawing::AddIdTo(kIndexPath& path)
{
    kLayer* layer = GetCurrentLayer();
    return layer && layer->AddIdTo(path);
}

void kDrawing::SelectByPath(const kIndexPath& path, kIntContext& context)
{
    for (kLayer* layer : GetLayers())
        layer->ClearSelection(context);
    // A path needs a layer and a member to select something. A shorter one ends here with every
    // layer's selection cleared.
    if (path.size() < 2)
        return;
    if (kLayer* layer = FindLayerById(static_cast<int>(path[0])))
        layer->PathHook(path, 0, static_cast<int>(path.size() - 1), &context);
}

void kDrawing::ClearSelection(kIntContext& context)
{
    for (kLayer* layer : GetLayers())
        layer->ClearSelection(context);
}

bool kDrawing::IsSelectedAtPath(const kIndexPath& path)
{
    // Only direct members of a layer can match; the path of a shape nested deeper gives false.
    if (path.size() != 2)
        return false;
    kLayer* layer = FindLayerById(static_cast<int>(path[0]));
    return layer && layer->Members().IsSelected(static_cast<int>(path[1]));
}

bool kDrawing::GetSelectionBounds(SRect& bounds)
{
    kLayer* layer = GetCurrentLayer();
    return layer && layer->GetSelectionBounds(bounds) != 0;
}

void kDrawing::GetSelectedAnnotations(std::vector<std::string>& texts)
{
    if (kLayer* layer = GetCurrentLayer())
        layer->Members().CollectSelectedAttributeTexts(texts);
}

void kDrawing::GetExtent(SRect& extent, Sdc& dc, bool withHandles)
{
    extent.SetEmpty();
    for (kLayer* layer : GetLayers())
        layer->AddExtentTo(dc, withHandles, extent);
}

void kDrawing::CollectShapesCentredOn(const kShape& shape, std::vector<kIndexPath>& paths)
{
    for (kLayer* layer : GetLayers()) {
        std::vector<kShape*> members;
        layer->CollectMembersCentredOn(shape, 0.0, members);
        for (kShape* member : members) {
            // Shapes that carry other shapes are left out. Paths are appended as layer id and
            // member id, and what the vector already held stays.
            if (!member->CarriesShapes())
                paths.push_back({static_cast<DWORD>(layer->GetId()), static_cast<DWORD>(member->GetId())});
        }
    }
}

bool kDrawing::GetActiveToolCode(int& code)
{
    kLayer* layer = GetCurrentLayer();
    return layer && layer->GetActiveToolCode(code) != 0;
}

bool kDrawing::GetStripePainterCursor(HCURSOR& cursor)
{
    kStreetsLayer* streets = kStreetsLayer::Of(GetCurrentLayer());
    return streets && streets->GetPainterCursor(cursor);
}

// --- effective styles ----------------------------------------------------------------

kShape* kDrawing::LevelOfPath(const kIndexPath& path, size_t count)
{
    // The count says how many leading ids are followed; a count of 0 gives the drawing itself.
    return FindByPath(path, 0, static_cast<int>(count));
}

template <class T, class Query>
T kDrawing::PathValue(const kIndexPath& path, int& inherited, T defaultValue, Query query)
{
    // The search goes from the target outwards. For {3, 12} it asks shape 12, then layer 3, then
    // the drawing, and the first one that sets the value wins. A level that cannot be found is
    // passed over, and inherited is 0 only when the target itself answered.
    for (size_t step = 0; step <= path.size(); ++step) {
        const size_t count = path.size() - step;
        inherited = step == 0 ? 0 : 1;
        T value{};
        if (kShape* level = LevelOfPath(path, count); level && query(level->GetStyle(), value))
            return value;
    }
    inherited = 1;
    return defaultValue;
}

COLORREF kDrawing::GetPathLineColor(const kIndexPath& path, int& inherited)
{
    return PathValue<COLORREF>(path, inherited, RGB(0, 0, 0),
                               [](const kStyleHead& s, COLORREF& v) { return s.GetLineColor(v); });
}

short kDrawing::GetPathLinePattern(const kIndexPath& path, int& inherited)
{
    return PathValue<short>(path, inherited, 0, [](const kStyleHead& s, short& v) { return s.GetLinePattern(v); });
}

WORD kDrawing::GetPathLineWidth(const kIndexPath& path, int& inherited)
{
    return PathValue<WORD>(path, inherited, 0, [](const kStyleHead& s, WORD& v) { return s.GetLineWidth(v); });
}

COLORREF kDrawing::GetPathFillColor(const kIndexPath& path, int& inherited)
{
    return PathValue<COLORREF>(path, inherited, RGB(255, 255, 255),
                               [](const kStyleHead& s, COLORREF& v) { return s.GetFillColor(v); });
}

WORD kDrawing::GetPathFillPattern(const kIndexPath& path, int& inherited)
{
    return PathValue<WORD>(path, inherited, ksFill::kPatternSolid,
                           [](const kStyleHead& s, WORD& v) { return s.GetFillPattern(v); });
}

COLORREF kDrawing::GetPathPatternColor(const kIndexPath& path, int& inherited)
{
    return PathValue<COLORREF>(path, inherited, RGB(0, 0, 0),
                               [](const kStyleHead& s, COLORREF& v) { return s.GetPatternColor(v); });
}

std::unique_ptr<ksText> kDrawing::GetPathTextStyle(const kIndexPath& path)
{
    // A 12-point Arial with nothing marked as set.
    auto result = std::make_unique<ksText>(kFontRec(), Sdc::kAlignLeft, Sdc::kAlignTop);
    for (size_t step = 0; step <= path.size(); ++step) {
        kShape* level = LevelOfPath(path, path.size() - step);
        const ksText* style = level ? level->GetStyle().FindText() : nullptr;
        if (!style)
            continue;
        // This must happen on the first step, while the result is still untouched; later levels
        // only fill gaps. A target without a text style leaves every gap to its ancestors.
        if (step == 0) {
            // The target gives everything it sets, and its constraints, text and margin.
            style->CopyInto(*result);
            continue;
        }
        COLORREF color = 0;
        BYTE align = 0;
        kFontRec font;
        // Asking the result first only tests whether a nearer level has already set the attribute.
        // Each one is settled separately, so the font may come from the layer and the colour from
        // the drawing.
        if (!result->GetHAlign(align) && style->GetHAlign(align))
            result->SetHAlign(align);
        if (!result->GetVAlign(align) && style->GetVAlign(align))
            result->SetVAlign(align);
        if (!result->GetTextColor(color) && style->GetTextColor(color))
            result->SetTextColor(color);
        if (!result->GetTextBkColor(color) && style->GetTextBkColor(color))
            result->SetTextBkColor(color);
        if (!result->GetFont(font) && style->GetFont(font))
            result->SetFont(font);
    }
    return result;
}

kDrawing* ContextDrawing(const kIntContext* context)
{
    // The cast is unchecked, so the context's drawing has to be a kDrawing; a context without one
    // gives null.
    return context ? static_cast<kDrawing*>(context->GetDrawing()) : nullptr;
}
