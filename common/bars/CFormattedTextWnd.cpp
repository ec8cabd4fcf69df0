/*
 * Runs the editor for a shape's formatted text: a text box laid over a preview of the shape, with
 * a menu, a tool bar and lists for font and colours. OnInitDialog builds the parts from the top
 * down, as lower ones are placed from those above. Font, colour and alignment choices go into the
 * shape's own style at once through m_pText, while the typed text stays in m_pBox until OnOK
 * stores it. Current values are read through Effective. RebuildTextBox replaces the box when the
 * font, alignment or text may have changed its fit.
 */
#include "CFormattedTextWnd.h"
#include "CTextBar.h"
#include "CTextBoxEdit.h"
#include "OwnTextStyle.h"

#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/CShapePreview.h"
#include "common/figures/cfRect.h"
#include "common/model/CFormattedTextDlg.h"
#include "common/model/kDrawing.h"
#include "common/model/kFontCommand.h"
#include "common/shapes/kCfWrap.h"
#include "common/styles/ksText.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiFont.h"
#include "platform/services/CMenu.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/CommandIds.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Used both for the measuring device context and for the font's pixel size, so that frame and
// letters share one resolution.
constexpr int kScreenDpi = 96;

// The text as the edit control gives it: line breaks as carriage return and line feed.
QString ControlText(const QPlainTextEdit& box)
{
    // Each line break becomes two characters, and both count towards kMaxText in OnOK.
    return box.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

CFormattedTextWnd::CFormattedTextWnd(CFormattedTextDlg& dlg, QWidget* parent) : QDialog(parent), m_dlg(dlg)
{
    CDialogTemplate::Create(CFormattedTextDlg::IDD, *this);
    // The editor takes the drawing window's size, whatever the template's.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Made before OnInitDialog, which fills the menu bar through it. This window is the one target
    // it names for commands.
    m_pRouter = new CCommandRouter([this] { return std::vector<CCmdTarget*>{this}; }, m_dlg.m_pEnvironment, this);
    // If set-up stops half-way, m_bReady stays false and clicks on the window do not act as OK.
    m_bReady = OnInitDialog();
}

CFormattedTextWnd::~CFormattedTextWnd()
{
    // The box goes while this class's members still exist; QWidget's destructor, which deletes
    // child widgets, runs after they are gone.
    delete m_pBox;
    m_pBox = nullptr;
}

QComboBox* CFormattedTextWnd::Faces() const
{
    return qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(*this, kFaceId));
}

QComboBox* CFormattedTextWnd::Sizes() const
{
    return qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(*this, kSizeId));
}

std::unique_ptr<ksText> CFormattedTextWnd::Effective() const
{
    // Gives the text style found for the path as an object the caller owns. Changing it would not
    // reach the shape, so edits go to m_pText instead. The drawing must be set.
    return m_dlg.m_pDrawing->GetPathTextStyle(m_dlg.m_path);
}

