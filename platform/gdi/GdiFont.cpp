/*
 * Turns a LOGFONT and a mapping into a sized, stretched Qt font with whole-pixel metrics, and
 * answers text widths for it. Realise looks for a finished font in a process-wide store and
 * constructs one on a miss; the constructor then picks up the advance table belonging to the
 * finished Qt font, so different records can share widths. Advance goes from a small per-thread
 * slot to that table and then to the font system, filling both on the way back. The stores are
 * emptied whole when they reach a limit, and shared pointers keep whatever a live font still uses.
 * With caching off, the stores of fonts and advances are bypassed.
 */
#include "GdiFont.h"
#include "GdiDefs.h"
#include "GdiMapping.h"
#include "platform/base/CodePage1252.h"
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The cell height (ascent + descent) of the face per pixel of character height.
double CellPerEm(const QFont& font)
{
    static QHash<QString, double> cache;
    // Size and stretch are left out of the key because the ratio is taken at a fixed 1000 pixels;
    // the caller must have set family, weight and italic first.
    const QString key = font.family() + QLatin1Char('|') + QString::number(font.weight()) +
                        QLatin1Char('|') + QString::number(font.italic());
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    QFont probe = font;
    probe.setPixelSize(1000);
    const QFontMetricsF metrics(probe);
    double ratio = (metrics.ascent() + metrics.descent()) / 1000.0;
    // Written as a negation so that a NaN ratio also falls back to 1.0, which keeps the
    // constructor's division by it harmless.
    if (!(ratio > 0.1 && ratio < 10))
        ratio = 1.0;
    cache.insert(key, ratio);
    return ratio;
}

// Rounds up to whole pixels: 12.0005 gives 12, while 12.01 gives 13.
int CeilMetric(double value)
{
    // Tolerates the tiny excess of exact values seen through floating point.
    return static_cast<int>(std::ceil(value - 1e-3));
}

LONG AbsHeight(LONG value)
{
    // The most negative value has no positive counterpart, so it becomes the largest one instead
    // of overflowing in std::abs.
    return value == LONG(0x80000000) ? LONG(0x7FFFFFFF) : std::abs(value);
}

// Kept fonts and advances stay bounded: past these sizes the store starts over (a font
// still selected somewhere keeps what it has until it is let go). A picture of a big
// drawing measures its texts in every fitting pass and again when drawn: a page of 10,000
// text boxes asks for some 70,000 advances, and a store that holds fewer forgets them
// between the passes and measures them all again each time (some 30 MB at most).
constexpr std::size_t kMaxFonts = 256;
// Limits one table, which clears itself when full; the next limit covers the tables of all fonts
// together.
constexpr std::size_t kMaxAdvances = 1 << 16;
constexpr std::size_t kMaxKeptAdvances = 1 << 18;

std::atomic<std::uint64_t> g_fontSerials{0};
std::uint64_t g_measurements = 0;
// Counts advances added since the last ForgetKept. It is not lowered when a single table is
// cleared, so it can exceed what is really held.
std::size_t g_keptAdvances = 0;

struct FontKey
{
    LOGFONT logFont;
    int deviceHeight;
    int deviceWidth;
    int signX;
    int signY;
    // Needed because a record of height 0 takes its size from the resolution, not from the mapped
    // height.
    int dpiY;

    bool operator==(const FontKey& other) const
    {
        // The record is compared as raw bytes, including those after the end of the face name.
        // Records that differ only there count as different, which costs a second realisation but
        // never returns a wrong font.
        return std::memcmp(&logFont, &other.logFont, sizeof(LOGFONT)) == 0 && deviceHeight == other.deviceHeight &&
               deviceWidth == other.deviceWidth && signX == other.signX && signY == other.signY && dpiY == other.dpiY;
    }
};

