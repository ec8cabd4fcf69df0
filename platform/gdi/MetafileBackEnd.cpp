/*
 * Turns drawing calls into metafile records while tracking the state a player of those records
 * would have. A draw call brings the clip up to date, then the settings and selected objects, and
 * then records the shape, text or image and widens the bounds. Use and Set leave out records that
 * would change nothing, so they depend on m_current, m_slots and m_settings matching what was
 * recorded. A clip change can restore the saved state, which makes part of that knowledge void, so
 * ApplyClip comes before Set and Use. Finish ends the drawing and assembles the bytes.
 */
#include "MetafileBackEnd.h"
#include "GdiFigure.h"
#include "GdiPaint.h"
#include "GdiTextRun.h"
#include "PackedDib.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Metafiles have no surface of their own: anything the mapping reaches is drawn.
constexpr int kSurface = 1 << 24;

COLORREF ToColorRef(QRgb colour)
{
    return RGB(qRed(colour), qGreen(colour), qBlue(colour));
}

// The pen style whose dashes the device context drew.
UINT DashStyle(const std::vector<int>& dashes)
{
    if (dashes == std::vector<int>{18, 6})
        return PS_DASH;
    if (dashes == std::vector<int>{3, 3})
        return PS_DOT;
    if (dashes == std::vector<int>{9, 6, 3, 6})
        return PS_DASHDOT;
    if (dashes == std::vector<int>{9, 3, 3, 3, 3, 3})
        return PS_DASHDOTDOT;
    // An empty or unlisted pattern becomes a solid line.
    return PS_SOLID;
}

// Shifts and rounds the points and drops those that land on the one before: x of 10.2 and 10.4 at
// the same y give one point. A tiny polygon can shrink to a single point, which the callers deal
// with.
QPolygon Rounded(const QPolygonF& polygon, const QPointF& shift)
{
    QPolygon out;
    out.reserve(polygon.size());
    for (const QPointF& p : polygon) {
        const QPoint q(static_cast<int>(std::lround(p.x() + shift.x())), static_cast<int>(std::lround(p.y() + shift.y())));
        if (out.isEmpty() || out.back() != q)
            out.append(q);
    }
    return out;
}

} // namespace

MetafileBackEnd::MetafileBackEnd(const GdiDeviceInfo& info) : GdiBackEnd(info)
{
}

QSize MetafileBackEnd::SurfaceSize() const
{
    return QSize(kSurface, kSurface);
}

bool MetafileBackEnd::CanDrawRop2(int rop2) const
{
    return GdiBackEnd::CanDrawRop2(rop2);
}

QRect MetafileBackEnd::Frame() const
{
    // A frame that was set wins over the extent of what was drawn.
    return m_frame ? *m_frame : m_bounds;
}

// Low byte first: 0x1234 goes out as 34 12, and -2 as FE FF.
void MetafileBackEnd::Put16(std::vector<BYTE>& out, int value)
{
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

void MetafileBackEnd::Put32(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

int MetafileBackEnd::Clamp16(int value)
{
    return value < -32768 ? -32768 : value > 32767 ? 32767 : value;
}

MetafileBackEnd::Object MetafileBackEnd::Made(Kind kind, UINT style)
{
    Object object;
    object.kind = kind;
    object.style = style;
    return object;
}

// Compares just the fields that matter for the kind. Patterns are compared by their pixels, so a
// tile built afresh by BrushOf still matches the selected one.
bool MetafileBackEnd::Object::Same(const Object& other) const
{
    if (kind != other.kind || style != other.style)
        return false;
    switch (kind) {
    case kPen:
        return width == other.width && colour == other.colour;
    case kBrush:
        return colour == other.colour && pattern == other.pattern;
    default:
        return font == other.font;
    }
}

// Gives the lowest empty slot that has no delete waiting. A slot whose delete is deferred still
// names an existing object for the player, so it cannot be given out yet. The list does not
// shrink, and its greatest size goes to Assemble.
int MetafileBackEnd::FreeSlot()
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i])
            continue;
        bool pending = false;
        for (int deferred : m_deferredDeletes)
            pending = pending || deferred == static_cast<int>(i);
        if (!pending)
            return static_cast<int>(i);
    }
    m_slots.emplace_back();
    m_maxSlots = std::max(m_maxSlots, static_cast<int>(m_slots.size()));
    return static_cast<int>(m_slots.size() - 1);
}

