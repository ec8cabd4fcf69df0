// Text of the scaled drawing context: aligned text output, rotated multi-line blocks,
// measuring them, and word wrapping into a box.
#include "Sdc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/base/CodePage1252.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Half a degree: rotations closer to a whole turn than this draw upright.
constexpr double kTextAngleTolerance = 0.0087266465;

std::string TrimTrailing(std::string text, const char* characters)
{
    const std::size_t end = text.find_last_not_of(characters);
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// The length of the UTF-8 sequence starting at the byte (1 for stray continuation bytes).
std::size_t CodePointLength(const std::string& text, std::size_t at)
{
    std::size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Mode 0: one line without carriage return, else the pieces between runs of line feeds
// without their trailing blanks and carriage returns.
void SplitAtLineFeeds(const std::string& text, std::vector<std::string>& lines)
{
    if (text.find('\r') == std::string::npos) {
        lines.push_back(text);
        return;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t feed = text.find('\n', start);
        const std::string piece = text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        lines.push_back(TrimTrailing(piece, " \r"));
        if (feed == std::string::npos)
            break;
        start = text.find_first_not_of('\n', feed);
        if (start == std::string::npos)
            break;
    }
}

// The characters of the text as the lines wrapped from it hold them, as code page 1252
// bytes: printable characters only, with line breaks only as a carriage return and a line
// feed, which no line keeps. False for any other text.
bool LineBytes(const std::string& text, std::string& bytes)
{
    if (text.find_first_of("\r\n") == std::string::npos)
        return ToPrintableCodePage1252(text, bytes);
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (text[i] == '\r' || text[i] == '\n')
            return false;
        joined += text[i];
    }
    return ToPrintableCodePage1252(joined, bytes);
}

// The rectangle grown by the amount each way, kept within the coordinates.
SRect Grown(const SRect& r, int by)
{
    return SRect(SaturateToInt(static_cast<long long>(r.left) - by), SaturateToInt(static_cast<long long>(r.top) + by),
                 SaturateToInt(static_cast<long long>(r.right) + by),
                 SaturateToInt(static_cast<long long>(r.bottom) - by));
}

} // namespace

// --- metrics and alignment -------------------------------------------------------------

bool Sdc::TextAscentDescent(int& ascent, int& descent)
{
    TEXTMETRIC tm;
    if (!CDC::GetTextMetrics(&tm))
        return false;
    ascent = tm.tmAscent;
    descent = tm.tmDescent;
    if (tm.tmHeight == 0) {
        const int height = GetTextExtent("Xj").cy;
        if (ascent == 0) {
            descent = height / 4;
            ascent = height - descent;
        }
    }
    return true;
}

UINT Sdc::HorizontalTextAlign() const
{
    if (m_nHAlign == kAlignLeft)
        return TA_LEFT;
    if (m_nHAlign == kAlignRight)
        return TA_RIGHT;
    return TA_CENTER;
}

// --- text output -----------------------------------------------------------------------

BOOL Sdc::TextOut(int x, int y, const std::string& text)
{
    const COLORREF oldText = CDC::SetTextColor(GetEffectiveTextColor());
    const COLORREF oldBk = CDC::GetBkColor();
    int oldMode = 0;
    if (m_crTextBk != kNoColor) {
        oldMode = CDC::SetBkMode(OPAQUE);
        CDC::SetBkColor(MapColor(m_crTextBk));
    } else {
        oldMode = CDC::SetBkMode(TRANSPARENT);
    }

    BOOL ok = FALSE;
    if (m_nVAlign == kAlignMiddle) {
        int a = 0;
        int d = 0;
        if (TextAscentDescent(a, d)) {
            CDC::SetTextAlign(TA_BASELINE | HorizontalTextAlign());
            const long long baseline = static_cast<long long>(y) + d - (static_cast<long long>(a) + d) / 2;
            ok = CDC::TextOut(x, SaturateToInt(baseline), text);
        }
    } else if (m_nVAlign == kAlignBottom) {
        // Bottom alignment always starts at the point.
        CDC::SetTextAlign(TA_BOTTOM | TA_LEFT);
        ok = CDC::TextOut(x, y, text);
    } else {
        CDC::SetTextAlign(TA_TOP | HorizontalTextAlign());
        ok = CDC::TextOut(x, y, text);
    }

    CDC::SetTextAlign(TA_LEFT | TA_TOP);
    CDC::SetBkMode(oldMode);
    CDC::SetBkColor(oldBk);
    CDC::SetTextColor(oldText);
    return ok;
}

