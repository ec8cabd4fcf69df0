/*
 * Edits a shape's text style on a style page. Changes go straight into m_pText, the target's own
 * style, and show in the preview, whereas CTextBar sends a command for each. Values to display
 * come from GetPathTextStyle, the style in effect along the path, because the target's own style
 * may leave some unset. The text editor and the restore button can give the target another style,
 * so both fetch m_pText again before they refresh the controls. ReadSize, SizeText and the list
 * helpers are shared with CTextBar.
 */
#include "CTextStyleWnd.h"
#include "CPropertyBar.h"
#include "CTextBar.h"
#include "OwnTextStyle.h"

#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/model/CEditTextDlg.h"
#include "common/model/CFormattedTextDlg.h"
#include "common/model/CTextStylePage.h"
#include "common/model/kDrawing.h"
#include "common/model/kFontCommand.h"
#include "common/styles/ksText.h"
#include "common/application/kEnvironment.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CCmdUI.h"
#include "common/application/UnitRatios.h"
#include "common/application/CommandIds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstring>

CTextStyleWnd::CTextStyleWnd(CTextStylePage& page, QWidget* parent)
    : CStylePageWnd(page, parent), m_dTextZoom(page.m_dTextZoom), m_bMetric(CPropertyBar::MetricUser(Settings())),
      m_nDefaultUnit(m_bMetric ? kWorldCentimetre : kWorldInch)
{
}

QComboBox* CTextStyleWnd::Faces() const
{
    return qobject_cast<QComboBox*>(Item(kFaceId));
}

