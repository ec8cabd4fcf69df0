/*
 * Writes drawing operations as the records of an enhanced metafile. The Record methods build their
 * parameters and pass them to PutRecord, which frames and counts them in m_records. Assemble puts
 * the header in front and the end record behind; the header holds the final size and record count,
 * so only what was recorded before the call is included. Offsets inside a record count from its
 * type field, so they run 8 bytes ahead of positions in the parameter vector.
 */
#include "EmfBackEnd.h"
#include "BITMAPINFO.h"
#include "platform/base/CodePage1252.h"
#include <algorithm>
#include <cmath>

namespace {

// Object handle 0 is the metafile itself.
DWORD Handle(int slot)
{
    return static_cast<DWORD>(slot + 1);
}

} // namespace

EmfBackEnd::EmfBackEnd(const GdiDeviceInfo& info, const std::string& description)
    : MetafileBackEnd(info), m_description(description)
{
}

void EmfBackEnd::PutRecord(DWORD type, const std::vector<BYTE>& parameters)
{
    // Records must be a multiple of 4 bytes long, and the stored size includes the 8 bytes of type
    // and size. Five parameter bytes are padded to 8, giving a size of 16.
    const size_t padded = (parameters.size() + 3) / 4 * 4;
    Put32(m_records, type);
    Put32(m_records, static_cast<DWORD>(8 + padded));
    m_records.insert(m_records.end(), parameters.begin(), parameters.end());
    m_records.resize(m_records.size() + (padded - parameters.size()), 0);
    ++m_count;
}

void EmfBackEnd::PutRect(std::vector<BYTE>& out, const QRect& rect)
{
    // Inclusive bounds; (0, 0, -1, -1) for none.
    if (rect.isEmpty()) {
        for (DWORD value : {0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu})
            Put32(out, value);
        return;
    }
    // QRect's right and bottom are already the last pixel inside, so they go out as they are.
    Put32(out, static_cast<DWORD>(rect.left()));
    Put32(out, static_cast<DWORD>(rect.top()));
    Put32(out, static_cast<DWORD>(rect.right()));
    Put32(out, static_cast<DWORD>(rect.bottom()));
}

void EmfBackEnd::PutPoints(std::vector<BYTE>& out, const QPolygon& points)
{
    for (const QPoint& p : points) {
        Put32(out, static_cast<DWORD>(p.x()));
        Put32(out, static_cast<DWORD>(p.y()));
    }
}

void EmfBackEnd::RecordCreatePen(int slot, UINT style, int width, COLORREF colour)
{
    std::vector<BYTE> p;
    Put32(p, Handle(slot));
    Put32(p, style);
    Put32(p, static_cast<DWORD>(width));
    // The pen width is stored as a point, of which only x counts.
    Put32(p, 0);
    Put32(p, colour);
    PutRecord(EMR_CREATEPEN, p);
}

void EmfBackEnd::RecordCreateBrush(int slot, UINT style, COLORREF colour)
{
    std::vector<BYTE> p;
    Put32(p, Handle(slot));
    Put32(p, style);
    Put32(p, colour);
    Put32(p, 0);
    PutRecord(EMR_CREATEBRUSHINDIRECT, p);
}

void EmfBackEnd::RecordCreatePatternBrush(int slot, const std::vector<BYTE>& dib)
{
    // The header travels apart from the bits.
    const DWORD header = sizeof(BITMAPINFOHEADER);
    // The 8 bytes of type and size plus the six values below: the header starts at 32 and the bits
    // right after it. The DIB must therefore have no colour table or masks between the two, and be
    // no shorter than its header, or the size of the bits would wrap.
    const DWORD fixed = 8 + 24;
    std::vector<BYTE> p;
    Put32(p, Handle(slot));
    Put32(p, DIB_RGB_COLORS);
    Put32(p, fixed);
    Put32(p, header);
    Put32(p, fixed + header);
    Put32(p, static_cast<DWORD>(dib.size() - header));
    p.insert(p.end(), dib.begin(), dib.end());
    PutRecord(EMR_CREATEDIBPATTERNBRUSHPT, p);
}

void EmfBackEnd::RecordCreateFont(int slot, const FontRecord& font)
{
    std::vector<BYTE> p;
    Put32(p, Handle(slot));
    Put32(p, static_cast<DWORD>(font.height));
    // A width of 0 lets the reader choose one to suit the height. The escapement follows twice, as
    // the angle of the line and that of the characters.
    Put32(p, 0);
    Put32(p, static_cast<DWORD>(font.escapement));
    Put32(p, static_cast<DWORD>(font.escapement));
    Put32(p, static_cast<DWORD>(font.weight));
    p.push_back(font.italic);
    p.push_back(font.underline);
    p.push_back(font.strikeOut);
    p.push_back(DEFAULT_CHARSET);
    p.push_back(0);
    p.push_back(0);
    p.push_back(0);
    p.push_back(0);
    // The face field has 32 units; cutting the name at 31 leaves room for the closing null.
    std::u16string face = Utf8ToUtf16(font.face).substr(0, 31);
    face.resize(32, u'\0');
    for (char16_t c : face)
        Put16(p, c);
    PutRecord(EMR_EXTCREATEFONTINDIRECTW, p);
}

