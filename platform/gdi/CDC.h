#pragma once
// The device-context wrapper drawing code is written against. It holds an output context
// (where drawing goes) and an attribute context (what queries read); usually both are
// the same. Setters change both, queries read the attribute context, drawing goes to
// the output context. The destructor deletes the output context; a wrapper that only
// borrows one detaches it first.
#include "BITMAPINFO.h"
#include "GdiDefs.h"
#include "GdiDeviceInfo.h"
#include "GdiHandles.h"
#include "TEXTMETRIC.h"
#include "platform/base/CObject.h"
#include <cstdint>
#include <string>

class CBitmap;
class CBrush;
class CFont;
class CGdiObject;
class CPen;
class CRgn;
class QImage;
class QPagedPaintDevice;
class RecordingBackEnd;
struct DCState;

class CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    HDC GetSafeHdc() const { return m_hDC; }
    // Drawing a whole picture at once: between true and false nothing else may paint
    // or read the selected bitmap's pixels, so that the context can keep its painter.
    void SetBatchDrawing(bool batched);
    BOOL IsPrinting() const { return m_bPrinting; }

    // Creation; each fails when a context is attached already.
    // A memory context drawing into the bitmap selected into it, with the device
    // description of the given context (the screen's without one).
    BOOL CreateCompatibleDC(CDC* dc);
    // Drawing straight into an image that outlives the context (converted to ARGB32
    // premultiplied when it is not); dpi 0 takes the screen's.
    BOOL CreateImageDC(QImage* image, int dpi = 0);
    // Drawing on a printer or PDF writer that outlives the context.
    BOOL CreateVectorDC(QPagedPaintDevice* device, BOOL printing);
    // A context that records every call as a text line and draws nothing.
    BOOL CreateRecordingDC(const GdiDeviceInfo& info);
    BOOL CreateRecordingDC();
    // Deletes the output context (not a different attribute context).
    BOOL DeleteDC();
    BOOL Attach(HDC dc);
    HDC Detach();
    virtual void SetAttribDC(HDC dc);
    virtual void ReleaseAttribDC();

    // The recording back end of the output context, or null.
    RecordingBackEnd* GetRecorder() const;
    // The output context's whole state (mapping, objects, colours, modes, clip), or null.
    const DCState* GetState() const;

    // Device.
    int GetDeviceCaps(int index) const;
    // Whether the binary raster operation comes out exactly on the output device (not so
    // on printers and PDF writers for the operations that read the destination).
    BOOL CanDrawRop2(int rop2) const;
    COLORREF GetNearestColor(COLORREF color) const;

    // Mapping.
    virtual int SetMapMode(int mode);
    int GetMapMode() const;
    POINT GetViewportOrg() const;
    virtual POINT SetViewportOrg(int x, int y);
    POINT SetViewportOrg(POINT point);
    virtual POINT OffsetViewportOrg(int dx, int dy);
    SIZE GetViewportExt() const;
    virtual SIZE SetViewportExt(int cx, int cy);
    SIZE SetViewportExt(SIZE size);
    virtual SIZE ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    POINT GetWindowOrg() const;
    POINT SetWindowOrg(int x, int y);
    POINT SetWindowOrg(POINT point);
    POINT OffsetWindowOrg(int dx, int dy);
    SIZE GetWindowExt() const;
    virtual SIZE SetWindowExt(int cx, int cy);
    SIZE SetWindowExt(SIZE size);
    virtual SIZE ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const;
    // Sizes keep their signs; their lengths are scaled.
    void LPtoDP(SIZE* size) const;
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const;
    void DPtoLP(SIZE* size) const;

    // Saved states: with two contexts, SaveDC returns -1 (the only level RestoreDC can
    // then take).
    virtual int SaveDC();
    virtual BOOL RestoreDC(int savedDC);

    // Selection returns the previous object (null on failure).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    virtual CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // A region becomes the clip region; returns its kind.
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* object);
    // Selects the pen or brush without finding the wrapper of the one it replaces, for
    // callers that keep their own record of what to put back; FALSE on failure.
    BOOL SelectOnly(CPen* pen);
    BOOL SelectOnly(CBrush* brush);
    virtual CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;

    // Colours and modes.
    virtual COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    virtual COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    int SetROP2(int rop2);
    int GetROP2() const;
    int SetPolyFillMode(int mode);
    int SetStretchBltMode(int mode);
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetArcDirection(int direction);
    POINT SetBrushOrg(int x, int y);
    POINT SetBrushOrg(POINT point);

    // Clipping.
    virtual int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT* rect);
    int OffsetClipRgn(int dx, int dy);
    virtual int GetClipBox(RECT* rect) const;
    virtual BOOL PtVisible(int x, int y) const;
    virtual BOOL RectVisible(const RECT* rect) const;

    // Lines and shapes.
    POINT MoveTo(int x, int y);
    POINT MoveTo(POINT point);
    POINT GetCurrentPosition() const;
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point);
    BOOL Polyline(const POINT* points, int count);
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polylines);
    BOOL Polygon(const POINT* points, int count);
    BOOL PolyPolygon(const POINT* points, const int* counts, int polygons);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect);
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
    BOOL RoundRect(const RECT* rect, POINT corner);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT* rect);
    BOOL Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Arc(const RECT* rect, POINT start, POINT end);
    BOOL ArcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    BOOL ArcTo(const RECT* rect, POINT start, POINT end);
    BOOL Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Pie(const RECT* rect, POINT start, POINT end);
    BOOL Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Chord(const RECT* rect, POINT start, POINT end);

    // Fills and blits.
    BOOL FillRect(const RECT* rect, CBrush* brush);
    BOOL FrameRect(const RECT* rect, CBrush* brush);
    BOOL InvertRect(const RECT* rect);
    // Through the background colour, which keeps the colour afterwards.
    BOOL FillSolidRect(const RECT* rect, COLORREF color);
    BOOL FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL PaintRgn(CRgn* region);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);
    int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                      const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop,
                      std::size_t bitsSize = SIZE_MAX);
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT point, COLORREF color);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const;
    BOOL ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, CRgn* update, RECT* updateRect);

    // Text (UTF-8).
    virtual BOOL TextOut(int x, int y, const std::string& text);
    BOOL TextOut(int x, int y, const char* text, int count);
    virtual BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text);
    virtual int DrawText(const std::string& text, RECT* rect, UINT format);
    SIZE GetTextExtent(const std::string& text) const;
    SIZE GetTextExtent(const char* text, int count) const;
    // At least GetTextExtent's width for the text (printable code page 1252 characters as
    // bytes of it) and any piece of it, without measuring.
    SIZE GetTextExtentBound(const std::string& codePage1252) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    std::string GetTextFace() const;
    // Whether the attached contexts realise the fonts kept for the process (on, the
    // default) or fresh ones that measure every text anew (the plain path); returns the
    // previous setting. True without a context.
    bool SetCachingFonts(bool caching);
    bool CachingFonts() const;

    // Printing.
    int StartDoc(const std::string& docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    // Why StartDoc or EndDoc failed, in words ("Permission denied", "the print system did
    // not take the job"); empty when nothing failed.
    std::string GetDocError() const;

private:
    BOOL Adopt(HDC dc);
    // The context queries read: the attribute context, else the output context.
    HDC Query() const { return m_hAttribDC ? m_hAttribDC : m_hDC; }
    HGDIOBJ Select(HGDIOBJ object);
};
