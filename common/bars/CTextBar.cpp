/*
 * Turns input from the font, size and alignment controls into commands on the shape, and reloads
 * those controls from the text style at m_path. Font changes pass through SendFont, which hands a
 * small change function to MakeFontCommand; alignments build their own "TextAlign" record. A font
 * height carries its unit in its sign: zero or below means points, above zero a length in the
 * drawing. The static helpers hold the parsing, formatting and list handling, so a window without
 * this base class can use them too.
 */
#include "CTextBar.h"

#include "common/application/FontNames.h"
#include "common/application/kScale.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/model/kDrawing.h"
#include "common/model/kFontCommand.h"
#include "common/styles/ksText.h"
#include "common/application/kEnvironment.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDataExchange.h"
#include "common/application/UnitRatios.h"
#include "common/application/CommandIds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

// m_nDefaultUnit is computed from m_bMetric, so m_bMetric must stay declared before it in the
// class.
CTextBar::CTextBar(UINT barId, CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                   kIntContext* context, QWidget* host)
    : CPropertyBar(barId, document, drawingName, path, context, host), m_bMetric(MetricUser()),
      m_nDefaultUnit(m_bMetric ? kWorldCentimetre : kWorldInch)
{
}

QComboBox* CTextBar::AttachFaces()
{
    m_pFaces = qobject_cast<QComboBox*>(Item(kFaceId));
    if (!m_pFaces)
        return nullptr;
    FillFaceList(*m_pFaces);
    // activated fires for a user's choice only, so the selection made by ReloadFace sends nothing.
    connect(m_pFaces, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            SetFace(m_pFaces->itemText(index).toStdString());
    });
    return m_pFaces;
}

void CTextBar::ReloadFace()
{
    kDrawing* drawing = FindDrawing();
    if (!drawing || !m_pFaces || m_pFaces->count() == 0)
        return;
    kFontRec font;
    // The style is a temporary that dies at the end of this statement; GetFont fills the local
    // font, which outlives it.
    drawing->GetPathTextStyle(m_path)->GetFont(font);
    SelectFace(*m_pFaces, font.FaceName());
}

void CTextBar::SelectFace(QComboBox& list, const std::string& face)
{
    const QString name = QString::fromStdString(face);
    if (list.currentIndex() >= 0 && list.currentText().compare(name, Qt::CaseInsensitive) == 0)
        return;
    const QSignalBlocker quiet(&list);
    // MatchFixedString ignores case unless told otherwise, in line with the comparisons around it.
    // An empty name that is not found leaves -1, which clears the selection. A missing "Georgia"
    // in a list of Arial, Courier New and Times New Roman stops the loop at index 2 and goes in
    // before Times New Roman.
    int found = list.findText(name, Qt::MatchFixedString);
    if (found < 0 && !name.isEmpty()) {
        found = 0;
        while (found < list.count() && list.itemText(found).compare(name, Qt::CaseInsensitive) < 0)
            ++found;
        list.insertItem(found, name);
    }
    list.setCurrentIndex(found);
}

bool CTextBar::CreateSizeSpinner()
{
    auto* field = qobject_cast<QLineEdit*>(Item(kSizeId));
    if (!field)
        return false;
    m_pSpinner = new kSpinnerWnd;
    // On failure the pointer goes back to null, since callers and LayOutRightEnd take a non-null
    // spinner as a usable one.
    if (!m_pSpinner->CreateBeside(field, this, kSizeSpinnerId, 0, kSizeUpId, kSizeDownId, 0)) {
        delete m_pSpinner;
        m_pSpinner = nullptr;
        return false;
    }
    OnFocusLost(field, [this] { OnSizeFocusLost(); });
    return true;
}

bool CTextBar::CreateToolBar(UINT bitmapId, const std::vector<UINT>& ids, const std::vector<UINT>& checks,
                             const std::vector<int>& images)
{
    m_pToolBar = new CBarToolBar(this);
    if (!(images.empty() ? m_pToolBar->LoadToolBar(bitmapId, ids) : m_pToolBar->LoadToolBar(bitmapId, ids, images))) {
        delete m_pToolBar;
        m_pToolBar = nullptr;
        return false;
    }
    for (UINT id : checks)
        m_pToolBar->SetCheckButton(id);
    m_pToolBar->show();
    return true;
}

