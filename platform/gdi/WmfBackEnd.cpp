/*
 * Turns drawing calls into 16-bit metafile records and joins them into one byte stream. Each
 * Record method lays out its parameter words in the order the format wants and hands them to
 * PutRecord, which adds the size and function and appends the result to m_records. Assemble then
 * puts a header and the window records in front of what has gathered there and an end record after
 * it. Coordinates pass through Clamp16 on the way, as the records hold only 16 bits for each.
 */
#include "WmfBackEnd.h"
#include "platform/base/CodePage1252.h"
#include <algorithm>

WmfBackEnd::WmfBackEnd(const GdiDeviceInfo& info) : MetafileBackEnd(info)
{
}

// The size counts the record's own three header words as well as the parameters. Five parameter
// bytes make 3 + 3 = 6 words: six header bytes, the five, and one zero to fill the last word. As
// every record thus has an even length, Assemble can halve byte counts without a remainder.
void WmfBackEnd::PutRecord(WORD function, const std::vector<BYTE>& parameters)
{
    // Parameters come in whole words.
    const DWORD words = 3 + static_cast<DWORD>((parameters.size() + 1) / 2);
    Put32(m_records, words);
    Put16(m_records, function);
    m_records.insert(m_records.end(), parameters.begin(), parameters.end());
    if (parameters.size() % 2)
        m_records.push_back(0);
    // The file header must give the largest record, so everything that goes into m_records has to
    // come through here.
    m_maxRecordWords = std::max(m_maxRecordWords, words);
}

void WmfBackEnd::PutPoints(std::vector<BYTE>& out, const QPolygon& points)
{
    for (const QPoint& p : points) {
        Put16(out, Clamp16(p.x()));
        Put16(out, Clamp16(p.y()));
    }
}

// The slot is not written: a player puts each new object in the lowest free place of its table.
// The slot numbers given to RecordSelect and RecordDelete must follow that same rule. This holds
// for the brush and font records below too.
void WmfBackEnd::RecordCreatePen(int, UINT style, int width, COLORREF colour)
{
    std::vector<BYTE> p;
    Put16(p, static_cast<int>(style));
    Put16(p, Clamp16(width));
    // The pen's width is stored as a point, and its y is not used.
    Put16(p, 0);
    Put32(p, colour);
    PutRecord(META_CREATEPENINDIRECT, p);
}

void WmfBackEnd::RecordCreateBrush(int, UINT style, COLORREF colour)
{
    std::vector<BYTE> p;
    Put16(p, static_cast<int>(style));
    Put32(p, colour);
    // The hatch style, which takes its word in the record whatever the brush style.
    Put16(p, 0);
    PutRecord(META_CREATEBRUSHINDIRECT, p);
}

void WmfBackEnd::RecordCreatePatternBrush(int, const std::vector<BYTE>& dib)
{
    constexpr int kDibPattern = 5;
    std::vector<BYTE> p;
    Put16(p, kDibPattern);
    Put16(p, DIB_RGB_COLORS);
    p.insert(p.end(), dib.begin(), dib.end());
    PutRecord(META_DIBCREATEPATTERNBRUSH, p);
}

void WmfBackEnd::RecordCreateFont(int, const FontRecord& font)
{
    std::vector<BYTE> p;
    Put16(p, Clamp16(font.height));
    Put16(p, 0);
    // The same angle goes out twice, first for the line of text and then for the single
    // characters.
    Put16(p, font.escapement);
    Put16(p, font.escapement);
    Put16(p, font.weight);
    p.push_back(font.italic);
    p.push_back(font.underline);
    p.push_back(font.strikeOut);
    p.push_back(ANSI_CHARSET);
    p.push_back(0); // default output precision
    p.push_back(0); // default clip precision
    p.push_back(0); // default quality
    p.push_back(0); // default pitch and family
    // The face field is 32 bytes with its ending zero, so at most 31 bytes of the name are kept
    // and resize fills the rest with zeros.
    std::string face = Utf8ToCodePage1252(font.face).substr(0, 31);
    face.resize(32, '\0');
    p.insert(p.end(), face.begin(), face.end());
    PutRecord(META_CREATEFONTINDIRECT, p);
}

void WmfBackEnd::RecordSelect(int slot)
{
    std::vector<BYTE> p;
    Put16(p, slot);
    PutRecord(META_SELECTOBJECT, p);
}

void WmfBackEnd::RecordDelete(int slot)
{
    std::vector<BYTE> p;
    Put16(p, slot);
    PutRecord(META_DELETEOBJECT, p);
}

void WmfBackEnd::RecordSetting(Setting setting, DWORD value)
{
    std::vector<BYTE> p;
    switch (setting) {
    case Setting::BkColor:
        Put32(p, value);
        PutRecord(META_SETBKCOLOR, p);
        return;
    case Setting::TextColor:
        Put32(p, value);
        PutRecord(META_SETTEXTCOLOR, p);
        return;
    case Setting::BkMode:
        Put16(p, static_cast<int>(value));
        PutRecord(META_SETBKMODE, p);
        return;
    case Setting::TextAlign:
        Put16(p, static_cast<int>(value));
        PutRecord(META_SETTEXTALIGN, p);
        return;
    case Setting::Rop2:
        Put16(p, static_cast<int>(value));
        PutRecord(META_SETROP2, p);
        return;
    case Setting::PolyFillMode:
        Put16(p, static_cast<int>(value));
        PutRecord(META_SETPOLYFILLMODE, p);
        return;
    }
}

void WmfBackEnd::RecordSaveDC()
{
    PutRecord(META_SAVEDC, {});
}

