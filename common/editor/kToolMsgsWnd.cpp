/*
 * Paints a short message over a patterned background. SetText stores a changed text and triggers
 * the painting; paintEvent fills the exposed area first, then has PlaceText choose between one
 * centred line and wrapped text. PlaceText measures with the same font that paintEvent draws with,
 * and the layout is worked out anew at each paint, so a resize leaves nothing stale.
 */
#include "kToolMsgsWnd.h"
#include "common/application/GeometrySettings.h"
#include "platform/services/ResourceBitmap.h"
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr UINT kPromptPattern = 103;
const QColor kPatternInk(0xFF, 0xFF, 0x00);
const QColor kLightGrey(0xC0, 0xC0, 0xC0);

} // namespace

kToolMsgsWnd::kToolMsgsWnd(int pointSize, QWidget* parent) : QWidget(parent), m_font(QStringLiteral("MS Sans Serif"))
{
    // There are 72 points to the inch: at 96 pixels per inch, 10 points give 960 / 72 = 13 pixels
    // after integer division. The lower bound of 1 keeps the size positive, as Qt requires.
    m_font.setPixelSize(std::max(1, pointSize * GetScreenLogPixelsY() / 72));
    m_font.setWeight(QFont::Normal);
    m_font.setStyleHint(QFont::SansSerif);
    // Qt no longer clears the widget before a paint, so paintEvent has to cover the whole exposed
    // area itself, even when there is no text.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void kToolMsgsWnd::SetText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
    // update() only queues a paint; repaint() draws before it returns, so the new text shows even
    // if the caller stays busy afterwards.
    if (isVisible())
        repaint();
}

kToolMsgsWnd::Placement kToolMsgsWnd::PlaceText(const QRect& client) const
{
    const QRect inset = client.adjusted(2, 2, -2, -2);
    const QFontMetrics metrics(m_font);
    const QString text = QString::fromStdString(m_text);
    Placement placement;
    if (text.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(text) > inset.width()) {
        placement.rect = inset;
        placement.wrapped = true;
        return placement;
    }
    // For a client area 24 pixels high from 0, the inset is 20 high from 2; a font height of 14
    // puts the line at 2 + (20 - 14) / 2 = 5.
    placement.rect = QRect(inset.left(), inset.top() + (inset.height() - metrics.height()) / 2, inset.width(),
                           metrics.height());
    return placement;
}

void kToolMsgsWnd::EraseBackground(QPainter& painter, const QRect& box)
{
    ResourceBitmap pattern;
    if (!pattern.LoadBitmap(kPromptPattern)) {
        painter.fillRect(box, kLightGrey);
        return;
    }
    // A monochrome pattern: its dark pixels take the text colour, the rest the background.
    QImage tile = pattern.Image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixelColor(x, y, qGray(tile.pixel(x, y)) < 128 ? kPatternInk : QColor(Qt::white));
    }
    // The brush tiles from the widget's origin rather than from the box, so a partial repaint
    // continues the pattern without a seam.
    painter.fillRect(box, QBrush(tile));
}

void kToolMsgsWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    EraseBackground(painter, event->rect());
    if (m_text.empty())
        return;
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const Placement placement = PlaceText(rect());
    const QString text = QString::fromStdString(m_text);
    if (placement.wrapped)
        painter.drawText(placement.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    else
        painter.drawText(placement.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
