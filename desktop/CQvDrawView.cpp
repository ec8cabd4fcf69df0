#include "CQvDrawView.h"
#include "common/application/kEnvironment.h"
#include "platform/olectl/OleEmbedding.h"
#include "platform/oleserver/COleServerItem.h"
#include "common/editor/CLayerBar.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/editor/CNewDrawingDlg.h"
#include "common/editor/EditorFrameCore.h"
#include "common/editor/CSaveTemplateDlg.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "platform/base/NumberFormat.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CWndHandle.h"
#include "platform/ui/WaitCursor.h"
#include "common/application/CommandIds.h"
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSplitter>
#include <QTimer>

namespace {

constexpr const char* kDrawingFileFilter = "Corvane Draw Files (*.qvd)|*.qvd||";

} // namespace

CQvDrawView::CQvDrawView(kEnvironment& environment, std::unique_ptr<CCorvaneDoc> document, QWidget* parent)
    : CEditorView(parent), m_templateLists(environment.Settings()), m_environment(environment),
      m_pDocument(std::move(document))
{
    m_pLayerBar = new CLayerBar(this);
    m_pLayerBar->onSelChange = [this] { OnLayerSelChange(); };
    auto editWnd = std::make_unique<kDrawingEditWnd>(environment);
    if (editWnd->Create(nullptr, "", 0, rect(), this, kDrawingEditWnd::kWindowId))
        m_pEditWnd = std::move(editWnd);
    RepositionBars();
}

CQvDrawView::~CQvDrawView()
{
    // The edit window lets the drawing's selection go: before the document goes.
    CQvDrawApp& app = TheApp();
    if (app.m_pActiveView == ToCWnd(this))
        app.m_pActiveView = nullptr;
    if (app.m_pPendingView == ToCWnd(this))
        app.m_pPendingView = nullptr;
    if (app.m_pPrinterOwnerView == ToCWnd(this))
        app.m_pPrinterOwnerView = nullptr;
    // The palette works on the edit window: it goes first.
    if (m_pFrameCore)
        m_pFrameCore->DeleteLayerPalette();
    if (m_pEditWnd)
        m_pEditWnd->SetDrawing(nullptr, nullptr);
    m_pEditWnd.reset();
}

kEnvironment& CQvDrawView::Environment()
{
    return m_environment;
}

void CQvDrawView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RepositionBars();
}

