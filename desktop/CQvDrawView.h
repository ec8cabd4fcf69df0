#pragma once
// The view of a drawing document: the layer bar along its top and the drawing edit
// window filling the rest. It keeps the name of the drawing being edited, fills the layer
// bar, replaces the palette when another layer is chosen, asks for a template when the
// drawing is empty, makes the drawing's printer settings the program's when it becomes
// active, and holds the document with its file while its window is open.
#include "common/application/kTemplateLists.h"
#include "common/editor/CEditorView.h"
#include "common/application/CommandIds.h"
#include "common/geometry/SRect.h"
#include "platform/ui/WndMessages.h"
#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCorvaneDoc;
class CDC;
class CLayerBar;
class EditorFrameCore;
class QPrinter;
struct CPrintInfo;
class kDrawing;
class kDrawingEditWnd;
class kEnvironment;
class kPrtSettingsDrawing;

class CQvDrawView : public CEditorView, public CWndMessageTarget
{
public:
    // The view takes the document; the environment is the program's, which its frame serves.
    CQvDrawView(kEnvironment& environment, std::unique_ptr<CCorvaneDoc> document, QWidget* parent = nullptr);
    ~CQvDrawView() override;

    CCorvaneDoc* GetDocument() const override { return m_pDocument.get(); }
    // What the view asks and tells the user through: the one it was made with.
    kEnvironment& Environment();
    // The drawing being edited: the workbook's drawing of the current name, or the first
    // one (whose name becomes current) while the name is empty; null without one.
    kDrawing* GetCurrentDrawing() override;
    // Attaches the drawing of the name (the first for an empty name) to the edit window,
    // fills the layer bar and makes the first layer current; null when there is none.
    kDrawing* SelectDrawing(const std::string& name) override;
    kDrawingEditWnd* GetEditorWnd() override { return m_pEditWnd.get(); }
    CLayerBar* GetLayerBar() const { return m_pLayerBar; }
    kTemplateLists& GetTemplateLists() { return m_templateLists; }
    const std::string& GetCurrentDrawingName() const { return m_strCurrentDrawing; }

    // The layer chosen in the bar becomes current and gets its palette.
    void OnLayerSelChange();
    // Once the view is in its window: the palette column's width, the drawing's printer,
    // and an empty drawing waiting for the next idle pass.
    void OnInitialUpdate();
    // The view became active (or stopped being so).
    void OnActivateView(bool activate);

    // The core of the document window, which fills the layer bar and switches the palette
    // of the current layer in the window's right-hand pane; set by the window that holds
    // both.
    void SetPalettePane(EditorFrameCore* core, QWidget* pane) override;
    // The palette of the current layer; null without one.
    QWidget* GetPaletteDlg() const;