struct FontKeyHash
{
    std::size_t operator()(const FontKey& key) const
    {
        const std::string_view bytes(reinterpret_cast<const char*>(&key.logFont), sizeof(LOGFONT));
        std::size_t h = std::hash<std::string_view>()(bytes);
        // Has to draw on the same fields as operator==, or equal keys could hash apart and never
        // be found.
        for (int v : {key.deviceHeight, key.deviceWidth, key.signX, key.signY, key.dpiY})
            h = h * 1000003u ^ static_cast<std::size_t>(v);
        return h;
    }
};

std::unordered_map<FontKey, std::shared_ptr<const GdiFont>, FontKeyHash>& KeptFonts()
{
    static std::unordered_map<FontKey, std::shared_ptr<const GdiFont>, FontKeyHash> fonts;
    return fonts;
}

using AdvanceTable = std::unordered_map<std::string, double>;

// The advances measured with each device font, by the font's full description.
QHash<QString, std::shared_ptr<AdvanceTable>>& KeptAdvances()
{
    static QHash<QString, std::shared_ptr<AdvanceTable>> tables;
    return tables;
}

std::shared_ptr<AdvanceTable> AdvancesFor(const QFont& font, bool caching)
{
    if (!caching)
        return std::make_shared<AdvanceTable>();
    auto& tables = KeptAdvances();
    // Describes the finished font, not the record, so two records that end in the same pixel font
    // get the same table.
    const QString key = font.key();
    if (const auto found = tables.constFind(key); found != tables.constEnd())
        return found.value();
    if (std::size_t(tables.size()) >= kMaxFonts)
        tables.clear();
    auto table = std::make_shared<AdvanceTable>();
    tables.insert(key, table);
    return table;
}

// The advances asked for last, by font and text, in a few slots: wrapping a text asks for
// its lines again (for its extent, then for its block in the box), and a find in a table
// of thousands of texts costs the processor several misses of its cache, a slot one.
struct RecentAdvance
{
    // Serials start at 1, so 0 marks a slot that was never filled.
    std::uint64_t font = 0;
    std::string text;
    double advance = 0.0;
};
constexpr std::size_t kRecentAdvances = 64;

RecentAdvance& RecentSlot(std::uint64_t font, const std::string& text)
{
    thread_local std::array<RecentAdvance, kRecentAdvances> recent;
    // Mixing in the serial spreads one text over the fonts that use it: serials 1 and 2 land in
    // different slots, 1 and 65 in the same one. A collision just overwrites, so the caller must
    // check both font and text.
    return recent[(std::hash<std::string>()(text) ^ font) % kRecentAdvances];
}

int ClampPixels(double value)
{
    // The negated test also sends NaN to 1, so the pixel size is at least 1.
    if (!(value >= 1))
        return 1;
    return value > 1e6 ? 1000000 : static_cast<int>(std::lround(value));
}

} // namespace

