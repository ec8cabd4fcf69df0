/*
 * Keeps a drawn line as one outline figure plus an optional label whose place is worked out from
 * the figure each time. Geometry calls go to the held figure; drawing and measuring apply the
 * style first, then run LabelText, PlaceText, MeasureLabel and LabelAt in that order. Edits save
 * the old state, change the line and hand the saved handle to a step on the command group, which
 * is what undo works from. Creation runs through CreateStep until the figure's tracking ends it. A
 * grip drag starts in BeginHandleDrag, which leaves the grip in a drag tracker for DragStep and
 * DragTo to read.
 */
#include "kLnWrap.h"
#include "ShapeSteps.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olOffsetArc.h"
#include "common/figures/olPolyArc.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SPointArray.h"
#include "common/geometry/SPointQuad.h"
#include "common/model/kCmdAddShape.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphPosition.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kFMPt.h"
#include "common/model/kLayer.h"
#include "common/model/kStationLn.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

IMPLEMENT_SERIAL(kLnWrap, kShape, 1)

namespace {

constexpr UINT kWrapSetTextNameId = 60;
constexpr UINT kWrapMoveTextNameId = 87;
constexpr UINT kDimensionsNameId = 227;
constexpr int kWrapCursorPriority = 5;
constexpr COLORREF kWrapWhite = 0xFFFFFF;
constexpr const char* kAddLayer = "*AddLayer";
constexpr const char* kDelLayer = "*DelLayer";

// The name before a layer keyword at the text's end; false when the text does not end
// with it.
bool LayerCommand(const std::string& text, const std::string& keyword, std::string& name)
{
    // The size test comes first because the subtraction would wrap round for a text shorter than
    // the keyword.
    if (text.size() < keyword.size() || text.compare(text.size() - keyword.size(), keyword.size(), keyword) != 0)
        return false;
    // Cuts at the first occurrence of the keyword, so "Road*DelLayer" gives "Road". The keyword
    // alone also matches and gives an empty name.
    name = text.substr(0, text.find(keyword));
    return true;
}

// The text of the scale's length of the figure.
std::string LengthText(const outlineFigure& figure, const kScale& scale, kSettings& settings)
{
    // The length is rounded to a whole drawing unit before the scale turns it into text, so
    // fractions of a unit never reach the label.
    return scale.FormatLengthForUser(RoundToInt(figure.GetLength()), settings);
}

} // namespace

kLnWrap::kLnWrap()
{
    // GetFigure hands out a reference and its callers make no null test, so even an empty line
    // holds a figure.
    m_figure.SetFigure(new olLn(SPoint(0, 0), SPoint(0, 0)));
}

kLnWrap::kLnWrap(const SPoint& start, const SPoint& end, BYTE curved, const SPoint& centre)
{
    m_figure.SetFigure(new olArc(start, end, curved, centre));
}

kLnWrap::kLnWrap(outlineFigure* figure)
{
    // A null figure becomes the same empty segment the default constructor makes, keeping the rule
    // that a figure is held.
    if (!figure)
        figure = new olLn(SPoint(0, 0), SPoint(0, 0));
    m_figure.SetFigure(figure);
}

kLnWrap::kLnWrap(const outlineFigure& figure)
{
    m_figure.SetFigureCopy(figure);
}

// The base is default-constructed, not copied, so whatever a copy should share with the source has
// to be copied by name here. A new member that clones must keep needs a line here or in CopyFrom.
kLnWrap::kLnWrap(const kLnWrap& other) : kShape()
{
    CopyFrom(other);
    m_style.CopyFrom(other.m_style);
    m_nId = other.m_nId;
}

kLnWrap::~kLnWrap() = default;

// Clones the figure, so the two lines never share one. Style and id are left alone; the copy
// constructor adds them.
void kLnWrap::CopyFrom(const kLnWrap& other)
{
    m_figure.SetFigureCopy(other.GetFigure());
    m_nTextPosition = other.m_nTextPosition;
    m_bShowDimensions = other.m_bShowDimensions;
}

