/*
 * Paints a fixed scene with QPainter and saves it as an 8-bit palette bitmap. The painting runs
 * from back to front, since later steps cover earlier ones: ground and streets, markings, cars
 * with their paths and impact, the measured distance, then the band with the text. Scene positions
 * hang on the crossing's middle and half width, while the band starts at a fixed y of 190. Writing
 * draws the picture afresh, packs its pixels, reduces their colours and passes them to the file
 * writer.
 */
#include "ProgramPicture.h"
#include "platform/imaging/ISource.h"
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <array>
#include <vector>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 260;
// The crossing's middle and the streets' half widths.
constexpr int kCrossX = 270;
constexpr int kCrossY = 100;
// Around the middle at (270, 100) this puts the level street between y 66 and 134 and the upright
// one between x 236 and 304.
constexpr int kHalfStreet = 34;

// The car is drawn around the origin with its front towards positive x, then moved and turned into
// place. Angles are degrees, clockwise on screen, so -90 points it up the picture. Save and
// restore keep the shift, pen and brush out of later drawing.
void DrawCar(QPainter& painter, const QPointF& centre, double angle, const QColor& body)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    painter.setPen(QPen(QColor(30, 30, 30), 1.5));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(-18, -9, 36, 18), 4, 4);
    painter.setBrush(QColor(170, 210, 235));
    painter.drawRect(QRectF(5, -7, 6, 14));   // windscreen
    painter.drawRect(QRectF(-14, -6, 4, 12)); // rear window
    painter.restore();
}

} // namespace