// Makes the wanted object current for its kind, recording nothing if an equal one already is. The
// new slot is chosen before the old one is freed, so the two differ. With pen A in slot 0 and a
// brush in slot 1, pen B takes slot 2 and frees 0, which the next new object takes when no state
// is saved.
void MetafileBackEnd::Use(const Object& wanted)
{
    int& current = m_current[wanted.kind];
    if (current >= 0 && m_slots[current] && m_slots[current]->Same(wanted))
        return;
    const int slot = FreeSlot();
    switch (wanted.kind) {
    case kPen:
        RecordCreatePen(slot, wanted.style, wanted.width, wanted.colour);
        break;
    case kBrush:
        if (wanted.pattern.isNull())
            RecordCreateBrush(slot, wanted.style, wanted.colour);
        else
            RecordCreatePatternBrush(slot, PackedDib::Write(wanted.pattern, 24));
        break;
    default:
        RecordCreateFont(slot, wanted.font);
        break;
    }
    m_slots[slot] = wanted;
    // The new object is selected before the old one is deleted, so the delete does not hit a
    // selected object.
    RecordSelect(slot);
    if (current >= 0) {
        // Released now, or after the saved state that may still hold it is restored.
        if (m_saved) {
            m_deferredDeletes.push_back(current);
        } else {
            RecordDelete(current);
        }
        m_slots[current].reset();
    }
    current = slot;
}

// An empty entry means the value is unknown, and then the setting is recorded whatever its value.
void MetafileBackEnd::Set(Setting setting, DWORD value)
{
    std::optional<DWORD>& known = m_settings[static_cast<int>(setting)];
    if (known && *known == value)
        return;
    RecordSetting(setting, value);
    known = value;
}

void MetafileBackEnd::ApplyClip(bool clipped, const QRegion& clip)
{
    // Clipping is kept to the clip's bounding rectangle, set inside a saved state so that
    // restoring the state removes it.
    const QRect wanted = clipped ? clip.boundingRect() : QRect();
    if (m_saved && wanted == m_clipRect)
        return;
    // No state is saved and no clip is wanted, so there is nothing to undo.
    if (!m_saved && !clipped)
        return;
    if (m_saved) {
        RecordRestoreDC();
        m_saved = false;
        for (int slot : m_deferredDeletes)
            RecordDelete(slot);
        m_deferredDeletes.clear();
        // The restored state selects what was current at the save: select ours again.
        for (int current : m_current)
            if (current >= 0)
                RecordSelect(current);
        // The restore has also undone settings recorded since the save, so they are forgotten and
        // the next Set records them again.
        for (auto& setting : m_settings)
            setting.reset();
    }
    if (clipped) {
        RecordSaveDC();
        m_saved = true;
        m_clipRect = wanted;
        RecordClipRect(wanted);
    }
}

void MetafileBackEnd::Grow(const QRect& rect)
{
    m_bounds = m_bounds.isEmpty() ? rect : m_bounds.united(rect);
}

MetafileBackEnd::Object MetafileBackEnd::BrushOf(const GdiPaint& paint) const
{
    Object brush = Made(kBrush, BS_NULL);
    if (!paint.brush) {
        brush.style = BS_NULL;
    } else if (paint.brushTexture.isNull()) {
        brush.style = BS_SOLID;
        brush.colour = ToColorRef(paint.brushColor);
    } else {
        // Hatches and patterns travel as the tile they paint, on the background colour.
        brush.style = BS_PATTERN;
        // The tile is made opaque by painting the texture over the background colour, since the
        // texture is transparent where nothing is painted.
        QImage tile(paint.brushTexture.size(), QImage::Format_RGB32);
        tile.fill(QColor::fromRgb(paint.bkColor));
        QPainter painter(&tile);
        painter.drawImage(0, 0, paint.brushTexture);
        painter.end();
        brush.pattern = tile;
    }
    return brush;
}