bool CFormattedTextWnd::OnInitDialog()
{
    QComboBox* faces = Faces();
    if (faces)
        CTextBar::FillFaceList(*faces);
    if (QComboBox* sizes = Sizes())
        CTextBar::FillSizeList(*sizes);
    if (!m_dlg.m_pDrawing || !m_dlg.m_pShape)
        return false;
    // From here on, font, colour and alignment changes act directly on this style of the shape.
    m_pText = OwnTextStyle(*m_dlg.m_pDrawing, *m_dlg.m_pShape, m_dlg.m_path);
    if (!m_pText)
        return false;

    // The menu above the client area: every template control moves down by its height.
    m_pMenuBar = new QMenuBar(this);
    m_pMenuBar->setNativeMenuBar(false);
    CMenu menu;
    if (menu.LoadMenu(kMenuId))
        m_pRouter->FillMenuBar(*m_pMenuBar, menu);
    // The bar has not been laid out yet, so its height comes from the size hint.
    const int menuHeight = m_pMenuBar->sizeHint().height();
    // Direct children only: deeper ones move with their parents and would otherwise be shifted
    // twice.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != m_pMenuBar)
            child->move(child->x(), child->y() + menuHeight);
    }

    // Over the drawing window: the active document window of the main window, else the
    // main window itself.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        // Screen coordinates, as setGeometry expects for a top-level window. The window must have
        // its final size before the preview and buttons below are placed from width() and
        // height().
        QRect cover(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        if (auto* area = owner->findChild<QMdiArea*>(); area && area->activeSubWindow()) {
            QMdiSubWindow* child = area->activeSubWindow();
            cover = QRect(child->mapToGlobal(QPoint(0, 0)), child->size());
        }
        setGeometry(cover);
    }

    m_pTextColors = new CColorCombo;
    if (!m_pTextColors->Attach(kTextColorId, this, true, false, 2)) {
        // Deleted and set to null, so the null tests elsewhere hold for a window whose set-up
        // failed.
        delete m_pTextColors;
        m_pTextColors = nullptr;
        return false;
    }
    m_pBackgrounds = new CColorCombo;
    if (!m_pBackgrounds->Attach(kBackgroundId, this, true, true, 2)) {
        delete m_pBackgrounds;
        m_pBackgrounds = nullptr;
        return false;
    }
    m_pTextColors->FillList();
    m_pBackgrounds->FillList();
    // Needs the filled lists, since it selects entries in them.
    RefreshControls();

    m_pToolBar = new CBarToolBar(this);
    // The two zeros part the button groups and take no picture: eleven entries, nine images.
    if (!m_pToolBar->LoadToolBar(kToolBarBitmapId,
                                 {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline, 0, kCmdIdTextAlignLeft,
                                  kCmdIdTextAlignCentre, kCmdIdTextAlignRight, 0, kCmdIdTextAlignTop,
                                  kCmdIdTextAlignMiddle, kCmdIdTextAlignBottom},
                                 {0, 1, 2, 3, 4, 5, 6, 7, 8})) {
        delete m_pToolBar;
        m_pToolBar = nullptr;
        return false;
    }
    // Counts through the ids, so bold to underline must be consecutive, as must the six alignments
    // in the next loop.
    for (UINT id = kCmdIdBold; id <= kCmdIdUnderline; ++id)
        m_pToolBar->SetCheckButton(id);
    for (UINT id = kCmdIdTextAlignLeft; id <= kCmdIdTextAlignBottom; ++id)
        m_pToolBar->SetCheckButton(id);
    m_pToolBar->adjustSize();
    QSize size;
    int offset = 0;
    QRect first, last;
    m_pToolBar->GetLayout(static_cast<int>(m_pToolBar->actions().size()), size, offset, first, last);
    const int listLeft = faces ? faces->x() : 0;
    const int listBottom = faces ? faces->geometry().bottom() + 1 : menuHeight;
    // Lines the first button up with the face list: with the list at 12 and the button 4 pixels
    // into the bar, the bar goes to 8.
    m_pToolBar->setGeometry(std::max(0, listLeft - first.left()), listBottom + 3, size.width(), size.height());
    m_pToolBar->show();
    RefreshToolBar();

    m_pPreview = new CShapePreview;
    if (!m_pPreview->SubclassDlgItem(kPreviewId, this)) {
        delete m_pPreview;
        m_pPreview = nullptr;
        return false;
    }
    m_pPreview->m_pDrawing = m_dlg.m_pDrawing;
    m_pPreview->m_dTextZoom = m_dlg.m_dTextZoom;
    m_pPreview->m_background = 0xFFFFFF;
    m_pPreview->m_nMargin = 10;
    m_pPreview->m_bDrawnBounds = TRUE;
    // Below the tool bar, to the client's foot.
    const int previewTop = m_pToolBar->geometry().bottom() + 1 + 6;
    m_pPreview->setGeometry(0, previewTop, width(), std::max(1, height() - previewTop));
    // Put at the bottom of the stack, since it fills the area where the text box and the buttons
    // lie.
    m_pPreview->lower();
    SRect bounds;
    m_dlg.m_pShape->GetBounds(bounds);
    // RebuildTextBox maps with the same centre; a different one here would part the box from the
    // drawn frame.
    m_pPreview->SetCenter(bounds.Center());

    // Has to follow the tool bar and the preview, as it makes no box until both exist.
    RebuildTextBox();

    // OK and Cancel at the bottom right corner, 8 pixels in.
    QWidget* ok = CDialogTemplate::GetDlgItem(*this, IDOK);
    QWidget* cancel = CDialogTemplate::GetDlgItem(*this, IDCANCEL);
    if (ok && cancel) {
        // In a window 800 wide with buttons 75 wide, Cancel goes to 717 and OK to 634.
        cancel->move(width() - 8 - cancel->width(), height() - 8 - cancel->height());
        ok->move(cancel->x() - 8 - ok->width(), cancel->y());
        ok->raise();
        cancel->raise();
    }

    if (faces) {
        // Qt sends activated for the user's choice and not for setCurrentIndex, so RefreshControls
        // does not set off a font change.
        connect(faces, &QComboBox::activated, this, [this, faces](int index) {
            if (index >= 0)
                ChangeFont([](kFontRec& font, const std::string& face) { font.SetFaceName(face); },
                           faces->itemText(index).toStdString());
        });
    }
    if (QComboBox* sizes = Sizes()) {
        connect(sizes, &QComboBox::activated, this, [this, sizes](int index) {
            const int points = index >= 0 ? sizes->itemText(index).toInt() : 0;
            // Heights are in twentieths of a point, negative for the character height: 12 points
            // give -240. An entry that is no whole number reads as 0 and is ignored.
            if (points != 0)
                ChangeFont([](kFontRec& font, const std::string& text) { font.lfHeight = -20 * std::stoi(text); },
                           std::to_string(points));
        });
    }
    connect(m_pTextColors, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        // RebuildTextBox takes no colour from the style, so repainting the preview is enough.
        m_pText->SetTextColor(m_pTextColors->GetItemData(index));
        if (m_pPreview)
            m_pPreview->update();
        // The list closed: back to typing.
        if (m_pBox)
            m_pBox->setFocus();
    });
    connect(m_pBackgrounds, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        m_pText->SetTextBkColor(m_pBackgrounds->GetItemData(index));
        if (m_pPreview)
            m_pPreview->update();
        if (m_pBox)
            m_pBox->setFocus();
    });
    return true;
}