void kLnWrap::SetFigure(outlineFigure* figure)
{
    m_figure.SetFigure(figure);
}

// --- record --------------------------------------------------------------------------

void kLnWrap::Serialize(CArchive& ar)
{
    // The order of shape record, figure and the two label bytes is the file format; loading must
    // read exactly what storing wrote.
    const BYTE version = ArchiveVersion(ar, kVersion);
    kShape::Serialize(ar);
    m_figure.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nTextPosition << m_bShowDimensions;
    } else if (version >= 2) {
        ar >> m_nTextPosition >> m_bShowDimensions;
    } else {
        // Older records hold no label bytes. Both members are set explicitly, since the object
        // being loaded may already carry other values.
        m_nTextPosition = kDefaultTextPosition;
        m_bShowDimensions = 0;
    }
}

void kLnWrap::SerializeGeometry(CArchive& ar)
{
    // Only the figure belongs to the geometry record, so restoring it leaves text position and
    // dimension flag as they are. A loaded figure may lie elsewhere, which makes the old text
    // layout useless.
    m_figure.Serialize(ar);
    if (ar.IsLoading())
        DropTextLayout();
}

// --- geometry ------------------------------------------------------------------------

void kLnWrap::Transform(const Matrix& matrix)
{
    m_figure.Transform(matrix);
}

void kLnWrap::Scale(double factor)
{
    // The style is scaled along with the figure, unlike in Transform, which changes the figure
    // alone.
    m_style.Scale(factor);
    m_figure.Scale(factor);
}

void kLnWrap::MoveBy(const SSize& offset)
{
    m_figure.Offset(offset);
    // A plain shift keeps the layout valid, so it is moved with the figure and need not be
    // dropped.
    OffsetTextLayout(*this, offset);
}

void kLnWrap::Rotate(double angle, const SPoint& centre)
{
    m_figure.Rotate(angle, centre);
}

void kLnWrap::FlipHAbout(int x)
{
    m_figure.MirrorX(x);
}

void kLnWrap::FlipVAbout(int y)
{
    m_figure.MirrorY(y);
}

int kLnWrap::ClassCode() const
{
    // The code is that of the held figure, so it changes when SetProfile swaps the figure.
    return static_cast<int>(m_figure.GetNameId());
}

bool kLnWrap::GetHintText(std::string& text)
{
    return HeldFigureHint(m_figure, text);
}

HCURSOR kLnWrap::CreateCursor()
{
    return m_figure.GetCursor();
}

int kLnWrap::AppendDescription(std::ostream& text, kIntContext*, const kScale& scale, kSettings& settings)
{
    return DescribeHeldFigure(text, m_figure, *this, scale, settings);
}

// --- label ---------------------------------------------------------------------------

ksText* kLnWrap::LabelText(const kScale& scale, kSettings& settings)
{
    // Looks the text up without making one: a line with no text style has no label, even with the
    // dimension flag set. TextStyleFor is the method that creates it.
    ksText* text = m_style.FindText();
    if (!text)
        return nullptr;
    // While the flag is set the length overwrites the stored text at each call, so the label
    // follows the figure and the scale of the context it is drawn on.
    if (m_bShowDimensions)
        text->SetText(LengthText(GetFigure(), scale, settings));
    return text->Text().empty() ? nullptr : text;
}