void CQvDrawView::RepositionBars()
{
    const int barHeight = CLayerBar::TemplateHeight();
    m_pLayerBar->setGeometry(0, 0, width(), barHeight);
    if (m_pEditWnd)
        m_pEditWnd->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

kDrawing* CQvDrawView::GetCurrentDrawing()
{
    kWrkBk* workbook = m_pDocument ? m_pDocument->GetWrkBk() : nullptr;
    if (!workbook)
        return nullptr;
    if (!m_strCurrentDrawing.empty())
        return workbook->FindDrawing(m_strCurrentDrawing);
    std::vector<std::string> names;
    workbook->GetDrawingNames(names);
    if (names.empty())
        return nullptr;
    kDrawing* drawing = workbook->FindDrawing(names.front());
    if (drawing)
        m_strCurrentDrawing = names.front();
    return drawing;
}

kDrawing* CQvDrawView::SelectDrawing(const std::string& name)
{
    m_strCurrentDrawing.clear();
    if (!m_pEditWnd)
        return nullptr;
    kWrkBk* workbook = m_pDocument ? m_pDocument->GetWrkBk() : nullptr;
    if (!workbook) {
        m_pEditWnd->SetDrawing(nullptr, nullptr);
        return nullptr;
    }
    std::string wanted = name;
    if (wanted.empty()) {
        std::vector<std::string> names;
        workbook->GetDrawingNames(names);
        if (!names.empty())
            wanted = names.front();
    }
    kDrawing* drawing = wanted.empty() ? nullptr : workbook->FindDrawing(wanted);
    if (!drawing) {
        m_pEditWnd->SetDrawing(nullptr, nullptr);
        return nullptr;
    }
    m_pEditWnd->SetDrawing(drawing, &m_templateLists);
    m_strCurrentDrawing = wanted;
    if (onDrawingSelected)
        onDrawingSelected(*this);

    // The program opens a drawing on its first layer.
    if (m_pFrameCore) {
        const std::string first = m_pFrameCore->FillLayerList(EditorFrameCore::StartAt::FirstLayer);
        if (!first.empty())
            m_pEditWnd->SetCurrentLayer(first);
    }
    SendWndMessage(m_pEditWnd.get(), kMsgDrawingChanged, 0, 0);
    SendWndMessage(m_pEditWnd.get(), kMsgIdleUpdate, 0, 0);
    OnLayerSelChange();
    return drawing;
}

void CQvDrawView::SetPalettePane(EditorFrameCore* core, QWidget* pane)
{
    m_pFrameCore = core;
    if (m_pFrameCore)
        m_pFrameCore->SetLayerList(m_pLayerBar, pane);
}

QWidget* CQvDrawView::GetPaletteDlg() const
{
    return m_pFrameCore ? m_pFrameCore->GetLayerPalette() : nullptr;
}

void CQvDrawView::OnLayerSelChange()
{
    if (m_pFrameCore) {
        WaitCursor wait;
        m_pFrameCore->ShowSelectedLayer();
    }
    // The keyboard goes to the edit window even when no layer is chosen.
    if (m_pEditWnd)
        m_pEditWnd->setFocus();
}

void CQvDrawView::OnInitialUpdate()
{
    // The palette column exactly as wide as the palette.
    if (auto* splitter = dynamic_cast<QSplitter*>(parentWidget()); splitter && GetPaletteDlg()) {
        const QList<int> sizes = splitter->sizes();
        if (sizes.size() == 2) {
            const int palette = GetPaletteDlg()->width();
            splitter->setSizes({std::max(0, sizes[0] + sizes[1] - palette), std::max(0, palette)});
        }
    }
    kDrawing* drawing = GetCurrentDrawing();
    if (!drawing)
        return;
    kPrtSettingsDrawing settings;
    settings.LoadDefaults(drawing->Environment().Settings());
    if (drawing->GetPrintSettings(settings))
        TheApp().ApplyDrawingPrinter(settings, ToCWnd(this));
    SRect bounds;
    drawing->GetBounds(bounds);
    if (bounds.IsEmpty())
        TheApp().m_pPendingView = ToCWnd(this);
}

void CQvDrawView::OnActivateView(bool activate)
{
    CQvDrawApp& app = TheApp();
    if (!activate) {
        if (app.m_pActiveView == ToCWnd(this))
            app.m_pActiveView = nullptr;
        return;
    }
    app.m_pActiveView = ToCWnd(this);
    if (app.m_pPrinterOwnerView == ToCWnd(this))
        return;
    // A drawing without settings of its own returns the program to the default printer.
    if (kDrawing* drawing = GetCurrentDrawing()) {
        kPrtSettingsDrawing settings;
        settings.LoadDefaults(drawing->Environment().Settings());
        drawing->GetPrintSettings(settings);
        app.ApplyDrawingPrinter(settings, ToCWnd(this));
    }
}

void CQvDrawView::OnIdleUpdate()
{
    kDrawing* drawing = GetCurrentDrawing();
    if (!drawing)
        return;
    SRect bounds;
    drawing->GetBounds(bounds);
    if (!bounds.IsEmpty())
        return;
    CNewDrawingDlg dlg(&m_templateLists, drawing->Environment(), nullptr);
    if (dlg.DoModal() != IDOK) {
        // The empty document's window closes.
        QPointer<QWidget> frame = GetFrame();
        QMetaObject::invokeMethod(
            this, [frame] { if (frame) frame->close(); }, Qt::QueuedConnection);
        return;
    }
    if (dlg.ApplyTemplateTo(*drawing)) {
        m_pDocument->SetModifiedFlag(true);
        // The title shows it, as it shows every other change.
        SetWindowsModified(true);
    }
    SelectDrawing({});
}

LRESULT CQvDrawView::OnWndMessage(UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case kMsgIdleUpdate:
        OnIdleUpdate();
        return 0;
    case kMsgSelectFirstDrawing:
        OnSelectFirstDrawing();
        return 0;
    default:
        return 0;
    }
}

void CQvDrawView::OnSelectFirstDrawing()
{
    kWrkBk* workbook = m_pDocument ? m_pDocument->GetWrkBk() : nullptr;
    if (kDrawing* first = workbook ? workbook->GetDrawingAt(0) : nullptr)
        SelectDrawing(first->GetName());
}

QWidget* CQvDrawView::GetFrame()
{
    for (QWidget* w = this; w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w))
            return w;
    }
    return window();
}

// --- the document's file -------------------------------------------------------------

void CQvDrawView::SetPathName(const std::string& path)
{
    m_strPathName = path;
    SetTitle(QFileInfo(QString::fromStdString(path)).fileName().toStdString());
}

void CQvDrawView::SetTitle(const std::string& title)
{
    m_strTitle = title;
    // "[*]" is where a modified document shows its mark.
    const QString shown = QString::fromStdString(title) + "[*]";
    setWindowTitle(shown);
    if (QWidget* frame = GetFrame(); frame != this && frame != window())
        frame->setWindowTitle(shown);
}

