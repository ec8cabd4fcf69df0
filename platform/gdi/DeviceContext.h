#pragma once
// A device context: the state model of the original platform's drawing contexts
// (mapping, selected objects, colours, modes, alignment, current position, clip region,
// saved states) over a back end that paints, prints or records. Coordinates are logical
// units unless a call says device units. An HDC points here; CDC wraps one or two.
#include "BITMAPINFO.h"
#include "DCState.h"
#include "DeviceSpan.h"
#include "GdiBackEnd.h"
#include "GdiHandles.h"
#include "TEXTMETRIC.h"
#include <QPainterPath>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGdiObject;
class GdiFont;

struct GdiFigure;
struct GdiPaint;

class DeviceContext
{
public:
    // memoryDC: a memory context, which draws into the bitmap selected into it (a 1 x 1
    // monochrome bitmap at first) instead of a surface of its own.
    DeviceContext(std::unique_ptr<GdiBackEnd> backEnd, bool memoryDC);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    GdiBackEnd& BackEnd() { return *m_backEnd; }
    const GdiBackEnd& BackEnd() const { return *m_backEnd; }
    const DCState& State() const { return m_state; }
    bool IsMemoryDC() const { return m_memoryDC; }
    bool SelectedBitmapIsMonochrome() const;
    int SaveLevel() const { return static_cast<int>(m_saved.size()); }

    // Device.
    int GetDeviceCaps(int index) const;
    // Whether the binary raster operation comes out exactly on this device.
    bool CanDrawRop2(int rop2) const;
    COLORREF GetNearestColor(COLORREF color) const;

    // Mapping. Extents and origins as the platform keeps them (see GdiMapping).
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapping.mode; }
    BOOL SetWindowExtEx(int cx, int cy, SIZE* old);
    BOOL SetViewportExtEx(int cx, int cy, SIZE* old);
    BOOL SetWindowOrgEx(int x, int y, POINT* old);
    BOOL SetViewportOrgEx(int x, int y, POINT* old);
    BOOL OffsetWindowOrgEx(int dx, int dy, POINT* old);
    BOOL OffsetViewportOrgEx(int dx, int dy, POINT* old);
    BOOL ScaleWindowExtEx(int xNum, int xDenom, int yNum, int yDenom, SIZE* old);
    BOOL ScaleViewportExtEx(int xNum, int xDenom, int yNum, int yDenom, SIZE* old);
    SIZE GetWindowExt() const { return m_state.mapping.windowExt; }
    SIZE GetViewportExt() const { return m_state.mapping.viewportExt; }
    POINT GetWindowOrg() const { return m_state.mapping.windowOrg; }
    POINT GetViewportOrg() const { return m_state.mapping.viewportOrg; }
    BOOL LPtoDP(POINT* points, int count) const;
    BOOL DPtoLP(POINT* points, int count) const;

    // Saved states: SaveDC returns the new level (0 on failure); RestoreDC takes a level
    // counted from 1, or a negative level counted back from the newest (-1), and drops
    // that state and every newer one.
    int SaveDC();
    BOOL RestoreDC(int level);

    // Selects a pen, brush, font or (memory contexts) bitmap; returns the previous one,
    // or a null handle on failure (unknown or deleted handle, a region, a bitmap into a
    // context that is not a memory context or that is selected elsewhere).
    HGDIOBJ SelectObject(HGDIOBJ object);
    HGDIOBJ SelectStockObject(int index);
    HGDIOBJ GetCurrentObject(int type) const;
    // The wrapper to hand back for a handle: the one that made it, else a temporary one
    // of the right class that lives as long as this context. Null for a null handle.
    CGdiObject* Wrapper(HGDIOBJ handle, int type);

    // Colours and modes; each setter returns the previous value, or CLR_INVALID / 0
    // for a value the platform refuses.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    int SetROP2(int rop2);
    int GetROP2() const { return m_state.rop2; }
    int SetPolyFillMode(int mode);
    int SetStretchBltMode(int mode);
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return m_state.textAlign; }
    int SetArcDirection(int direction);
    BOOL SetBrushOrgEx(int x, int y, POINT* old);

    // Clipping (regions in device units, rectangles in logical units). Each returns the
    // kind of the new clip region (NULLREGION, SIMPLEREGION, COMPLEXREGION) or RGN_ERROR.
    int SelectClipRgn(HRGN region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int OffsetClipRgn(int dx, int dy);
    int GetClipBox(RECT* rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(const RECT* rect) const;

    // Lines and shapes with the current pen (and brush for closed figures).
    BOOL MoveToEx(int x, int y, POINT* old);
    POINT GetCurrentPosition() const { return m_state.currentPosition; }
    BOOL LineTo(int x, int y);
    BOOL Polyline(const POINT* points, int count);
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polylines);
    BOOL Polygon(const POINT* points, int count);
    BOOL PolyPolygon(const POINT* points, const int* counts, int polygons);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    BOOL ArcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

    // Fills with a brush, leaving out the right and bottom edges.
    BOOL FillRect(const RECT* rect, HBRUSH brush);
    BOOL FrameRect(const RECT* rect, HBRUSH brush);
    BOOL InvertRect(const RECT* rect);
    BOOL FillRgn(HRGN region, HBRUSH brush);
    BOOL PaintRgn(HRGN region);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, const DeviceContext* source, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, const DeviceContext* source, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, DWORD rop);
    // A device-independent bitmap (40- or 12-byte header, 1, 4, 8, 16, 24 or 32 bits per
    // pixel, uncompressed, colours as RGB). The bits must hold the header's image; with
    // bitsSize they are checked against it. Returns the scan lines copied, 0 on failure.
    int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop,
                      std::size_t bitsSize = SIZE_MAX);
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;
    // Moves the pixels by (dx, dy) device units inside the scroll rectangle (logical;
    // null: everything) cut to the clip rectangle (logical; null: none); reports the
    // uncovered area as a region (device units) and a rectangle (logical units).
    BOOL ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect);

    // Whether the fonts the context realises are the ones kept for the process, with the
    // advances they measured (on, the default), or fresh ones that measure every text anew:
    // the plain path the kept ones must equal. Returns the previous setting.
    bool SetCachingFonts(bool caching);
    bool CachingFonts() const { return m_cachingFonts; }

    // Text in UTF-8 with the current font, colours and alignment.
    BOOL TextOut(int x, int y, const std::string& text);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text);
    // The formats DT_LEFT/CENTER/RIGHT, DT_TOP/VCENTER/BOTTOM (one line), DT_SINGLELINE,
    // DT_WORDBREAK, DT_NOCLIP, DT_NOPREFIX (else '&' marks the next character, underlined;
    // "&&" is one '&') and DT_CALCRECT. Returns the height of the text in logical units
    // (0 on failure).
    int DrawText(const std::string& text, RECT* rect, UINT format);
    BOOL GetTextExtentPoint(const std::string& text, SIZE* size) const;
    // At least the width GetTextExtentPoint gives the text (printable code page 1252
    // characters as bytes of it) and any piece of it, without measuring; the height it
    // gives.
    BOOL GetTextExtentBound(const std::string& codePage1252, SIZE* size) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    std::string GetTextFace() const;

    // Documents and pages (printers and PDF writers; other devices accept them).
    int StartDoc(const std::string& name);
    int StartPage();
    int EndPage();
    int EndDoc();