void CFormattedTextWnd::RefreshControls()
{
    const std::unique_ptr<ksText> effective = Effective();
    kFontRec font;
    effective->GetFont(font);
    if (QComboBox* faces = Faces())
        CTextBar::SelectFace(*faces, font.FaceName());
    if (QComboBox* sizes = Sizes()) {
        const QString size = QString::fromStdString(font.PointSizeText());
        int index = sizes->findText(size, Qt::MatchExactly);
        if (index < 0) {
            // In numeric order among the sizes offered.
            index = sizes->count();
            for (int i = 0; i < sizes->count(); ++i) {
                // With 8, 10 and 12 offered, 11 goes in at index 2, before the 12. If no entry is
                // larger it goes to the end.
                if (sizes->itemText(i).toInt() > size.toInt()) {
                    index = i;
                    break;
                }
            }
            sizes->insertItem(index, size);
        }
        sizes->setCurrentIndex(index);
    }
    COLORREF colour = 0;
    if (m_pTextColors && effective->GetTextColor(colour))
        m_pTextColors->SelectColor(colour);
    if (m_pBackgrounds && effective->GetTextBkColor(colour))
        m_pBackgrounds->SelectColor(colour);
}

// Measures the shape's frame as the preview shows it, converts the font to screen pixels and makes
// a new box there. The text, cursor and selection of an existing box are carried over; the first
// time, the text comes from the style.
void CFormattedTextWnd::RebuildTextBox()
{
    const std::unique_ptr<ksText> effective = Effective();
    // Centre and middle stand when the style has no alignment of its own, matching the buttons
    // checked in OnUpdateCmdUI.
    BYTE hAlign = Sdc::kAlignCentre;
    BYTE vAlign = Sdc::kAlignMiddle;
    effective->GetHAlign(hAlign);
    effective->GetVAlign(vAlign);

    QString text;
    int anchor = 0;
    int position = 0;
    if (m_pBox) {
        text = m_pBox->toPlainText();
        anchor = m_pBox->textCursor().anchor();
        position = m_pBox->textCursor().position();
        delete m_pBox;
        m_pBox = nullptr;
    } else {
        std::string own;
        m_pText->GetText(own);
        // Qt keeps a line break as one character, so the stored pairs are reduced; ControlText
        // restores them.
        text = QString::fromStdString(own).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    if (!m_pPreview || !m_pToolBar)
        return;

    // The shape's text frame in the preview's pixels, as the preview maps the drawing.
    const QRect preview = m_pPreview->geometry();
    // This image is only a surface for the device context to measure with. Its sides are at least
    // 1, because an image without area is null.
    QImage canvas(std::max(1, preview.width()), std::max(1, preview.height()), QImage::Format_ARGB32_Premultiplied);
    CDC dc;
    dc.CreateImageDC(&canvas, kScreenDpi);
    SRect bounds;
    m_dlg.m_pShape->GetBounds(bounds);
    int frameWidth = 0;
    int frameHeight = 0;
    {
        Sdc sdc(&dc, m_dlg.m_pDrawing->GetScale(), m_dlg.m_pDrawing->Environment().Settings());
        sdc.SetShortcuts(m_dlg.m_pDrawing->Environment().GetShortcuts());
        sdc.SetTextZoom(m_dlg.m_dTextZoom, FALSE);
        sdc.SetMapping(RECT{0, 0, preview.width(), preview.height()}, bounds.Center());
        // The fallback of 1.0 keeps the divisions below from dividing by zero.
        const double perPixel = sdc.m_dLogUnitsPerPixel > 0 ? sdc.m_dLogUnitsPerPixel : 1.0;
        frameWidth = static_cast<int>(std::abs(bounds.Width()) / perPixel);
        // A closed shape's text is as wide as the rectangle ToRect makes of its figure, which can
        // differ from the bounds. The height is taken from the bounds in either case.
        if (auto* closed = dynamic_cast<kCfWrap*>(m_dlg.m_pShape); closed && closed->GetFigure()) {
            const std::unique_ptr<closedFigure> made(closed->GetFigure()->ToRect());
            if (const auto* frame = dynamic_cast<const cfRect*>(made.get()))
                frameWidth = static_cast<int>(frame->GetWidth() / perPixel);
        }
        SRect device = bounds;
        sdc.LPtoDPRect(device);
        frameHeight = std::abs(device.bottom - device.top);
    }

    kFontRec font;
    effective->GetFont(font);
    m_boxFont = QFont(GdiFont::FamilyFor(font));
    // 1440 units make an inch: a height of -240 gives 96 * 240 / 1440 = 16 pixels. At least 1,
    // since Qt rejects a pixel size of 0.
    m_boxFont.setPixelSize(std::max(1, kScreenDpi * std::abs(static_cast<int>(font.lfHeight)) / 1440));
    m_boxFont.setBold(font.lfWeight >= 700);
    m_boxFont.setItalic(font.lfItalic != 0);
    m_boxFont.setUnderline(font.lfUnderline != 0);

    int top = preview.center().y() - frameHeight / 2;
    int bottom = top + frameHeight;
    // Centres the frame across the preview: 300 in 800 gives 250 to 550. A frame of 1000 gives o =
    // -100, so left becomes 0 and right, 900 at first, is cut to 800 below.
    const int o = (preview.right() + 1 - frameWidth - preview.left()) / 2;
    const int left = o < 1 ? 0 : o;
    int right = o + frameWidth;
    top = std::max(top, preview.top());
    bottom = std::min(bottom, preview.bottom() + 1);
    right = std::min(right, preview.right() + 1);
    // QRect's corner points are both inside the rectangle, hence the - 1. The max calls keep it at
    // least one pixel wide and high.
    const QRect frame(QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1)));

    m_pBox = new CTextBoxEdit(frame, preview, vAlign, 20, this);
    m_pBox->m_nLineHeight = QFontMetrics(m_boxFont).height();
    m_pBox->setFont(m_boxFont);
    QTextOption option = m_pBox->document()->defaultTextOption();
    option.setAlignment(hAlign == Sdc::kAlignLeft    ? Qt::AlignLeft
                        : hAlign == Sdc::kAlignRight ? Qt::AlignRight
                                                     : Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_pBox->document()->setDefaultTextOption(option);
    m_pBox->setPlainText(text);
    m_pBox->show();
    m_pBox->raise();
    m_pBox->FitToLines();
    QTextCursor cursor = m_pBox->textCursor();
    // characterCount includes the closing paragraph mark: "abc" counts 4, and 3 is its last cursor
    // position.
    const int length = static_cast<int>(m_pBox->document()->characterCount()) - 1;
    // Setting the anchor first and then moving with KeepAnchor restores the selection in its
    // original direction.
    cursor.setPosition(std::clamp(anchor, 0, length));
    cursor.setPosition(std::clamp(position, 0, length), QTextCursor::KeepAnchor);
    m_pBox->setTextCursor(cursor);
    m_pBox->ensureCursorVisible();
    m_pBox->setFocus();
}

