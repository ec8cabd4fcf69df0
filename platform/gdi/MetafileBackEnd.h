#pragma once
// What metafile back ends share: the device context hands them device geometry, which
// they write down as records in the device's units. Pens, brushes and fonts become
// objects created when first needed, selected, and deleted when replaced; colours, modes
// and clipping become records when they change; figures become polygons and polylines
// (curves flattened at device resolution); text keeps its font, angle and spacing;
// bitmaps travel as packed device-independent bitmaps. The record forms are the
// subclass's (Windows metafile or enhanced metafile).
#include "GdiBackEnd.h"
#include <QImage>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class MetafileBackEnd : public GdiBackEnd
{
public:
    // info: the device the records are in units of (resolution, size, capabilities).
    explicit MetafileBackEnd(const GdiDeviceInfo& info);

    QSize SurfaceSize() const override;
    bool CanDrawRop2(int rop2) const override;
    void DrawFigure(const GdiFigure& figure, const GdiPaint& paint) override;
    void DrawText(const GdiTextRun& run) override;
    bool PatBlt(const QRect& rect, const GdiPaint& paint, DWORD rop) override;
    bool Blit(const QRect& rect, const QImage& source, const GdiPaint& paint, DWORD rop) override;
    bool SetPixel(int x, int y, QRgb colour, const GdiPaint& paint) override;

    // The device area the picture shows; without one, the bounds of what was drawn.
    void SetFrame(const QRect& frame) { m_frame = frame; }
    QRect Frame() const;
    // Everything drawn so far, in device units (empty when nothing was).
    QRect Bounds() const { return m_bounds; }
    // The metafile's bits: header, records, end record. Drawing afterwards is ignored.
    std::vector<BYTE> Finish();

    struct FontRecord
    {
        int height = 0; // negative: character height in device units
        int escapement = 0; // tenths of a degree, counter-clockwise
        int weight = 400;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        std::string face; // UTF-8
        bool operator==(const FontRecord&) const = default;
    };
    enum class Setting { BkMode, BkColor, TextColor, TextAlign, Rop2, PolyFillMode };

protected:
    // The subclass's record forms. Slots count from 0, the lowest free one first.
    virtual void RecordCreatePen(int slot, UINT style, int width, COLORREF colour) = 0;
    virtual void RecordCreateBrush(int slot, UINT style, COLORREF colour) = 0;
    virtual void RecordCreatePatternBrush(int slot, const std::vector<BYTE>& dib) = 0;
    virtual void RecordCreateFont(int slot, const FontRecord& font) = 0;
    virtual void RecordSelect(int slot) = 0;
    virtual void RecordDelete(int slot) = 0;
    virtual void RecordSetting(Setting setting, DWORD value) = 0;
    virtual void RecordSaveDC() = 0;
    virtual void RecordRestoreDC() = 0;
    virtual void RecordClipRect(const QRect& rect) = 0;
    virtual void RecordPolyPolygon(const std::vector<QPolygon>& polygons) = 0;
    virtual void RecordPolyline(const QPolygon& points) = 0;
    // Text on the baseline at the point, with each character's advance; clip: only
    // inside the rectangle.
    virtual void RecordText(const QPoint& at, const QString& text, const std::vector<int>& advances,
                            const QRect* clip) = 0;
    virtual void RecordStretchDib(const QRect& target, const QSize& source, const std::vector<BYTE>& dib,
                                  DWORD rop) = 0;
    // The whole metafile around the records written; objects: the most objects alive at
    // once.
    virtual std::vector<BYTE> Assemble(int objects) = 0;

    // Little-endian record building.
    static void Put16(std::vector<BYTE>& out, int value);
    static void Put32(std::vector<BYTE>& out, DWORD value);
    // Coordinates saturate at the 16-bit limits.
    static int Clamp16(int value);

private:
    enum Kind { kPen, kBrush, kFont, kKinds };
    struct Object
    {
        Kind kind = kPen;
        UINT style = 0;
        int width = 0;
        COLORREF colour = 0;
        QImage pattern;
        FontRecord font;
        bool Same(const Object& other) const;
    };

    static Object Made(Kind kind, UINT style);
    void Use(const Object& wanted);
    int FreeSlot();
    void Set(Setting setting, DWORD value);
    void ApplyClip(bool clipped, const QRegion& clip);
    void Grow(const QRect& rect);
    void FillPath(const QPainterPath& path, const GdiPaint& paint);
    void StrokePath(const QPainterPath& path, const GdiPaint& paint);
    Object BrushOf(const GdiPaint& paint) const;

    std::vector<std::optional<Object>> m_slots;
    int m_current[kKinds] = {-1, -1, -1};
    std::vector<int> m_deferredDeletes; // objects a saved state may still hold
    std::optional<DWORD> m_settings[6];
    bool m_saved = false;
    QRect m_clipRect;
    int m_maxSlots = 0;
    QRect m_bounds;
    std::optional<QRect> m_frame;
    bool m_finished = false;
};
