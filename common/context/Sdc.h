#pragma once
// The scaled drawing context: everything the program draws goes through it. It carries a
// copy of the drawing's scale and a zoom, sets up an isotropic mapping with y growing
// upward so shapes draw in integer logical units, converts between logical and device
// coordinates, keeps small caches of pens, brushes and fonts, remaps colours for inactive
// layers and monochrome output, and draws world geometry (dashed wide lines, arcs, text).
#include "kBrushCache.h"
#include "kFontCache.h"
#include "kPenCache.h"
#include "common/context/PenRec.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/geometry/SPoint.h"
#include "common/geometry/SPointQuad.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/LOGBRUSH.h"
#include "platform/gdi/LOGFONT.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBitmap;
class CWnd;
class SPointArray;
class SdcArc;
class SdcArcChain;
class SdcCircle;
class SdcEllipse;
class kSettings;

// A requested colour of -1: nothing is drawn in it (a transparent text background).
inline constexpr COLORREF kNoColor = 0xFFFFFFFF;

class Sdc : public CDC
{
public:
    enum ColorMode : int {
        kColorNormal = 0,
        kColorGray = 1,      // inactive layers
        kColorPrint = 2,     // monochrome on devices of two colours only
        kColorMonochrome = 3 // monochrome always
    };
    enum HAlign : BYTE { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };
    enum VAlign : BYTE { kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2 };
    // The modes of WrapText.
    enum WrapMode : int { kWrapAsTyped = 0, kWrapSplitWords = 1, kWrapWholeWords = 2 };

    // A context is made with the settings store of the drawing or window it serves (not
    // owned; it outlives the context) and reads no other.
    //
    // No device yet: scale {0, 0, 10.0, 100}, zoom 1.0, empty caches.
    explicit Sdc(kSettings& settings);
    // Wraps the context for one drawing pass. Its state is saved (unless it prints or
    // noSave is set) and put back exactly when this wrapper goes.
    Sdc(CDC* dc, const kScale& scale, kSettings& settings, BOOL noSave = FALSE);
    ~Sdc() override;

    // Another store for the context to read (not owned; it outlives the context). Whether
    // inactive layers are grayed, how many pens, brushes and fonts are kept and the
    // settings read for every shape drawn (the arc gap, the apex marks) are read here, as
    // the context is set up; the last two again only when the store's values changed.
    // What is drawn reads the others from the store as it draws.
    void SetSettings(kSettings& settings);
    // The store the context was made with, or given since.
    kSettings& Settings() const;

    // Takes the handle as output and attribute context, remembering its state.
    void AttachDC(HDC dc);
    // Puts the context back as it was, empties the caches and lets go of the handle.
    void DetachDC();
    void RestoreOriginalState();

    // --- mapping -------------------------------------------------------------------
    void SetScale(const kScale& scale, double zoom);
    // An isotropic mapping with y up, the world centre at the middle of the device
    // rectangle, one paper inch of the drawing one inch of the device at zoom 1.
    void SetMapping(const RECT& deviceRect, const SPoint& worldCentre);
    void SetZoom(double zoom, const RECT& deviceRect, const SPoint& worldCentre);
    // Zoom and centre that fit the world bounds into the device rectangle less the
    // margin (device units) on every side.
    void ZoomToFit(const RECT& deviceRect, const SRect& worldBounds, int margin);
    // Keeps the picture anchored when the device surface changes size.
    void ResizeViewport(int width, int height);
    // Moves the picture by (dx, dy) device pixels: the surface's pixels and the mapping.
    void Scroll(CWnd* window, int dx, int dy);
    // Device pixels from here on (grips); RestoreMapping goes back to the world mapping.
    void SetDeviceMapping();
    void RestoreMapping();
    void CaptureMapping();

    void SetTextZoom(double factor, BOOL alsoSecond);
    // Both text factors become 1 / zoom; returns that value.
    double ResetTextZoom();

    // Conversions through the captured mapping (0 while the divisor extent is 0).
    int LogicalToDeviceX(int x) const;
    int LogicalToDeviceY(int y) const;
    int DeviceToLogicalX(int x) const;
    int DeviceToLogicalY(int y) const;
    using CDC::DPtoLP;
    using CDC::LPtoDP;
    void LPtoDP(SPoint& point) const;
    void LPtoDPRect(SRect& rect) const;
    void DPtoLP(SPoint& point) const;
    void DPtoLPRect(SRect& rect) const;