SPointQuad Sdc::DrawRotatedText(const std::vector<std::string>& lines, const SRect& box, double angle,
                                 SPointQuad* measured)
{
    return LayOutText(lines, box, angle, true, 0, measured);
}

SPointQuad Sdc::MeasureTextInBox(const std::vector<std::string>& lines, const SRect& box, double angle, int margin)
{
    return LayOutText(lines, box, angle, false, margin);
}

bool Sdc::BlockMetrics(const SRect& box, double angle, int& ascent, int& descent, SPointQuad& unread)
{
    // A turned block needs a font record to turn.
    if (angle != 0.0 && !m_pFont)
        GetFont();
    if (TextAscentDescent(ascent, descent))
        return true;
    unread = SPointQuad(box);
    if (angle != 0.0)
        unread.Rotate(angle, box.Center());
    return false;
}

SPointQuad Sdc::LayOutText(const std::vector<std::string>& lines, const SRect& box, double angle, bool draw,
                           int margin, SPointQuad* measured)
{
    const SPoint centre = box.Center();
    if (lines.empty()) {
        if (measured)
            *measured = SPointQuad(box);
        return SPointQuad(box);
    }

    if (draw && angle != 0.0 && m_crTextBk != kNoColor) {
        const SPointQuad block = MeasureTextInBox(lines, box, angle, 0);
        CPen* previousPen = PenToRestore();
        CBrush* previousBrush = BrushToRestore();
        CBrush* brush = nullptr;
        if (m_brushCache.Find(SolidBrush(MapColor(m_crTextBk)), brush) && brush) {
            CDC::SelectObject(brush);
            CDC::SelectStockObject(NULL_PEN);
            const POINT corners[4] = {block.p0.ToPOINT(), block.p1.ToPOINT(), block.p2.ToPOINT(), block.p3.ToPOINT()};
            CDC::Polygon(corners, 4);
        }
        RestoreBrush(previousBrush);
        RestorePen(previousPen);
    }

    int a = 0;
    int d = 0;
    if (SPointQuad unread; !BlockMetrics(box, angle, a, d, unread)) {
        if (measured)
            *measured = unread;
        return unread;
    }

    // The line height of the font as selected, before it is turned.
    const LineMetrics metrics{a, d, m_nLineHeight};
    if (angle != 0.0)
        angle = NormalizeAngle(angle, kTextAngleTolerance);

    COLORREF oldText = 0;
    COLORREF oldBk = 0;
    int oldMode = 0;
    if (draw) {
        oldText = CDC::SetTextColor(GetEffectiveTextColor());
        oldBk = CDC::GetBkColor();
        if (angle == 0.0 && m_crTextBk != kNoColor) {
            oldMode = CDC::SetBkMode(OPAQUE);
            CDC::SetBkColor(MapColor(m_crTextBk));
        } else {
            oldMode = CDC::SetBkMode(TRANSPARENT);
        }
        CDC::SetTextAlign(TA_BASELINE | HorizontalTextAlign());
    }

    const int escapement = angle != 0.0 ? -10 * RadToDegRounded(angle) : 0;
    const bool turnFont =
        m_pFont && (m_fontRec.lfEscapement != escapement || m_fontRec.lfOrientation != escapement);
    const LOGFONT oldFont = m_fontRec;
    const int oldHeight = m_nFontHeight;
    if (turnFont) {
        LOGFONT turned = m_fontRec;
        turned.lfEscapement = escapement;
        turned.lfOrientation = escapement;
        turned.lfClipPrecision = CLIP_LH_ANGLES;
        SelectFontHeight(turned, oldHeight);
    }

    SRect block;
    const long long n = static_cast<long long>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LinePlace place = PlaceLine(box, n, static_cast<long long>(i), GetTextExtent(lines[i]).cx, metrics);
        if (i == 0)
            block = place.extent;
        else
            block.Union(place.extent);
        if (draw) {
            SPoint at(place.x, place.y);
            if (angle != 0.0)
                at.Rotate(angle, centre);
            CDC::TextOut(at.x, at.y, lines[i]);
        }
    }

    if (turnFont)
        SelectFontHeight(oldFont, oldHeight);
    if (measured) {
        *measured = SPointQuad(block);
        if (angle != 0.0)
            measured->Rotate(angle, centre);
    }
    int grow = 0;
    if (draw) {
        CDC::SetTextAlign(TA_LEFT | TA_TOP);
        CDC::SetBkMode(oldMode);
        CDC::SetBkColor(oldBk);
        CDC::SetTextColor(oldText);
        grow = 2 * static_cast<int>(std::ceil(m_dLogUnitsPerPixel));
    } else if (margin != 0) {
        grow = TruncateToInt(std::ceil(m_dLogUnitsPerPixel * margin));
    }
    block.Inflate(grow, grow);
    SPointQuad quad(block);
    if (angle != 0.0)
        quad.Rotate(angle, centre);
    return quad;
}