// Measures with whatever font the context has at the moment, so the line's style must be applied
// to it before the call.
kLnWrap::LabelPlace kLnWrap::MeasureLabel(Sdc& dc, const ksText& text) const
{
    // In 64 bits and brought back into range: text of a height no drawing holds still
    // places a label.
    const SIZE extent = dc.GetTextExtent(text.Text());
    long long w = extent.cx;
    long long h = extent.cy;
    if (text.GetMargin() > 0) {
        // Both paddings derive from the unpadded text height, kept here because h itself changes.
        // A text 40 wide and 10 high becomes 40 + 2*2 + 2 = 46 by 10 + 2*1 + 2 = 14.
        const long long measured = h;
        w += 2 * (measured * 20 / 100) + 2;
        h += 2 * (measured * 10 / 100) + 2;
    }
    LabelPlace place;
    const double length = GetFigure().GetLength();
    // Positions 0 and 5 put the label at the start of the figure, 1 and 4 at its middle, the rest
    // at its end. At the ends the centre is drawn in by half the label's width, so the label
    // finishes level with the line's end.
    switch (m_nTextPosition) {
    case 0:
    case 5: place.along = w / 2; break;
    case 1:
    case 4: place.along = length / 2; break;
    default: place.along = length - w / 2; break;
    }
    place.offset = SaturateToInt((h + 1) / 2 + static_cast<long long>(LineWidth() / 2));
    // The sign picks the side of the line: positions 0 to 2 lie on one side, those above 2 on the
    // other.
    if (m_nTextPosition > 2)
        place.offset = -place.offset;
    place.halfWidth = SaturateToInt((w + 1) / 2);
    place.halfHeight = SaturateToInt((h + 1) / 2);
    return place;
}

double kLnWrap::UprightAngle(double angle)
{
    if (angle == 0.0)
        return angle;
    angle = NormalizeAngle(angle, kAngleTolerance);
    // Directions pointing backwards lose half a turn: 135 degrees becomes -45 and 180 becomes 0.
    // Exactly 90 and 270 degrees stay as they are, and the result can be negative.
    if (angle > kPiOver2 && angle < k3PiOver2)
        angle -= kPi;
    return angle;
}

void kLnWrap::LabelAt(const LabelPlace& place, SRect& rect, double& angle) const
{
    // The centre is found with the path's own angle before that is made upright, so turning the
    // text round does not move it to the other side of the line.
    const SPoint centre = GetFigure().PointAndAngleAt(place.along, place.offset, &angle);
    rect = SRect(centre, place.halfWidth, place.halfHeight);
    angle = UprightAngle(angle);
}

// Uses the text as stored and does not refresh a dimension label, so callers run LabelText first
// and have the style applied to the context.
bool kLnWrap::PlaceText(Sdc& dc, SRect& rect, double& angle)
{
    const ksText* text = m_style.FindText();
    if (!text || text->Text().empty())
        return false;
    LabelAt(MeasureLabel(dc, *text), rect, angle);
    return true;
}

void kLnWrap::AddLabelBounds(SRect& bounds, Sdc& dc)
{
    // Leaves before the style is applied, so there is nothing to restore on this path. The call
    // also brings a dimension text up to date for PlaceText.
    if (!LabelText(dc.m_scale, dc.Settings()))
        return;
    kStyleScope scope;
    scope.Apply(dc, m_style);
    SRect rect;
    double angle = 0.0;
    if (PlaceText(dc, rect, angle)) {
        if (angle == 0.0) {
            bounds.Union(rect);
        } else {
            // The rectangle from PlaceText is unturned, so for a slanted label its corners are
            // turned about its centre and the box around them is added.
            SPointQuad corners(rect);
            corners.Rotate(angle, rect.Center());
            bounds.Union(corners.Bounds());
        }
    }
    scope.Restore();
}

void kLnWrap::AddTextBounds(SRect& bounds, Sdc& dc)
{
    ksText* text = LabelText(dc.m_scale, dc.Settings());
    if (!text)
        return;
    kStyleScope scope;
    scope.Apply(dc, m_style);
    SRect rect;
    double angle = 0.0;
    if (PlaceText(dc, rect, angle)) {
        // Unlike AddLabelBounds, which adds the whole padded rectangle, this asks the text for the
        // area it covers. A null answer is left out so that it cannot stretch the bounds.
        SRect textBounds;
        text->GetTextBounds(textBounds, rect, angle, dc, m_style);
        if (!textBounds.IsNull())
            bounds.Union(textBounds);
    }
    scope.Restore();
}

