#include "CButtonListBox.h"

#include "ButtonPainting.h"
#include "SysColors.h"
#include "platform/services/ResourceBitmap.h"

#include <QStyledItemDelegate>

namespace {

// The 50 % pattern behind the pushed item when the button face and scroll-bar colours
// are the same.
constexpr UINT kHalftoneBitmap = 106;

} // namespace

class CButtonListBox::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(CButtonListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const QRect item = option.rect;
        QRect text = item.adjusted(3, 0, -3, 0);
        QFont font = m_list.font();
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        DrawButtonFace(*painter, m_list, item, selected);
        if (selected) {
            const QRect inside = item.adjusted(2, 2, -2, -2);
            ResourceBitmap halftone;
            if (GetSysColor(COLOR_BTNFACE) == GetSysColor(COLOR_SCROLLBAR) && halftone.LoadBitmap(kHalftoneBitmap)) {
                // Black pattern pixels white, the rest the button face.
                QImage pattern = halftone.Image().convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < pattern.height(); ++y)
                    for (int x = 0; x < pattern.width(); ++x)
                        pattern.setPixel(x, y, qGray(pattern.pixel(x, y)) < 128 ? qRgb(255, 255, 255)
                                                                                  : SysColor(COLOR_BTNFACE).rgb());
                painter->fillRect(inside, QBrush(pattern));
            } else {
                painter->fillRect(inside, SysColor(COLOR_SCROLLBAR));
            }
            text.adjust(2, 1, -2, 0);
            font.setBold(true);
        }
        painter->setFont(font);
        painter->setPen(SysColor(COLOR_BTNTEXT));
        const Qt::Alignment alignment = m_list.m_nAlignment == DT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
        painter->drawText(text, alignment | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(m_list.m_nColumnWidth, m_list.m_nItemHeight);
    }

private:
    CButtonListBox& m_list;
};

CButtonListBox::CButtonListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new Delegate(*this));
    // Items run down a column, then on in the next one.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    // The view starts a new column when an item would reach the last pixel row, so a
    // column exactly as high as its items would hold one item fewer: the items get one
    // pixel more to lay out in, out of sight below the list.
    setViewportMargins(0, 0, 0, -1);
    QPalette light = palette();
    light.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    setPalette(light);
}

void CButtonListBox::SetItemHeight(int height)
{
    m_nItemHeight = height;
    ApplyGrid();
}

void CButtonListBox::FitColumns(const QRect& rect, int rows)
{
    const int items = count();
    if (items < 1) {
        m_nColumnWidth = 1;
        return;
    }
    const int columns = rows < 2 ? items : (items + rows - 1) / rows;
    m_nColumnWidth = rect.width() / columns;
    ApplyGrid();
}

void CButtonListBox::ApplyGrid()
{
    setGridSize(QSize(m_nColumnWidth, m_nItemHeight));
    doItemsLayout();
}

void CButtonListBox::ShowAsOneRow()
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
}
