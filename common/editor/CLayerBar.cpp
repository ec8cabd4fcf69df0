/*
 * Shows a drawing's layers as one row of buttons beside the template's label. The constructor puts
 * a CButtonListBox in place of the template's list; FillLayers loads the names without reporting a
 * choice, and a later change of row calls onSelChange. Each resize fits the columns again through
 * LayoutList.
 */
#include "CLayerBar.h"
#include "common/editor/CButtonListBox.h"
#include "platform/services/DialogResource.h"
#include "platform/ui/CDialogTemplate.h"
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>

CLayerBar::CLayerBar(QWidget* parent) : QWidget(parent)
{
    CDialogTemplate::Create(IDD, *this);
    m_pList = new CButtonListBox(this);
    // When the template's list cannot be replaced, m_pList stays null and the bar has no list; the
    // methods that use it from outside test for that first.
    if (!CDialogTemplate::ReplaceItem(*this, kListId, m_pList)) {
        delete m_pList;
        m_pList = nullptr;
        return;
    }
    m_pList->ShowAsOneRow();
    // The list lies on light grey; the rest of the bar keeps its own colours.
    QPalette palette = m_pList->palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    m_pList->setPalette(palette);
    m_pList->setAutoFillBackground(true);
    QObject::connect(m_pList, &QListWidget::currentRowChanged, this, [this] {
        if (onSelChange)
            onSelChange();
    });
}

int CLayerBar::TemplateHeight()
{
    const DialogResource* dialog = FindDialogResource(IDD);
    // Dialog units become pixels here; 21 stands in when the template is not found.
    return dialog ? CDialogTemplate::MapDialogRect(0, 0, dialog->cx, dialog->cy).height() : 21;
}

void CLayerBar::FillLayers(const std::vector<std::string>& names, int selected)
{
    if (!m_pList)
        return;
    // Filling is no choice of the user's.
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    for (const std::string& name : names)
        m_pList->addItem(QString::fromStdString(name));
    if (selected >= 0 && selected < m_pList->count())
        m_pList->setCurrentRow(selected);
    // Before the first layout there may be no width to share; resizeEvent fits the columns then.
    if (m_pList->width() > 0)
        m_pList->FitColumns(m_pList->rect(), 1);
    ShowFirstColumn();
}

void CLayerBar::ShowFirstColumn()
{
    // Every column fits: a selection made before the columns were fitted leaves nothing
    // scrolled out of sight.
    m_pList->horizontalScrollBar()->setValue(0);
    m_pList->verticalScrollBar()->setValue(0);
}

std::string CLayerBar::GetSelectedLayer() const
{
    if (!m_pList || !m_pList->currentItem())
        return {};
    return m_pList->currentItem()->text().toStdString();
}

void CLayerBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutList();
}

void CLayerBar::LayoutList()
{
    if (!m_pList)
        return;
    const QWidget* label = CDialogTemplate::GetDlgItem(*this, kLabelId);
    int left = label ? label->x() + label->width() + 4 : 0;
    const int n = m_pList->count();
    const int barWidth = width();
    // Whole pixels per column leave a remainder, which goes to the left of the list so that it
    // ends at the bar's right edge. With a bar of 400, left at 60 and 3 layers, a column gets 340
    // / 3 = 113, the list 339, and left becomes 61.
    if (n > 0)
        left = barWidth - n * ((barWidth - left) / n);
    m_pList->setGeometry(left, 0, std::max(0, barWidth - left), height());
    m_pList->SetItemHeight(height());
    m_pList->FitColumns(QRect(0, 0, m_pList->width(), m_pList->height()), 1);
    ShowFirstColumn();
}