void CQvDrawView::SetWindowsModified(bool modified)
{
    for (QWidget* w = this; w; w = w->parentWidget()) {
        w->setWindowModified(modified);
        if (w == GetFrame())
            break;
    }
}

void CQvDrawView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The edit window marks the windows up to the frame when the drawing changes.
    if (event->type() == QEvent::ModifiedChange && isWindowModified() && m_pDocument)
        m_pDocument->SetModifiedFlag(true);
}

bool CQvDrawView::DoSave(const std::string& proposed)
{
    std::string path = proposed;
    if (path.empty()) {
        path = m_strPathName.empty() ? m_strTitle + ".qvd" : m_strPathName;
        if (!BlockingUi().GetFileName(false, kDrawingFileFilter, path, this))
            return false;
    }
    if (!m_pDocument)
        return false;
    // The other program's work is not overwritten unasked: two users of one drawing
    // would otherwise lose whatever the first of them saved.
    if (path == m_strPathName && m_pDocument->IsFileChangedElsewhere(path) &&
        Environment().MessageBox(m_strTitle + " has been changed by another program since it was opened or saved here.\n"
                                              "Overwrite it with this drawing?",
                                 MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return false;
    FileStamp saved;
    std::string failure;
    if (!m_pDocument->SaveToPath(path, &saved, &failure)) {
        Environment().MessageBox("Failed to save document.\n" + failure, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_pDocument->SetFileStamp(saved);
    m_pDocument->SetModifiedFlag(false);
    SetWindowsModified(false);
    if (path != m_strPathName) {
        SetPathName(path);
        if (onSavedAs)
            onSavedAs(path);
    }
    return true;
}

bool CQvDrawView::DoFileSave()
{
    return DoSave(m_strPathName);
}

bool CQvDrawView::CheckContainer()
{
    if (!m_bContainerLost && m_containerPresent && !m_containerPresent())
        m_bContainerLost = true;
    return !m_bContainerLost;
}

void CQvDrawView::OnContainerLost()
{
    if (m_bContainerLost || !IsEmbedded())
        return;
    m_bContainerLost = true;
    // Told from the event loop, not from inside whatever heard of the loss; the window
    // comes forward first, so the message stands over the drawing it is about.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* frame = GetFrame()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
            frame->window()->raise();
            frame->window()->activateWindow();
        }
        OfferCopy("The container of " + m_strTitle +
                      " has closed. File > Update can no longer send the drawing to it.",
                  MB_YESNO);
    });
}

bool CQvDrawView::OfferCopy(const std::string& lead, UINT buttons)
{
    const std::string question = (buttons & 0x0F) == MB_YESNOCANCEL
                                     ? "Save a copy of the drawing to a file before closing?"
                                     : "Save a copy of the drawing to a file?";
    switch (Environment().MessageBox(lead + "\n" + question, buttons | MB_ICONEXCLAMATION)) {
    case IDYES:
        return OnFileSaveCopyAs();
    case IDCANCEL:
        return false;
    default:
        return true;
    }
}

bool CQvDrawView::OnFileUpdate()
{
    if (!m_pDocument || !IsEmbedded())
        return false;
    bool sent = false;
    std::string failure; // the file and the system's reason, when the storage file was not written
    // Nothing goes to a container that has gone.
    if (CheckContainer()) {
        if (m_embeddingLink) {
            std::vector<BYTE> nativeData;
            COleServerItem* item = m_pDocument->GetEmbeddedItem();
            sent = item && item->SaveEmbedding(nativeData) && m_embeddingLink(nativeData);
        } else {
            sent = m_pDocument->SaveToPath(m_strEmbeddingFile, nullptr, &failure) != 0;
        }
    }
    // Asked again after a failed send: the container may have gone while the drawing was
    // on its way. The changes stay marked either way.
    if (!sent && !CheckContainer()) {
        OfferCopy("The update could not be delivered: the container of " + m_strTitle + " has closed.", MB_YESNO);
        return false;
    }
    if (!sent) {
        const std::string lead = "Failed to update the embedded drawing.";
        Environment().MessageBox(failure.empty() ? lead : lead + "\n" + failure, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_pDocument->SetModifiedFlag(false);
    SetWindowsModified(false);
    return true;
}

bool CQvDrawView::OnFileSaveCopyAs()
{
    std::string path = m_strTitle + ".qvd";
    if (!m_pDocument || !BlockingUi().GetFileName(false, kDrawingFileFilter, path, this))
        return false;
    std::string failure;
    if (!m_pDocument->SaveToPath(path, nullptr, &failure)) {
        Environment().MessageBox("Failed to save document.\n" + failure, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // With the container gone the copy is where the changes are kept.
    if (m_bContainerLost) {
        m_pDocument->SetModifiedFlag(false);
        SetWindowsModified(false);
    }
    return true;
}

HRESULT CQvDrawView::CloseForContainer(DWORD saveOption)
{
    QWidget* frame = GetFrame();
    if (!IsEmbedded() || !frame)
        return E_UNEXPECTED;
    if (m_pDocument && m_pDocument->IsModified() && !m_bContainerLost) {
        bool send = saveOption == OLECLOSE_SAVEIFDIRTY;
        if (saveOption == OLECLOSE_PROMPTSAVE) {
            switch (Environment().MessageBox("Save changes to " + m_strTitle + "?", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
            case IDCANCEL:
                // The container is done with the drawing all the same: the changes stay
                // here, for a copy of the user's.
                m_bContainerLost = true;
                return OLE_E_PROMPTSAVECANCELLED;
            case IDYES:
                send = true;
                break;
            default:
                break;
            }
        }
        // A failed update has said why and kept the changes marked: the window stays.
        if (send && !OnFileUpdate())
            return E_FAIL;
    }
    // What the container did not take is given up with it; nothing goes to it from now on.
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(false);
    SetWindowsModified(false);
    m_bContainerLost = true;
    frame->close();
    return S_OK;
}

bool CQvDrawView::SaveModified()
{
    if (!m_pDocument || !m_pDocument->IsModified())
        return true;
    // The container's copy is brought up to date, as the container expects of a server;
    // with the container gone the user decides whether the changes go to a file.
    if (IsEmbedded()) {
        if (!CheckContainer())
            return OfferCopy("The container of " + m_strTitle + " has closed and cannot take the changes.",
                             MB_YESNOCANCEL);
        return OnFileUpdate();
    }
    switch (Environment().MessageBox("Save changes to " + m_strTitle + "?", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return DoFileSave();
    default:
        return true;
    }
}

// --- commands ------------------------------------------------------------------------

bool CQvDrawView::OnCmdMsg(UINT id)
{
    if (m_pEditWnd && m_pEditWnd->OnCmdMsg(id))
        return true;
    switch (id) {
    case kCmdIdFileSave:
        // The toolbar's Save of an embedded drawing updates the container's copy.
        if (IsEmbedded())
            OnFileUpdate();
        else
            DoFileSave();
        return true;
    case kCmdIdFileSaveAs:
        DoSave({});
        return true;
    case kCmdIdFileClose:
        GetFrame()->close();
        return true;
    case kCmdIdFileUpdate:
        OnFileUpdate();
        return true;
    case kCmdIdFileSaveCopyAs:
        OnFileSaveCopyAs();
        return true;
    case kCmdIdPageSetup:
        OnPageSetup();
        return true;
    case kCmdIdPrintSetup:
        OnPrintSetup();
        return true;
    case kCmdIdPrint:
    case kCmdIdPrintDirect:
        // A print that went wrong says so; a cancelled one says nothing.
        if (!OnFilePrint(id == kCmdIdPrintDirect) && !m_strPrintFailure.empty())
            Environment().MessageBox(FormatPrintf(kNotPrinted, m_strPrintFailure.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return true;
    case kCmdIdPrintPreview:
        OnFilePrintPreview();
        return true;
    case kCmdIdPrintToScale:
        OnPrintToScale();
        return true;
    case kCmdIdFileSaveAsTemplate:
        SaveAsDrawingTemplate(GetCurrentDrawing(), &m_templateLists, this);
        return true;
    default:
        return false;
    }
}

bool CQvDrawView::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    if (m_pEditWnd && m_pEditWnd->OnUpdateCmdUI(id, ui))
        return true;
    switch (id) {
    case kCmdIdFileSave:
    case kCmdIdFileSaveAs:
    case kCmdIdFileClose:
        ui.Enable(true);
        return true;
    case kCmdIdFileUpdate:
    case kCmdIdFileSaveCopyAs:
        ui.Enable(IsEmbedded());
        return true;
    // The printer commands and Save As Template work on the current drawing, as Page
    // Setup does.
    case kCmdIdPageSetup:
    case kCmdIdPrintSetup:
    case kCmdIdPrint:
    case kCmdIdPrintDirect:
    case kCmdIdPrintPreview:
    case kCmdIdPrintToScale:
    case kCmdIdFileSaveAsTemplate:
        OnUpdatePageSetup(ui);
        return true;
    default:
        return false;
    }
}

void CQvDrawView::OnUpdatePageSetup(CCmdUI& ui)
{
    ui.Enable(GetCurrentDrawing() != nullptr);
}
