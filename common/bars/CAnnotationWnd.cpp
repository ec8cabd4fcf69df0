/*
 * Loads the target shape's attribute text into the edit field when the dialog opens and writes it
 * back at each change.
 */
#include "CAnnotationWnd.h"

#include "common/model/CAnnotationPage.h"
#include "common/model/kShape.h"

#include <QPlainTextEdit>

CAnnotationWnd::CAnnotationWnd(CAnnotationPage& page, QWidget* parent) : CStylePageWnd(page, parent)
{
}

bool CAnnotationWnd::OnInitDialog()
{
    kShape* target = FindTarget();
    m_strText = target ? target->GetAttributeText() : std::string();
    ExchangeText(kTextId, m_strText, false);
    // Connected after the fill above, so loading the text does not write it back.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(Item(kTextId)))
        connect(edit, &QPlainTextEdit::textChanged, this, [this] { OnChange(); });
    return true;
}

void CAnnotationWnd::OnChange()
{
    ExchangeText(kTextId, m_strText, true);
    if (kShape* target = FindTarget())
        target->SetAttributeText(m_strText);
}
