#pragma once
// A device for the fuzz targets that draws nothing and writes no text down: every
// primitive still reaches it, counted and its device coordinates folded into a checksum,
// so a target pays for the drawing code it exercises and not for describing each call
// (a recording device formats a line per call, many times the cost of the call itself).
#include "platform/gdi/CDC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBackEnd.h"
#include "platform/gdi/GdiFigure.h"
#include "platform/gdi/GdiTextRun.h"
#include <QPainterPath>
#include <cstdint>
#include <cstring>
#include <memory>

class FuzzCountingBackEnd : public GdiBackEnd
{
public:
    explicit FuzzCountingBackEnd(const GdiDeviceInfo& info) : GdiBackEnd(info) {}

    static GdiDeviceInfo DefaultInfo()
    {
        GdiDeviceInfo info;
        info.horzRes = 1000;
        info.vertRes = 1000;
        return info;
    }

    std::uint64_t Calls() const { return m_calls; }
    std::uint64_t Checksum() const { return m_sum; }

    QSize SurfaceSize() const override { return QSize(m_info.horzRes, m_info.vertRes); }
    void DrawFigure(const GdiFigure& figure, const GdiPaint&) override
    {
        Count();
        Fold(figure.fill);
        Fold(figure.outline);
    }
    void DrawLine(const QPoint& from, const QPoint& to, const GdiPaint&) override
    {
        Count();
        Fold(from);
        Fold(to);
    }
    void DrawBox(const QRectF& fillBox, const QRectF& outlineBox, const QRect&, const GdiPaint&) override
    {
        Count();
        Fold(fillBox);
        Fold(outlineBox);
    }
    void DrawEllipse(const QRectF& fillBox, const QRectF& outlineBox, const GdiPaint&) override
    {
        Count();
        Fold(fillBox);
        Fold(outlineBox);
    }
    void DrawPolygons(const QPoint* points, const int* counts, int polygons, Qt::FillRule,
                      const GdiPaint&) override
    {
        Count();
        for (int p = 0; p < polygons; ++p)
            for (int i = 0; i < counts[p]; ++i)
                Fold(*points++);
    }
    void DrawText(const GdiTextRun& run) override
    {
        Count();
        Fold(run.baseline.x());
        Fold(run.baseline.y());
        Mix(static_cast<std::uint64_t>(run.text.size()));
    }
    bool PatBlt(const QRect& rect, const GdiPaint&, DWORD) override
    {
        Count();
        Fold(QRectF(rect));
        return true;
    }
    bool Blit(const QRect& rect, const QImage&, const GdiPaint&, DWORD) override
    {
        Count();
        Fold(QRectF(rect));
        return true;
    }
    bool SetPixel(int x, int y, QRgb, const GdiPaint&) override
    {
        Count();
        Fold(QPoint(x, y));
        return true;
    }
    bool Scroll(const QRect&, int, int) override { return true; }

private:
    void Count() { ++m_calls; }
    void Mix(std::uint64_t value) { m_sum = (m_sum ^ value) * 0x100000001B3ULL; }
    void Fold(const QPoint& p)
    {
        Mix(static_cast<std::uint32_t>(p.x()));
        Mix(static_cast<std::uint32_t>(p.y()));
    }
    // Doubles by their bits: damaged input brings values no integer holds.
    void Fold(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Mix(bits);
    }
    void Fold(const QRectF& box)
    {
        for (const double v : {box.x(), box.y(), box.width(), box.height()})
            Fold(v);
    }
    void Fold(const QPainterPath& path)
    {
        Mix(static_cast<std::uint64_t>(path.elementCount()));
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            Fold(e.x);
            Fold(e.y);
        }
    }

    std::uint64_t m_calls = 0;
    std::uint64_t m_sum = 0;
};

// Puts a counting device under the context; false when the context has one already.
inline bool CreateFuzzCountingDC(CDC& dc, const GdiDeviceInfo& info = FuzzCountingBackEnd::DefaultInfo())
{
    auto* context = new DeviceContext(std::make_unique<FuzzCountingBackEnd>(info), false);
    if (!dc.Attach(context)) {
        delete context;
        return false;
    }
    dc.m_bPrinting = info.printing ? TRUE : FALSE;
    return true;
}