// --- drawing -------------------------------------------------------------------------

void kLnWrap::Draw(Sdc& dc)
{
    kStyleScope scope;
    scope.Apply(dc, m_style);
    m_figure.Draw(dc);
    // The label is drawn after the figure, so it lies on top, and within the same style scope,
    // since PlaceText measures with the font set there.
    if (ksText* text = LabelText(dc.m_scale, dc.Settings())) {
        SRect rect;
        double angle = 0.0;
        if (PlaceText(dc, rect, angle))
            text->DrawInRect(dc, rect, angle);
    }
    scope.Restore();
}

void kLnWrap::DrawOverlay(Sdc& dc)
{
    m_figure.DrawConstruction(dc);
    DrawTextLayoutOutline(*this, dc);
}

void kLnWrap::DrawDragImage(Sdc& dc)
{
    m_figure.DrawOutline(dc);
}

// --- bounds and hits -----------------------------------------------------------------

void kLnWrap::GetBounds(SRect& bounds) const
{
    bounds = m_figure.GetBounds();
    bounds.Inflate(StrokeReach(), StrokeReach());
}

void kLnWrap::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles)
{
    bounds = m_figure.GetDrawBounds(dc, TRUE);
    bounds.Inflate(StrokeReach(), StrokeReach());
    // With handles the full label rectangle counts; without them only the area of the text itself.
    if (withHandles)
        AddLabelBounds(bounds, dc);
    else
        AddTextBounds(bounds, dc);
}

bool kLnWrap::HitTest(const SPoint& point, double tolerance) const
{
    if (TextLayoutContains(*this, point))
        return true;
    // The tolerance is never less than the stroke's reach, so a wide line can be picked anywhere
    // on its stroke. With a width of 20 and a tolerance of 3, the reach of 11 applies.
    return m_figure.HitTest(point, std::max(tolerance, static_cast<double>(StrokeReach())));
}

double kLnWrap::Distance(const SPoint& point) const
{
    // Measured from the stroke's edge, with 0 for a point on the stroke. The label plays no part
    // here, though HitTest counts it.
    return std::max(0.0, m_figure.Distance(point) - StrokeReach());
}

// --- grips, drags and creation -------------------------------------------------------

void kLnWrap::CreateHandles(Sdc& dc, kHandleList& handles)
{
    m_figure.CreateHandles(dc, handles);
}

bool kLnWrap::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    SPoint grip;
    if (!dc || !GripUnder(*this, *dc, event.m_anchor, grip))
        return false;
    int kind = 0;
    int index = 0;
    double data = 0.0;
    // The figure translates the grip point into a kind, an index and a number of its own. Up to
    // here nothing has changed, so returning false leaves the line untouched.
    if (!m_figure.HitGrip(grip, kind, index, data))
        return false;
    SRect rect;
    GetBoundsWithHandles(rect, *dc, false);
    m_style.AddDragTracker(*this, rect, kind, event.m_anchor);
    ksDragTracker* tracker = m_style.FindDragTracker();
    // Index and data stay in the tracker for the length of the drag; DragTo hands them back to the
    // figure's MoveGrip with the mode.
    tracker->m_values[0] = index;
    tracker->m_dGripData = data;
    return true;
}

void kLnWrap::DragStep(kMouseEvent& event, kCmdGroup& group)
{
    // The figure adjusts the grip's anchor before the base class runs the step, which works from
    // the same event and tracker.
    if (ksDragTracker* tracker = m_style.FindDragTracker())
        m_figure.GetGripAnchor(*tracker, event);
    kShape::DragStep(event, group);
}