private:
    // The line a recording back end takes for a call, made only when the back end records.
    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    template <typename MakeLine>
        requires std::invocable<MakeLine>
    void Trace(MakeLine makeLine)
    {
        if (Logging())
            Log(makeLine());
    }
    void Log(const std::string& line);
    static int Clamp(long long value);
    // A colour or a mode: logged, refused when not valid (CLR_INVALID, 0), else set;
    // returns the previous value.
    COLORREF SetColour(const char* name, COLORREF& field, COLORREF color);
    int SetChoice(const char* name, int& field, int value, bool valid);
    bool Logging() const { return m_backEnd->Records(); }
    int DpiX() const;
    int DpiY() const;
    int DeviceColours() const;
    QRect SurfaceRect() const;
    // The device rectangle between two logical corners, right and bottom left out, cut to
    // the range a surface can have; empty when the corners share a row or column.
    QRect DeviceRect(int left, int top, int right, int bottom) const;
    QPoint ToDevice(int x, int y) const;
    void SetCurrent(std::shared_ptr<GdiObjectData>& slot, std::shared_ptr<GdiObjectData> object);
    void Release(const std::shared_ptr<GdiObjectData>& object);
    void Adopt(const std::shared_ptr<GdiObjectData>& object);
    // Takes and lets go of the selections of every object of a state.
    void Hold(const DCState& state);
    void Drop(const DCState& state);
    void RetargetBitmap();
    GdiPaint Paint(bool withPen, bool withBrush, const GdiObjectData* brush = nullptr) const;
    QImage BrushTexture(const GdiObjectData& brush) const;
    // Pen width in device pixels, and whether PS_INSIDEFRAME keeps it inside shapes.
    int PenDeviceWidth() const;
    bool PenInsideFrame() const;
    BOOL Draw(const GdiFigure& figure, bool withPen, bool withBrush);
    BOOL PolygonFigure(const POINT* points, const int* counts, int polygons);
    // The bounding box in device units, normalised; false when it is empty.
    bool BoxGeometry(int left, int top, int right, int bottom, QRectF& fillBox, QRectF& outlineBox) const;
    BOOL ArcFigure(int kind, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                   int yEnd);
    const GdiFont& Font() const;
    BOOL Blit(const QRect& target, const QImage& source, bool sourceMonochrome, COLORREF sourceBk, DWORD rop);
    BOOL StretchFrom(const QImage& image, const DeviceSpan& target, const DeviceSpan& from, bool sourceMonochrome,
                     COLORREF sourceBk, DWORD rop);
    void SetClip(const QRegion& region);
    int ClipKind() const;
    BOOL OutputText(const QPoint& reference, bool updateCp, UINT options, const QRect* rect,
                    const std::string& text);

    std::unique_ptr<GdiBackEnd> m_backEnd;
    bool m_memoryDC;
    DCState m_state;
    std::vector<DCState> m_saved;
    std::map<DWORD, std::unique_ptr<CGdiObject>> m_temporaries;
    mutable std::shared_ptr<const GdiFont> m_font; // the realised current font, found on demand
    bool m_cachingFonts = true;
    std::vector<QPoint> m_devicePoints;             // a polygon's corners, kept from call to call
};