QImage DrawProgramPicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Grass, and the two streets crossing.
    painter.fillRect(image.rect(), QColor(196, 222, 170));
    const QColor asphalt(112, 116, 122);
    painter.fillRect(QRect(0, kCrossY - kHalfStreet, kWidth, 2 * kHalfStreet), asphalt);
    painter.fillRect(QRect(kCrossX - kHalfStreet, 0, 2 * kHalfStreet, 190), asphalt);
    // Curb returns at the corners.
    painter.setBrush(asphalt);
    painter.setPen(Qt::NoPen);
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            // For sx = sy = 1 the corner is (304, 134): the piece runs to (318, 134) and curves
            // back to (304, 148). The corner is the control point, so the curve bends in towards
            // it and leaves a rounded curb.
            const QPointF corner(kCrossX + sx * kHalfStreet, kCrossY + sy * kHalfStreet);
            QPainterPath fillet;
            fillet.moveTo(corner);
            fillet.lineTo(corner + QPointF(sx * 14, 0));
            fillet.quadTo(corner, corner + QPointF(0, sy * 14));
            fillet.closeSubpath();
            painter.drawPath(fillet);
        }
    }
    // Centre lines in yellow, broken white lane lines, crosswalk bars.
    painter.setPen(QPen(QColor(240, 200, 40), 2));
    // The lines stop 14 short of the crossing, here at x = 222, which leaves room for the
    // crosswalk bars between 224 and 232.
    painter.drawLine(QPointF(0, kCrossY - 1.5), QPointF(kCrossX - kHalfStreet - 14, kCrossY - 1.5));
    painter.drawLine(QPointF(0, kCrossY + 1.5), QPointF(kCrossX - kHalfStreet - 14, kCrossY + 1.5));
    painter.drawLine(QPointF(kCrossX + kHalfStreet + 14, kCrossY - 1.5), QPointF(kWidth, kCrossY - 1.5));
    painter.drawLine(QPointF(kCrossX + kHalfStreet + 14, kCrossY + 1.5), QPointF(kWidth, kCrossY + 1.5));
    painter.drawLine(QPointF(kCrossX - 1.5, 0), QPointF(kCrossX - 1.5, kCrossY - kHalfStreet - 14));
    painter.drawLine(QPointF(kCrossX + 1.5, 0), QPointF(kCrossX + 1.5, kCrossY - kHalfStreet - 14));
    painter.drawLine(QPointF(kCrossX - 1.5, kCrossY + kHalfStreet + 14), QPointF(kCrossX - 1.5, 190));
    painter.drawLine(QPointF(kCrossX + 1.5, kCrossY + kHalfStreet + 14), QPointF(kCrossX + 1.5, 190));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(245, 245, 245));
    for (int i = 0; i < 6; ++i) {
        // Steps run from -30 to 25 and a bar is 6 across, so the six bars span -30 to 31 and stay
        // within the half width of 34.
        const int step = -kHalfStreet + 4 + i * 11;
        painter.drawRect(QRect(kCrossX - kHalfStreet - 12, kCrossY + step, 8, 6));
        painter.drawRect(QRect(kCrossX + step, kCrossY + kHalfStreet + 4, 6, 8));
    }

    // The two cars, the paths that brought them and where they met.
    QPen path(QColor(40, 40, 40), 1.5, Qt::DashLine);
    painter.setPen(path);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(20, kCrossY + 17), QPointF(kCrossX - 30, kCrossY + 17));
    painter.drawLine(QPointF(kCrossX + 17, 185), QPointF(kCrossX + 17, kCrossY + 30));
    DrawCar(painter, QPointF(kCrossX - 10, kCrossY + 17), 0, QColor(200, 40, 40));
    DrawCar(painter, QPointF(kCrossX + 17, kCrossY + 36), -90, QColor(40, 80, 190));
    painter.setPen(QPen(QColor(230, 120, 0), 2));
    const QPointF impact(kCrossX + 12, kCrossY + 22);
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        painter.drawLine(impact + QPointF(6 * std::cos(a), 6 * std::sin(a)), impact + QPointF(12 * std::cos(a), 12 * std::sin(a)));
    }

    // A measured distance along the near curb.
    painter.setPen(QPen(QColor(20, 20, 120), 1.2));
    const double y = kCrossY + kHalfStreet + 22;
    painter.drawLine(QPointF(60, y), QPointF(kCrossX - kHalfStreet, y));
    painter.drawLine(QPointF(60, y - 5), QPointF(60, y + 5));
    painter.drawLine(QPointF(kCrossX - kHalfStreet, y - 5), QPointF(kCrossX - kHalfStreet, y + 5));
    QFont small("Arial");
    small.setPixelSize(11);
    painter.setFont(small);
    painter.drawText(QRectF(60, y - 16, kCrossX - kHalfStreet - 60, 12), Qt::AlignCenter, "48' 6\"");

    // The name on a band along the foot.
    QLinearGradient band(0, 190, 0, kHeight);
    band.setColorAt(0, QColor(24, 52, 110));
    band.setColorAt(1, QColor(10, 26, 64));
    painter.fillRect(QRect(0, 190, kWidth, kHeight - 190), band);
    painter.setPen(QColor(255, 255, 255));
    QFont title("Arial");
    title.setPixelSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(18, 196, kWidth - 36, 36), Qt::AlignLeft | Qt::AlignVCenter, "Corvane Draw");
    painter.setPen(QColor(200, 214, 240));
    QFont subtitle("Arial");
    subtitle.setPixelSize(13);
    painter.setFont(subtitle);
    painter.drawText(QRect(20, 232, kWidth - 40, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     "Scene diagrams, measured and drawn to scale");
    // The painter has to let go of the image before it is returned, because its destructor would
    // run only after the return value is made.
    painter.end();
    return image;
}

bool WriteProgramPicture(const std::string& path)
{
    const QImage image = DrawProgramPicture().convertToFormat(QImage::Format_RGB888);
    const UINT width = static_cast<UINT>(image.width());
    const UINT height = static_cast<UINT>(image.height());
    std::vector<BYTE> rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int row = 0; row < image.height(); ++row) {
        const BYTE* line = image.constScanLine(row);
        // Scan lines can carry padding up to a multiple of four bytes, so just width * 3 bytes of
        // each are taken and the rows join without gaps.
        rgb.insert(rgb.end(), line, line + width * 3);
    }
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height);
    std::array<RGBQUAD, 256> palette{};
    if (!ISQuantizeRGBTo8Bit(rgb.data(), width, height, pixels.data(), 256, palette.data()))
        return false;
    const HISDEST dest = ISOpenFileDest(path);
    if (!dest)
        return false;
    // The result is kept until the file is closed. In the return the close stands first, so that a
    // failed write cannot skip it.
    const BOOL written = ISWrite8BitToBMP(dest, pixels.data(), width, height, palette.data());
    return ISCloseDest(dest) && written;
}