    // The curve flattening tolerance in logical units.
    double GetFlatness() const;
    // Whether curb returns mark their apexes ("Visual"/"ShowApexMarks" of the store; only
    // the editor window's context draws them).
    bool ShowApexMarks() const;

    // --- colours -------------------------------------------------------------------
    void SetColorMode(int mode);
    COLORREF MapColor(COLORREF color) const;
    COLORREF MapMonochrome(COLORREF color) const;
    COLORREF GetEffectiveTextColor() const;
    // Remembers the requested background colour and sets it mapped; returns the
    // previously requested one.
    COLORREF SetBkColor(COLORREF color) override;
    // Only remembered: text is drawn in its effective colour. Returns the previous one.
    COLORREF SetTextColor(COLORREF color) override;
    // kNoColor for a transparent text background; returns the previous one.
    COLORREF SetTextBkColor(COLORREF color);

    // Extents in logical units on the attribute context; (1, 1) without one.
    SIZE GetTextExtent(const std::string& text) const;
    // The first count characters (code points) of the UTF-8 text.
    SIZE GetCharsExtent(const char* chars, int count) const;

    // --- pens, brushes, fonts ------------------------------------------------------
    BOOL SelectPenRec(const PenRec& rec);
    PenRec GetPen();
    BOOL SelectBrushRec(const LOGBRUSH& rec);
    BOOL FindBrush(const LOGBRUSH& rec);
    LOGBRUSH GetBrush();
    BOOL SelectFontRec(const LOGFONT& rec);
    LOGFONT GetFont();

    // --- drawing in logical units (y up) -------------------------------------------
    // Hooks every figure to be drawn passes through; the figures lie above the context,
    // so a figure comes as the object it is.
    virtual CObject* FilterFigure(CObject* figure);
    virtual void MoveTo(const SPoint& point);
    virtual void MoveToXY(int x, int y);
    virtual BOOL LineTo(const SPoint& point);
    virtual BOOL LineToXY(int x, int y);
    virtual int AcceptFigure(CObject* figure, int first, int second);
    virtual BOOL DrawArc(const SdcArc& arc);
    virtual BOOL DrawPolyArc(const SdcArcChain& chain);
    virtual BOOL Pie(const SRect& rect, const SPoint& start, const SPoint& end);
    virtual BOOL DeviceRectangle(const RECT& rect);
    virtual BOOL Rectangle(const SRect& rect);
    virtual BOOL DrawCircle(const SdcCircle& circle);
    virtual BOOL DeviceEllipse(int left, int top, int right, int bottom);
    virtual BOOL Ellipse(const SRect& rect);
    virtual BOOL DrawEllipse(const SdcEllipse& ellipse);
    virtual BOOL Polyline(const SPoint* points, int count);
    virtual BOOL DevicePolygon(const POINT* points, int count);
    virtual BOOL Polygon(const SPoint* points, int count);
    // Text at the point with the context's alignment and text colours.
    BOOL TextOut(int x, int y, const std::string& text) override;
    // The lines in the box, turned by the angle about its centre; the corners of the
    // block drawn (grown by two pixels), and in measured, when given, those
    // MeasureTextInBox gives with no margin.
    virtual SPointQuad DrawRotatedText(const std::vector<std::string>& lines, const SRect& box, double angle,
                                       SPointQuad* measured = nullptr);
    // The corners DrawRotatedText would give, grown by margin device pixels; draws nothing.
    virtual SPointQuad MeasureTextInBox(const std::vector<std::string>& lines, const SRect& box, double angle,
                                        int margin);
    // A rectangle holding the bounds of the corners MeasureTextInBox gives (margin 0) for
    // the lines WrapText makes of the text for the box in the mode, found without
    // measuring the text; false when none is known (a character other than code page
    // 1252's printable ones, or a carriage return or line feed not in a pair).
    bool BoundTextInBox(const std::string& text, const SRect& box, double angle, int mode, SRect& bound);
    virtual BOOL CreateFontIndirect(CFont* font, const LOGFONT& logFont);

    // Lines of the text for the box in the mode; returns (widest line, lines x line height).
    // With the wrappingLowBoxesWhole shortcut, whole words in a box too low for two rows
    // are not measured one by one when the text is wider than the box: the wrap makes it
    // one line whatever they measure.
    SSize WrapText(const std::string& text, std::vector<std::string>& lines, const SRect& box, int mode);

