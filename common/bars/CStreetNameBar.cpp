/*
 * Edits a street's name through its label on the drawing. The name shown is read from the street
 * that holds the label, while changes go out as commands on the label. OnInitDialog sets up the
 * controls in order, as the layout needs the size spinner and the first refresh needs them all.
 */
#include "CStreetNameBar.h"

#include "common/editor/kSpinnerWnd.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/streets/kSCName.h"
#include "common/streets/kStrt.h"
#include "common/application/CommandIds.h"

#include <QComboBox>

CStreetNameBar::CStreetNameBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                               kIntContext* context, QWidget* host)
    : CTextBar(kBarId, document, drawingName, path, context, host)
{
}

bool CStreetNameBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kSCName*>(&shape) != nullptr;
}

kStrt* CStreetNameBar::Street() const
{
    kDrawing* drawing = FindDrawing();
    if (!drawing || m_path.size() < 2)
        return nullptr;
    // Leaves the last step off the label's path to reach its holder: a path of two entries is
    // searched with 0 and 1. A shorter path has no holder, and a holder that is not a street gives
    // null.
    return dynamic_cast<kStrt*>(drawing->FindByPath(m_path, 0, static_cast<int>(m_path.size()) - 1));
}

bool CStreetNameBar::OnInitDialog()
{
    m_names.SetUp(*this, kNameListId, kNameId, m_pContext, [this](const std::string& text) { OnNameChanged(text); });
    QComboBox* faces = AttachFaces();
    if (!AttachLists({{kTextColorId, ListValue::TextColor, false, false}}))
        return false;
    if (!CreateSizeSpinner())
        return false;
    if (!CreateToolBar(kToolBarBitmapId, {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline},
                       {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline}))
        return false;
    // Without a face list the row takes its height from the size spinner, which therefore has to
    // exist by now.
    LayOutRightEnd(faces ? faces->y() : SizeSpinner()->y(), {});
    OnDrawingChanged();
    return true;
}

void CStreetNameBar::OnDrawingChanged()
{
    kStrt* street = Street();
    if (!FindDrawing() || !street)
        return;
    m_names.Show(ToOneLine(street->GetStreetName()));
    ReloadFace();
    ReloadText();
}

void CStreetNameBar::OnNameChanged(const std::string& text)
{
    kStrt* street = Street();
    // Text equal to the name's one-line form is no change and sends nothing.
    if (!FindDrawing() || !street || text == ToOneLine(street->GetStreetName()))
        return;
    kCmdRecord record(m_pContext, "SetText");
    record.m_strArg2 = FromOneLine(text);
    SendShapeCommand(record);
}