// Records the subpaths together as one poly-polygon, so that the fill mode can cut holes where
// they overlap. Subpaths that round to a single point are dropped, and if none remain, no object
// or setting is recorded.
void MetafileBackEnd::FillPath(const QPainterPath& path, const GdiPaint& paint)
{
    std::vector<QPolygon> polygons;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        QPolygon rounded = Rounded(polygon, QPointF(0, 0));
        if (rounded.size() >= 2) {
            Grow(rounded.boundingRect());
            polygons.push_back(std::move(rounded));
        }
    }
    if (polygons.empty())
        return;
    // Polygon records also draw an outline with the current pen; the null pen leaves just the
    // interior.
    Use(Made(kPen, PS_NULL));
    Use(BrushOf(paint));
    Set(Setting::PolyFillMode, path.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
    RecordPolyPolygon(polygons);
}

// Draws the subpaths one by one with the pen. Dashes apply to one-pixel pens; wider pens are
// recorded as solid.
void MetafileBackEnd::StrokePath(const QPainterPath& path, const GdiPaint& paint)
{
    Object pen = Made(kPen, PS_SOLID);
    pen.style = paint.penWidth <= 1 ? DashStyle(paint.penDashes) : PS_SOLID;
    pen.width = paint.penWidth <= 1 ? 0 : paint.penWidth;
    pen.colour = ToColorRef(paint.penColor);
    bool any = false;
    // Half the pen width, rounded up, lies outside the outline's points: a width of 3 adds 2 to
    // each side of the bounds.
    const int grow = (paint.penWidth + 1) / 2;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        // Outlines run through pixel centres: back to the pixels' corners.
        QPolygon rounded = Rounded(polygon, QPointF(-0.5, -0.5));
        if (rounded.isEmpty())
            continue;
        if (rounded.size() == 1)
            rounded.append(rounded.front() + QPoint(1, 0)); // a dot
        // Objects are selected at the first subpath that has something to draw, so an empty path
        // leaves no records.
        if (!any) {
            Use(pen);
            Use(Made(kBrush, BS_NULL));
            // Background mode and colour decide how the gaps of a styled line look; a solid line
            // has no gaps and needs neither.
            if (pen.style != PS_SOLID) {
                Set(Setting::BkMode, paint.opaque ? OPAQUE : TRANSPARENT);
                Set(Setting::BkColor, ToColorRef(paint.bkColor));
            }
            any = true;
        }
        Grow(rounded.boundingRect().adjusted(-grow, -grow, grow, grow));
        // A closed outline is a polygon under the hollow brush: readers that fill
        // polylines by default keep it hollow.
        if (rounded.size() > 3 && rounded.front() == rounded.back()) {
            rounded.removeLast();
            RecordPolyPolygon({rounded});
        } else {
            RecordPolyline(rounded);
        }
    }
}

void MetafileBackEnd::DrawFigure(const GdiFigure& figure, const GdiPaint& paint)
{
    if (m_finished || paint.rop2 == R2_NOP)
        return;
    ApplyClip(paint.clipped, paint.clip);
    Set(Setting::Rop2, static_cast<DWORD>(paint.rop2));
    // The interior goes first so that the outline lies on top of it.
    if (paint.brush && !figure.fill.isEmpty())
        FillPath(figure.fill, paint);
    if (paint.pen && !figure.outline.isEmpty())
        StrokePath(figure.outline, paint);
}