void CFormattedTextWnd::ChangeFont(void (*change)(kFontRec&, const std::string&), const std::string& face)
{
    kFontRec font;
    // Starts from the font in effect, so changing the face or size keeps the remaining attributes
    // when the whole font is written to the shape's style.
    Effective()->GetFont(font);
    change(font, face);
    m_pText->SetFont(font);
    if (m_pPreview)
        m_pPreview->update();
    RebuildTextBox();
}

void CFormattedTextWnd::RefreshToolBar()
{
    if (m_pToolBar)
        m_pToolBar->UpdateButtons();
}

void CFormattedTextWnd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_pBox)
        m_pBox->setFocus();
}

void CFormattedTextWnd::accept()
{
    // Ends in OnOK so that the text is stored. OnOK in turn calls QDialog::accept, as calling this
    // override would recurse without end.
    OnOK();
}

void CFormattedTextWnd::OnOK()
{
    if (m_pText && m_pBox) {
        const QString text = ControlText(*m_pBox).left(kMaxText);
        bool blank = true;
        for (QChar c : text)
            blank = blank && (c == ' ' || c == '\r' || c == '\n' || c == '\t');
        // A text of nothing but blanks, tabs and breaks is stored as empty; otherwise its leading
        // and trailing blanks are kept.
        m_pText->SetText(blank ? std::string() : text.toStdString());
    }
    QDialog::accept();
}

