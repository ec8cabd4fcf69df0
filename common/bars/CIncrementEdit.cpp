/*
 * A line edit that, on taking the focus, hands its callback a hint filled in with "meters" or
 * "feet".
 */
#include "CIncrementEdit.h"
#include "platform/services/StringTable.h"

namespace {
constexpr UINT kIncrementHintId = 151;
}

CIncrementEdit::CIncrementEdit(QWidget* parent) : QLineEdit(parent) {}

void CIncrementEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_showHint)
        m_showHint(AfxFormatString1(kIncrementHintId, m_bMetric ? "meters" : "feet"));
}
