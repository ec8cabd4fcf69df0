#include "DesktopTestSupport.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/kDrawingEditWnd.h"
#include "desktop/CLayerBar.h"
#include "platform/base/CFile.h"
#include "platform/ui/CCommandRouter.h"
#include <QMdiArea>

namespace {

class CQvDrawViewTest : public DesktopWorld
{
protected:
    void SetUp() override
    {
        CQvDrawView::SetPaletteFactory([this](QWidget* pane, kDrawingEditWnd* editWnd, const std::string& header,
                                              const std::string& layer) {
            palettes.push_back({pane, editWnd, header, layer});
            return new QWidget(pane);
        });
        m_path = WriteDrawing("three.qvd", {"Layer A", "Layer B", "Layer C"});
        ASSERT_TRUE(Start({m_path}));
        m_view = m_program->GetActiveView();
        ASSERT_NE(m_view, nullptr);
    }
    void TearDown() override { CQvDrawView::SetPaletteFactory(nullptr); }

    struct Palette {
        QWidget* pane;
        kDrawingEditWnd* editWnd;
        std::string header, layer;
    };
    std::vector<Palette> palettes;
    std::string m_path;
    CQvDrawView* m_view = nullptr;
};

TEST_F(CQvDrawViewTest, OpeningSelectsTheFirstDrawingAndLayer)
{
    kDrawing* drawing = m_view->GetCurrentDrawing();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(m_view->GetCurrentDrawingName(), "Drawing");
    EXPECT_EQ(m_view->GetEditorWnd()->GetDrawing(), drawing);
    EXPECT_EQ(drawing->GetCurrentLayerName(), "Layer A");
    CButtonListBox* list = m_view->GetLayerBar()->GetList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(m_view->GetLayerBar()->GetSelectedLayer(), "Layer A");
    ASSERT_FALSE(palettes.empty());
    EXPECT_EQ(palettes.back().header, "Layer AHeader");
    EXPECT_EQ(palettes.back().editWnd, m_view->GetEditorWnd());
    // The edit window fills the view below the bar.
    EXPECT_EQ(m_view->GetLayerBar()->geometry().bottom() + 1, m_view->GetEditorWnd()->geometry().top());
    EXPECT_EQ(m_view->GetEditorWnd()->geometry().bottom(), m_view->height() - 1);
    SaveScreenshot(*m_program->GetMainFrame(), "CQvDrawView_opened");
}

TEST_F(CQvDrawViewTest, ChoosingALayerMakesItCurrentAndRebuildsThePalette)
{
    const size_t before = palettes.size();
    QPointer<QWidget> oldPalette = m_view->GetPaletteDlg();
    m_view->GetLayerBar()->GetList()->setCurrentRow(1);
    EXPECT_EQ(m_view->GetCurrentDrawing()->GetCurrentLayerName(), "Layer B");
    ASSERT_EQ(palettes.size(), before + 1);
    EXPECT_EQ(palettes.back().header, "Layer BHeader");
    EXPECT_EQ(palettes.back().layer, "Layer B");
    EXPECT_TRUE(oldPalette.isNull()) << "the old palette goes";
    EXPECT_NE(m_view->GetPaletteDlg(), nullptr);
}

TEST_F(CQvDrawViewTest, SelectFirstDrawingMessage)
{
    // A second drawing in the workbook, then the view edits it; 0x4C9 goes back.
    kWrkBk* workbook = m_view->GetDocument()->GetWrkBk();
    auto* second = new kDrawing("Second", kScale(kPaperInch, kWorldFoot, 20.0, 24));
    second->AddLayerByName("Only");
    workbook->AddDrawing(second);
    ASSERT_EQ(m_view->SelectDrawing("Second"), second);
    EXPECT_EQ(m_view->GetLayerBar()->GetSelectedLayer(), "Only");
    EXPECT_EQ(m_view->SelectDrawing("Missing"), nullptr);
    EXPECT_EQ(m_view->GetEditorWnd()->GetDrawing(), nullptr);

    EXPECT_EQ(SendWndMessage(m_view, kMsgSelectFirstDrawing, 0, 0), 0);
    EXPECT_EQ(m_view->GetCurrentDrawingName(), "Drawing");
    EXPECT_EQ(m_view->GetEditorWnd()->GetDrawing(), workbook->GetDrawingAt(0));
}

TEST_F(CQvDrawViewTest, SaveWritesTheDocumentToItsFile)
{
    kDrawing* drawing = m_view->GetCurrentDrawing();
    drawing->FindLayer("Layer C")->AddShape(new kCfWrap(SRect(0, 50, 50, 0)), false);
    // The edit window reports the change through its windows; the document window shows it.
    EXPECT_FALSE(m_view->GetDocument()->IsModified());
    m_view->GetEditorWnd()->SetDocumentModified();
    EXPECT_TRUE(m_view->GetDocument()->IsModified());
    EXPECT_TRUE(m_view->GetFrame()->isWindowModified());
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(CQvDrawView::kCmdFileSave));
    EXPECT_FALSE(m_view->GetDocument()->IsModified());
    EXPECT_FALSE(m_view->GetFrame()->isWindowModified());

    CFile file;
    ASSERT_TRUE(file.Open(m_path, CFile::modeRead));
    CCorvaneDoc reread;
    std::string error;
    ASSERT_EQ(reread.LoadFromFile(file, error), 1);
    EXPECT_EQ(reread.GetWrkBk()->GetDrawingAt(0)->FindLayer("Layer C")->Members().GetCount(), 1u);

    // Save As asks for the name and the recent-file list takes it.
    const std::string other = m_world.user.File("other.qvd");
    m_ui.fileNames.push_back(other);
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(CQvDrawView::kCmdFileSaveAs));
    EXPECT_EQ(m_view->GetPathName(), other);
    EXPECT_EQ(m_view->GetTitle(), "other.qvd");
    EXPECT_EQ(m_program->GetRecentFileList().GetPaths().front(), other);

    // Closing a changed document asks first: Cancel keeps the window, No closes it.
    m_view->GetEditorWnd()->SetDocumentModified();
    m_messages.replies = {IDCANCEL, IDNO};
    QPointer<QWidget> frame = m_view->GetFrame();
    frame->close();
    QApplication::processEvents();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(m_messages.messages.back().text, "Save changes to other.qvd?");
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(m_messages.messages.size(), 2u);
}

} // namespace