void kLnWrap::DragTo(const SPoint& point, kSettings& settings)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    // Moving the whole line is left to the base class; any other mode is a grip kind that only the
    // figure understands.
    if (tracker->m_nMode == ksDragTracker::kModeMove) {
        kShape::DragTo(point, settings);
        return;
    }
    DropTextLayout();
    m_figure.MoveGrip(point, tracker->m_nMode, tracker->m_values[0], tracker->m_dGripData);
}

void kLnWrap::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    // The figure is brought into its normal form first, so that the base class finishes the drag
    // with the final geometry.
    m_figure.Normalize(0);
    kShape::EndDrag(event, group);
}

int kLnWrap::CreateStep(kMouseEvent& event)
{
    ksDrawTracker* tracker = m_style.GetOrAddDrawTracker();
    if (!tracker)
        return kCreateNothing;
    Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
    // The rubber band is drawn with an exclusive-or pen: once to erase, once to show.
    const auto drawBand = [this, dc] {
        if (!dc)
            return;
        kStyleHead band;
        band.SetFeedbackStyle(2);
        kStyleScope scope;
        scope.Apply(*dc, band);
        DrawCreationBand(*dc);
        scope.Restore();
    };
    int result = kCreateGoOn;
    // A nonzero value means the figure has begun and a band is on the screen. It must be erased
    // before TrackMouse changes the figure, since drawing the same band twice is what removes it.
    if (tracker->m_nValue) {
        // With the button held the point stays free unless the subclass asks for snapping.
        // Snapping comes before TrackMouse so that the figure follows the snapped point.
        if (SnapsWhileButtonDown() || !(event.m_nFlags & kMouseEvent::kLeftButtonFlag))
            event.SnapToAxis(event.m_anchor);
        drawBand();
        result = m_figure.TrackMouse(event, *tracker);
        FigureTracked();
        // When creation ends the band is not drawn again, so the erasing stroke above leaves none
        // behind.
        if (result == kCreateGoOn)
            drawBand();
    } else {
        result = m_figure.TrackMouse(event, *tracker);
        FigureTracked();
        // No band was showing before this event, so there is nothing to erase; one is drawn only
        // if the event started the figure.
        if (tracker->m_nValue)
            drawBand();
    }
    if (result != kCreateGoOn) {
        // The tracker pointer must not be used after this, hence the return before the cursor is
        // chosen.
        m_style.RemoveDrawTracker();
        return result;
    }
    if (event.m_pContext)
        event.m_pContext->RequestCursor(tracker->m_nValue ? CreateCursor2() : CreateCursor(), kWrapCursorPriority);
    return result;
}

void kLnWrap::DrawCreationBand(Sdc& dc)
{
    m_figure.DrawOutline(dc);
}

// --- verbs ---------------------------------------------------------------------------

ksText* kLnWrap::TextStyleFor(kCmdGroup& group)
{
    if (ksText* text = m_style.FindText())
        return text;
    kDrawing* drawing = group.GetDrawing();
    std::unique_ptr<ksText> effective = drawing ? drawing->GetPathTextStyle(group.GetPathStack()) : nullptr;
    // Without a drawing or a path style, both alignments stay 1 and the font is a default one.
    BYTE hAlign = 1;
    BYTE vAlign = 1;
    kFontRec font;
    if (effective) {
        effective->GetHAlign(hAlign);
        effective->GetVAlign(vAlign);
        effective->GetFont(font);
    }
    return m_style.GetOrAddText(font, hAlign, vAlign);
}

