/*
 * Shows a line's text, size and dimension flag and sends the user's edits of the text and the flag
 * as commands. OnDrawingChanged takes the values from the model into the fields and also makes the
 * first load. Loading the text field triggers OnTextChange as typing does; comparing with the
 * model's text there keeps a load from being sent back as an edit.
 */
#include "CLineTextBar.h"

#include "common/editor/CBitTextButton.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/shapes/kLnWrap.h"
#include "platform/ui/CDataExchange.h"
#include "common/application/CommandIds.h"

#include <QAbstractButton>
#include <QLineEdit>

CLineTextBar::CLineTextBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                           kIntContext* context, QWidget* host)
    : CTextBar(kBarId, document, drawingName, path, context, host)
{
}

bool CLineTextBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kLnWrap*>(&shape) != nullptr;
}

bool CLineTextBar::OnInitDialog()
{
    if (!SetUpSideSwitch(kTextSide))
        return false;
    CreateSizeSpinner();
    if (!AttachLists({{kTextColorId, ListValue::TextColor, false, false}}))
        return false;
    if (!AttachVerbButtons({{kPositionId, "Position", "NextTextPosition", 1}}))
        return false;
    if (!CreateToolBar(kToolBarBitmapId, {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline},
                       {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline}))
        return false;
    // The spinner made above is tested here because the layout below reads its position.
    if (!SizeSpinner() || !AttachMore(kMenuId))
        return false;
    LayOutRightEnd(SizeSpinner()->y(), {MoreButton()});
    if (auto* box = qobject_cast<QAbstractButton*>(Item(kDimensionsId)))
        connect(box, &QAbstractButton::clicked, this, [this] { OnDimensions(); });
    // textChanged is also emitted when code sets the text, so the first load below already passes
    // through OnTextChange.
    if (auto* field = qobject_cast<QLineEdit*>(Item(kTextId)))
        connect(field, &QLineEdit::textChanged, this, [this] { OnTextChange(); });
    OnDrawingChanged();
    return true;
}

void CLineTextBar::Exchange(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Check(kDimensionsId, m_nDimensions);
    exchange.Text(kTextId, m_strText);
    exchange.Text(kSizeId, m_strSize);
}

void CLineTextBar::OnDrawingChanged()
{
    // The fields are saved first because the load at the end writes all of them: without a line,
    // they get back just what they held.
    Exchange(true);
    auto* line = dynamic_cast<kLnWrap*>(GetTargetShape());
    if (line) {
        m_strText = ToOneLine(line->GetText());
        m_nDimensions = line->ShowsDimensions() ? 1 : 0;
        // The text can be edited only while the dimension flag is off.
        if (QWidget* field = Item(kTextId))
            field->setEnabled(m_nDimensions == 0);
        ReloadText();
    }
    Exchange(false);
}

void CLineTextBar::OnTextChange()
{
    auto* field = qobject_cast<QLineEdit*>(Item(kTextId));
    auto* line = dynamic_cast<kLnWrap*>(GetTargetShape());
    if (!field || !line)
        return;
    const std::string typed = field->text().toStdString();
    // The reload that the step causes shows the same text and sends nothing.
    if (typed == ToOneLine(line->GetText()))
        return;
    kCmdRecord record(m_pContext, "SetText");
    // The field holds a single line, so the comparison above uses the ToOneLine form, while the
    // command gets the text converted back by FromOneLine.
    record.m_strArg2 = FromOneLine(typed);
    SendShapeCommand(record);
}

void CLineTextBar::OnDimensions()
{
    Exchange(true);
    SendShapeCommand("ToggleDimensions");
}

void CLineTextBar::SwitchToOtherSide(kShape& shape)
{
    static_cast<kLnWrap&>(shape).SetBarId(kLnWrap::kShapeBarId);
}