void CFormattedTextWnd::mousePressEvent(QMouseEvent* event)
{
    // A left press that reaches the window itself, outside the child controls that take clicks,
    // stores the text and closes.
    if (event->button() == Qt::LeftButton && m_bReady) {
        OnOK();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CFormattedTextWnd::mouseReleaseEvent(QMouseEvent* event)
{
    // The right button acts on release, the left one on press.
    if (event->button() == Qt::RightButton && m_bReady) {
        OnOK();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

LRESULT CFormattedTextWnd::OnWndMessage(UINT message, WPARAM wParam, LPARAM)
{
    // A command sent as a window message takes the same path as one from the router.
    if (message == WM_COMMAND)
        OnCmdMsg(static_cast<UINT>(wParam));
    return 0;
}

// Carries out a command and returns true, or returns false for an id it does not know. Without a
// text style there is nothing to act on and every id is refused.
bool CFormattedTextWnd::OnCmdMsg(UINT id)
{
    if (!m_pText)
        return false;
    switch (id) {
    case IDOK:
        OnOK();
        return true;
    case kCmdIdBold:
    case kCmdIdItalic:
    case kCmdIdUnderline: {
        static const kFontToggle toggles[] = {kFontToggle::Bold, kFontToggle::Italic, kFontToggle::Underline};
        kFontRec font;
        Effective()->GetFont(font);
        // The id's distance from kCmdIdBold is the index, so the array must keep the order of the
        // command ids.
        ToggleFont(font, toggles[id - kCmdIdBold]);
        m_pText->SetFont(font);
        if (m_pPreview)
            m_pPreview->update();
        RefreshToolBar();
        RebuildTextBox();
        return true;
    }
    case kCmdIdUndo:
        if (m_pBox)
            m_pBox->undo();
        RebuildTextBox();
        return true;
    case kCmdIdCut:
    case kCmdIdPaste:
        if (m_pBox) {
            if (id == kCmdIdCut)
                m_pBox->cut();
            else
                m_pBox->paste();
        }
        RebuildTextBox();
        return true;
    case kCmdIdCopy:
        if (m_pBox)
            m_pBox->copy();
        return true;
    default:
        break;
    }
    if (id >= kCmdIdTextAlignLeft && id <= kCmdIdTextAlignBottom) {
        if (id <= kCmdIdTextAlignRight)
            m_pText->SetHAlign(static_cast<int>(id - kCmdIdTextAlignLeft));
        else
            m_pText->SetVAlign(static_cast<int>(id - kCmdIdTextAlignTop));
        if (m_pPreview)
            m_pPreview->update();
        RebuildTextBox();
        RefreshToolBar();
        return true;
    }
    return false;
}

// Sets the state of a button or menu entry from the style in effect, the text box or the
// clipboard. True means the id is known here.
bool CFormattedTextWnd::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    if (!m_pText)
        return false;
    switch (id) {
    case IDOK:
        return true;
    case kCmdIdBold:
    case kCmdIdItalic:
    case kCmdIdUnderline: {
        kFontRec font;
        Effective()->GetFont(font);
        const bool on = id == kCmdIdBold     ? font.lfWeight == 700
                        : id == kCmdIdItalic ? font.lfItalic != 0
                                             : font.lfUnderline != 0;
        ui.SetCheck(on ? 1 : 0);
        return true;
    }
    case kCmdIdUndo:
        ui.Enable(m_pBox && m_pBox->document()->isUndoAvailable());
        return true;
    case kCmdIdCut:
    case kCmdIdCopy:
        ui.Enable(m_pBox && m_pBox->textCursor().hasSelection());
        return true;
    case kCmdIdPaste: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // The clipboard may offer no data object at all, so it is tested before its text.
        ui.Enable(m_pBox && data && data->hasText());
        return true;
    }
    default:
        break;
    }
    if (id >= kCmdIdTextAlignLeft && id <= kCmdIdTextAlignBottom) {
        // A style without an alignment is centred.
        bool on = id == kCmdIdTextAlignCentre || id == kCmdIdTextAlignMiddle;
        CTextBar::IsStyleAlignment(*Effective(), id, on);
        ui.SetCheck(on ? 1 : 0);
        ui.SetRadio(on);
        return true;
    }
    return false;
}
