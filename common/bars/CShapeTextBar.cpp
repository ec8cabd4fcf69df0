#include "CShapeTextBar.h"

#include "common/editor/CBitTextButton.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/shapes/kCfWrap.h"
#include "common/styles/ksText.h"
#include "platform/ui/CCmdUI.h"

#include <QComboBox>
#include <QPushButton>
#include <algorithm>
#include <cstring>

CShapeTextBar::CShapeTextBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                             kIntContext* context, QWidget* host)
    : CTextBar(kBarId, document, drawingName, path, context, host)
{
}

bool CShapeTextBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kCfWrap*>(&shape) != nullptr;
}

bool CShapeTextBar::OnInitDialog()
{
    if (!SetUpSideSwitch(kTextSide))
        return false;
    m_pFaces = qobject_cast<QComboBox*>(Item(kFaceId));
    m_pEdit = qobject_cast<QPushButton*>(Item(kEditId));
    if (m_pFaces) {
        FillFaceList(*m_pFaces);
        connect(m_pFaces, &QComboBox::activated, this, [this](int index) {
            if (index >= 0)
                SetFace(m_pFaces->itemText(index).toStdString());
        });
    }
    CreateSizeSpinner();
    if (!AttachLists({{kTextColorId, ListValue::TextColor, false, false}}))
        return false;
    if (!CreateToolBar(kToolBarBitmapId,
                       {kCmdBold, kCmdItalic, kCmdUnderline, 0, kCmdAlignLeft, kCmdAlignCentre, kCmdAlignRight, 0,
                        kCmdConstrainWidth},
                       {kCmdBold, kCmdItalic, kCmdUnderline, kCmdAlignLeft, kCmdAlignCentre, kCmdAlignRight,
                        kCmdConstrainWidth},
                       {0, 1, 2, 3, 4, 5, kConstrainImage}))
        return false;
    if (!SizeSpinner() || !AttachMore(kMenuId))
        return false;
    std::vector<QWidget*> following;
    if (m_pEdit) {
        following.push_back(m_pEdit);
        connect(m_pEdit, &QPushButton::clicked, this, [this] { OnEdit(); });
    }
    following.push_back(MoreButton());
    LayOutRightEnd(m_pFaces ? m_pFaces->y() : SizeSpinner()->y(), following);
    OnDrawingChanged();
    return true;
}

void CShapeTextBar::OnDrawingChanged()
{
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return;
    kFontRec font;
    drawing->GetPathTextStyle(m_path)->GetFont(font);
    const QString face = QString::fromStdString(std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)));
    if (m_pFaces && m_pFaces->count() > 0 && m_pFaces->currentText() != face) {
        // The first name that begins with the face, else the first name.
        int found = 0;
        for (int i = 0; i < m_pFaces->count(); ++i) {
            if (m_pFaces->itemText(i).startsWith(face, Qt::CaseInsensitive)) {
                found = i;
                break;
            }
        }
        m_pFaces->setCurrentIndex(found);
    }
    ReloadText();
}

bool CShapeTextBar::OnCmdMsg(UINT id)
{
    switch (id) {
    case kCmdAlignLeft:
    case kCmdAlignCentre:
    case kCmdAlignRight:
    case kCmdAlignTop:
    case kCmdAlignMiddle:
    case kCmdAlignBottom: {
        const bool horizontal = id <= kCmdAlignRight;
        kCmdRecord record(m_pContext, "TextAlign");
        record.m_strArg1 = horizontal ? "Horz" : "Vert";
        record.m_nValue1 = static_cast<int>(id - (horizontal ? kCmdAlignLeft : kCmdAlignTop));
        SendShapeCommand(record);
        return true;
    }
    case kCmdConstrainWidth: {
        kDrawing* drawing = FindDrawing();
        if (!drawing)
            return true;
        SendShapeCommand("TextConstraints", drawing->GetPathTextStyle(m_path)->GetConstraints() == 1 ? 2 : 1);
        return true;
    }
    default:
        return CTextBar::OnCmdMsg(id);
    }
}

bool CShapeTextBar::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    const bool alignment = id >= kCmdAlignLeft && id <= kCmdAlignBottom;
    if (!alignment && id != kCmdConstrainWidth)
        return CTextBar::OnUpdateCmdUI(id, ui);
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return false;
    const std::unique_ptr<ksText> style = drawing->GetPathTextStyle(m_path);
    ui.Enable(true);
    if (id == kCmdConstrainWidth) {
        ui.SetCheck(style->GetConstraints() == 1 ? 1 : 0);
        return true;
    }
    const bool horizontal = id <= kCmdAlignRight;
    BYTE align = 0;
    // Without an alignment anywhere on the path the button is left as it is.
    if (horizontal ? style->GetHAlign(align) : style->GetVAlign(align))
        ui.SetCheck(align == id - (horizontal ? kCmdAlignLeft : kCmdAlignTop) ? 1 : 0);
    return true;
}

void CShapeTextBar::OnIdleUpdate()
{
    if (m_pEdit)
        m_pEdit->setEnabled(MainWindowEnables(kCmdEditText));
}

void CShapeTextBar::OnEdit()
{
    // As the menu item: through the main window to the editor and the selected shape.
    SendToMainWindow(kCmdEditText);
}

void CShapeTextBar::SwitchToOtherSide(kShape& shape)
{
    auto& closed = static_cast<kCfWrap&>(shape);
    closed.SetBarId(closed.ShapeSideBarId());
}