    // The text shortcuts this context takes (those of the drawing's environment, as its
    // maker gives them; all on until then): keeping text layouts, wrapping low boxes
    // whole, and fonts kept for the process (off, the attached device realises fresh ones
    // until the context lets go of it). Each off gives the plain path.
    void SetShortcuts(const kEnvironment::Shortcuts& shortcuts);
    const kEnvironment::Shortcuts& GetShortcuts() const { return m_shortcuts; }
    // The record whose bitmap cache gives pattern brushes their bitmaps (not owned; it
    // outlives the context): the application's, as the context's maker gives it; until
    // then one of the context's own.
    void SetAppEnv(kAppEnv& env) { m_pAppEnv = &env; }
    kAppEnv& AppEnv() const;
    // Null brush: the current one.
    BOOL FillRect(const SRect& rect, CBrush* brush);
    BOOL InvertRect(const SRect& rect);
    void DrawRaisedButtonFrame(const SRect& rect);
    void DrawSunkenButtonFrame(const SRect& rect);
    // The command button's frames as its drawing names them: sunken, the bands of black,
    // light grey and grey round the rectangle grown by 3 pixels (DrawRaisedButtonFrame);
    // raised, the nested bands inside it (DrawSunkenButtonFrame).
    void DrawSunkenFrame(const SRect& rect);
    void DrawRaisedFrame(const SRect& rect);
    void Draw3dBorder(const SRect& rect);
    // The whole bitmap stretched onto the rectangle; bitsSize, when known, is checked
    // against the header's image.
    int StretchDIBits(const SRect& rect, const BITMAPINFO* header, const void* bits,
                      std::size_t bitsSize = SIZE_MAX);
    BOOL BitBltFrom(CDC* source, const SRect& rect, DWORD rop);

    // Cuts a -> b into dash boundaries (dash start, dash end, ...) continuing the pattern
    // at index and offset, which are carried out for the next segment.
    static void DashSegment(const SPoint& a, const SPoint& b, const std::vector<int>& pattern, int& index,
                            double& offset, std::vector<SPoint>& points);
    // The dash and gap lengths of a dash style for the unit; empty for styles not
    // emulated.
    static std::vector<int> DashPattern(int dashStyle, int unit, int customDash, int customGap);
    // Whether the platform's arc primitive draws this arc exactly enough.
    bool UseGdiArc(const SdcArc& arc) const;

    kPenCache& PenCache() { return m_penCache; }
    kBrushCache& BrushCache() { return m_brushCache; }
    kFontCache& FontCache() { return m_fontCache; }