void CTextBar::LayOutRightEnd(int referenceTop, const std::vector<QWidget*>& following, bool toolBarGoesFirst)
{
    if (!m_pToolBar || !m_pSpinner)
        return;
    m_pToolBar->adjustSize();
    QSize size;
    int offset = 0;
    QRect first, last;
    const int buttons = static_cast<int>(m_pToolBar->actions().size());
    m_pToolBar->GetLayout(buttons, size, offset, first, last);
    // QRect::right() is the last pixel inside the rectangle, so adding 2 leaves a gap of one pixel
    // after the spinner. The top is held at 0 or below it on the bar, never above its edge.
    m_pToolBar->setGeometry(m_pSpinner->geometry().right() + 2, std::max(0, referenceTop - offset), size.width(),
                            size.height());
    // An empty rectangle for the last button falls back to the height of the whole tool bar.
    const int buttonHeight = last.height() > 0 ? last.height() : size.height();
    QWidget* colours = Item(kTextColorId);
    // Gives the right edge the row would reach from x. Each control adds its width and a gap of 5,
    // and the gap after the last one is taken off: from 300, with colours 60 wide and one control
    // of 40, 300 + 65 + 45 - 5 = 400.
    const auto rightOf = [&](int x, bool withColours) {
        int right = x + (colours && withColours ? colours->width() + 5 : 0);
        for (QWidget* control : following)
            right += control->width() + 5;
        return right - 5;
    };
    // Without a parent there is no limit, so everything counts as fitting.
    const int hostWidth = parentWidget() ? parentWidget()->width() : std::numeric_limits<int>::max();
    int x = m_pToolBar->geometry().right() + 1 + 5;
    bool showColours = rightOf(x, true) <= hostWidth;
    // Without toolBarGoesFirst the tool bar stays and only the colours give way. With it, the test
    // runs a second time from the tool bar's own left edge.
    if (toolBarGoesFirst && !showColours) {
        // The tool bar goes first; the colours take its place while they fit there.
        x = m_pToolBar->x();
        m_pToolBar->hide();
        showColours = rightOf(x, true) <= hostWidth;
    } else {
        m_pToolBar->show();
    }
    if (colours) {
        if (!showColours) {
            colours->hide();
        } else {
            colours->setFixedHeight(buttonHeight);
            colours->move(x, referenceTop);
            colours->show();
            x += colours->width() + 5;
        }
    }
    int right = x;
    for (QWidget* control : following) {
        // These controls are placed even when they pass the host's edge; only the tool bar and the
        // colours are ever hidden.
        control->setGeometry(x, referenceTop, control->width(), buttonHeight);
        right = x + control->width();
        x = right + 5;
    }
    resize(right + 2, height());
}

void CTextBar::ExchangeSize(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Text(kSizeId, m_strSize);
}

void CTextBar::ReloadText()
{
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return;
    kFontRec font;
    drawing->GetPathTextStyle(m_path)->GetFont(font);
    const std::string size = SizeText(drawing->GetScale(), font, m_bMetric);
    // Writing only a changed text spares the user's cursor and selection, which setText would
    // reset.
    if (auto* field = qobject_cast<QLineEdit*>(Item(kSizeId)); field && field->text().toStdString() != size) {
        m_strSize = size;
        field->setText(QString::fromStdString(size));
    }
    ReloadLists();
}

void CTextBar::SendFont(const std::function<void(kFontRec&)>& change)
{
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return;
    // The change function edits a font for the command; the drawing's style is not touched here.
    kCmdRecord record = MakeFontCommand(*drawing, m_path, m_pContext, change);
    SendShapeCommand(record);
}

void CTextBar::SetFace(const std::string& face)
{
    SendFont([&face](kFontRec& font) { font.SetFaceName(face); });
}

bool CTextBar::SetSize(int stepMode)
{
    kDrawing* drawing = FindDrawing();
    // With no drawing the last known text goes back into the field. Returning true keeps
    // OnSizeFocusLost from showing its message.
    if (!drawing) {
        ExchangeSize(false);
        return true;
    }
    ExchangeSize(true);
    int height = 0;
    // m_strSize is both the text read and the text returned. ReadSize therefore has to finish
    // parsing before it assigns shown, and a failure leaves the typed text in place.
    if (!ReadSize(drawing->GetScale(), Settings(), stepMode, m_strSize, m_nDefaultUnit, height, m_strSize))
        return false;
    // Leaving the field without a change makes no step.
    kFontRec current;
    drawing->GetPathTextStyle(m_path)->GetFont(current);
    if (current.lfHeight != height)
        SendFont([height](kFontRec& font) { font.lfHeight = height; });
    // Shows the normalised text even when the height did not change and no command was sent.
    ExchangeSize(false);
    return true;
}

std::string CTextBar::SizeText(const kScale& scale, const kFontRec& font, bool metric)
{
    return font.lfHeight <= 0 ? font.PointSizeText() + " Pts" : scale.FormatLength(font.lfHeight, metric, true);
}

bool CTextBar::ReadSize(const kScale& scale, kSettings& settings, int stepMode, const std::string& text,
                        int defaultUnit, int& height, std::string& shown)
{
    std::string display;
    int points = 0;
    if (scale.ParsePointSize(stepMode, text, display, points)) {
        // One point is 20 twips, and the minus sign marks the value as points: 12 points become
        // -240.
        height = -20 * points;
        shown = display;
        return true;
    }
    std::string number;
    double value = 0.0;
    int unit = 0;
    int logical = 0;
    if (!scale.ParseLength(stepMode, text, defaultUnit, display, number, value, unit, logical, true))
        return false;
    // The lower limit of 1 also guards the sign: a height of 0 or less would be shown by SizeText
    // as points. The text shown is formatted anew from the height, not taken from the parser's
    // display string.
    height = std::max(logical, 1);
    shown = scale.FormatLengthForUser(height, settings);
    return true;
}