void kLnWrap::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    kIntContext* context = record.m_pContext;
    const std::string& verb = record.m_strVerb;
    if (verb == "SETTEXT") {
        SetText(record, group);
        return;
    }
    if (verb == "NEXTTEXTPOSITION") {
        HGLOBAL before = SaveState();
        InvalidateShape(*this, context, true);
        // Stepping from 0 walks round the line: start, middle and end on one side, then end,
        // middle and start on the other. 5 goes to 6 and wraps to 0.
        m_nTextPosition = static_cast<BYTE>(m_nTextPosition + 1);
        if (m_nTextPosition > kLastTextPosition)
            m_nTextPosition = 0;
        DropTextLayout();
        group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before,
                                            LoadString(kWrapMoveTextNameId)));
        return;
    }
    if (verb == "TOGGLEDIMENSIONS") {
        HGLOBAL before = SaveState();
        InvalidateShape(*this, context, true);
        m_bShowDimensions = m_bShowDimensions ? 0 : 1;
        if (m_bShowDimensions) {
            Sdc* dc = context ? context->GetSdc() : nullptr;
            // The view's scale comes first, then the drawing's, then a default one, so the length
            // can be written even without a view.
            const kScale scale = dc ? dc->m_scale : group.GetDrawing() ? group.GetDrawing()->GetScale() : kScale();
            // Switching on creates the text style if needed, because LabelText never makes one.
            if (ksText* text = TextStyleFor(group))
                text->SetText(LengthText(GetFigure(), scale, group.Environment().Settings()));
        } else if (ksText* text = m_style.FindText()) {
            // An empty text is what makes LabelText answer null, so the label disappears. Text
            // typed before dimensions were switched on was overwritten by the length and does not
            // come back here.
            text->SetText("");
        }
        group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before,
                                            LoadString(kDimensionsNameId)));
        return;
    }
    kShape::ExecuteCommand(record, group);
}

void kLnWrap::SetText(kCmdRecord& record, kCmdGroup& group)
{
    kDrawing* drawing = group.GetDrawing();
    const std::string& text = record.m_strArg2;
    // A hidden command changes the drawing around the line: the step keeps the whole
    // drawing, so that undo takes the command back together with the label.
    const bool hidden = drawing && IsHiddenCommand(text);
    // The saved state has to match the path given to the step below: the whole drawing with an
    // empty path, or this line with its own.
    HGLOBAL before = hidden ? drawing->SaveState() : SaveState();
    InvalidateShape(*this, record.m_pContext, true);
    if (ksText* style = m_style.FindText()) {
        style->SetText(text);
    } else if (ksText* added = TextStyleFor(group)) {
        added->SetText(text);
        // Only a text created here gets the white background; an existing one keeps its own.
        added->SetTextBkColor(kWrapWhite);
    }
    DropTextLayout();
    const kIndexPath path = hidden ? kIndexPath() : group.GetPathStack();
    group.AddCommand(new kCmdMorphShape(drawing, path, before, LoadString(kWrapSetTextNameId)));
    // Last: deleting a layer may delete this line with it.
    if (hidden)
        RunHiddenCommand(text, group);
}

bool kLnWrap::IsHiddenCommand(const std::string& text)
{
    std::string name;
    // The match is exact and case-sensitive. The layer commands need only end with their keyword,
    // and the name found is thrown away here, since RunHiddenCommand extracts it again.
    return text == "*FmPt" || text == "*StationLine" || text == "*CvtScale" || text == "?Scale" ||
           text == "?Settings" || LayerCommand(text, kAddLayer, name) || LayerCommand(text, kDelLayer, name);
}