    // The document's file; empty until it is saved or was opened from one.
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path);
    // The window title: the file's name, or "Drawing" and a number for a new document.
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title);
    // The drawing is embedded in a container's document, whose copy lives in the file
    // (the container's storage): Update writes it there, and so does closing the window
    // with changes; Save Copy As writes a drawing file that stays apart.
    void SetEmbedding(const std::string& storageFile) { m_strEmbeddingFile = storageFile; }
    // The drawing is embedded in a container reached over the session bus: Update and
    // closing with changes hand the document's native data to the link, which sends it
    // to the container; false from the link: the container did not get it.
    using EmbeddingLink = std::function<bool(const std::vector<BYTE>& nativeData)>;
    void SetEmbeddingLink(EmbeddingLink link) { m_embeddingLink = std::move(link); }
    bool IsEmbedded() const { return !m_strEmbeddingFile.empty() || static_cast<bool>(m_embeddingLink); }
    // Asked before each update whether the container is still there to take it.
    void SetContainerCheck(std::function<bool()> present) { m_containerPresent = std::move(present); }
    // The container has gone (ended, crashed, left the bus): the user is told at once in
    // this window and offered to save a copy; updates are no longer sent anywhere.
    void OnContainerLost();
    bool IsContainerLost() const { return m_bContainerLost; }
    // The container closes the drawing (OLECLOSE_SAVEIFDIRTY, OLECLOSE_NOSAVE or
    // OLECLOSE_PROMPTSAVE): with nothing changed since the last update the window closes
    // without a question; changes not yet sent are sent first, dropped, or the user is
    // asked which. Nothing goes to the container after it. S_OK once the window closes;
    // when it stays, OLE_E_PROMPTSAVECANCELLED (the user cancelled) or E_FAIL (the
    // changes could not be sent and the user was told).
    HRESULT CloseForContainer(DWORD saveOption);
    // The document sent to its container (written to the container's file, or handed to
    // the link); false (with a message) when it could not be. When the container has
    // gone the changes stay marked and the user is offered to save a copy.
    bool OnFileUpdate();
    // The document written to a file the user chooses; the document stays embedded. Once
    // the container has gone, that copy holds the changes and the mark is cleared.
    bool OnFileSaveCopyAs();
    // Writes the document to its file (asking for one when it has none); false when
    // nothing was saved. Saving over the document's own file after another program
    // wrote it asks first, and leaves it when the user says no.
    bool DoFileSave();
    bool DoSave(const std::string& path);
    // A modified document asks whether to save it first (an embedded one updates its
    // container's copy without asking, or, with the container gone, asks whether to save
    // a copy); false when the user cancels or the save fails, and the window stays.
    bool SaveModified();
    // Called after a save under a new name (the recent-file list takes it).
    std::function<void(const std::string& path)> onSavedAs;
    // Called when a drawing was attached to the edit window (the document window tells
    // its property-bar host).
    std::function<void(CQvDrawView& view)> onDrawingSelected;
    // The document window the view sits in: its nearest multiple-document child window,
    // else its top-level window.
    QWidget* GetFrame();

    // --- printing (CQvDrawViewPrint.cpp) ------------------------------------------
    // The page's layout for the current drawing on the printer the job goes to (the
    // print dialog runs unless the job is a preview or direct); false when there is
    // nothing to print or the dialog was cancelled.
    bool OnPreparePrinting(CPrintInfo& info);
    // The drawing fitted into the page, left on the context for OnPrint.
    void OnPrepareDC(CDC& dc, CPrintInfo* info);
    // The drawing and, with "Print"/"Border", the border along the printable area.
    void OnPrint(CDC& dc, CPrintInfo& info);
    // Print (with the dialog) or Print Direct: one page on the program's printer; true
    // once the print system has taken the job (or the file was written), false when there
    // was no printer, the dialog was cancelled or the job failed. GetPrintFailure then
    // says what became of the job, empty after a cancel.
    bool OnFilePrint(bool direct);
    const std::string& GetPrintFailure() const { return m_strPrintFailure; }
    // What the user is told of a print that failed: the printer or file and the reason.
    static constexpr const char* kNotPrinted = "The drawing was not printed: %s.";
    void OnFilePrintPreview();
    void OnPageSetup();
    // Page Setup is enabled only while there is a current drawing.
    void OnUpdatePageSetup(CCmdUI& ui);
    void OnPrintSetup();
    void OnPrintToScale();
    // The page as the last preparation laid it out.
    const RECT& GetPrintFitRect() const { return m_rcPrintFit; }
    const RECT& GetPrintAreaRect() const { return m_rcPrintArea; }
    std::int16_t GetPrintBorderWidth() const { return m_nPrintBorderWidth; }
    double GetPrintZoom() const { return m_dPrintZoom; }
    // "QVD" and ": " with the document's title.
    std::string GetPrintTitle() const;

    // 0x465 idle update, 0x4C9 select the first drawing.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The edit window first, then the view's commands.
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnIdleUpdate();
    // 0x4C9: the workbook's first drawing goes into the edit window.
    void OnSelectFirstDrawing();
    // The print dialog (unless the job is a preview or direct) and the printer the job
    // goes to; false when cancelled or there is no printer.
    bool DoPreparePrinting(CPrintInfo& info);
    // Draws the prepared page on the context as a job of its own; false when the job did
    // not start or end.
    bool PrintPage(CDC& dc, CPrintInfo& info);
    // The text zoom refitted for the editor after the printer changed.
    void RefitTextZoom();
    // A printer dialog changed the drawing's settings from those given: one undoable step.
    void RecordPrintSettings(kDrawing& drawing, const kPrtSettingsDrawing* before, const std::string& name);
    // Whether the container can still take an update; it is marked lost when not.
    bool CheckContainer();
    // The user told that the container has gone (lead: what happened), offered to save a
    // copy; buttons: MB_YESNO, or MB_YESNOCANCEL when the window is about to close.
    // False when the user cancels or the copy was not saved after a yes.
    bool OfferCopy(const std::string& lead, UINT buttons);
    // The modified mark of the windows from the view up to its frame.
    void SetWindowsModified(bool modified);
    // The bars at the top, the edit window over the rest.
    void RepositionBars();

    kTemplateLists m_templateLists;
    CLayerBar* m_pLayerBar = nullptr;
    std::unique_ptr<kDrawingEditWnd> m_pEditWnd;
    std::string m_strCurrentDrawing;
    EditorFrameCore* m_pFrameCore = nullptr;
    kEnvironment& m_environment;
    std::unique_ptr<CCorvaneDoc> m_pDocument;
    std::string m_strPathName;
    std::string m_strTitle;
    std::string m_strEmbeddingFile;
    EmbeddingLink m_embeddingLink;
    std::function<bool()> m_containerPresent;
    bool m_bContainerLost = false;

    // Printing state, kept from preparing to printing.
    RECT m_rcPrintFit{0, 0, 0, 0};
    RECT m_rcPrintArea{0, 0, 0, 0};
    std::int16_t m_nPrintBorderWidth = 0;
    SRect m_rcPrintExtent;
    double m_dPrintZoom = 1.0;
    // What became of the last print that failed; empty after a print or a cancel.
    std::string m_strPrintFailure;
};