Sdc::LinePlace Sdc::PlaceLine(const SRect& box, long long lines, long long i, int width,
                              const LineMetrics& metrics) const
{
    const long long lineHeight = metrics.lineHeight;
    const long long ascent = metrics.ascent;
    const long long descent = metrics.descent;
    const long long boxHeight = static_cast<long long>(box.top) - box.bottom;
    long long offset = 0;
    if (m_nVAlign == kAlignBottom)
        offset = boxHeight - lines * lineHeight;
    else if (m_nVAlign == kAlignMiddle)
        offset = (boxHeight - lines * lineHeight) / 2;
    long long anchorX = box.left;
    if (m_nHAlign == kAlignRight)
        anchorX = box.right;
    else if (m_nHAlign != kAlignLeft)
        anchorX = (static_cast<long long>(box.left) + box.right) / 2;
    const long long firstBaseline = static_cast<long long>(box.top) - offset - ascent;
    LinePlace place;
    place.x = SaturateToInt(anchorX);
    place.y = SaturateToInt(firstBaseline - i * lineHeight);
    long long left = place.x;
    if (m_nHAlign == kAlignRight)
        left = static_cast<long long>(place.x) - width;
    else if (m_nHAlign != kAlignLeft)
        left = static_cast<long long>(place.x) - width / 2 - 1;
    place.extent = SRect(SaturateToInt(left), SaturateToInt(place.y + ascent), SaturateToInt(left + width),
                         SaturateToInt(place.y - descent));
    return place;
}