    // --- state ---------------------------------------------------------------------
    kScale m_scale;
    double m_dZoom = 1.0;       // 1.0: the drawing's paper scale on the device
    double m_dTextZoom = 1.0;   // text heights in twips are multiplied by it
    double m_dTextFactor = 1.0; // the second text factor
    int m_nFontHeight = 0;      // of the selected font record, logical units
    int m_nLineHeight = 0;      // text line advance, logical units
    double m_dLogUnitsPerPixel = 1.0;
    // Pen extras.
    std::int16_t m_nDashStyle = 0;
    std::int16_t m_nCustomDash = 0;
    std::int16_t m_nCustomGap = 0;
    std::int16_t m_nDashUnit = 0;
    // Captured mapping.
    UINT m_nMapMode = 0;
    SSize m_windowExt;
    SSize m_viewportExt;
    SPoint m_windowOrg;
    SPoint m_viewportOrg;
    // Current objects (the cache's; never deleted here).
    LOGFONT m_fontRec;
    CFont* m_pFont = nullptr;
    CPen* m_pPen = nullptr;
    CBrush* m_pBrush = nullptr;
    int m_nPatternId = 0;
    int m_nColorMode = kColorNormal;
    BOOL m_bEditorWindow = FALSE;
    // Requested colours, unmapped.
    COLORREF m_crPen = 0;
    COLORREF m_crBrush = 0xFFFFFF;
    COLORREF m_crText = 0;
    COLORREF m_crTextBk = kNoColor;
    COLORREF m_crBk = 0xFFFFFF;
    BYTE m_nHAlign = kAlignCentre;
    BYTE m_nVAlign = kAlignTop;
    BOOL m_bGrayInactiveLayers = TRUE;
    // Arcs whose radius passes the platform's coordinate limit are flattened; whoever
    // makes the context gives it the application's limit (the NT family's by default).
    LONG m_nGdiCoordinateLimit = CQvDrawApp::kGdiCoordinateLimitNT;

private:
    void Init();
    void RememberOriginalState();
    // WrapText with every word measured.
    SSize WrapTextPlain(const std::string& text, std::vector<std::string>& lines, const SRect& box, int mode);
    // The selected pen or brush again from its record (the cache may have dropped the
    // object while a temporary one was selected).
    CPen* PenToRestore() const;
    void RestorePen(CPen* previous);
    static LOGBRUSH SolidBrush(COLORREF colour);
    CBrush* BrushToRestore() const;
    void RestoreBrush(CBrush* previous);
    BOOL SelectMappedPen(const LOGPEN& mapped);
    BOOL SelectFontHeight(const LOGFONT& rec, int height);
    // Selects a solid pen of the current width in the colour (or the null pen) for a
    // background run; RestorePen puts the current one back.
    void SelectBackgroundPen(bool opaque);
    int PenWidth() const;
    double LogicalToDeviceLength(double length) const;
    // The points as one platform polyline or polygon.
    BOOL PlatformFigure(const SPoint* points, int count, bool closed);
    // The open or closed figure with emulated dashes (whole when they cannot be walked).
    BOOL DrawDashed(const SPoint* points, int count, bool closed);
    // Draws every dash pair (i - 1, i), i odd, whose points differ.
    BOOL DrawDashPairs(const std::vector<SPoint>& points);
    // Emulated dashes of the open or closed run; false when the pattern cannot be walked.
    bool BuildDashRun(const SPoint* points, int count, bool closed, std::vector<SPoint>& run) const;
    BOOL DrawFlattened(const SPointArray& points, int minimum);
    // Text metrics as the text operations use them; false when they cannot be read.
    bool TextAscentDescent(int& ascent, int& descent);
    // The metrics a block of lines in the box is laid out with; false when they cannot be
    // read, the block then being the box turned by the angle about its centre (unread).
    bool BlockMetrics(const SRect& box, double angle, int& ascent, int& descent, SPointQuad& unread);
    UINT HorizontalTextAlign() const;
    SPointQuad LayOutText(const std::vector<std::string>& lines, const SRect& box, double angle, bool draw,
                          int margin, SPointQuad* measured = nullptr);
    // Where line i of a block of `lines` lines goes in the box with the context's
    // alignment: its reference point and its extent at that width, before turning.
    struct LineMetrics
    {
        int ascent = 0;
        int descent = 0;
        long long lineHeight = 0;
    };
    struct LinePlace
    {
        int x = 0;
        int y = 0;
        SRect extent;
    };
    LinePlace PlaceLine(const SRect& box, long long lines, long long i, int width, const LineMetrics& metrics) const;
    void FillStock(int left, int top, int right, int bottom, int stockBrush);

    // Off, the attached device's fonts are fresh ones; on, as the device had them.
    void ApplyFontCaching();
    // The settings read for every shape drawn, read again when the store changed.
    struct KeptSettings
    {
        int arcPixelGap = 0;
        bool showApexMarks = false;
    };
    const KeptSettings& Kept() const;
    // Takes them and the store's change count from the store.
    void ReadKeptSettings(kSettings& settings) const;

    kSettings* m_pSettings = nullptr;
    // The kept settings as last read, with the store they came from and that store's
    // change count before the read: every curve drawn asks for the flatness, and a
    // context lives on (an edit window's) while the options or an undo change the store.
    mutable const kSettings* m_pKeptFrom = nullptr;
    mutable unsigned long long m_keptChanges = 0;
    mutable KeptSettings m_kept;
    kEnvironment::Shortcuts m_shortcuts;
    bool m_bOrigCachingFonts = true;
    kPenCache m_penCache;
    kBrushCache m_brushCache;
    kFontCache m_fontCache;
    kAppEnv* m_pAppEnv = nullptr;
    mutable std::unique_ptr<kAppEnv> m_ownAppEnv;
    // What the current pen and brush were made from (colours mapped).
    LOGPEN m_curLogPen;
    LOGBRUSH m_curLogBrush;
    // The wrapped context's saved states and what was selected in it.
    int m_nSavedDC = 0;
    int m_nSavedAttribDC = 0;
    CFont* m_pOrigFont = nullptr;
    CPen* m_pOrigPen = nullptr;
    CBrush* m_pOrigBrush = nullptr;
    COLORREF m_crOrigText = 0;
    COLORREF m_crOrigBk = 0xFFFFFF;
    int m_nOrigBkMode = OPAQUE;
    int m_nOrigRop2 = R2_COPYPEN;
};