bool CTextStyleWnd::OnInitDialog()
{
    if (auto* sizes = qobject_cast<QComboBox*>(Item(kHiddenSizesId))) {
        // The page never shows it.
        CTextBar::FillSizeList(*sizes);
        sizes->hide();
    }
    kShape* target = FindTarget();
    if (!target)
        return false;
    // The handlers write to this style, so the page does not open without it.
    m_pText = OwnTextStyle(*Drawing(), *target, Page().m_path);
    if (!m_pText)
        return false;

    auto* size = qobject_cast<QLineEdit*>(Item(kSizeId));
    if (size) {
        m_pSpinner = new kSpinnerWnd;
        // A missing spinner does not stop the page; the size can still be typed.
        if (!m_pSpinner->CreateBeside(size, this, kSizeSpinnerId, 0, kSizeUpId, kSizeDownId, 0)) {
            delete m_pSpinner;
            m_pSpinner = nullptr;
        }
        OnFocusLost(size, [this] { OnSizeFocusLost(); });
    }
    SubclassPreview(m_dTextZoom);
    // A colour list that cannot attach is dropped and its pointer set to null, which
    // RefreshControls tests for. The page goes on without it, while a failed tool bar ends the
    // set-up.
    m_pTextColors = new CColorCombo;
    if (m_pTextColors->Attach(kTextColorId, this, true, false, 2)) {
        m_pTextColors->FillList();
        connect(m_pTextColors, &QComboBox::activated, this, [this](int index) {
            // m_pText is tested at the time of the choice, since OnEditText and OnRestoreDefaults
            // assign it anew while the page is open.
            if (index >= 0 && m_pText) {
                m_pText->SetTextColor(m_pTextColors->GetItemData(index));
                RepaintPreview();
            }
        });
    } else {
        delete m_pTextColors;
        m_pTextColors = nullptr;
    }
    m_pBackgrounds = new CColorCombo;
    if (m_pBackgrounds->Attach(kBackgroundId, this, true, true, 2)) {
        m_pBackgrounds->FillList();
        connect(m_pBackgrounds, &QComboBox::activated, this, [this](int index) {
            if (index >= 0 && m_pText) {
                m_pText->SetTextBkColor(m_pBackgrounds->GetItemData(index));
                RepaintPreview();
            }
        });
    } else {
        delete m_pBackgrounds;
        m_pBackgrounds = nullptr;
    }

    m_pToolBar = new CBarToolBar(this);
    // The zeros are separators and take no picture, so the ten indices pair with the ten commands
    // in order.
    if (!m_pToolBar->LoadToolBar(kToolBarBitmapId,
                                 {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline, 0, kCmdIdTextAlignLeft,
                                  kCmdIdTextAlignCentre, kCmdIdTextAlignRight, 0, kCmdIdTextAlignTop,
                                  kCmdIdTextAlignMiddle, kCmdIdTextAlignBottom, 0, kCmdIdConstrainWidth},
                                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) {
        delete m_pToolBar;
        m_pToolBar = nullptr;
        return false;
    }
    for (UINT id : std::initializer_list<UINT>{kCmdIdBold, kCmdIdItalic, kCmdIdUnderline, kCmdIdConstrainWidth})
        m_pToolBar->SetCheckButton(id);
    // The alignments show which one holds.
    for (UINT id = kCmdIdTextAlignLeft; id <= kCmdIdTextAlignBottom; ++id)
        m_pToolBar->SetCheckButton(id);
    m_pToolBar->adjustSize();
    // Places the tool bar under the face list: bottom() is the list's last pixel, so 1 more is the
    // first free row and 5 the gap.
    if (QWidget* faces = Item(kFaceId))
        m_pToolBar->move(std::max(0, faces->x()), faces->geometry().bottom() + 1 + 5);
    m_pToolBar->show();
    m_pToolBar->UpdateButtons();

    if (QComboBox* faces = Faces()) {
        CTextBar::FillFaceList(*faces);
        connect(faces, &QComboBox::activated, this, [this, faces](int index) {
            if (index >= 0)
                SetFont([](kFontRec& font, const std::string& face) { font.SetFaceName(face); },
                        faces->itemText(index).toStdString());
        });
    }
    RefreshControls();
    if (auto* restore = qobject_cast<QPushButton*>(Item(kRestoreDefaultsId)))
        connect(restore, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
    if (auto* edit = qobject_cast<QPushButton*>(Item(kEditTextId))) {
        // Editing the text needs a path of at least two indices; with a single one the button
        // stays disabled.
        connect(edit, &QPushButton::clicked, this, [this] { OnEditText(); });
        edit->setEnabled(Page().m_path.size() > 1);
    }
    EnableRestoreDefaults();
    return true;
}

void CTextStyleWnd::RefreshControls()
{
    kDrawing* drawing = Drawing();
    if (!drawing)
        return;
    // Kept in a local so that one style serves the font and both colours.
    const std::unique_ptr<ksText> effective = drawing->GetPathTextStyle(Page().m_path);
    kFontRec font;
    effective->GetFont(font);
    if (QComboBox* faces = Faces())
        CTextBar::SelectFace(*faces, font.FaceName());
    m_strSize = CTextBar::SizeText(drawing->GetScale(), font, m_bMetric);
    ExchangeText(kSizeId, m_strSize, false);
    // Shared by both lists, but used only after a getter succeeds. When the style has no such
    // colour, the list keeps its selection.
    COLORREF colour = 0;
    if (m_pTextColors && effective->GetTextColor(colour))
        m_pTextColors->SelectColor(colour);
    if (m_pBackgrounds && effective->GetTextBkColor(colour))
        m_pBackgrounds->SelectColor(colour);
}

// The change is a plain function pointer, so its lambdas cannot capture; the face travels as a
// separate argument, which the toggles ignore.
void CTextStyleWnd::SetFont(void (*change)(kFontRec&, const std::string&), const std::string& face)
{
    kDrawing* drawing = Drawing();
    if (!drawing || !m_pText)
        return;
    kFontRec font;
    // Starts from the font in effect, not the target's own, so turning on bold keeps an inherited
    // face and size. The whole font then becomes the target's own.
    drawing->GetPathTextStyle(Page().m_path)->GetFont(font);
    change(font, face);
    m_pText->SetFont(font);
    RepaintPreview();
}

// For changes that a tool bar button reflects. A new face, size or colour shows on no button, so
// those handlers only repaint.
void CTextStyleWnd::AfterChange()
{
    RepaintPreview();
    if (m_pToolBar)
        m_pToolBar->UpdateButtons();
}

bool CTextStyleWnd::ApplySize(int stepMode)
{
    kDrawing* drawing = Drawing();
    if (!drawing || !m_pText)
        return false;
    ExchangeText(kSizeId, m_strSize, true);
    kFontRec font;
    // The other font properties are taken from the style in effect, so that only the height
    // changes.
    drawing->GetPathTextStyle(Page().m_path)->GetFont(font);
    int height = 0;
    // The same string goes in and comes out, as in CTextBar::SetSize. A text that does not read
    // stays in the field, and the style keeps its height.
    if (!CTextBar::ReadSize(drawing->GetScale(), Settings(), stepMode, m_strSize, m_nDefaultUnit, height, m_strSize))
        return false;
    font.lfHeight = height;
    m_pText->SetFont(font);
    ExchangeText(kSizeId, m_strSize, false);
    RepaintPreview();
    return true;
}

void CTextStyleWnd::OnSizeFocusLost()
{
    // The message comes first and the focus returns later through the event loop. The timer is
    // tied to the field and lapses if the field is gone.
    if (ApplySize(kScale::kStepNone))
        return;
    Environment().MessageBox(kSizeMessageId, MB_OK);
    // Back into the field once the focus change under way has ended.
    if (QWidget* field = Item(kSizeId))
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

bool CTextStyleWnd::OnCmdMsg(UINT id)
{
    switch (id) {
    case kSizeUpId:
    case kSizeDownId:
        // A size that does not read: the focus leaves the field, whose check then speaks.
        if (!ApplySize(id == kSizeUpId ? kScale::kStepUp : kScale::kStepDown)) {
            if (QWidget* colours = Item(kTextColorId))
                colours->setFocus();
        }
        return true;
    case kCmdIdBold:
        SetFont([](kFontRec& font, const std::string&) { ToggleFont(font, kFontToggle::Bold); });
        AfterChange();
        return true;
    case kCmdIdItalic:
        SetFont([](kFontRec& font, const std::string&) { ToggleFont(font, kFontToggle::Italic); });
        AfterChange();
        return true;
    case kCmdIdUnderline:
        SetFont([](kFontRec& font, const std::string&) { ToggleFont(font, kFontToggle::Underline); });
        AfterChange();
        return true;
    case kCmdIdConstrainWidth:
        // Switches between 1 and 2; any other value becomes 1, the state the button shows as
        // pressed.
        if (m_pText)
            m_pText->SetConstraints(m_pText->GetConstraints() == 1 ? 2 : 1);
        AfterChange();
        return true;
    default:
        break;
    }
    // As in CTextBar, the ids must follow each other as left, centre, right, top, middle, bottom.
    // Each is stored as its offset in its group, so centre and middle both store 1.
    if (id >= kCmdIdTextAlignLeft && id <= kCmdIdTextAlignBottom) {
        if (m_pText) {
            if (id <= kCmdIdTextAlignRight)
                m_pText->SetHAlign(static_cast<int>(id - kCmdIdTextAlignLeft));
            else
                m_pText->SetVAlign(static_cast<int>(id - kCmdIdTextAlignTop));
        }
        AfterChange();
        return true;
    }
    return CStylePageWnd::OnCmdMsg(id);
}

bool CTextStyleWnd::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    kDrawing* drawing = Drawing();
    if (!drawing || !m_pText)
        return false;
    const std::unique_ptr<ksText> effective = drawing->GetPathTextStyle(Page().m_path);
    kFontRec font;
    effective->GetFont(font);
    switch (id) {
    case kCmdIdBold:
        ui.SetCheck(font.lfWeight == 700 ? 1 : 0);
        return true;
    case kCmdIdItalic:
        ui.SetCheck(font.lfItalic != 0 ? 1 : 0);
        return true;
    case kCmdIdUnderline:
        ui.SetCheck(font.lfUnderline != 0 ? 1 : 0);
        return true;
    case kCmdIdConstrainWidth:
        // Read from the target's own style, the one the command toggles, while the other buttons
        // show the style in effect.
        ui.SetCheck(m_pText->GetConstraints() == 1 ? 1 : 0);
        return true;
    default:
        break;
    }
    if (id >= kCmdIdTextAlignLeft && id <= kCmdIdTextAlignBottom) {
        // A style without an alignment is centred.
        bool on = id == kCmdIdTextAlignCentre || id == kCmdIdTextAlignMiddle;
        // The call leaves on untouched for an axis without an alignment. A style that sets only
        // left therefore shows both left and middle pressed.
        CTextBar::IsStyleAlignment(*effective, id, on);
        ui.SetCheck(on ? 1 : 0);
        return true;
    }
    return false;
}

void CTextStyleWnd::OnEditText()
{
    kShape* target = FindTarget();
    if (!target)
        return;
    // The plain editor opens unless the setting is 0; the formatted one also needs the zoom for
    // its preview.
    if (Settings().GetInt("Visual", "SimpleTextEdit", 1) != 0) {
        CEditTextDlg dlg(Environment(), Drawing(), target, Page().m_path);
        dlg.DoModal();
    } else {
        CFormattedTextDlg dlg(Environment(), Drawing(), target, Page().m_path, m_dTextZoom);
        dlg.DoModal();
    }
    // The editor may have given the target its text style.
    m_pText = target->GetStyle().FindText();
    // The controls are refreshed as well as the buttons, because the dialog may have changed the
    // font or the colours.
    RefreshControls();
    AfterChange();
}

void CTextStyleWnd::OnRestoreDefaults()
{
    kShape* target = FindTarget();
    kDrawing* drawing = Drawing();
    // An empty path has no last index to remove, and pop_back on an empty container is undefined.
    if (!target || !drawing || Page().m_path.empty())
        return;
    kIndexPath container = Page().m_path;
    // Dropping the last index leaves the path of the container, from which the fresh style is
    // made.
    container.pop_back();
    // The text is copied before the style is replaced, because restoring defaults is meant for the
    // look alone and the words are put back below.
    const std::string text = m_pText ? m_pText->Text() : std::string();
    // Colours, background and constraint are inherited again.
    m_pText = FreshTextStyle(*drawing, *target, container);
    if (m_pText && !text.empty())
        m_pText->SetText(text);
    // m_pText must already be the new style here, since the button states read the constraint from
    // it.
    RefreshControls();
    AfterChange();
}
