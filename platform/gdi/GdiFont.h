#pragma once
// A logical font made real for a device: the face resolved, the size turned from the
// logical height into device pixels through the mapping (a pixel size, never a point
// size, so a printer's resolution does not scale it a second time), and its metrics.
// Realising a font and measuring text with it are the costly part of every paint with
// text, so realised fonts are kept for the process with the advances they measured: a
// repaint at the same zoom on the same device asks the font system nothing. Records that
// make the same device font (a paper-size text at another scale, whose logical height
// differs) share what was measured with it.
#include "LOGFONT.h"
#include "TEXTMETRIC.h"
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class GdiMapping;

class GdiFont
{
public:
    // dpiY gives the size of a font of height 0 (12 points on the device). A font made
    // without caching keeps nothing: every text is measured anew, the plain path.
    GdiFont(const LOGFONT& logFont, const GdiMapping& mapping, int dpiY, bool caching = true);

    const QFont& Font() const { return m_font; }
    // Device pixels, rounded up so the cell holds the glyphs.
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int Height() const { return m_ascent + m_descent; }
    // The advance of the text in device pixels, kept once measured (when the font caches).
    double Advance(const QString& text) const;
    double Advance(const std::string& utf8) const;
    // The same measured by the font system every time: the plain path the kept one must
    // equal.
    double MeasureAdvance(const QString& text) const;
    // At least the advance of the text (printable code page 1252 characters, as bytes of
    // that code page), and of any piece of it, without measuring it: each character's
    // own advance (measured once a font) and a pixel more.
    double AdvanceBound(const std::string& codePage1252) const;
    // The direction of the baseline in degrees, counter-clockwise as seen on the device.
    double Angle() const { return m_angle; }
    // The metrics in the mapping's logical units.
    TEXTMETRIC Metrics(const GdiMapping& mapping, int dpiX, int dpiY) const;

    // The face the font system is asked for: the record's face (code page 1252) with the
    // old screen faces replaced by their outline twins; a family default when empty.
    static QString FamilyFor(const LOGFONT& logFont);
    // Whether the two records make the same device font under the mapping.
    bool Matches(const LOGFONT& logFont, const GdiMapping& mapping, int dpiY) const;

    // The font the record makes under the mapping. Caching (the asking context's option,
    // on by default), the one realised before, which keeps the advances it measured;
    // without, a new one that keeps nothing: every font realised and every text measured
    // anew, the plain path the kept one must equal.
    static std::shared_ptr<const GdiFont> Realise(const LOGFONT& logFont, const GdiMapping& mapping, int dpiY,
                                                  bool caching = true);
    bool Caching() const { return m_caching; }
    // Forgets every font and advance kept for the process (a font still selected keeps
    // what it has), so that what is measured next is measured anew.
    static void ForgetKept();
    // How often the font system was asked to realise a font or measure text.
    static std::uint64_t Measurements();

private:
    static void Counted();
    // The advance measured and kept under the key (the text's UTF-8).
    double MeasuredAndKept(const std::string& key, const QString& text) const;

    LOGFONT m_logFont;
    bool m_caching = true;
    int m_dpiY = 0;
    int m_deviceHeight = 0; // the record's height and width through the mapping
    int m_deviceWidth = 0;
    QFont m_font;
    int m_charHeight = 1;
    int m_ascent = 0;
    int m_descent = 0;
    int m_externalLeading = 0;
    int m_aveCharWidth = 0;
    int m_maxCharWidth = 0;
    double m_angle = 0;
    int m_signX = 1;
    int m_signY = 1;
    mutable std::optional<bool> m_fixedPitch;
    // The advance of each printable code page 1252 character by its byte, once asked for.
    mutable std::shared_ptr<const std::array<double, 256>> m_characterAdvances;
    // No two fonts of the process, alive or gone, have the same: the advances asked for
    // last are told apart by it.
    std::uint64_t m_nSerial = 0;
    // Shared by the fonts realised with the same device font; hashed, as a print of a
    // big drawing keeps thousands of texts.
    std::shared_ptr<std::unordered_map<std::string, double>> m_advances;
};