QString GdiFont::FamilyFor(const LOGFONT& logFont)
{
    // A face name that fills the whole array has no terminator, so the length is bounded by
    // LF_FACESIZE.
    const std::size_t length = strnlen(logFont.lfFaceName, LF_FACESIZE);
    const QString face = QString::fromStdString(CodePage1252ToUtf8(std::string(logFont.lfFaceName, length)));
    static const char* const kSans[] = {"System", "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
                                        "Small Fonts", "Helv"};
    static const char* const kMono[] = {"Fixedsys", "Terminal", "Courier"};
    static const char* const kSerif[] = {"MS Serif", "Tms Rmn"};
    // Whole names are compared, ignoring case: "courier" is replaced, but "Courier New" matches no
    // entry and passes through unchanged.
    for (const char* name : kSans) {
        if (face.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Arial");
    }
    for (const char* name : kMono) {
        if (face.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Courier New");
    }
    for (const char* name : kSerif) {
        if (face.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Times New Roman");
    }
    if (!face.isEmpty())
        return face;
    // The high four bits hold the family and the low two the pitch. Roman is tested first, so a
    // fixed-pitch roman record without a face still gets the serif default.
    const BYTE family = logFont.lfPitchAndFamily & 0xF0;
    if (family == FF_ROMAN)
        return QStringLiteral("Times New Roman");
    if (family == FF_MODERN || (logFont.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        return QStringLiteral("Courier New");
    return QStringLiteral("Arial");
}

GdiFont::GdiFont(const LOGFONT& logFont, const GdiMapping& mapping, int dpiY, bool caching)
    : m_logFont(logFont), m_caching(caching), m_nSerial(++g_fontSerials)
{
    m_font.setFamily(FamilyFor(logFont));
    const LONG weight = logFont.lfWeight == 0 ? FW_NORMAL : std::clamp<LONG>(logFont.lfWeight, 1, 1000);
    m_font.setWeight(static_cast<QFont::Weight>(weight));
    m_font.setItalic(logFont.lfItalic != 0);
    m_font.setUnderline(logFont.lfUnderline != 0);
    m_font.setStrikeOut(logFont.lfStrikeOut != 0);
    // With pair kerning a width would also depend on neighbouring letters, which the per-character
    // sum in AdvanceBound cannot see.
    m_font.setKerning(false);
    if (logFont.lfQuality == NONANTIALIASED_QUALITY)
        m_font.setStyleStrategy(QFont::NoAntialias);
    const BYTE family = logFont.lfPitchAndFamily & 0xF0;
    if (family == FF_ROMAN)
        m_font.setStyleHint(QFont::Serif);
    else if (family == FF_MODERN)
        m_font.setStyleHint(QFont::TypeWriter);
    else
        m_font.setStyleHint(QFont::SansSerif);

    // Height: negative = character height, positive = cell height, 0 = 12 points.
    m_dpiY = dpiY;
    m_deviceHeight = mapping.LogicalToDeviceHeight(AbsHeight(logFont.lfHeight));
    m_deviceWidth = mapping.LogicalToDeviceWidth(AbsHeight(logFont.lfWidth));
    double em = 0;
    // Height 0 at 96 dpi gives 12 * 96 / 72 = 16 pixels. A cell height of 23 on a face whose ratio
    // is 1.15 gives 20.
    if (logFont.lfHeight < 0)
        em = m_deviceHeight;
    else if (logFont.lfHeight > 0)
        em = m_deviceHeight / CellPerEm(m_font);
    else
        em = 12.0 * (dpiY > 0 ? dpiY : 96) / 72.0;
    m_charHeight = ClampPixels(em);
    m_font.setPixelSize(m_charHeight);

    Counted();
    QFontMetricsF metrics(m_font);
    // The stretch is a percentage of the natural average width: 6 pixels wanted where the face has
    // 8 gives 75. The metrics are read again afterwards because the first set describes the
    // unstretched face.
    if (logFont.lfWidth != 0) {
        const double wanted = m_deviceWidth;
        const double natural = metrics.averageCharWidth();
        if (natural > 0) {
            m_font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * wanted / natural)), 1, 4000));
            metrics = QFontMetricsF(m_font);
        }
    }
    // Must follow the size and stretch, since the table is chosen by the font's description at
    // this moment.
    m_advances = AdvancesFor(m_font, m_caching);
    m_ascent = CeilMetric(metrics.ascent());
    m_descent = CeilMetric(metrics.descent());
    m_externalLeading = std::max(0, static_cast<int>(std::lround(metrics.leading())));
    m_aveCharWidth = static_cast<int>(std::lround(metrics.averageCharWidth()));
    m_maxCharWidth = static_cast<int>(std::lround(metrics.maxWidth()));

    // Escapement: counter-clockwise on the device; with CLIP_LH_ANGLES it follows the
    // handedness of the logical axes instead.
    m_signX = mapping.SignX();
    m_signY = mapping.SignY();
    const double e = logFont.lfEscapement / 10.0;
    if (logFont.lfClipPrecision & CLIP_LH_ANGLES) {
        const double radians = e * M_PI / 180.0;
        // Escapement is in tenths of a degree. With 300 and a vertical axis running against the
        // device's, sin 30 changes sign and the angle becomes -30; with both signs positive it
        // stays 30.
        m_angle = std::atan2(m_signY * std::sin(radians), m_signX * std::cos(radians)) * 180.0 / M_PI;
    } else {
        m_angle = e;
    }
}

// Tests the same things as FontKey, so the two have to change together. The mapping matters just
// through the mapped sizes and signs, so moving its origins does not call for a new font.
bool GdiFont::Matches(const LOGFONT& logFont, const GdiMapping& mapping, int dpiY) const
{
    if (std::memcmp(&logFont, &m_logFont, sizeof(LOGFONT)) != 0 || dpiY != m_dpiY)
        return false;
    return mapping.LogicalToDeviceHeight(AbsHeight(logFont.lfHeight)) == m_deviceHeight &&
           mapping.LogicalToDeviceWidth(AbsHeight(logFont.lfWidth)) == m_deviceWidth &&
           mapping.SignX() == m_signX && mapping.SignY() == m_signY;
}

double GdiFont::MeasureAdvance(const QString& text) const
{
    Counted();
    return QFontMetricsF(m_font).horizontalAdvance(text);
}

double GdiFont::AdvanceBound(const std::string& codePage1252) const
{
    if (!m_characterAdvances || !m_caching) {
        Counted();
        const QFontMetricsF metrics(m_font);
        auto advances = std::make_shared<std::array<double, 256>>();
        // Bytes outside the printable set keep the width 0 and add just the pixel per character
        // below.
        advances->fill(0.0);
        for (const char32_t c : PrintableCodePage1252()) {
            const std::string byte = Utf8ToCodePage1252(QString::fromUcs4(&c, 1).toStdString());
            (*advances)[static_cast<unsigned char>(byte[0])] =
                std::max(0.0, metrics.horizontalAdvance(QString::fromUcs4(&c, 1)));
        }
        m_characterAdvances = std::move(advances);
    }
    // A sixteenth and a pixel more a character cover what hinting and positioning round
    // up and what a ligature adds (some faces' are wider than their letters); the one more
    // a text what its sum rounds to.
    double sum = 0.0;
    for (const char byte : codePage1252)
        sum += (*m_characterAdvances)[static_cast<unsigned char>(byte)];
    // Ten characters of 8 pixels give 80 * 1.0625 + 10 + 1 = 96; an empty text gives 1.
    return sum * (1.0 + 1.0 / 16) + double(codePage1252.size()) + 1.0;
}

double GdiFont::Advance(const QString& text) const
{
    return m_caching ? Advance(text.toStdString()) : MeasureAdvance(text);
}

double GdiFont::Advance(const std::string& utf8) const
{
    // A lambda, so the conversion to UTF-16 is paid for just when the text really has to be
    // measured.
    const auto utf16 = [&utf8] { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); };
    if (!m_caching)
        return MeasureAdvance(utf16());
    RecentAdvance& recent = RecentSlot(m_nSerial, utf8);
    // The serial, unlike an address, is not reused, so a slot left by a destroyed font cannot
    // answer for a new one.
    if (recent.font == m_nSerial && recent.text == utf8)
        return recent.advance;
    const auto found = m_advances->find(utf8);
    const double advance = found != m_advances->end() ? found->second : MeasuredAndKept(utf8, utf16());
    recent.font = m_nSerial;
    recent.text.assign(utf8);
    recent.advance = advance;
    return advance;
}