void CTextBar::FillFaceList(QComboBox& list)
{
    // The list sorts its names, as a sorted list box does: without regard to case.
    QStringList faces;
    for (const std::string& face : GetTrueTypeFontNames())
        faces << QString::fromStdString(face);
    // SelectFace finds the place for a missing name with the same comparison, so the two must
    // change together.
    std::sort(faces.begin(), faces.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    list.addItems(faces);
}

void CTextBar::FillSizeList(QComboBox& list)
{
    for (const char* size : {"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
        list.addItem(QString::fromLatin1(size));
}

void CTextBar::OnSizeFocusLost()
{
    // Setting the focus directly here would interfere with the change still being processed, so it
    // waits for the event loop. The field is also the timer's context object, so the call is
    // dropped if the field is destroyed first.
    if (SetSize(kScale::kStepNone))
        return;
    Environment().MessageBox(kSizeMessageId, MB_OK);
    // Back into the field once the focus change under way has ended.
    if (QWidget* field = Item(kSizeId))
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

bool CTextBar::OnCmdMsg(UINT id)
{
    switch (id) {
    case kSizeUpId:
    case kSizeDownId:
        // A size that does not read: the focus leaves the field, whose check then speaks.
        if (!SetSize(id == kSizeUpId ? kScale::kStepUp : kScale::kStepDown)) {
            if (QWidget* colours = Item(kTextColorId))
                colours->setFocus();
        }
        return true;
    case kCmdIdBold:
        SendFont([](kFontRec& font) { ToggleFont(font, kFontToggle::Bold); });
        return true;
    case kCmdIdItalic:
        SendFont([](kFontRec& font) { ToggleFont(font, kFontToggle::Italic); });
        return true;
    case kCmdIdUnderline:
        SendFont([](kFontRec& font) { ToggleFont(font, kFontToggle::Underline); });
        return true;
    case kCmdIdTextAlignLeft:
    case kCmdIdTextAlignCentre:
    case kCmdIdTextAlignRight:
    case kCmdIdTextAlignTop:
    case kCmdIdTextAlignMiddle:
    case kCmdIdTextAlignBottom: {
        // The arithmetic needs the command ids to run without gaps as left, centre, right, top,
        // middle, bottom. The value is then the place within its group: middle gives "Vert" and 1,
        // right gives "Horz" and 2.
        const bool horizontal = id <= kCmdIdTextAlignRight;
        kCmdRecord record(m_pContext, "TextAlign");
        record.m_strArg1 = horizontal ? "Horz" : "Vert";
        record.m_nValue1 = static_cast<int>(id - (horizontal ? kCmdIdTextAlignLeft : kCmdIdTextAlignTop));
        SendShapeCommand(record);
        return true;
    }
    default:
        return CPropertyBar::OnCmdMsg(id);
    }
}

bool CTextBar::IsStyleAlignment(const ksText& style, UINT id, bool& on)
{
    const bool horizontal = id <= kCmdIdTextAlignRight;
    BYTE align = 0;
    if (!(horizontal ? style.GetHAlign(align) : style.GetVAlign(align)))
        return false;
    // The style stores the alignment as the same 0 to 2 offset that the command sends, so a stored
    // 2 matches the right or the bottom button.
    on = align == id - (horizontal ? kCmdIdTextAlignLeft : kCmdIdTextAlignTop);
    return true;
}

bool CTextBar::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    if (id >= kCmdIdTextAlignLeft && id <= kCmdIdTextAlignBottom) {
        kDrawing* drawing = FindDrawing();
        if (!drawing)
            return false;
        // Held in a local because IsStyleAlignment takes the style by reference.
        const std::unique_ptr<ksText> style = drawing->GetPathTextStyle(m_path);
        ui.Enable(true);
        // Without an alignment anywhere on the path the button is left as it is.
        bool on = false;
        if (IsStyleAlignment(*style, id, on))
            ui.SetCheck(on ? 1 : 0);
        return true;
    }
    if (id != kCmdIdBold && id != kCmdIdItalic && id != kCmdIdUnderline)
        return CPropertyBar::OnUpdateCmdUI(id, ui);
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return false;
    kFontRec font;
    drawing->GetPathTextStyle(m_path)->GetFont(font);
    // Only a weight of exactly 700 shows as bold; a semi-bold 600 leaves the button up.
    const bool pressed = id == kCmdIdBold     ? font.lfWeight == 700
                         : id == kCmdIdItalic ? font.lfItalic != 0
                                              : font.lfUnderline != 0;
    ui.Enable(true);
    ui.SetCheck(pressed ? 1 : 0);
    return true;
}
