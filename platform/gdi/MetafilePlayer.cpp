/*
 * Replays the bits of a Windows or enhanced metafile on a device context, turning records into the
 * matching CDC calls. PlayInto maps the picture's frame onto a rectangle and passes the bits to
 * PlayEmfRecords, or to PlayWmf, which checks the header and runs PlayWmfRecords. Both loops read
 * through a bounds-checked Reader and keep the objects the picture creates in an ObjectTable that
 * lasts for one playback. A damaged record size ends the loop quietly: what was drawn before it
 * stays, and the picture still counts as played.
 */
#include "MetafilePlayer.h"
#include "CBitmap.h"
#include "CBrush.h"
#include "CDC.h"
#include "CFont.h"
#include "CPen.h"
#include "DibImage.h"
#include "EmfBackEnd.h"
#include "PackedDib.h"
#include "WmfBackEnd.h"
#include "platform/base/CodePage1252.h"
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Bounds-checked little-endian reading of one record's parameters.
class Reader
{
public:
    Reader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    // Subtracts instead of adding, so a huge offset from the file cannot wrap round. With 10
    // bytes, 4 wanted at offset 8 compares 4 with 2 and fails.
    bool Has(size_t at, size_t bytes) const { return at <= m_size && bytes <= m_size - at; }
    // A read past the end gives 0, so a short record plays with zero parameters. The result is
    // signed: bytes FF FF give -1, and callers needing an unsigned word mask it with 0xFFFF to get
    // 65535.
    int S16(size_t at) const { return Has(at, 2) ? static_cast<int16_t>(m_data[at] | m_data[at + 1] << 8) : 0; }
    DWORD U32(size_t at) const
    {
        return Has(at, 4) ? DWORD(m_data[at]) | DWORD(m_data[at + 1]) << 8 | DWORD(m_data[at + 2]) << 16 |
                                DWORD(m_data[at + 3]) << 24
                          : 0;
    }
    int S32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    // Does no check of its own; callers establish the range with Has or Size first.
    const BYTE* At(size_t at) const { return m_data + at; }
    size_t Size() const { return m_size; }

private:
    const BYTE* m_data;
    size_t m_size;
};

// The objects a picture creates, by index.
class ObjectTable
{
public:
    // The lowest free index (Windows metafiles).
    int Free()
    {
        // An empty pointer alone does not make an index free: a failed or unsupported object
        // leaves a null entry that is still taken. Reusing it would shift the indexes of later
        // objects, and select records would then pick the wrong ones.
        for (size_t i = 0; i < m_objects.size(); ++i)
            if (!m_objects[i] && !m_taken[i])
                return static_cast<int>(i);
        // Put ignores the -1, so a picture that creates objects without end stops growing the
        // table here.
        if (m_objects.size() >= 65535)
            return -1;
        m_objects.emplace_back();
        m_taken.push_back(false);
        return static_cast<int>(m_objects.size() - 1);
    }
    void Put(int index, std::unique_ptr<CGdiObject> object)
    {
        // In enhanced metafiles the index comes straight from the record, so this limit also
        // bounds the resize below to 65536 entries.
        if (index < 0 || index > 65535)
            return;
        // Enhanced metafiles choose their own indexes and may skip some. Putting index 5 into an
        // empty table makes six entries, with 0 to 4 still free.
        if (static_cast<size_t>(index) >= m_objects.size()) {
            m_objects.resize(index + 1);
            m_taken.resize(index + 1, false);
        }
        m_objects[index] = std::move(object);
        // Set for a null object too, which reserves the index until a delete record releases it.
        m_taken[index] = true;
    }
    CGdiObject* Get(int index) const
    {
        return index >= 0 && static_cast<size_t>(index) < m_objects.size() ? m_objects[index].get() : nullptr;
    }
    void Delete(int index)
    {
        if (index >= 0 && static_cast<size_t>(index) < m_objects.size()) {
            m_objects[index].reset();
            m_taken[index] = false;
        }
    }

private:
    std::vector<std::unique_ptr<CGdiObject>> m_objects;
    std::vector<bool> m_taken;
};