double GdiFont::MeasuredAndKept(const std::string& key, const QString& text) const
{
    const double advance = MeasureAdvance(text);
    if (m_advances->size() >= kMaxAdvances)
        m_advances->clear();
    // Emptying the stores does not destroy this font's table, because m_advances shares ownership
    // of it; the insertion below still has a live table.
    if (++g_keptAdvances > kMaxKeptAdvances)
        ForgetKept();
    m_advances->emplace(key, advance);
    return advance;
}

std::shared_ptr<const GdiFont> GdiFont::Realise(const LOGFONT& logFont, const GdiMapping& mapping, int dpiY,
                                                bool caching)
{
    if (!caching)
        return std::make_shared<const GdiFont>(logFont, mapping, dpiY, false);
    // The mapped sizes keep zoom levels apart: lfHeight -240 with extents 1440 to 96 maps to 16
    // pixels, to 192 it maps to 32. A record of -241 also maps to 16 but is a different key; its
    // font can still share the advance table.
    const FontKey key{logFont, mapping.LogicalToDeviceHeight(AbsHeight(logFont.lfHeight)),
                      mapping.LogicalToDeviceWidth(AbsHeight(logFont.lfWidth)), mapping.SignX(), mapping.SignY(), dpiY};
    auto& fonts = KeptFonts();
    if (const auto found = fonts.find(key); found != fonts.end())
        return found->second;
    auto font = std::make_shared<const GdiFont>(logFont, mapping, dpiY);
    if (fonts.size() >= kMaxFonts)
        fonts.clear();
    fonts.emplace(key, font);
    return font;
}

