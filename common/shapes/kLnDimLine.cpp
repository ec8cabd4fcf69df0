#include "kLnDimLine.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/figures/olLn.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/services/ScreenInfo.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

IMPLEMENT_SERIAL(kLnDimLine, kLnWrap, 1)

namespace {

constexpr int kScreenDpi = 96;
constexpr COLORREF kDimWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

// The picture in device pixels relative to the top-left corner of its area.
struct Picture {
    RECT area{};     // on the device
    RECT text{};     // relative
    POINT start{};   // relative
    POINT end{};     // relative
    POINT arrows[2][4]{};
};

void Shift(RECT& rect, int dx, int dy)
{
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

bool Intersection(const RECT& a, const RECT& b, RECT& out)
{
    out = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    return out.right > out.left && out.bottom > out.top;
}

LOGFONT DialogFont(double factor)
{
    LOGFONT font;
    std::memset(static_cast<void*>(&font), 0, sizeof font);
    font.lfHeight = -std::max(1, RoundToInt(kLnDimLine::kFontPixels * factor));
    std::strncpy(font.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    return font;
}

POINT Relative(const SPoint& p, const RECT& area)
{
    return POINT{static_cast<LONG>(SaturateToInt(static_cast<long long>(p.x) - area.left)),
                 static_cast<LONG>(SaturateToInt(static_cast<long long>(p.y) - area.top))};
}

// The four points of an arrowhead (the first repeated) with its tip at `tip`, pointing
// away from `base`, which lies `length` pixels along the segment from the tip.
void Arrow(const POINT& tip, double ux, double uy, double length, double half, POINT (&points)[4])
{
    const double bx = tip.x + ux * length;
    const double by = tip.y + uy * length;
    // Left of the direction with y growing downward on the device.
    const double lx = uy;
    const double ly = -ux;
    points[0] = tip;
    points[1] = POINT{RoundToInt(bx + lx * half), RoundToInt(by + ly * half)};
    points[2] = POINT{RoundToInt(bx - lx * half), RoundToInt(by - ly * half)};
    points[3] = tip;
}

// Draws the picture on a context in device pixels: the text in its box, the segment and
// both arrowheads.
void PaintPicture(CDC& dc, const Picture& picture, const std::string& text, const LOGFONT& logFont, int dx, int dy)
{
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(kBlack);
    RECT box = picture.text;
    Shift(box, dx, dy);
    dc.DrawText(text, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    CPen pen(PS_SOLID, 0, kLnDimLine::kLineColor);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush brush(kLnDimLine::kLineColor);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.MoveTo(picture.start.x + dx, picture.start.y + dy);
    dc.LineTo(picture.end.x + dx, picture.end.y + dy);
    for (const auto& arrow : picture.arrows) {
        POINT points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = POINT{arrow[i].x + dx, arrow[i].y + dy};
        dc.Polygon(points, 4);
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
}

} // namespace

kLnDimLine::kLnDimLine(const kLnDimLine& other) : kLnWrap(other) {}

void kLnDimLine::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    kLnWrap::Serialize(ar);
}

kShape* kLnDimLine::Clone() const
{
    return new kLnDimLine(*this);
}

double kLnDimLine::PixelFactor(Sdc& dc)
{
    if (dc.m_bEditorWindow)
        return 1.0;
    const int screen = ScreenLogPixelsX() > 0 ? ScreenLogPixelsX() : kScreenDpi;
    const int device = dc.GetDeviceCaps(LOGPIXELSX);
    return device > 0 ? static_cast<double>(device) / screen : 1.0;
}

void kLnDimLine::Draw(Sdc& dc)
{
    // The text is measured and drawn on a raster context at the screen's resolution.
    CDC screen;
    if (!screen.CreateCompatibleDC(nullptr))
        return;
    const double factor = PixelFactor(dc);
    const double pixel = dc.m_dLogUnitsPerPixel > 0.0 ? dc.m_dLogUnitsPerPixel : 1.0;
    const LOGFONT logFont = DialogFont(factor);

    // Text and its box, centred on the middle of the line.
    const std::string text = dc.m_scale.FormatLengthForUser(RoundToInt(GetFigure().GetLength()), dc.Settings());
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = screen.SelectObject(&font);
    RECT measured{0, 0, 0, 0};
    screen.DrawText(text, &measured, DT_CALCRECT | DT_SINGLELINE);
    screen.SelectObject(oldFont);
    const double boxWidth = (measured.right - measured.left + kTextMargin * factor) * pixel;
    const double boxHeight = (measured.bottom - measured.top) * pixel;
    const SPoint middle = GetMidPoint();
    SRect box(middle, RoundToInt(boxWidth / 2), RoundToInt(boxHeight / 2));

    // Off the line, one corner on it, on the left of the line's direction.
    const SPoint start = GetStartPoint();
    const SPoint end = GetEndPoint();
    const double direction = DirectionAngle(start, end);
    const bool topCorner = (direction >= kPiOver2 && direction <= kPi) || direction >= k3PiOver2;
    const SPoint corner = topCorner ? SPoint(box.left, box.top) : SPoint(box.left, box.bottom);
    const SPoint nearest = GetFigure().NearestPoint(corner);
    const SSize shift(SaturateToInt(static_cast<long long>(nearest.x) - corner.x),
                      SaturateToInt(static_cast<long long>(nearest.y) - corner.y));
    if (shift.dx != 0 || shift.dy != 0) {
        const SPoint left = olLn(start, end).OffsetPerpendicular(middle, 2.0 * (box.Width() + box.Height()));
        SPoint plus = middle;
        plus.Offset(shift);
        // Turned back in 64 bits: a shift saturated to the lowest int has no int negation.
        const SSize back(SaturateToInt(-static_cast<long long>(shift.dx)),
                         SaturateToInt(-static_cast<long long>(shift.dy)));
        SPoint minus = middle;
        minus.Offset(back);
        if (plus.Distance(left) < minus.Distance(left))
            box.Offset(shift);
        else
            box.Offset(back);
    }

    // The area: the box and both ends with a margin, in device pixels.
    SRect area = box;
    area.Include(start);
    area.Include(end);
    const int margin = RoundToInt(std::ceil(kAreaMargin * factor * pixel));
    area.Inflate(margin, margin);
    SRect deviceArea = area;
    dc.LPtoDPRect(deviceArea);
    SRect deviceBox = box;
    dc.LPtoDPRect(deviceBox);
    SPoint deviceStart = start;
    dc.LPtoDP(deviceStart);
    SPoint deviceEnd = end;
    dc.LPtoDP(deviceEnd);
    // Measured before the ends are rounded to whole pixels.
    if (start.Distance(end) / pixel <= kShortestPixels * factor)
        return;
    const double dx = static_cast<double>(deviceEnd.x) - deviceStart.x;
    const double dy = static_cast<double>(deviceEnd.y) - deviceStart.y;
    const double length = std::max(std::hypot(dx, dy), 1.0);

    Picture picture;
    picture.area = RECT{std::min(deviceArea.left, deviceArea.right), std::min(deviceArea.top, deviceArea.bottom),
                        std::max(deviceArea.left, deviceArea.right), std::max(deviceArea.top, deviceArea.bottom)};
    picture.text = RECT{std::min(deviceBox.left, deviceBox.right), std::min(deviceBox.top, deviceBox.bottom),
                        std::max(deviceBox.left, deviceBox.right), std::max(deviceBox.top, deviceBox.bottom)};
    Shift(picture.text, -picture.area.left, -picture.area.top);
    picture.start = Relative(deviceStart, picture.area);
    picture.end = Relative(deviceEnd, picture.area);
    const double ux = dx / length;
    const double uy = dy / length;
    Arrow(picture.start, ux, uy, kArrowLength * factor, kArrowHalfWidth * factor, picture.arrows[0]);
    Arrow(picture.end, -ux, -uy, kArrowLength * factor, kArrowHalfWidth * factor, picture.arrows[1]);

    dc.SetDeviceMapping();
    if (!dc.CanDrawRop2(R2_XORPEN)) {
        // Vector and metafile devices have no exclusive-or: the same picture, drawn.
        PaintPicture(dc, picture, text, logFont, picture.area.left, picture.area.top);
        dc.RestoreMapping();
        return;
    }
    // Only the part the device can show is combined, so a long line zoomed in does not
    // make a picture larger than the window.
    RECT clip{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
    RECT box2{};
    if (dc.GetClipBox(&box2) != RGN_ERROR && box2.right > box2.left && box2.bottom > box2.top)
        clip = box2;
    RECT shown{};
    if (!Intersection(picture.area, clip, shown) || shown.right - shown.left > kMaxPicturePixels ||
        shown.bottom - shown.top > kMaxPicturePixels) {
        dc.RestoreMapping();
        return;
    }
    const int width = shown.right - shown.left;
    const int height = shown.bottom - shown.top;
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(width, height, 1, 32, nullptr)) {
        dc.RestoreMapping();
        return;
    }
    CBitmap* oldBitmap = screen.SelectObject(&bitmap);
    screen.SetMapMode(MM_TEXT);
    screen.SetViewportOrg(0, 0);
    screen.SetWindowOrg(0, 0);
    const RECT whole{0, 0, width, height};
    screen.FillSolidRect(&whole, kDimWhite);
    PaintPicture(screen, picture, text, logFont, picture.area.left - shown.left, picture.area.top - shown.top);
    // White leaves the drawing as it is; blue and black turn a white sheet blue and black.
    screen.InvertRect(&whole);
    dc.BitBlt(shown.left, shown.top, width, height, &screen, 0, 0, SRCINVERT);
    dc.RestoreMapping();
    screen.SelectObject(oldBitmap);
}