void MetafileBackEnd::DrawText(const GdiTextRun& run)
{
    if (m_finished)
        return;
    ApplyClip(run.clipped, run.clip);
    // Text and its backgrounds are recorded with the plain copy mode, whatever mode the last
    // figure left set.
    Set(Setting::Rop2, R2_COPYPEN);
    GdiPaint background;
    background.brush = true;
    background.brushColor = run.bkColor;
    if (run.opaqueRect) {
        QPainterPath box;
        box.addRect(run.rect);
        FillPath(box, background);
    }
    if (run.opaqueCell && !run.cell.isEmpty()) {
        QPainterPath cell;
        cell.addPolygon(run.cell);
        FillPath(cell, background);
    }
    if (run.text.isEmpty())
        return;
    Object font = Made(kFont, 0);
    // A font sized in points is converted with the device's resolution: 12 points at 96 dots per
    // inch are 16 pixels.
    const int pixels = run.font.pixelSize() > 0 ? run.font.pixelSize()
                                                : static_cast<int>(std::lround(run.font.pointSizeF() * m_info.logPixelsY / 72));
    // A negative height asks for the character height, without the internal leading that a cell
    // height includes.
    font.font.height = -pixels;
    // Escapement is in tenths of a degree, so 90 degrees become 900.
    font.font.escapement = static_cast<int>(std::lround(run.angle * 10));
    font.font.weight = run.font.weight();
    font.font.italic = run.font.italic();
    font.font.underline = run.font.underline();
    font.font.strikeOut = run.font.strikeOut();
    font.font.face = run.font.family().toStdString();
    Use(font);
    Set(Setting::TextColor, ToColorRef(run.color));
    // The background has already been filled above, so the text record must not paint its own.
    Set(Setting::BkMode, TRANSPARENT);
    Set(Setting::TextAlign, TA_BASELINE | TA_LEFT);

    // Each character's advance, rounded so that the sum follows the text's width.
    const QFontMetricsF metrics(run.font);
    std::vector<int> advances;
    double along = 0;
    int placed = 0;
    for (int i = 0; i < run.text.size(); ++i) {
        // The running sum is rounded, not each width: three characters of 5.4 give advances 5, 6
        // and 5, which add up to 16 for a width of 16.2, where rounding singly would give 15.
        along += metrics.horizontalAdvance(run.text.at(i));
        const int next = static_cast<int>(std::lround(along));
        advances.push_back(next - placed);
        placed = next;
    }
    const QPoint at(static_cast<int>(std::lround(run.baseline.x())), static_cast<int>(std::lround(run.baseline.y())));
    // The bounds grow by the text's upright box, from ascent to descent, turned about the baseline
    // start.
    QTransform turn;
    turn.translate(at.x(), at.y());
    turn.rotate(-run.angle);
    Grow(turn.mapRect(QRect(0, static_cast<int>(-metrics.ascent()), placed + 1,
                            static_cast<int>(metrics.ascent() + metrics.descent()) + 1)));
    RecordText(at, run.text, advances, run.clipToRect ? &run.rect : nullptr);
}

// Handles the three operations that simply lay down a colour or brush, as a filled rectangle. The
// others return false with nothing recorded.
bool MetafileBackEnd::PatBlt(const QRect& rect, const GdiPaint& paint, DWORD rop)
{
    if (m_finished)
        return false;
    GdiPaint fill = paint;
    fill.pen = false;
    if (rop == WHITENESS || rop == BLACKNESS) {
        // Whiteness and blackness ignore the caller's brush, so colour and texture are both
        // replaced.
        fill.brush = true;
        fill.brushTexture = QImage();
        fill.brushColor = rop == WHITENESS ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    } else if (rop != PATCOPY) {
        return false;
    }
    ApplyClip(fill.clipped, fill.clip);
    Set(Setting::Rop2, R2_COPYPEN);
    QPainterPath box;
    box.addRect(rect);
    FillPath(box, fill);
    return true;
}

// Records the source as a 24-bit bitmap stretched to the rectangle; the raster operation is passed
// on for the player to apply.
bool MetafileBackEnd::Blit(const QRect& rect, const QImage& source, const GdiPaint& paint, DWORD rop)
{
    if (m_finished || source.isNull())
        return false;
    ApplyClip(paint.clipped, paint.clip);
    std::vector<BYTE> dib = PackedDib::Write(source, 24);
    if (dib.empty())
        return false;
    Grow(rect);
    RecordStretchDib(rect, source.size(), dib, rop);
    return true;
}

// A pixel is recorded as a filled square of side 1, from (x, y) to (x + 1, y + 1).
bool MetafileBackEnd::SetPixel(int x, int y, QRgb colour, const GdiPaint& paint)
{
    GdiPaint dot = paint;
    dot.brush = true;
    dot.brushTexture = QImage();
    dot.brushColor = colour;
    return PatBlt(QRect(x, y, 1, 1), dot, PATCOPY);
}

std::vector<BYTE> MetafileBackEnd::Finish()
{
    if (!m_finished) {
        if (m_saved)
            ApplyClip(false, QRegion());
        // From here on the drawing methods record nothing, and those with a result return false. A
        // second call skips this block and assembles the same records again.
        m_finished = true;
    }
    return Assemble(m_maxSlots);
}