bool Sdc::BoundTextInBox(const std::string& text, const SRect& box, double angle, int mode, SRect& bound)
{
    std::string bytes;
    if (!LineBytes(text, bytes))
        return false;
    // As LayOutText measures.
    const SPoint centre = box.Center();
    int a = 0;
    int d = 0;
    if (SPointQuad unread; !BlockMetrics(box, angle, a, d, unread)) {
        bound = unread.Bounds();
        return true;
    }
    // Every line is a piece of the text: there are no more of them than its bytes and one,
    // none is wider than all its characters. Without a line break the text is one line as
    // typed, and in the wrapping modes where it fits the box's width. A line's place moves one
    // way with its index and its width, so the first and last lines of a block, empty and
    // at the widest, hold every line of it. The first line's top and the last line's
    // bottom move one way with the count of lines too, where lines go down the page: one
    // line and the most hold the blocks of every count between.
    const LineMetrics metrics{a, d, m_nLineHeight};
    const int widest = GetTextExtentBound(bytes).cx;
    const bool wraps = mode == kWrapSplitWords || mode == kWrapWholeWords;
    const bool oneLine = text.find('\r') == std::string::npos &&
                         (!wraps || widest <= static_cast<long long>(box.right) - box.left);
    long long most = oneLine ? 1 : static_cast<long long>(text.size()) + 1;
    // Whole words in one paragraph fit the box's height, or are spread over the rows it
    // holds (where the block's height is not cut at the end of int).
    const long long boxHeight = static_cast<long long>(box.top) - box.bottom;
    if (mode == kWrapWholeWords && text.find('\r') == std::string::npos && metrics.lineHeight > 0 &&
        boxHeight < std::numeric_limits<int>::max())
        most = std::min(most, std::max(1LL, std::llabs(boxHeight / metrics.lineHeight)));
    SRect block = PlaceLine(box, 1, 0, 0, metrics).extent;
    const auto hold = [&](long long n) {
        for (const long long i : {0LL, n - 1}) {
            block.Union(PlaceLine(box, n, i, 0, metrics).extent);
            block.Union(PlaceLine(box, n, i, widest, metrics).extent);
        }
    };
    if (metrics.lineHeight >= 0) {
        hold(1);
        hold(most);
    } else {
        for (long long n = 1; n <= most; ++n)
            hold(n);
    }
    if (angle != 0.0)
        angle = NormalizeAngle(angle, kTextAngleTolerance);
    SPointQuad quad(block);
    if (angle != 0.0)
        quad.Rotate(angle, centre);
    bound = quad.Bounds();
    // Each turned corner is rounded to whole units on its own.
    if (angle != 0.0)
        bound = Grown(bound, 2);
    return true;
}

// --- wrapping --------------------------------------------------------------------------

SSize Sdc::WrapText(const std::string& text, std::vector<std::string>& lines, const SRect& box, int mode)
{
    // Whole words, a box too low for two rows, a text without line breaks wider than the
    // box: the text is one line however its words measure (rows the box cannot hold are
    // spread over the one it holds), so the words are not measured one by one. Boxes one
    // line high whose notes run past them, as big drawings have, meet this in every fit
    // and draw.
    const long long boxHeight = static_cast<long long>(box.top) - box.bottom;
    if (m_shortcuts.wrappingLowBoxesWhole && mode == kWrapWholeWords && m_nLineHeight > 0 && boxHeight < 2LL * m_nLineHeight &&
        boxHeight > -2LL * m_nLineHeight) {
        const std::string trimmed = TrimTrailing(text, " ");
        if (!trimmed.empty() && trimmed.find_first_of("\r\n") == std::string::npos) {
            const int width = GetTextExtent(trimmed).cx;
            if (width > static_cast<long long>(box.right) - box.left) {
                lines.assign(1, trimmed);
                return SSize(std::max(0, width), m_nLineHeight);
            }
        }
    }
    return WrapTextPlain(text, lines, box, mode);
}