void WmfBackEnd::RecordRestoreDC()
{
    std::vector<BYTE> p;
    // A negative number counts back from the present state, so -1 returns to the latest save.
    Put16(p, -1);
    PutRecord(META_RESTOREDC, p);
}

// Parameters run from last to first: bottom, right, top, left. QRect's right and bottom are the
// last pixels inside, while the record wants the edge beyond them: left 10 and width 5 give
// right() 14, written as 15.
void WmfBackEnd::RecordClipRect(const QRect& rect)
{
    std::vector<BYTE> p;
    Put16(p, Clamp16(rect.bottom() + 1));
    Put16(p, Clamp16(rect.right() + 1));
    Put16(p, Clamp16(rect.top()));
    Put16(p, Clamp16(rect.left()));
    PutRecord(META_INTERSECTCLIPRECT, p);
}

void WmfBackEnd::RecordPolyPolygon(const std::vector<QPolygon>& polygons)
{
    std::vector<BYTE> p;
    // A single polygon takes the shorter record, without a polygon count: a triangle needs 1 + 6
    // parameter words. Two triangles need 1 + 2 + 12, as all the point counts come before the
    // first point.
    if (polygons.size() == 1) {
        Put16(p, static_cast<int>(polygons.front().size()));
        PutPoints(p, polygons.front());
        PutRecord(META_POLYGON, p);
        return;
    }
    Put16(p, static_cast<int>(polygons.size()));
    for (const QPolygon& polygon : polygons)
        Put16(p, static_cast<int>(polygon.size()));
    for (const QPolygon& polygon : polygons)
        PutPoints(p, polygon);
    PutRecord(META_POLYPOLYGON, p);
}

void WmfBackEnd::RecordPolyline(const QPolygon& points)
{
    std::vector<BYTE> p;
    Put16(p, static_cast<int>(points.size()));
    PutPoints(p, points);
    PutRecord(META_POLYLINE, p);
}

void WmfBackEnd::RecordText(const QPoint& at, const QString& text, const std::vector<int>& advances,
                            const QRect* clip)
{
    // Converted first because the count written below is of code page bytes, not of the characters
    // in the QString.
    const std::string bytes = Utf8ToCodePage1252(text.toStdString());
    std::vector<BYTE> p;
    Put16(p, Clamp16(at.y()));
    Put16(p, Clamp16(at.x()));
    Put16(p, static_cast<int>(bytes.size()));
    Put16(p, clip ? ETO_CLIPPED : 0);
    // The rectangle is there only when the option word says so. Unlike the parameters of a clip
    // record it runs left, top, right, bottom.
    if (clip) {
        Put16(p, Clamp16(clip->left()));
        Put16(p, Clamp16(clip->top()));
        Put16(p, Clamp16(clip->right() + 1));
        Put16(p, Clamp16(clip->bottom() + 1));
    }
    p.insert(p.end(), bytes.begin(), bytes.end());
    if (bytes.size() % 2)
        p.push_back(0);
    // One advance per byte; characters outside the code page became one byte each.
    for (size_t i = 0; i < bytes.size(); ++i)
        Put16(p, i < advances.size() ? advances[i] : 0);
    PutRecord(META_EXTTEXTOUT, p);
}

void WmfBackEnd::RecordStretchDib(const QRect& target, const QSize& source, const std::vector<BYTE>& dib, DWORD rop)
{
    std::vector<BYTE> p;
    Put32(p, rop);
    Put16(p, DIB_RGB_COLORS);
    Put16(p, source.height());
    Put16(p, source.width());
    // The source offset, y then x: the whole bitmap is taken, starting at its origin.
    Put16(p, 0);
    Put16(p, 0);
    Put16(p, Clamp16(target.height()));
    Put16(p, Clamp16(target.width()));
    Put16(p, Clamp16(target.top()));
    Put16(p, Clamp16(target.left()));
    p.insert(p.end(), dib.begin(), dib.end());
    PutRecord(META_STRETCHDIB, p);
}

std::vector<BYTE> WmfBackEnd::Assemble(int objects)
{
    // The picture's window: its frame.
    const QRect frame = Frame();
    std::vector<BYTE> head;
    {
        // PutRecord can only append to m_records, so the drawing's records are set aside while the
        // two window records are made, then put back. Going through PutRecord also counts these
        // two towards the largest record.
        const std::vector<BYTE> saved = std::move(m_records);
        m_records.clear();
        std::vector<BYTE> p;
        Put16(p, Clamp16(frame.top()));
        Put16(p, Clamp16(frame.left()));
        PutRecord(META_SETWINDOWORG, p);
        p.clear();
        // An extent of zero could not be scaled to a viewport, so an empty frame counts as one
        // unit.
        Put16(p, Clamp16(std::max(frame.height(), 1)));
        Put16(p, Clamp16(std::max(frame.width(), 1)));
        PutRecord(META_SETWINDOWEXT, p);
        head = std::move(m_records);
        m_records = saved;
    }
    std::vector<BYTE> out;
    // Nine words of header and three of end record surround the rest. With no drawing at all the
    // two window records give 20 bytes, so 9 + 10 + 3 = 22 words.
    const DWORD words = 9 + static_cast<DWORD>((head.size() + m_records.size()) / 2) + 3;
    Put16(out, 1);      // in memory
    Put16(out, 9);      // header words
    Put16(out, 0x0300); // version
    Put32(out, words);
    Put16(out, objects);
    Put32(out, m_maxRecordWords > 5 ? m_maxRecordWords : 5);
    Put16(out, 0);
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), m_records.begin(), m_records.end());
    Put32(out, 3);
    Put16(out, META_EOF);
    return out;
}