std::unique_ptr<CGdiObject> MakePen(UINT style, int width, COLORREF colour)
{
    auto pen = std::make_unique<CPen>();
    // The mask keeps the line style and drops the other style bits, such as end caps and joins.
    // The colour loses its top byte, which in a COLORREF is not part of the red, green and blue
    // values.
    if (!pen->CreatePen(static_cast<int>(style & PS_STYLE_MASK), width, colour & 0xFFFFFF))
        return nullptr;
    return pen;
}

std::unique_ptr<CGdiObject> NewBrush(UINT style, COLORREF colour, DWORD hatch)
{
    auto brush = std::make_unique<CBrush>();
    LOGBRUSH record;
    // Styles other than hatched and null fall back to a solid brush in the record's colour.
    // Pattern brushes have their own records and go through MakePatternBrush.
    record.lbStyle = style == BS_HATCHED || style == BS_NULL ? style : BS_SOLID;
    record.lbColor = colour & 0xFFFFFF;
    record.lbHatch = hatch;
    if (!brush->CreateBrushIndirect(&record))
        return nullptr;
    return brush;
}

std::unique_ptr<CGdiObject> MakePatternBrush(const BYTE* dib, size_t size)
{
    const QImage tile = PackedDib::Read(dib, size);
    CBitmap bitmap;
    auto brush = std::make_unique<CBrush>();
    // An unreadable bitmap or a failed creation gives null. The caller still puts that null in the
    // table, so later indexes stay right and selecting it changes nothing.
    if (tile.isNull() || !bitmap.CreateFromImage(tile) || !brush->CreatePatternBrush(&bitmap))
        return nullptr;
    return brush;
}

std::unique_ptr<CGdiObject> MakeFont(LOGFONT& record, const std::string& face)
{
    std::strncpy(record.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&record))
        return nullptr;
    return font;
}

void Select(CDC& dc, CGdiObject* object)
{
    // Null means an index out of range, deleted, or holding an object that could not be made; the
    // current selection then stays.
    if (object)
        dc.SelectObject(object);
}

std::vector<POINT> Points16(const Reader& r, size_t at, size_t count)
{
    std::vector<POINT> points;
    // All or nothing: if the record is too short for the stated count, the result is empty and the
    // callers draw no figure. Checking first also keeps a false count from growing the vector.
    if (!r.Has(at, count * 4))
        return points;
    for (size_t i = 0; i < count; ++i)
        points.push_back(POINT{r.S16(at + 4 * i), r.S16(at + 4 * i + 2)});
    return points;
}

std::vector<POINT> Points32(const Reader& r, size_t at, size_t count)
{
    std::vector<POINT> points;
    if (!r.Has(at, count * 8))
        return points;
    for (size_t i = 0; i < count; ++i)
        points.push_back(POINT{r.S32(at + 8 * i), r.S32(at + 8 * i + 4)});
    return points;
}

// Draws a packed bitmap held in the record at the given offsets.
void StretchDib(CDC& dc, const Reader& r, size_t infoAt, size_t infoSize, size_t bitsAt, size_t bitsSize, int x,
                int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight, DWORD rop)
{
    // The offsets count from the start of the reader's data, after the record header. Both ranges
    // must lie inside the record before At is used on them.
    if (!r.Has(infoAt, infoSize) || !r.Has(bitsAt, bitsSize) || infoSize < sizeof(BITMAPCOREHEADER))
        return;
    // Checked as one block: header and table, then the bits.
    std::vector<BYTE> packed(r.At(infoAt), r.At(infoAt) + infoSize);
    // An enhanced metafile may leave a gap between the table and the bits; copying them end to end
    // closes it, giving the packed form that Parse takes.
    packed.insert(packed.end(), r.At(bitsAt), r.At(bitsAt) + bitsSize);
    PackedDib::Layout layout;
    if (!PackedDib::Parse(packed.data(), packed.size(), layout, infoSize))
        return;
    dc.StretchDIBits(x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, packed.data() + layout.bitsOffset,
                     reinterpret_cast<const BITMAPINFO*>(packed.data()), DIB_RGB_COLORS, rop, layout.imageBytes);
}

