/*
 * Builds a popup menu whose items are widgets that draw themselves with a strip frame and a text.
 * Build collects the ids and texts, loads the strip and makes one Item per command; each Item
 * calls back into MeasureItem for its size and DrawItem for its picture. A click triggers the
 * item's action, which also closes the popup. The items refer to the CBitmapMenu that made them,
 * so it has to outlive any use of the popup.
 */
#include "CBitmapMenu.h"

#include "BarTexts.h"
#include "ButtonPainting.h"
#include "SysColors.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>
#include <algorithm>

// One item of the popup: drawn by the menu, highlighted while the pointer is on it.
class CBitmapMenu::Item : public QWidget
{
public:
    Item(CBitmapMenu& menu, int index, QAction& action) : m_menu(menu), m_index(index), m_action(action)
    {
        setMouseTracking(true);
        // The size is fixed once, here, so the texts and the frame size must be known before an
        // Item is made; Build keeps to that order.
        setFixedSize(menu.MeasureItem(index));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // DrawItem draws the strip frame only on a QImage, so the item paints into one and copies
        // it to the widget afterwards.
        QImage canvas(size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&canvas);
            m_menu.DrawItem(painter, rect(), m_index, m_bSelected && isEnabled(), isEnabled());
        }
        QPainter(this).drawImage(0, 0, canvas);
    }
    void enterEvent(QEnterEvent*) override { Select(true); }
    void leaveEvent(QEvent*) override { Select(false); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Letting the button go outside the item chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_action.trigger();
    }

private:
    void Select(bool on)
    {
        m_bSelected = on;
        update();
    }

    CBitmapMenu& m_menu;
    int m_index;
    QAction& m_action;
    bool m_bSelected = false;
};

CBitmapMenu::CBitmapMenu(QWidget* owner, const QFont& font, int margin) : m_pOwner(owner), m_font(font), m_nMargin(margin)
{
}

CBitmapMenu::~CBitmapMenu() = default;

BOOL CBitmapMenu::Build(UINT stripId, const UINT* ids, int count)
{
    m_ids.assign(ids, ids + std::max(count, 0));
    m_texts.clear();
    for (UINT id : m_ids)
        m_texts.push_back(BitmapMenuText(id));
    const int items = static_cast<int>(std::count_if(m_ids.begin(), m_ids.end(), [](UINT id) { return id != 0; }));
    // The return also guards the division by items below.
    if (items == 0)
        return FALSE;
    // A new build deletes the previous menu with its popup and items, so a pointer obtained from
    // GetSubMenu before is no longer valid.
    m_menu = std::make_unique<QMenu>();
    auto* popup = new QMenu(m_menu.get());
    m_strip.Reset();
    if (m_strip.LoadBitmap(stripId)) {
        // Separators have no share in the width: four commands and one separator on a strip 80
        // wide give frames of 20.
        m_nFrameWidth = m_strip.GetWidth() / items;
        m_nFrameHeight = m_strip.GetHeight();
    }
    for (int i = 0; i < static_cast<int>(m_ids.size()); ++i) {
        if (m_ids[i] == 0) {
            popup->addSeparator();
            continue;
        }
        auto* action = new QWidgetAction(popup);
        action->setData(QVariant::fromValue(m_ids[i]));
        action->setText(QString::fromStdString(m_texts[i]));
        // The action takes ownership of the widget, and the popup owns the action, so all of them
        // go with m_menu.
        action->setDefaultWidget(new Item(*this, i, *action));
        // The menu closes with the item chosen (it reports the action as triggered).
        QObject::connect(action, &QAction::triggered, popup, &QMenu::close);
        popup->addAction(action);
    }
    popup->menuAction()->setText(QString());
    m_menu->addMenu(popup);
    return TRUE;
}

QMenu* CBitmapMenu::GetSubMenu(int position) const
{
    if (!m_menu || position != 0 || m_menu->actions().isEmpty())
        return nullptr;
    return m_menu->actions().front()->menu();
}

QSize CBitmapMenu::MeasureItem(int index) const
{
    // With a margin of 2 and frames of 16 x 15, an item without a text is 25 x 21, and one with a
    // text 30 wide is 51 x 21.
    QSize size(25, m_nFrameHeight + 3 * m_nMargin);
    if (index >= 0 && index < static_cast<int>(m_texts.size()) && !m_texts[index].empty()) {
        const QFontMetrics metrics(m_font, m_pOwner);
        size.setWidth(m_nFrameWidth + metrics.horizontalAdvance(QString::fromStdString(m_texts[index])) + 5);
    }
    return size;
}

void CBitmapMenu::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected, bool enabled)
{
    if (index < 0 || index >= static_cast<int>(m_ids.size()) || !m_strip.GetSafeHandle())
        return;
    painter.fillRect(rect, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (selected && m_pOwner)
        DrawButtonFace(painter, *m_pOwner, QRect(rect.left(), rect.top(), m_nFrameWidth, rect.height()), false);
    const int frame = index;
    QPaintDevice* device = painter.device();
    // On any other device the frame is left out and only the background and text are drawn.
    if (auto* image = dynamic_cast<QImage*>(device)) {
        // The painter must let go of the image while the device context draws on it. Beginning
        // again resets its state, which is why the font and pen are set only after this block.
        painter.end();
        {
            CDC dc;
            if (dc.CreateImageDC(image, 96)) {
                CTransparentBitmap picture;
                picture.CreateFromImage(m_strip.GetImage().copy(frame * m_nFrameWidth, 0, m_nFrameWidth, m_nFrameHeight));
                picture.DrawTransparent(&dc, rect.left(), rect.top() + m_nMargin);
            }
        }
        painter.begin(image);
    }
    painter.setFont(m_font);
    // Disabled is tested first, so a greyed text stays grey even in a selected item.
    painter.setPen(SysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    // With a margin of 2 and a frame 16 wide the text starts 20 from the left.
    const QRect text(rect.left() + 2 * m_nMargin + m_nFrameWidth, rect.top(), rect.width() - 2 * m_nMargin - m_nFrameWidth,
                     rect.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(m_texts[index]));
}