void kLnWrap::RunHiddenCommand(const std::string& text, kCmdGroup& group)
{
    kDrawing* drawing = group.GetDrawing();
    if (!drawing)
        return;
    // The new shape is handed to this layer; with none it is deleted, so it does not leak.
    kLayer* layer = group.GetFirstTarget();
    // A new measurement takes the style of the line's layer and joins it unselected.
    const auto addToLayer = [layer](kShape* shape) {
        if (!layer) {
            delete shape;
            return;
        }
        shape->ApplyStyle(layer->GetStyle());
        layer->AddShape(shape, false);
    };
    std::string name;
    if (text == "*FmPt") {
        // The mark goes to a fixed point, wherever the line itself lies.
        addToLayer(new kFMPt(SPoint(500, 500), kFMPt::kMarkPlus, kFMPt::kFrameCircle));
        return;
    }
    if (text == "*StationLine") {
        // All values set here are constants; nothing is taken from the line the text was typed on.
        auto* line = new kStationLn();
        line->m_nPrintFlags = 0;
        line->m_zeroPoint = SPoint(0, 0);
        line->m_dAngle = 0.0;
        line->m_dReferenceAngle = 0.0;
        line->m_nForwardLength = 5500;
        line->m_nBackLength = 500;
        line->m_cForwardLetter = 'E';
        line->m_cBackLetter = 'W';
        line->m_cLeftLetter = 'N';
        line->m_cRightLetter = 'S';
        line->m_nIncrement = 100;
        addToLayer(line);
        return;
    }
    if (LayerCommand(text, kAddLayer, name)) {
        drawing->AddLayerByName(name);
        drawing->Environment().MessageBox(name + " Layer added, save, close and re-open drawing", MB_OK);
        return;
    }
    if (LayerCommand(text, kDelLayer, name)) {
        // This line may be gone once the layer is deleted, so only locals are used afterwards. The
        // message appears only if the deletion succeeded.
        if (drawing->DeleteLayer(name))
            drawing->Environment().MessageBox(name + " Layer deleted, save, close and re-open drawing", MB_OK);
        return;
    }
    if (text == "*CvtScale") {
        kScale scale;
        // Equal units and a ratio of 1 make paper and world the same size. Only the drawing's
        // scale is replaced here; no coordinates are converted by this code.
        scale.m_nPaperUnit = 2;
        scale.m_nWorldUnit = 2;
        scale.m_dRatio = 1.0;
        scale.m_nResolution = 1000;
        drawing->SetScale(scale);
        drawing->Environment().MessageBox("Scale converted, save, close and re-open drawing", MB_OK);
        return;
    }
    if (text == "?Scale") {
        drawing->Environment().MessageBox(drawing->GetScale().Describe(), MB_OK);
        return;
    }
    if (text == "?Settings") {
        // Shows one key=value line per setting, or no message at all when no snapshot can be had.
        if (std::unique_ptr<kSettingsMap> snapshot = drawing->Environment().Settings().Snapshot()) {
            std::string lines;
            for (const auto& [key, value] : *snapshot)
                lines += key.Text() + "=" + value + "\r\n";
            drawing->Environment().MessageBox(lines, MB_OK);
        }
    }
}

// --- mouse and menu ------------------------------------------------------------------

void kLnWrap::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    // Only the release of the right button is handled here. With Ctrl and Shift it edits the end
    // point under the pointer, otherwise it asks for the menu.
    if (event.m_nCode != kMouseEvent::kRightUp) {
        kShape::OnMouseEvent(event, group);
        return;
    }
    if (event.IsCtrlDown() && event.IsShiftDown()) {
        EditPoint(event, group);
        return;
    }
    if (event.m_pContext)
        event.m_pContext->RequestPopupMenu(kMenuId, event.m_point);
}

void kLnWrap::EditPoint(kMouseEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    Sdc* dc = context ? context->GetSdc() : nullptr;
    SPoint grip;
    if (!dc || !GripUnder(*this, *dc, event.m_point, grip))
        return;
    HGLOBAL before = SaveGeometry();
    if (!before)
        return;
    // The old area must be taken before the edit; afterwards both old and new places are
    // invalidated, or the line would stay visible where it was.
    const SRect oldBounds = ShapeBounds(*this, context, false);
    if (!m_figure.EditEndPoint(context->Environment(), grip)) {
        // No step takes the saved geometry when the edit is not carried out, so it is freed here.
        GlobalFree(before);
        return;
    }
    DropTextLayout();
    InvalidateRect(context, oldBounds);
    InvalidateShape(*this, context, true);
    group.AddCommand(new kCmdMorphPosition(group.GetDrawing(), group.GetPathStack(), before, "Edit Point"));
    // The cached handles still describe the grips before the edit.
    m_style.RemoveHandleCache();
}

