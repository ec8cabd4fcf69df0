/*
 * Places, draws and measures text in the selected font. TextOut, ExtTextOut and DrawText turn
 * logical coordinates into device pixels and end in OutputText, which fills a GdiTextRun from the
 * state's alignment, colours and clip and hands it to the back end. The measuring calls take their
 * widths and heights from the same font that Font() keeps for drawing, then convert them back to
 * logical units, so extents and output agree. OutputText reads the alignment from m_state, which
 * DrawText therefore swaps out for the length of its loop.
 */
#include "DeviceContext.h"
#include "GdiCallText.h"
#include "GdiColors.h"
#include "GdiFigure.h"
#include "GdiFont.h"
#include "GdiObjectData.h"
#include "GdiPaint.h"
#include "GdiTextRun.h"
#include "platform/base/NumberFormat.h"
#include <algorithm>
#include <cmath>

// Text in the current font, colours and alignment.

using GdiCallText::Face;
using GdiCallText::Rect;

// --- text ----------------------------------------------------------------------------

const GdiFont& DeviceContext::Font() const
{
    const LOGFONT& logFont = m_state.font->font;
    // The font is realised lazily and kept until the LOGFONT, mapping, vertical resolution or
    // caching flag no longer fits it. A new one replaces m_font, so a reference got earlier must
    // not be held across a change to any of these.
    if (!m_font || m_font->Caching() != m_cachingFonts || !m_font->Matches(logFont, m_state.mapping, DpiY()))
        m_font = GdiFont::Realise(logFont, m_state.mapping, DpiY(), m_cachingFonts);
    return *m_font;
}

bool DeviceContext::SetCachingFonts(bool caching)
{
    const bool previous = m_cachingFonts;
    // Nothing is rebuilt here: the next Font() call sees that the flag differs. The old value goes
    // back to the caller, who can restore it later.
    m_cachingFonts = caching;
    return previous;
}

BOOL DeviceContext::OutputText(const QPoint& reference, bool updateCp, UINT options, const QRect* rect,
                               const std::string& text)
{
    const GdiFont& font = Font();
    GdiTextRun run;
    run.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    run.font = font.Font();
    const double width = text.empty() ? 0.0 : font.Advance(text);
    const double radians = font.Angle() * M_PI / 180.0;
    // Device y grows downward, hence the minus on the sine. At 0 degrees along is (1, 0) and down
    // is (0, 1); at 90 degrees along is (0, -1), up the surface, and down is (1, 0).
    const QPointF along(std::cos(radians), -std::sin(radians)); // the baseline's direction
    const QPointF down(-along.y(), along.x());                  // toward the descent
    QPointF start(reference);
    // The start moves back along the baseline, not along x, so rotated text aligns too. With a
    // width of 100, TA_CENTER moves it back 50 and TA_RIGHT the full 100.
    switch (m_state.textAlign & TA_HORIZONTAL_MASK) {
    case TA_CENTER:
        start -= along * (width / 2);
        break;
    case TA_RIGHT:
        start -= along * width;
        break;
    default:
        break;
    }
    QPointF baseline = start;
    // The reference is the top of the cell by default, so the baseline lies one ascent below it;
    // with TA_BOTTOM it is the bottom, and the baseline lies one descent above.
    switch (m_state.textAlign & TA_VERTICAL_MASK) {
    case TA_BASELINE:
        break;
    case TA_BOTTOM:
        baseline -= down * font.Descent();
        break;
    default:
        baseline += down * font.Ascent();
        break;
    }
    run.baseline = baseline;
    run.angle = font.Angle();
    const int colours = DeviceColours();
    run.color = GdiColors::ToPixel(m_state.textColor, colours);
    run.bkColor = GdiColors::ToPixel(m_state.bkColor, colours);
    // Empty text has no width, so it gets no background cell even in OPAQUE mode.
    run.opaqueCell = m_state.bkMode == OPAQUE && width > 0;
    const QPointF top = baseline - down * font.Ascent();
    const QPointF bottom = baseline + down * font.Descent();
    // Corners go round the cell from the top left. A polygon is used because a rotated cell is not
    // an upright rectangle.
    run.cell << top << top + along * width << bottom + along * width << bottom;
    // Without a rectangle the ETO_ options have nothing to act on and are ignored.
    if (rect) {
        run.rect = *rect;
        run.opaqueRect = (options & ETO_OPAQUE) != 0;
        run.clipToRect = (options & ETO_CLIPPED) != 0;
    }
    run.antialias = !SelectedBitmapIsMonochrome() && m_state.font->font.lfQuality != NONANTIALIASED_QUALITY;
    run.clipped = m_state.hasClip && m_backEnd->NeedsClip(m_state.clip);
    if (run.clipped)
        run.clip = m_state.clip;
    m_backEnd->DrawText(run);
    if (updateCp) {
        // The new position is counted from the reference, not from the aligned start. With a width
        // of 40 and a reference at x = 100, TA_LEFT moves on to 140 and TA_RIGHT back to 60;
        // TA_CENTER stays at 100.
        QPointF next(reference);
        if ((m_state.textAlign & TA_HORIZONTAL_MASK) == TA_LEFT)
            next += along * width;
        else if ((m_state.textAlign & TA_HORIZONTAL_MASK) == TA_RIGHT)
            next -= along * width;
        POINT p{Clamp(std::llround(next.x())), Clamp(std::llround(next.y()))};
        // The current position is kept in logical units, since TextOut and ExtTextOut pass it
        // through ToDevice again.
        DPtoLP(&p, 1);
        m_state.currentPosition = p;
    }
    return TRUE;
}

