/*
 * Runs the text side of the callout property bar: the text field, face, size, colour, style button
 * and bold and italic buttons. OnInitDialog attaches the controls and ends with a first
 * OnDrawingChanged. Later changes arrive through OnDrawingChanged and OnIdleUpdate, while the
 * user's text goes back as a shape command when its field loses the focus. The size travels
 * through the shared m_strSize, moved to and from its field by ExchangeSize.
 */
#include "CCalloutBar.h"

#include "common/editor/CBarToolBar.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/measure/kTrigLegs.h"
#include "common/model/kCmdRecord.h"
#include "common/shapes/kCallout.h"
#include "common/shapes/kLnWrap.h"
#include "platform/ui/CDataExchange.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

CCalloutBar::CCalloutBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                         kIntContext* context, QWidget* host)
    : CTextBar(kBarId, document, drawingName, path, context, host)
{
}

bool CCalloutBar::OnInitDialog()
{
    kShape* shape = GetTargetShape();
    QComboBox* faces = AttachFaces();
    if (!AttachLists({{kTextColorId, ListValue::TextColor, false, false}}))
        return false;
    CreateSizeSpinner();
    if (!AttachVerbButtons({{kStyleId, "Style", "ChangeCalloutStyle", 0}}))
        return false;
    m_pText = qobject_cast<QLineEdit*>(Item(kTextId));
    if (m_pText) {
        // A triangulated point's labels show its legs: not typed here.
        if (dynamic_cast<kTrigLegs*>(shape))
            m_pText->setEnabled(false);
        else if (shape)
            m_pText->setText(QString::fromStdString(shape->GetText()));
        OnFocusLost(m_pText, [this] { OnTextFocusLost(); });
    }
    if (!SetUpSideSwitch(kTextSide))
        return false;
    if (!CreateToolBar(kToolBarBitmapId, {kCmdIdBold, kCmdIdItalic}, {kCmdIdBold, kCmdIdItalic}))
        return false;
    // This bar's buttons show no tips.
    for (QAction* action : ToolBar()->actions())
        action->setToolTip(QString());
    if (!SizeSpinner())
        return false;
    // Right of the spinner, centred on the face list; nothing else moves.
    ToolBar()->adjustSize();
    QSize size;
    int offset = 0;
    QRect first, last;
    ToolBar()->GetLayout(2, size, offset, first, last);
    const int top = faces ? faces->y() : SizeSpinner()->y();
    // right() is the last pixel inside the spinner, so + 2 leaves one pixel free. The top is held
    // at 0 so that a large offset cannot push the buttons above the bar.
    ToolBar()->setGeometry(SizeSpinner()->geometry().right() + 2, std::max(0, top - offset), size.width(),
                           size.height());
    OnDrawingChanged();
    return true;
}

void CCalloutBar::ExchangeSize(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Text(kSizeId, m_strSize);
}

void CCalloutBar::OnDrawingChanged()
{
    // The field is read first, so without a drawing the write at the end puts the same text back.
    ExchangeSize(true);
    if (FindDrawing()) {
        ReloadFace();
        ReloadText();
    }
    ExchangeSize(false);
}

void CCalloutBar::OnIdleUpdate()
{
    kShape* shape = GetTargetShape();
    // While the user types in the text field the whole pass is skipped, the size included.
    if (!shape || !m_pText || QApplication::focusWidget() == m_pText)
        return;
    if (dynamic_cast<kCallout*>(shape) || dynamic_cast<kLnWrap*>(shape)) {
        const QString text = QString::fromStdString(shape->GetText());
        // QLineEdit::setText drops the selection and the undo history, so an equal text is not set
        // again.
        if (m_pText->text() != text)
            m_pText->setText(text);
    }
    if (QWidget* size = Item(kSizeId); size && QApplication::focusWidget() != size)
        ExchangeSize(false);
}

void CCalloutBar::OnTextFocusLost()
{
    // Sent on every leave; the callout ignores a text equal to its own.
    kCmdRecord record(m_pContext, "SetCalloutText");
    record.m_strArg2 = m_pText->text().toStdString();
    SendShapeCommand(record);
}

void CCalloutBar::SwitchToOtherSide(kShape& shape)
{
    // A shape of none of these three types keeps its bar id.
    if (auto* line = dynamic_cast<kLnWrap*>(&shape))
        line->SetBarId(kLnWrap::kShapeBarId);
    else if (auto* point = dynamic_cast<kTrigLegs*>(&shape))
        point->SetBarId(kTrigLegs::kBarId);
    else if (auto* callout = dynamic_cast<kCallout*>(&shape))
        callout->SetBarId(kCallout::kLeaderBarId);
}