void PlayWmfRecords(CDC& dc, const Reader& file, size_t start)
{
    ObjectTable objects;
    size_t at = start;
    while (file.Has(at, 6)) {
        // A record is a 32-bit size in 16-bit words, a 16-bit function number, then the
        // parameters. The size includes these first 6 bytes: 5 words are 10 bytes, 4 of them
        // parameters.
        const DWORD words = file.U32(at);
        const WORD function = static_cast<WORD>(file.S16(at + 4));
        // Fewer than 3 words would not cover the record's own header, and a size of 0 would keep
        // the loop on the same record for ever.
        if (function == WmfBackEnd::META_EOF || words < 3 || !file.Has(at, size_t(words) * 2))
            break;
        // Offsets in the cases below count from the first parameter, not from the record's start.
        const Reader r(file.At(at + 6), size_t(words) * 2 - 6);
        // Moves on before the switch, so a case that breaks off early skips just its own record.
        at += size_t(words) * 2;
        switch (function) {
        case WmfBackEnd::META_SETWINDOWORG:
            // Windows metafiles store most parameters in the reverse of the call's order, so y
            // lies at 0 and x at 2. Point lists, and the position and rectangle of
            // META_EXTTEXTOUT, are exceptions with x first.
            dc.SetWindowOrg(r.S16(2), r.S16(0));
            break;
        case WmfBackEnd::META_SETWINDOWEXT:
            dc.SetWindowExt(r.S16(2), r.S16(0));
            break;
        case WmfBackEnd::META_SETVIEWPORTORG:
            dc.SetViewportOrg(r.S16(2), r.S16(0));
            break;
        case WmfBackEnd::META_SETVIEWPORTEXT:
            dc.SetViewportExt(r.S16(2), r.S16(0));
            break;
        case WmfBackEnd::META_SETMAPMODE:
            dc.SetMapMode(r.S16(0));
            break;
        case WmfBackEnd::META_SETBKMODE:
            dc.SetBkMode(r.S16(0));
            break;
        case WmfBackEnd::META_SETBKCOLOR:
            dc.SetBkColor(r.U32(0) & 0xFFFFFF);
            break;
        case WmfBackEnd::META_SETTEXTCOLOR:
            dc.SetTextColor(r.U32(0) & 0xFFFFFF);
            break;
        case WmfBackEnd::META_SETTEXTALIGN:
            dc.SetTextAlign(static_cast<UINT>(r.S16(0)) & 0xFFFF);
            break;
        case WmfBackEnd::META_SETROP2:
            dc.SetROP2(r.S16(0));
            break;
        case WmfBackEnd::META_SETPOLYFILLMODE:
            dc.SetPolyFillMode(r.S16(0));
            break;
        case WmfBackEnd::META_SAVEDC:
            dc.SaveDC();
            break;
        case WmfBackEnd::META_RESTOREDC:
            // Stays signed, since a negative value counts back from the latest save: -1 is the
            // most recent one.
            dc.RestoreDC(r.S16(0));
            break;
        case WmfBackEnd::META_INTERSECTCLIPRECT:
            // Stored as bottom, right, top, left, hence the falling offsets.
            dc.IntersectClipRect(r.S16(6), r.S16(4), r.S16(2), r.S16(0));
            break;
        case WmfBackEnd::META_SELECTOBJECT:
            Select(dc, objects.Get(r.S16(0) & 0xFFFF));
            break;
        case WmfBackEnd::META_DELETEOBJECT:
            objects.Delete(r.S16(0) & 0xFFFF);
            break;
        case WmfBackEnd::META_CREATEPENINDIRECT:
            // The width is stored as a point at 2, of which x is the width; y at 4 is passed over
            // and the colour follows at 6. The record carries no index: the object takes the
            // lowest free one, as the recorder assumed.
            objects.Put(objects.Free(), MakePen(r.S16(0) & 0xFFFF, r.S16(2), r.U32(6)));
            break;
        case WmfBackEnd::META_CREATEBRUSHINDIRECT:
            objects.Put(objects.Free(), NewBrush(r.S16(0) & 0xFFFF, r.U32(2), r.S16(6) & 0xFFFF));
            break;
        case WmfBackEnd::META_DIBCREATEPATTERNBRUSH:
            // The bitmap begins after two 16-bit fields. A record without one still takes its
            // index, with a null object.
            objects.Put(objects.Free(), r.Size() > 4 ? MakePatternBrush(r.At(4), r.Size() - 4) : nullptr);
            break;
        case WmfBackEnd::META_CREATEFONTINDIRECT: {
            LOGFONT font;
            font.lfHeight = r.S16(0);
            font.lfWidth = r.S16(2);
            font.lfEscapement = r.S16(4);
            font.lfOrientation = r.S16(6);
            font.lfWeight = r.S16(8);
            // These fields are single bytes, read directly instead of through S16, so the range
            // has to be checked here.
            if (r.Has(10, 8)) {
                font.lfItalic = r.At(10)[0];
                font.lfUnderline = r.At(10)[1];
                font.lfStrikeOut = r.At(10)[2];
                font.lfCharSet = r.At(10)[3];
            }
            std::string face;
            // The name ends at a zero byte, after LF_FACESIZE bytes or at the end of the record,
            // whichever comes first; a missing terminator does no harm.
            for (size_t i = 18; r.Has(i, 1) && i < 18 + LF_FACESIZE && *r.At(i); ++i)
                face += static_cast<char>(*r.At(i));
            objects.Put(objects.Free(), MakeFont(font, CodePage1252ToUtf8(face)));
            break;
        }
        // Objects this player does not make still take their index.
        case 0x00F7: // palette
        case 0x01F9: // pattern brush from a device-dependent bitmap
        case 0x06FF: // region
            objects.Put(objects.Free(), nullptr);
            break;
        case WmfBackEnd::META_MOVETO:
            dc.MoveTo(r.S16(2), r.S16(0));
            break;
        case WmfBackEnd::META_LINETO:
            dc.LineTo(r.S16(2), r.S16(0));
            break;
        case WmfBackEnd::META_RECTANGLE:
            dc.Rectangle(r.S16(6), r.S16(4), r.S16(2), r.S16(0));
            break;
        case WmfBackEnd::META_ELLIPSE:
            dc.Ellipse(r.S16(6), r.S16(4), r.S16(2), r.S16(0));
            break;
        case WmfBackEnd::META_ARC:
            // The eight values lie in reverse: end point, start point, then the box from bottom to
            // left, with y before x in the points.
            dc.Arc(r.S16(14), r.S16(12), r.S16(10), r.S16(8), r.S16(6), r.S16(4), r.S16(2), r.S16(0));
            break;
        case WmfBackEnd::META_POLYLINE:
        case WmfBackEnd::META_POLYGON: {
            // The count sits at 0 and the points follow at 2. It is unsigned, so the mask keeps
            // counts above 32767 from turning negative.
            const std::vector<POINT> points = Points16(r, 2, static_cast<size_t>(r.S16(0) & 0xFFFF));
            if (points.empty())
                break;
            if (function == WmfBackEnd::META_POLYLINE)
                dc.Polyline(points.data(), static_cast<int>(points.size()));
            else
                dc.Polygon(points.data(), static_cast<int>(points.size()));
            break;
        }
        case WmfBackEnd::META_POLYPOLYGON: {
            const size_t polygons = static_cast<size_t>(r.S16(0) & 0xFFFF);
            // The point counts come first, then the points of all polygons in one run. With
            // polygons of 3 and 4 points, the counts lie at 2 and 4, and 7 points start at 2 + 2 *
            // 2 = 6.
            if (!r.Has(2, polygons * 2))
                break;
            std::vector<int> counts;
            size_t total = 0;
            for (size_t i = 0; i < polygons; ++i) {
                counts.push_back(r.S16(2 + 2 * i) & 0xFFFF);
                total += static_cast<size_t>(counts.back());
            }
            const std::vector<POINT> points = Points16(r, 2 + 2 * polygons, total);
            // The total was summed from the counts, so PolyPolygon cannot be told of more points
            // than were read.
            if (!points.empty())
                dc.PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
            break;
        }
        case WmfBackEnd::META_TEXTOUT: {
            const size_t count = static_cast<size_t>(r.S16(0) & 0xFFFF);
            // The string is padded to whole words and the position follows it, y first. Five
            // characters take 6 bytes, which puts y at 8 and x at 10.
            const size_t padded = (count + 1) / 2 * 2;
            if (!r.Has(2, padded + 4))
                break;
            const std::string text(reinterpret_cast<const char*>(r.At(2)), count);
            dc.TextOut(r.S16(2 + padded + 2), r.S16(2 + padded), CodePage1252ToUtf8(text));
            break;
        }
        case WmfBackEnd::META_EXTTEXTOUT: {
            const int y = r.S16(0), x = r.S16(2);
            const size_t count = static_cast<size_t>(r.S16(4) & 0xFFFF);
            const UINT options = static_cast<UINT>(r.S16(6)) & 0xFFFF;
            size_t textAt = 8;
            RECT rect{};
            const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
            // The rectangle is in the record only when one of these options is set; its 8 bytes
            // then push the text from 8 to 16.
            if (hasRect) {
                rect = RECT{r.S16(8), r.S16(10), r.S16(12), r.S16(14)};
                textAt = 16;
            }
            if (!r.Has(textAt, count))
                break;
            const std::string text(reinterpret_cast<const char*>(r.At(textAt)), count);
            dc.ExtTextOut(x, y, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &rect : nullptr,
                          CodePage1252ToUtf8(text));
            break;
        }
        case WmfBackEnd::META_STRETCHDIB: {
            const DWORD rop = r.U32(0);
            // The raster operation, source and target fields take 22 bytes, and the bitmap starts
            // right after them. Without this check the size computed below would wrap.
            if (r.Size() < 22)
                break;
            // The packed bitmap fills the rest of the record: split it where the table ends.
            PackedDib::Layout layout;
            std::vector<BYTE> dib(r.At(22), r.At(22) + (r.Size() - 22));
            if (!PackedDib::Parse(dib.data(), dib.size(), layout))
                break;
            // The target position and size lie at 20 down to 14, the source at 12 down to 6. With
            // a 40-byte header and two 4-byte colours, the table ends at 48, so the bits begin at
            // 22 + 48 = 70.
            StretchDib(dc, r, 22, layout.bitsOffset, 22 + layout.bitsOffset, layout.imageBytes, r.S16(20), r.S16(18),
                       r.S16(16), r.S16(14), r.S16(12), r.S16(10), r.S16(8), r.S16(6), rop);
            break;
        }
        default:
            break;
        }
    }
}