BOOL DeviceContext::TextOut(int x, int y, const std::string& text)
{
    Trace([&] { return FormatPrintf("TextOut(%d,%d,\"", x, y) + text + "\")"; });
    // With TA_UPDATECP the text starts at the current position and x and y are ignored.
    const bool updateCp = (m_state.textAlign & TA_UPDATECP) != 0;
    const QPoint reference =
        updateCp ? ToDevice(m_state.currentPosition.x, m_state.currentPosition.y) : ToDevice(x, y);
    return OutputText(reference, updateCp, 0, nullptr, text);
}

BOOL DeviceContext::ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text)
{
    Trace([&] { return FormatPrintf("ExtTextOut(%d,%d,%u,", x, y, options) + Rect(rect) + ",\"" + text + "\")"; });
    const bool updateCp = (m_state.textAlign & TA_UPDATECP) != 0;
    const QPoint reference =
        updateCp ? ToDevice(m_state.currentPosition.x, m_state.currentPosition.y) : ToDevice(x, y);
    QRect box;
    if (rect)
        box = DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // The box is a local that OutputText reads during the call; a null pointer, not an empty box,
    // says that no rectangle was given.
    return OutputText(reference, updateCp, options, rect ? &box : nullptr, text);
}

namespace {

// Lines of DrawText: paragraphs split at line breaks, words wrapped when asked.
std::vector<QString> LayOut(const QString& text, UINT format, double width, const GdiFont& font)
{
    // At least one line comes back, even for empty text, so DrawText counts one line of height for
    // it.
    std::vector<QString> lines;
    if (format & DT_SINGLELINE) {
        QString line = text;
        line.remove(QLatin1Char('\r'));
        line.remove(QLatin1Char('\n'));
        lines.push_back(line);
        return lines;
    }
    QString normalised = text;
    // The pairs must go first: replacing '\r' alone would make "a\r\nb" three lines instead of
    // two.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        if (!(format & DT_WORDBREAK)) {
            lines.push_back(paragraph);
            continue;
        }
        const QStringList words = paragraph.split(QLatin1Char(' '));
        QString line;
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The first word of a line is taken whatever its width, so a word wider than the box
            // overflows rather than being split. At 10 pixels a character and a width of 50, "aa
            // bb cc" gives "aa bb" (exactly 50 still fits) and "cc".
            if (!line.isEmpty() && font.Advance(candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Removes the '&' prefixes ("&&" stays one '&'); returns the index of the character the
// last single '&' marked, or -1.
int StripPrefixes(QString& line)
{
    int marked = -1;
    QString out;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('&')) {
            if (i + 1 < line.size() && line[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
                continue;
            }
            // The index refers to the stripped text: "E&xit" becomes "Exit" with 1 marked. An '&'
            // at the very end is dropped and marks nothing.
            if (i + 1 < line.size())
                marked = static_cast<int>(out.size());
            continue;
        }
        out += line[i];
    }
    line = out;
    return marked;
}

} // namespace

int DeviceContext::DrawText(const std::string& text, RECT* rect, UINT format)
{
    Trace([&] { return FormatPrintf("DrawText(\"%s\",", text.c_str()) + Rect(rect) + FormatPrintf(",%u)", format); });
    if (!rect)
        return 0;
    const QPoint corner = ToDevice(rect->left, rect->top);
    const QPoint far = ToDevice(rect->right, rect->bottom);
    // A mapping can turn either axis round, so the converted corners may come in any order.
    const int left = std::min(corner.x(), far.x());
    const int top = std::min(corner.y(), far.y());
    const int boxWidth = std::abs(far.x() - corner.x());
    const int boxHeight = std::abs(far.y() - corner.y());
    const GdiFont& font = Font();
    const int lineHeight = font.Height();

    std::vector<QString> lines =
        LayOut(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), format, boxWidth, font);
    std::vector<int> marked(lines.size(), -1);
    // Prefixes go before the widths are taken below, so that a dropped '&' does not shift centred
    // or right-aligned text. With DT_NOPREFIX the marks stay at -1 and nothing is underlined.
    if (!(format & DT_NOPREFIX)) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            marked[i] = StripPrefixes(lines[i]);
    }
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, font.Advance(line));
    const int textHeight = lineHeight * static_cast<int>(lines.size());

    // Measuring only: the caller's rectangle is resized and nothing is drawn. The width is rounded
    // up so the widest line still fits.
    if (format & DT_CALCRECT) {
        POINT corners[2] = {{left, top}, {left + static_cast<int>(std::ceil(widest)), top + textHeight}};
        DPtoLP(corners, 2);
        // When logical x runs against device x, the device's left edge has the larger logical
        // value; swapping keeps left below right.
        rect->right = m_state.mapping.SignX() > 0 ? corners[1].x : corners[0].x;
        rect->left = m_state.mapping.SignX() > 0 ? corners[0].x : corners[1].x;
        rect->top = corners[0].y;
        rect->bottom = corners[1].y;
        return m_state.mapping.DeviceToLogicalHeight(textHeight);
    }

    int y = top;
    // Vertical placement applies to a single line only; several lines start at the top. A 16-pixel
    // line in a 30-pixel box is centred 7 pixels down.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = top + (boxHeight - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = top + boxHeight - lineHeight;
    }
    // The positions below are top-left corners, so OutputText must not apply the caller's
    // alignment on top. Any return added before the restore would leave the context changed.
    const UINT savedAlign = m_state.textAlign;
    m_state.textAlign = TA_LEFT | TA_TOP;
    const QRect box(left, top, boxWidth, boxHeight);
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        const double w = font.Advance(lines[i]);
        int x = left;
        if (format & DT_CENTER)
            x = left + static_cast<int>(std::lround((boxWidth - w) / 2));
        else if (format & DT_RIGHT)
            x = left + static_cast<int>(std::lround(boxWidth - w));
        const std::string utf8 = lines[i].toStdString();
        OutputText(QPoint(x, y), false, options, &box, utf8);
        if (marked[i] >= 0 && marked[i] < lines[i].size()) {
            // The marked character is underlined.
            const double from = font.Advance(lines[i].left(marked[i]));
            const double to = font.Advance(lines[i].left(marked[i] + 1));
            GdiFigure figure;
            const double underline = y + font.Ascent() + 1.5;
            figure.outline.moveTo(x + from + 0.5, underline);
            figure.outline.lineTo(x + to + 0.5, underline);
            GdiPaint paint = Paint(false, false);
            paint.pen = true;
            paint.penColor = GdiColors::ToPixel(m_state.textColor, DeviceColours());
            // The underline is painted in plain text colour, whatever raster operation the context
            // has set.
            paint.rop2 = R2_COPYPEN;
            m_backEnd->DrawFigure(figure, paint);
        }
    }
    m_state.textAlign = savedAlign;
    return m_state.mapping.DeviceToLogicalHeight(textHeight);
}

