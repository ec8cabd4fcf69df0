/*
 * Runs the property bar for the text of a kCfWrap shape. OnInitDialog builds the controls step by
 * step and then calls OnDrawingChanged for their first values. The constrain-width command is
 * handled here, on the text style at m_path, while other commands go on to CTextBar. OnIdleUpdate
 * and OnEdit both use kCmdIdEditText, so the Edit button is enabled exactly as the command it
 * sends.
 */
#include "CShapeTextBar.h"

#include "common/application/FontNames.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/shapes/kCfWrap.h"
#include "common/styles/ksText.h"
#include "platform/ui/CCmdUI.h"
#include "common/application/CommandIds.h"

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
    QComboBox* faces = AttachFaces();
    m_pEdit = qobject_cast<QPushButton*>(Item(kEditId));
    CreateSizeSpinner();
    if (!AttachLists({{kTextColorId, ListValue::TextColor, false, false}}))
        return false;
    // The second and third lists pair up by position: bold takes image 0 and constrain width takes
    // kConstrainImage. A 0 in the first list stands between groups and has no partner in the
    // others.
    if (!CreateToolBar(kToolBarBitmapId,
                       {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline, 0, kCmdIdTextAlignLeft, kCmdIdTextAlignCentre,
                        kCmdIdTextAlignRight, 0, kCmdIdConstrainWidth},
                       {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline, kCmdIdTextAlignLeft, kCmdIdTextAlignCentre,
                        kCmdIdTextAlignRight, kCmdIdConstrainWidth},
                       {0, 1, 2, 3, 4, 5, kConstrainImage}))
        return false;
    // CreateSizeSpinner reports nothing itself, so its result is tested here; the layout below
    // uses the spinner's position when there is no face list.
    if (!SizeSpinner() || !AttachMore(kMenuId))
        return false;
    std::vector<QWidget*> following;
    if (m_pEdit) {
        following.push_back(m_pEdit);
        connect(m_pEdit, &QPushButton::clicked, this, [this] { OnEdit(); });
    }
    following.push_back(MoreButton());
    LayOutRightEnd(faces ? faces->y() : SizeSpinner()->y(), following);
    OnDrawingChanged();
    return true;
}

void CShapeTextBar::OnDrawingChanged()
{
    if (!FindDrawing())
        return;
    ReloadFace();
    ReloadText();
}

bool CShapeTextBar::OnCmdMsg(UINT id)
{
    switch (id) {
    case kCmdIdConstrainWidth: {
        kDrawing* drawing = FindDrawing();
        // Without a drawing the command still counts as handled and does not reach CTextBar.
        if (!drawing)
            return true;
        // Toggles between two values: 1 sends 2, anything else sends 1. OnUpdateCmdUI shows the
        // button checked for 1.
        SendShapeCommand("TextConstraints", drawing->GetPathTextStyle(m_path)->GetConstraints() == 1 ? 2 : 1);
        return true;
    }
    default:
        return CTextBar::OnCmdMsg(id);
    }
}

bool CShapeTextBar::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    if (id != kCmdIdConstrainWidth)
        return CTextBar::OnUpdateCmdUI(id, ui);
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return false;
    ui.Enable(true);
    ui.SetCheck(drawing->GetPathTextStyle(m_path)->GetConstraints() == 1 ? 1 : 0);
    return true;
}

void CShapeTextBar::OnIdleUpdate()
{
    if (m_pEdit)
        m_pEdit->setEnabled(MainWindowEnables(kCmdIdEditText));
}

void CShapeTextBar::OnEdit()
{
    // As the menu item: through the main window to the editor and the selected shape.
    SendToMainWindow(kCmdIdEditText);
}

void CShapeTextBar::SwitchToOtherSide(kShape& shape)
{
    // The cast is unchecked, so the shape must be one that Serves accepts.
    auto& closed = static_cast<kCfWrap&>(shape);
    closed.SetBarId(closed.ShapeSideBarId());
}