void PlayEmfRecords(CDC& dc, const Reader& file)
{
    ObjectTable objects;
    size_t at = 0;
    // Records here start with a 32-bit type and a 32-bit size in bytes that includes both fields.
    // The file header is itself such a record, so playing starts at 0 and the header falls through
    // to the default case.
    while (file.Has(at, 8)) {
        const DWORD type = file.U32(at);
        const DWORD size = file.U32(at + 4);
        // A size below 8 would make size - 8 wrap, and 0 would also stall the loop. Sizes are
        // multiples of 4 in this format, so another value marks a damaged record.
        if (type == EmfBackEnd::EMR_EOF || size < 8 || size % 4 || !file.Has(at, size))
            break;
        const Reader r(file.At(at + 8), size - 8);
        at += size;
        switch (type) {
        case EmfBackEnd::EMR_SETBKMODE:
            dc.SetBkMode(r.S32(0));
            break;
        case EmfBackEnd::EMR_SETBKCOLOR:
            dc.SetBkColor(r.U32(0) & 0xFFFFFF);
            break;
        case EmfBackEnd::EMR_SETTEXTCOLOR:
            dc.SetTextColor(r.U32(0) & 0xFFFFFF);
            break;
        case EmfBackEnd::EMR_SETTEXTALIGN:
            dc.SetTextAlign(r.U32(0));
            break;
        case EmfBackEnd::EMR_SETROP2:
            dc.SetROP2(r.S32(0));
            break;
        case EmfBackEnd::EMR_SETPOLYFILLMODE:
            dc.SetPolyFillMode(r.S32(0));
            break;
        case EmfBackEnd::EMR_SAVEDC:
            dc.SaveDC();
            break;
        case EmfBackEnd::EMR_RESTOREDC:
            dc.RestoreDC(r.S32(0));
            break;
        case EmfBackEnd::EMR_INTERSECTCLIPRECT:
            // Parameters follow the call's order here, left and top first, unlike in the Windows
            // metafile loop.
            dc.IntersectClipRect(r.S32(0), r.S32(4), r.S32(8), r.S32(12));
            break;
        case EmfBackEnd::EMR_SELECTOBJECT: {
            const DWORD handle = r.U32(0);
            // The high bit marks a stock object, which needs no create record: 0x80000005 selects
            // stock object 5, the null brush. Without the bit, the number is an index into the
            // table.
            if (handle & 0x80000000u)
                dc.SelectStockObject(static_cast<int>(handle & 0x7FFFFFFFu));
            else
                Select(dc, objects.Get(static_cast<int>(handle)));
            break;
        }
        case EmfBackEnd::EMR_DELETEOBJECT:
            objects.Delete(r.S32(0));
            break;
        case EmfBackEnd::EMR_CREATEPEN:
            // The record names its index, so Free is not used. Style is at 4, the width's x at 8
            // and the colour at 16; the width's y at 12 is passed over.
            objects.Put(r.S32(0), MakePen(r.U32(4), r.S32(8), r.U32(16)));
            break;
        case EmfBackEnd::EMR_CREATEBRUSHINDIRECT:
            objects.Put(r.S32(0), NewBrush(r.U32(4), r.U32(8), r.U32(12)));
            break;
        case EmfBackEnd::EMR_CREATEDIBPATTERNBRUSHPT: {
            // Header and bits at their offsets (from the record's start) made one block.
            const size_t infoAt = r.U32(8), infoSize = r.U32(12), bitsAt = r.U32(16), bitsSize = r.U32(20);
            // The reader starts after the 8-byte record header, so 8 comes off the stored offsets:
            // 32 in the file is 24 here. An offset below 8 would wrap to a huge number.
            if (infoAt < 8 || bitsAt < 8 || !r.Has(infoAt - 8, infoSize) || !r.Has(bitsAt - 8, bitsSize))
                break;
            std::vector<BYTE> dib(r.At(infoAt - 8), r.At(infoAt - 8) + infoSize);
            dib.insert(dib.end(), r.At(bitsAt - 8), r.At(bitsAt - 8) + bitsSize);
            objects.Put(r.S32(0), MakePatternBrush(dib.data(), dib.size()));
            break;
        }
        case EmfBackEnd::EMR_EXTCREATEFONTINDIRECTW: {
            LOGFONT font;
            font.lfHeight = r.S32(4);
            font.lfWidth = r.S32(8);
            font.lfEscapement = r.S32(12);
            font.lfOrientation = r.S32(16);
            font.lfWeight = r.S32(20);
            // The font description starts at 4, after the index, which puts its style bytes at 24
            // and the face name at 32.
            if (r.Has(24, 4)) {
                font.lfItalic = r.At(24)[0];
                font.lfUnderline = r.At(24)[1];
                font.lfStrikeOut = r.At(24)[2];
            }
            std::u16string face;
            // The name is UTF-16, so it advances two bytes at a time, through at most LF_FACESIZE
            // units or up to a zero unit.
            for (size_t i = 32; r.Has(i, 2) && i < 32 + 2 * LF_FACESIZE && r.S16(i); i += 2)
                face += static_cast<char16_t>(r.S16(i) & 0xFFFF);
            objects.Put(r.S32(0), MakeFont(font, Utf16ToUtf8(face)));
            break;
        }
        case EmfBackEnd::EMR_MOVETOEX:
            dc.MoveTo(r.S32(0), r.S32(4));
            break;
        case EmfBackEnd::EMR_LINETO:
            dc.LineTo(r.S32(0), r.S32(4));
            break;
        case EmfBackEnd::EMR_RECTANGLE:
            dc.Rectangle(r.S32(0), r.S32(4), r.S32(8), r.S32(12));
            break;
        case EmfBackEnd::EMR_ELLIPSE:
            dc.Ellipse(r.S32(0), r.S32(4), r.S32(8), r.S32(12));
            break;
        case EmfBackEnd::EMR_POLYLINE:
        case EmfBackEnd::EMR_POLYGON: {
            // The first 16 bytes are the figure's bounding rectangle, which drawing does not need;
            // the count is at 16 and the points start at 20.
            const std::vector<POINT> points = Points32(r, 20, r.U32(16));
            if (points.empty())
                break;
            if (type == EmfBackEnd::EMR_POLYLINE)
                dc.Polyline(points.data(), static_cast<int>(points.size()));
            else
                dc.Polygon(points.data(), static_cast<int>(points.size()));
            break;
        }
        case EmfBackEnd::EMR_POLYPOLYGON: {
            const size_t polygons = r.U32(16), total = r.U32(20);
            // The counts start at 24, one 32-bit value per polygon, and the points follow: for two
            // polygons, at 24 + 4 * 2 = 32.
            if (!r.Has(24, polygons * 4) || polygons > 0xFFFF)
                break;
            std::vector<int> counts;
            size_t sum = 0;
            for (size_t i = 0; i < polygons; ++i) {
                counts.push_back(r.S32(24 + 4 * i));
                sum += r.U32(24 + 4 * i);
            }
            const std::vector<POINT> points = Points32(r, 24 + 4 * polygons, total);
            // The total is stored apart from the counts and may disagree with them. Unless they
            // match, PolyPolygon would walk past the points read, so the figure is skipped.
            if (!points.empty() && sum == total)
                dc.PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
            break;
        }
        case EmfBackEnd::EMR_EXTTEXTOUTW: {
            const int x = r.S32(28), y = r.S32(32);
            const size_t chars = r.U32(36), offString = r.U32(40);
            const UINT options = r.U32(44);
            const RECT rect{r.S32(48), r.S32(52), r.S32(56), r.S32(60)};
            // The text is found by its offset from the record's start, and its length is counted
            // in UTF-16 units of two bytes.
            if (offString < 8 || !r.Has(offString - 8, chars * 2))
                break;
            std::u16string text;
            for (size_t i = 0; i < chars; ++i)
                text += static_cast<char16_t>(r.S16(offString - 8 + 2 * i) & 0xFFFF);
            const UINT used = options & (ETO_OPAQUE | ETO_CLIPPED);
            // The rectangle's fields are read whether or not they are used, so it is passed on
            // only when opaque or clipped drawing asks for it.
            dc.ExtTextOut(x, y, used, used ? &rect : nullptr, Utf16ToUtf8(text));
            break;
        }
        case EmfBackEnd::EMR_STRETCHDIBITS: {
            const size_t infoAt = r.U32(40), infoSize = r.U32(44), bitsAt = r.U32(48), bitsSize = r.U32(52);
            if (infoAt < 8 || bitsAt < 8)
                break;
            // The target's width and height lie apart from its position, at 64 and 68, after the
            // raster operation at 60. StretchDib checks both ranges, so just the offsets' lower
            // limit is tested above.
            StretchDib(dc, r, infoAt - 8, infoSize, bitsAt - 8, bitsSize, r.S32(16), r.S32(20), r.S32(64), r.S32(68),
                       r.S32(24), r.S32(28), r.S32(32), r.S32(36), r.U32(60));
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

// Draws with whatever mapping dc has and leaves its state changed by the records; PlayInto is the
// form that saves and restores it. False means the header was not accepted, before anything was
// drawn.
bool MetafilePlayer::PlayWmf(CDC& dc, const BYTE* bits, size_t size)
{
    const Reader file(bits, size);
    size_t start = 0;
    // The placeable header is 22 bytes placed in front of the ordinary one.
    if (file.U32(0) == kPlaceableKey)
        start = 22;
    // The ordinary header is 18 bytes and states its own length as 9 words at offset 2. Records
    // therefore start at 18, or at 40 behind a placeable header.
    if (!file.Has(start, 18) || file.S16(start + 2) != 9)
        return false;
    PlayWmfRecords(dc, file, start + 18);
    return true;
}

bool MetafilePlayer::PlayInto(CDC& dc, const BYTE* bits, size_t size, const RECT& rect)
{
    const Reader file(bits, size);
    const int saved = dc.SaveDC();
    // The mode comes first because extents take effect only in the scalable mapping modes; this
    // one lets x and y scale separately to fill rect. The viewport is the target, and the branches
    // below set the window to the picture.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(rect.left, rect.top);
    dc.SetViewportExt(rect.right - rect.left, rect.bottom - rect.top);
    bool played = false;
    // The type alone is just a small number, so the signature at 40 must match as well.
    if (file.U32(0) == EmfBackEnd::EMR_HEADER && file.U32(40) == EmfBackEnd::kSignature) {
        // The frame (0.01 mm) in the recorded device's pixels.
        // The device's size in micrometres when the header holds it, else in millimetres.
        const int deviceX = file.S32(72), deviceY = file.S32(76);
        // The micrometre fields occupy bytes 100 to 107, so a header shorter than 108 bytes has
        // something else there.
        const bool micrometres = file.U32(4) >= 108 && file.S32(100) > 0 && file.S32(104) > 0;
        const long long sizeX = micrometres ? file.S32(100) : file.S32(80) * 1000LL;
        const long long sizeY = micrometres ? file.S32(104) : file.S32(84) * 1000LL;
        if (deviceX > 0 && deviceY > 0 && sizeX > 0 && sizeY > 0) {
            // The frame's 0.01 mm units are 10 micrometres each. On a device 1920 pixels and
            // 508000 micrometres wide, 2540 units give 25400 * 1920 / 508000 = 96 pixels.
            auto toX = [&](int v) { return static_cast<int>(std::llround(v * 10.0 * deviceX / sizeX)); };
            auto toY = [&](int v) { return static_cast<int>(std::llround(v * 10.0 * deviceY / sizeY)); };
            const int left = toX(file.S32(24)), top = toY(file.S32(28));
            dc.SetWindowOrg(left, top);
            // An empty or reversed frame would give a zero or negative extent; 1 is the least that
            // can be scaled by.
            dc.SetWindowExt(std::max(toX(file.S32(32)) - left, 1), std::max(toY(file.S32(36)) - top, 1));
            PlayEmfRecords(dc, file);
            played = true;
        }
    } else if (file.U32(0) == kPlaceableKey && file.Has(0, 22)) {
        // The placeable header holds the picture's box as left, top, right, bottom from offset 6.
        // Window records inside the metafile replace this mapping when they are played.
        dc.SetWindowOrg(file.S16(6), file.S16(8));
        dc.SetWindowExt(file.S16(10) - file.S16(6), file.S16(12) - file.S16(8));
        played = PlayWmf(dc, bits, size);
    } else {
        // Without a placeable header no box is known, so the scale depends on the window records
        // in the metafile itself.
        played = PlayWmf(dc, bits, size);
    }
    // Goes back to the level saved above, which also drops saves the picture left open, and is
    // reached even when nothing could be played.
    dc.RestoreDC(saved);
    return played;
}

BOOL PlayMetaFile(CDC* dc, HMETAFILE metafile)
{
    // A null or stale handle gives empty bits, which end as FALSE below.
    const std::vector<BYTE>& bits = MetafileBits(metafile);
    return dc && !bits.empty() && MetafilePlayer::PlayWmf(*dc, bits.data(), bits.size()) ? TRUE : FALSE;
}

BOOL PlayEnhMetaFile(CDC* dc, HENHMETAFILE metafile, const RECT* rect)
{
    const std::vector<BYTE>& bits = MetafileBits(metafile);
    // Unlike PlayMetaFile, scales the picture to rect and leaves the context's mapping, colours
    // and modes as they were.
    return dc && rect && !bits.empty() && MetafilePlayer::PlayInto(*dc, bits.data(), bits.size(), *rect) ? TRUE
                                                                                                          : FALSE;
}