BOOL DeviceContext::GetTextExtentPoint(const std::string& text, SIZE* size) const
{
    if (!size)
        return FALSE;
    const GdiFont& font = Font();
    // Empty text has no width but still a line's height.
    const long long advance = text.empty() ? 0 : std::llround(font.Advance(text));
    size->cx = m_state.mapping.DeviceToLogicalWidth(Clamp(advance));
    size->cy = m_state.mapping.DeviceToLogicalHeight(font.Height());
    return TRUE;
}

BOOL DeviceContext::GetTextExtentBound(const std::string& codePage1252, SIZE* size) const
{
    if (!size)
        return FALSE;
    const GdiFont& font = Font();
    // Rounded up where the extent rounds to the nearest: the mapping keeps the order.
    const double bound = std::ceil(font.AdvanceBound(codePage1252));
    // Converting a double beyond the range of long long is undefined, so the bound is cut to 1e18
    // before the cast, and Clamp then narrows it further.
    size->cx = m_state.mapping.DeviceToLogicalWidth(Clamp(static_cast<long long>(std::min(bound, 1e18))));
    size->cy = m_state.mapping.DeviceToLogicalHeight(font.Height());
    return TRUE;
}

BOOL DeviceContext::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!metrics)
        return FALSE;
    *metrics = Font().Metrics(m_state.mapping, DpiX(), DpiY());
    return TRUE;
}

std::string DeviceContext::GetTextFace() const
{
    // The name comes from the selected LOGFONT; no font is realised for it.
    return Face(m_state.font->font);
}

