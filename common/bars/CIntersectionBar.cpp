/*
 * Shows one check box for an intersection area and keeps it level with the model. The bar's path
 * leads to the area, but a click sends its command to the path one level up, with the area's id
 * and the new flag as arguments. The flag last shown is remembered, so a drawing change that
 * leaves it alone does not touch the box.
 */
#include "CIntersectionBar.h"

#include "common/streets/kSCInt.h"
#include "platform/ui/CDataExchange.h"

#include <QCheckBox>

#include <algorithm>

CIntersectionBar::CIntersectionBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                                   kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
    // Dropping the last index gives the parent: {2, 5} becomes {2}. A path of one index leaves
    // this empty, and a click then sends nothing.
    if (path.size() > 1)
        m_streetPath.assign(path.begin(), path.end() - 1);
}

bool CIntersectionBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kSCInt*>(&shape) != nullptr;
}

kSCInt* CIntersectionBar::Area() const
{
    // The static cast holds only for shapes that Serves accepts; a null target stays null, so
    // callers test the result.
    return static_cast<kSCInt*>(GetTargetShape());
}

QCheckBox* CIntersectionBar::HideStripesBox() const
{
    return qobject_cast<QCheckBox*>(Item(kHideStripesId));
}

bool CIntersectionBar::OnInitDialog()
{
    if (kSCInt* area = Area())
        m_nHideStripes = area->HidesInteriorStripes() ? 1 : 0;
    CDataExchange exchange(*this, false);
    exchange.Check(kHideStripesId, m_nHideStripes);
    if (QCheckBox* box = HideStripesBox()) {
        connect(box, &QCheckBox::clicked, this, [this] { OnHideStripesClicked(); });
        // The sentence is longer in this platform's fonts than the box the template
        // gives it: box and bar grow so that it shows whole.
        const int wanted = box->sizeHint().width();
        if (wanted > box->width()) {
            box->resize(wanted, box->height());
            // The box's left margin is repeated on its right: at x 10 and 200 wide, the bar
            // becomes at least 220 wide.
            resize(std::max(width(), box->x() + wanted + box->x()), height());
        }
    }
    return true;
}

void CIntersectionBar::OnDrawingChanged()
{
    kSCInt* area = Area();
    if (!area)
        return;
    const int hidden = area->HidesInteriorStripes() ? 1 : 0;
    if (hidden == m_nHideStripes)
        return;
    m_nHideStripes = hidden;
    CDataExchange exchange(*this, false);
    exchange.Check(kHideStripesId, m_nHideStripes);
}

void CIntersectionBar::OnHideStripesClicked()
{
    CDataExchange exchange(*this, true);
    exchange.Check(kHideStripesId, m_nHideStripes);
    kSCInt* area = Area();
    if (!FindDrawing() || !area || m_streetPath.empty())
        return;
    SendShapeCommandTo(m_streetPath, "SuppressStripes", area->GetId(), m_nHideStripes);
}