void kLnWrap::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    switch (event.m_nId) {
    case kCmdIdProperties:
        group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Shape Properties",
                                           {kCmdEditStyle::kBorderPage, kCmdEditStyle::kTextPage}, "Edit Style"));
        return;
    case kCmdIdProfileLine:
    case kCmdIdProfileArc:
    case kCmdIdProfileMultipleArc:
    case kCmdIdProfileOffsetArc:
        SetProfile(event.m_nId, event, group);
        return;
    case kCmdIdDuplicate: {
        // Not every figure need yield a parallel copy; with none the command does nothing. The
        // duplicate is a plain kLnWrap built from the figure alone, so this line's label is not
        // carried over.
        std::unique_ptr<outlineFigure> copy(GetFigure().ParallelCopy(kDuplicateOffset));
        if (!copy)
            return;
        const DWORD own = group.GetPathStack().empty() ? 0 : group.GetPathStack().back();
        // The last path entry is replaced by 0 while the add step is built, so that the step
        // addresses this line's parent and not the line. The entry is put back afterwards for
        // whoever uses the group next.
        group.PopPath();
        group.PushPath(0);
        group.AddCommand(new kCmdAddShape(group.GetDrawing(), group.GetPathStack(), new kLnWrap(copy.release()), 1,
                                          1, ""));
        group.PopPath();
        group.PushPath(own);
        return;
    }
    default:
        kShape::OnCommand(event, group);
        return;
    }
}

void kLnWrap::SetProfile(UINT command, kCommandEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    HGLOBAL before = SaveGeometry();
    if (!before)
        return;
    // The points are read before SetFigure replaces the figure they come from.
    const SPoint start = GetStartPoint();
    const SPoint middle = GetMidPoint();
    const SPoint end = GetEndPoint();
    // Invalidated once with the old figure and again after the swap, since the two can cover
    // different areas.
    InvalidateShape(*this, context, false);
    outlineFigure* profile = nullptr;
    switch (command) {
    case kCmdIdProfileLine: profile = new olLn(start, end); break;
    case kCmdIdProfileArc: profile = new olArc(start, end, 0, SPoint(0, 0)); break;
    case kCmdIdProfileMultipleArc: {
        SPointArray points;
        // Passing through the old midpoint keeps something of the former course; the other
        // profiles start from the two ends alone.
        points.Add(start);
        points.Add(middle);
        points.Add(end);
        profile = new olPolyArc(points);
        break;
    }
    default: {
        Sdc* dc = context ? context->GetSdc() : nullptr;
        const kScale scale = dc ? dc->m_scale : group.GetDrawing() ? group.GetDrawing()->GetScale() : kScale();
        const int lane = scale.ReadLengthSetting(group.Environment().Settings(), "StreetDefaults", "TravelLaneWidth", "10 ft", 50);
        double offset = lane / 2;
        const double quarter = 0.25 * start.Distance(end);
        // The offset is half a lane but at most a quarter of the distance between the ends, so
        // short lines get a gentler shift. With a lane of 3000, ends 4000 apart give 1000 and ends
        // 10000 apart give 1500.
        if (quarter <= lane / 2)
            offset = quarter;
        profile = new olOffsetArc(olArc(start, end, 0, SPoint(0, 0)), offset, 1.33, 0.5);
        break;
    }
    }
    SetFigure(profile);
    DropTextLayout();
    InvalidateShape(*this, context, true);
    group.AddCommand(new kCmdMorphPosition(group.GetDrawing(), group.GetPathStack(), before, "Set Profile"));
}

kShape* kLnWrap::Clone() const
{
    return new kLnWrap(*this);
}
