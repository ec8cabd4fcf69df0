/*
 * Edits the text of a kRSymb shape through a combo box of names or a plain text field, a choice
 * made once in OnInitDialog. User input runs through SendLabel, which turns it into a "SetText"
 * command. OnDrawingChanged carries the drawing's state the other way, into the controls. Each
 * direction compares texts or blocks signals, so that a reload does not come back as a new
 * command.
 */
#include "CSymbolTextBar.h"

#include "common/application/kTemplateLists.h"
#include "common/context/kIntContext.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/model/kCmdRecord.h"
#include "common/shapes/kRSymb.h"
#include "platform/ui/CDataExchange.h"
#include "common/application/CommandIds.h"

#include <QComboBox>
#include <QLineEdit>

CSymbolTextBar::CSymbolTextBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                               kIntContext* context, QWidget* host)
    : CTextBar(kBarId, document, drawingName, path, context, host)
{
}

bool CSymbolTextBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kRSymb*>(&shape) != nullptr;
}

bool CSymbolTextBar::OnInitDialog()
{
    if (!SetUpSideSwitch(kTextSide))
        return false;
    QComboBox* faces = AttachFaces();
    m_pLabels = qobject_cast<QComboBox*>(Item(kLabelListId));
    m_pText = qobject_cast<QLineEdit*>(Item(kTextId));
    if (!m_pLabels || !m_pText || !faces)
        return false;

    // A class with names picks its label from them; everything else types it.
    std::vector<std::string> names;
    // The names stay empty without a symbol, a class, a context or template lists, and the bar
    // then falls back to the typed field.
    if (kShape* symbol = GetTargetShape()) {
        const std::string labelClass = symbol->GetAttribute("Class");
        if (!labelClass.empty() && m_pContext && m_pContext->GetTemplateLists())
            m_pContext->GetTemplateLists()->GetNameList(labelClass, names);
    }
    for (const std::string& name : names)
        m_pLabels->addItem(QString::fromStdString(name));
    m_bLabelMode = !names.empty();
    if (m_bLabelMode) {
        m_pText->hide();
        // Adding the first item makes Qt select it, so the selection is cleared. This happens
        // before the connects below; afterwards the cleared text would go out as a label.
        m_pLabels->setCurrentIndex(-1);
        connect(m_pLabels, &QComboBox::activated, this, [this](int index) {
            if (index >= 0)
                SendLabel(m_pLabels->itemText(index).toStdString());
        });
        // Typed into the list's own field: "~" stands for a line break.
        connect(m_pLabels, &QComboBox::editTextChanged, this,
                [this](const QString& text) { SendLabel(FromOneLine(text.toStdString())); });
    } else {
        m_pText->setGeometry(m_pLabels->geometry());
        m_pLabels->hide();
        // textChanged also fires when Exchange writes the field. The comparison in one-line form
        // stops that write from being sent.
        connect(m_pText, &QLineEdit::textChanged, this, [this](const QString& text) {
            auto* symbol = GetTargetShape();
            if (symbol && text.toStdString() != ToOneLine(symbol->GetText()))
                SendLabel(FromOneLine(text.toStdString()));
        });
    }

    // The result is not tested here; SizeSpinner() is null after a failure and ends the set-up
    // below. The layout needs the spinner, the tool bar and the "More" button to exist already.
    CreateSizeSpinner();
    if (!AttachLists({{kTextColorId, ListValue::TextColor, false, false}}))
        return false;
    if (!AttachVerbButtons({{kPositionId, "Position", "NextTextPosition", 1}}))
        return false;
    if (!CreateToolBar(kToolBarBitmapId,
                       {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline, 0, kCmdIdTextAlignLeft, kCmdIdTextAlignCentre,
                        kCmdIdTextAlignRight},
                       {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline, kCmdIdTextAlignLeft, kCmdIdTextAlignCentre,
                        kCmdIdTextAlignRight}))
        return false;
    if (!SizeSpinner() || !AttachMore(kMenuId))
        return false;
    // A narrow host loses the tool bar first, then the colours; "More" stays.
    LayOutRightEnd(faces->y(), {MoreButton()}, true);
    OnDrawingChanged();
    return true;
}

void CSymbolTextBar::Exchange(bool save)
{
    CDataExchange exchange(*this, save);
    if (!m_bLabelMode)
        exchange.Text(kTextId, m_strText);
    exchange.Text(kSizeId, m_strSize);
}

void CSymbolTextBar::OnDrawingChanged()
{
    // ReloadText sets m_strSize only when the field differs, so the fields are read first.
    // Otherwise the closing Exchange(false) could write an outdated size over a correct one.
    Exchange(true);
    if (kShape* symbol = GetTargetShape()) {
        m_strText = ToOneLine(symbol->GetText());
        if (m_bLabelMode && m_pLabels->currentText().toStdString() != m_strText) {
            const QSignalBlocker quiet(m_pLabels);
            m_pLabels->setEditText(QString::fromStdString(m_strText));
        }
        ReloadFace();
        ReloadText();
    }
    Exchange(false);
}

void CSymbolTextBar::SendLabel(const std::string& text)
{
    kShape* symbol = GetTargetShape();
    // The reload that the step causes shows the same text and sends nothing.
    if (!symbol || text == symbol->GetText())
        return;
    kCmdRecord record(m_pContext, "SetText");
    record.m_strArg2 = text;
    SendShapeCommand(record);
}

void CSymbolTextBar::SwitchToOtherSide(kShape& shape)
{
    // The cast is unchecked and relies on the shape being of the type Serves tests for.
    static_cast<kRSymb&>(shape).SetBarId(kRSymb::kSymbolBarId);
}
