/*
 * Leaves the drawing of items to the DrawItem of a derived class, which serves two callers: the
 * delegate for the rows of the open list, and paintEvent for the current item in the closed field.
 * Item values travel as quint32 in the item data, put there by AddItem and read back by
 * GetItemData. A derived class calls AttachItem to put the combo into a dialog, which may also
 * change the item height the delegate reports.
 */
#include "OwnerDrawCombo.h"

#include "platform/ui/CDialogTemplate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>

class OwnerDrawCombo::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(OwnerDrawCombo& combo) : QStyledItemDelegate(&combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        m_combo.DrawItem(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Read on each call, so a height that AttachItem measures after construction still counts.
        return QSize(option.rect.width(), m_combo.m_nItemHeight);
    }

private:
    OwnerDrawCombo& m_combo;
};

OwnerDrawCombo::OwnerDrawCombo(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new Delegate(*this));
}

quint32 OwnerDrawCombo::GetItemData(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return itemData(index).value<quint32>();
}

bool OwnerDrawCombo::SelectItemData(quint32 value, quint32 mask)
{
    for (int i = 0; i < count(); ++i) {
        // Both sides are masked: with mask 0xFF the value 0x105 finds an item whose value is
        // 0x205.
        if ((GetItemData(i) & mask) == (value & mask)) {
            setCurrentIndex(i);
            return true;
        }
    }
    setCurrentIndex(-1);
    return false;
}

void OwnerDrawCombo::AddItem(const char* name, quint32 value)
{
    addItem(QString::fromUtf8(name), QVariant::fromValue(value));
}

int OwnerDrawCombo::MeasureItem(int margin) const
{
    const QWidget* owner = parentWidget();
    if (!owner)
        return kDefaultItemHeight;
    return QFontMetrics(owner->font()).boundingRect(QStringLiteral("abcjABCJ")).height() + 2 * margin;
}

bool OwnerDrawCombo::AttachItem(UINT id, QWidget* parent, int margin)
{
    if (!parent)
        return false;
    QWidget* item = CDialogTemplate::GetDlgItem(*parent, id);
    if (!item)
        return false;
    // The style belongs to the template's item, so it is read while that item still holds the id.
    const bool ownerDraw = (CDialogTemplate::GetDlgItemStyle(item) & CBS_OWNERDRAWFIXED) != 0;
    if (!CDialogTemplate::ReplaceItem(*parent, id, this))
        return false;
    if (ownerDraw) {
        m_nItemHeight = MeasureItem(margin);
        setFixedHeight(std::min(m_nItemHeight, parent->height()));
    }
    return true;
}

void OwnerDrawCombo::paintEvent(QPaintEvent*)
{
    // The frame and arrow as the style draws them, the current item drawn into the field.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Without a current item, as after a failed SelectItemData, the field stays empty.
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.save();
    // The field's item is drawn unselected even when the combo has the focus.
    DrawItem(painter, field, currentIndex(), false);
    painter.restore();
}