SSize Sdc::WrapTextPlain(const std::string& text, std::vector<std::string>& lines, const SRect& box, int mode)
{
    lines.clear();
    const std::string trimmed = TrimTrailing(text, " ");
    if (trimmed.empty())
        return SSize(0, 0);
    const bool hasReturn = trimmed.find('\r') != std::string::npos;
    const long long boxWidth = static_cast<long long>(box.right) - box.left;
    auto width = [this](const std::string& s) { return static_cast<long long>(GetTextExtent(s).cx); };
    auto extentOf = [&]() {
        long long widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, width(line));
        return SSize(SaturateToInt(widest),
                     SaturateToInt(static_cast<long long>(lines.size()) * m_nLineHeight));
    };

    if (mode != kWrapSplitWords && mode != kWrapWholeWords) {
        SplitAtLineFeeds(trimmed, lines);
        return extentOf();
    }

    if (!hasReturn) {
        const SIZE own = GetTextExtent(trimmed);
        if (own.cx <= boxWidth) {
            lines.push_back(trimmed);
            return SSize(own.cx, own.cy);
        }
    }

    // Paragraphs between carriage returns, line feeds dropped.
    std::string joined;
    for (char c : trimmed)
        if (c != '\n')
            joined += c;
    std::vector<std::string> paragraphs;
    for (std::size_t start = 0;;) {
        const std::size_t cr = joined.find('\r', start);
        paragraphs.push_back(joined.substr(start, cr == std::string::npos ? std::string::npos : cr - start));
        if (cr == std::string::npos)
            break;
        start = cr + 1;
    }

    for (const std::string& paragraph : paragraphs) {
        const std::string s = paragraph + ' ';
        const std::size_t before = lines.size();
        std::size_t lineStart = 0;
        std::size_t candidateEnd = std::string::npos; // the line would end here
        std::size_t candidateNext = 0;                // and the next one start here
        std::size_t i = 0;
        while (i < s.size()) {
            const bool endsWord = s[i] == ' ' && i > lineStart && s[i - 1] != ' ';
            if (!endsWord) {
                ++i;
                continue;
            }
            if (width(s.substr(lineStart, i - lineStart)) <= boxWidth) {
                candidateEnd = i;
                candidateNext = s.find_first_not_of(' ', i);
                if (candidateNext == std::string::npos)
                    candidateNext = s.size();
                i = candidateNext;
                continue;
            }
            if (candidateEnd != std::string::npos) {
                lines.push_back(s.substr(lineStart, candidateEnd - lineStart));
                lineStart = candidateNext;
                candidateEnd = std::string::npos;
                i = lineStart;
                continue;
            }
            if (mode == kWrapWholeWords) {
                lines.push_back(s.substr(lineStart, i - lineStart));
                lineStart = s.find_first_not_of(' ', i);
                if (lineStart == std::string::npos)
                    lineStart = s.size();
                i = lineStart;
                continue;
            }
            // The longest prefix of the word that fits, at least one character.
            std::size_t take = CodePointLength(s, lineStart);
            for (std::size_t next = take + CodePointLength(s, lineStart + take); lineStart + next <= i;
                 next += CodePointLength(s, lineStart + next)) {
                if (width(s.substr(lineStart, next)) > boxWidth)
                    break;
                take = next;
            }
            lines.push_back(s.substr(lineStart, take));
            lineStart += take;
            i = lineStart;
        }
        if (candidateEnd != std::string::npos)
            lines.push_back(s.substr(lineStart, candidateEnd - lineStart));
        if (lines.size() == before)
            lines.emplace_back();
    }

    SSize extent = extentOf();
    if (mode == kWrapSplitWords)
        return extent;
    if (static_cast<long long>(box.top) - box.bottom >= extent.dy)
        return extent;

    // Too high for the box: as many rows as the box holds, of even widths.
    lines.clear();
    if (hasReturn) {
        SplitAtLineFeeds(trimmed, lines);
        return extentOf();
    }
    if (width(trimmed) <= boxWidth) {
        lines.push_back(trimmed);
        return extentOf();
    }
    long long rows = m_nLineHeight != 0 ? std::llabs((static_cast<long long>(box.top) - box.bottom) / m_nLineHeight) : 1;
    rows = std::max(1LL, rows);
    const long long target = width(trimmed) / rows;
    std::size_t lineStart = 0;
    while (static_cast<long long>(lines.size()) < rows - 1 && lineStart < trimmed.size()) {
        std::size_t blank = trimmed.find(' ', lineStart + 1);
        while (blank != std::string::npos && width(trimmed.substr(lineStart, blank - lineStart)) < target)
            blank = trimmed.find(' ', blank + 1);
        if (blank == std::string::npos)
            break;
        lines.push_back(trimmed.substr(lineStart, blank - lineStart));
        lineStart = trimmed.find_first_not_of(' ', blank);
        if (lineStart == std::string::npos)
            lineStart = trimmed.size();
    }
    if (lineStart < trimmed.size())
        lines.push_back(trimmed.substr(lineStart));
    return extentOf();
}