void EmfBackEnd::RecordSelect(int slot)
{
    std::vector<BYTE> p;
    Put32(p, Handle(slot));
    PutRecord(EMR_SELECTOBJECT, p);
}

void EmfBackEnd::RecordDelete(int slot)
{
    std::vector<BYTE> p;
    Put32(p, Handle(slot));
    PutRecord(EMR_DELETEOBJECT, p);
}

void EmfBackEnd::RecordSetting(Setting setting, DWORD value)
{
    // Indexed by the Setting value, so the order must stay in step with that enumeration.
    static constexpr DWORD kTypes[] = {EMR_SETBKMODE,  EMR_SETBKCOLOR, EMR_SETTEXTCOLOR,
                                       EMR_SETTEXTALIGN, EMR_SETROP2,  EMR_SETPOLYFILLMODE};
    std::vector<BYTE> p;
    Put32(p, value);
    PutRecord(kTypes[static_cast<int>(setting)], p);
}

void EmfBackEnd::RecordSaveDC()
{
    PutRecord(EMR_SAVEDC, {});
}

void EmfBackEnd::RecordRestoreDC()
{
    std::vector<BYTE> p;
    // A negative number is relative: -1 restores the state saved last.
    Put32(p, static_cast<DWORD>(-1));
    PutRecord(EMR_RESTOREDC, p);
}

void EmfBackEnd::RecordClipRect(const QRect& rect)
{
    std::vector<BYTE> p;
    // Exclusive right and bottom, as the call takes them.
    PutRect(p, rect.adjusted(0, 0, 1, 1));
    PutRecord(EMR_INTERSECTCLIPRECT, p);
}

void EmfBackEnd::RecordPolyPolygon(const std::vector<QPolygon>& polygons)
{
    QRect bounds;
    DWORD points = 0;
    for (const QPolygon& polygon : polygons) {
        bounds = bounds.united(polygon.boundingRect());
        points += static_cast<DWORD>(polygon.size());
    }
    std::vector<BYTE> p;
    PutRect(p, bounds);
    // One polygon fits the simpler record, which needs no list of counts.
    if (polygons.size() == 1) {
        Put32(p, points);
        PutPoints(p, polygons.front());
        PutRecord(EMR_POLYGON, p);
        return;
    }
    Put32(p, static_cast<DWORD>(polygons.size()));
    Put32(p, points);
    // The counts of all polygons come before the first point, since the reader splits the run of
    // points by them. Two triangles give 3, 3 and then six points.
    for (const QPolygon& polygon : polygons)
        Put32(p, static_cast<DWORD>(polygon.size()));
    for (const QPolygon& polygon : polygons)
        PutPoints(p, polygon);
    PutRecord(EMR_POLYPOLYGON, p);
}

void EmfBackEnd::RecordPolyline(const QPolygon& points)
{
    std::vector<BYTE> p;
    PutRect(p, points.boundingRect());
    Put32(p, static_cast<DWORD>(points.size()));
    PutPoints(p, points);
    PutRecord(EMR_POLYLINE, p);
}

void EmfBackEnd::RecordText(const QPoint& at, const QString& text, const std::vector<int>& advances,
                            const QRect* clip)
{
    const std::u16string units = text.toStdU16String();
    const DWORD chars = static_cast<DWORD>(units.size());
    constexpr DWORD kFixed = 76; // record head, bounds, mode, scales, text description
    // The string is padded so that the advances after it start on a 4-byte boundary: 3 characters
    // take 6 bytes and fill 8.
    const DWORD stringBytes = (chars * 2 + 3) / 4 * 4;
    std::vector<BYTE> p;
    PutRect(p, QRect()); // bounds left to the reader
    Put32(p, 1);          // compatible graphics mode
    Put32(p, 0);          // scales: unused in that mode
    Put32(p, 0);
    Put32(p, static_cast<DWORD>(at.x()));
    Put32(p, static_cast<DWORD>(at.y()));
    Put32(p, chars);
    Put32(p, kFixed);
    Put32(p, clip ? ETO_CLIPPED : 0);
    PutRect(p, clip ? clip->adjusted(0, 0, 1, 1) : QRect());
    Put32(p, kFixed + stringBytes);
    for (char16_t unit : units)
        Put16(p, unit);
    // The vector lacks the record's first 8 bytes, hence the subtraction; the advances appended
    // next then land at the offset stored above.
    p.resize(kFixed - 8 + stringBytes, 0);
    // One advance per UTF-16 unit; the second half of a pair advances nothing.
    size_t next = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        // The given advances count a surrogate pair once. For "a", a pair and "b" with advances 5,
        // 9 and 6, the record holds 5, 9, 0 and 6. Advances that run out are written as 0.
        Put32(p, static_cast<DWORD>(low || next >= advances.size() ? 0 : advances[next]));
        if (!low)
            ++next;
    }
    PutRecord(EMR_EXTTEXTOUTW, p);
}