void GdiFont::ForgetKept()
{
    // The recent slots are left alone: fonts made later carry new serials and cannot match them.
    KeptFonts().clear();
    KeptAdvances().clear();
    g_keptAdvances = 0;
}

std::uint64_t GdiFont::Measurements()
{
    return g_measurements;
}

void GdiFont::Counted()
{
    ++g_measurements;
}

TEXTMETRIC GdiFont::Metrics(const GdiMapping& mapping, int dpiX, int dpiY) const
{
    TEXTMETRIC tm;
    tm.tmAscent = mapping.DeviceToLogicalHeight(m_ascent);
    tm.tmDescent = mapping.DeviceToLogicalHeight(m_descent);
    // Converted from the device total, so rounding can make it differ from ascent plus descent: at
    // two device pixels per unit, 13 and 3 become 7 and 2, but 16 becomes 8.
    tm.tmHeight = mapping.DeviceToLogicalHeight(Height());
    tm.tmInternalLeading = mapping.DeviceToLogicalHeight(std::max(0, Height() - m_charHeight));
    tm.tmExternalLeading = mapping.DeviceToLogicalHeight(m_externalLeading);
    tm.tmAveCharWidth = mapping.DeviceToLogicalWidth(m_aveCharWidth);
    tm.tmMaxCharWidth = mapping.DeviceToLogicalWidth(m_maxCharWidth);
    tm.tmWeight = m_logFont.lfWeight == 0 ? FW_NORMAL : m_logFont.lfWeight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = dpiX;
    tm.tmDigitizedAspectY = dpiY;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = static_cast<char>(0xFF);
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m_logFont.lfItalic ? 1 : 0;
    tm.tmUnderlined = m_logFont.lfUnderline ? 1 : 0;
    tm.tmStruckOut = m_logFont.lfStrikeOut ? 1 : 0;
    if (!m_fixedPitch || !m_caching) {
        Counted();
        const QFontMetricsF metrics(m_font);
        // A face counts as fixed pitch when its narrow i and wide W advance equally.
        m_fixedPitch = metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'));
    }
    const bool fixed = *m_fixedPitch;
    BYTE family = m_logFont.lfPitchAndFamily & 0xF0;
    if (family == FF_DONTCARE)
        family = fixed ? FF_MODERN : FF_SWISS;
    // Despite its name, TMPF_FIXED_PITCH is set for variable-pitch fonts, hence the inverted
    // choice.
    tm.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_VECTOR | TMPF_TRUETYPE | (fixed ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = m_logFont.lfCharSet;
    return tm;
}
