#pragma once
// A back end that draws nothing and keeps a text line for every call made on its
// context (state changes and primitives, in logical units as called), so tests can
// check what is drawn without looking at pixels. Its device description is set freely
// (a 96-dpi screen of 1000 x 1000 pixels unless told otherwise).
#include "GdiBackEnd.h"
#include <vector>

class RecordingBackEnd : public GdiBackEnd
{
public:
    explicit RecordingBackEnd(const GdiDeviceInfo& info = DefaultInfo());

    static GdiDeviceInfo DefaultInfo();

    const std::vector<std::string>& Lines() const { return m_lines; }
    // The lines joined, each ended by a line feed.
    std::string Text() const;
    void Clear() { m_lines.clear(); }

    QSize SurfaceSize() const override;
    void DrawFigure(const GdiFigure& figure, const GdiPaint& paint) override;
    void DrawText(const GdiTextRun& run) override;
    bool PatBlt(const QRect& rect, const GdiPaint& paint, DWORD rop) override;
    bool Blit(const QRect& rect, const QImage& source, const GdiPaint& paint, DWORD rop) override;
    bool SetPixel(int x, int y, QRgb colour, const GdiPaint& paint) override;
    bool Scroll(const QRect& area, int dx, int dy) override;
    bool Records() const override;
    void Record(const std::string& line) override;

private:
    std::vector<std::string> m_lines;
};