void EmfBackEnd::RecordStretchDib(const QRect& target, const QSize& source, const std::vector<BYTE>& dib, DWORD rop)
{
    const DWORD header = sizeof(BITMAPINFOHEADER);
    // As with the pattern brush, the offsets assume that the bits follow the header directly.
    constexpr DWORD kFixed = 80;
    std::vector<BYTE> p;
    PutRect(p, target);
    Put32(p, static_cast<DWORD>(target.left()));
    Put32(p, static_cast<DWORD>(target.top()));
    Put32(p, 0);
    Put32(p, 0);
    Put32(p, static_cast<DWORD>(source.width()));
    Put32(p, static_cast<DWORD>(source.height()));
    Put32(p, kFixed);
    Put32(p, header);
    Put32(p, kFixed + header);
    Put32(p, static_cast<DWORD>(dib.size() - header));
    Put32(p, DIB_RGB_COLORS);
    Put32(p, rop);
    Put32(p, static_cast<DWORD>(target.width()));
    Put32(p, static_cast<DWORD>(target.height()));
    p.insert(p.end(), dib.begin(), dib.end());
    PutRecord(EMR_STRETCHDIBITS, p);
}

std::vector<BYTE> EmfBackEnd::Assemble(int objects)
{
    // An empty picture still gets a frame of one pixel, and the limits of 1 below prevent a
    // division by zero.
    const QRect frame = Frame().isEmpty() ? QRect(0, 0, 1, 1) : Frame();
    const int dpiX = std::max(m_info.logPixelsX, 1);
    const int dpiY = std::max(m_info.logPixelsY, 1);
    const int deviceWidth = std::max(m_info.horzRes, 1);
    const int deviceHeight = std::max(m_info.vertRes, 1);
    // The frame is stored in hundredths of a millimetre: 96 pixels at 96 dpi are one inch, or
    // 2540.
    auto himetricX = [&](int pixels) { return static_cast<int>(std::lround(pixels * 2540.0 / dpiX)); };
    auto himetricY = [&](int pixels) { return static_cast<int>(std::lround(pixels * 2540.0 / dpiY)); };

    std::u16string description = Utf8ToUtf16(m_description);
    // The description ends with two nulls, and the length in the header counts both.
    description.push_back(u'\0');
    description.push_back(u'\0');
    constexpr DWORD kHeader = 108;
    const DWORD descriptionBytes = static_cast<DWORD>((description.size() * 2 + 3) / 4 * 4);
    const DWORD headerRecord = kHeader + descriptionBytes;
    constexpr DWORD kEof = 20;
    const DWORD total = headerRecord + static_cast<DWORD>(m_records.size()) + kEof;

    std::vector<BYTE> out;
    Put32(out, EMR_HEADER);
    Put32(out, headerRecord);
    PutRect(out, Bounds());
    Put32(out, static_cast<DWORD>(himetricX(frame.left())));
    Put32(out, static_cast<DWORD>(himetricY(frame.top())));
    // The right and bottom edges lie one past the last pixel, so a single pixel still has a size.
    Put32(out, static_cast<DWORD>(himetricX(frame.right() + 1)));
    Put32(out, static_cast<DWORD>(himetricY(frame.bottom() + 1)));
    Put32(out, kSignature);
    Put32(out, 0x10000);
    Put32(out, total);
    // PutRecord has not counted the header and the end record, which are written here directly.
    Put32(out, m_count + 2);
    // One more than the objects, because handle 0 is taken by the metafile.
    Put16(out, objects + 1);
    Put16(out, 0);
    Put32(out, static_cast<DWORD>(description.size()));
    Put32(out, kHeader);
    Put32(out, 0); // palette entries
    Put32(out, static_cast<DWORD>(deviceWidth));
    Put32(out, static_cast<DWORD>(deviceHeight));
    // The device size in millimetres, and further down in micrometres: 1920 pixels at 96 dpi are
    // 508 and 508000.
    Put32(out, static_cast<DWORD>(std::lround(deviceWidth * 25.4 / dpiX)));
    Put32(out, static_cast<DWORD>(std::lround(deviceHeight * 25.4 / dpiY)));
    Put32(out, 0); // no pixel format
    Put32(out, 0);
    Put32(out, 0); // no OpenGL
    Put32(out, static_cast<DWORD>(std::lround(deviceWidth * 25400.0 / dpiX)));
    Put32(out, static_cast<DWORD>(std::lround(deviceHeight * 25400.0 / dpiY)));
    for (char16_t c : description)
        Put16(out, c);
    // Pads the description to the length already stored in headerRecord, so that the first record
    // starts where the reader looks for it.
    out.resize(headerRecord, 0);
    out.insert(out.end(), m_records.begin(), m_records.end());
    Put32(out, EMR_EOF);
    Put32(out, kEof);
    Put32(out, 0);
    Put32(out, 16);
    // The end record repeats its size as its last value, so that it can be found from the end of
    // the file.
    Put32(out, kEof);
    return out;
}
