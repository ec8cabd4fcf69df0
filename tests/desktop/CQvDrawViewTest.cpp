#include "DesktopTestSupport.h"
#include "FilePermissionsBind.h"
#include "TemporarySwap.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/EditorFrameCore.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/editor/CLayerBar.h"
#include "common/model/DocumentFiles.h"
#include "platform/base/CFile.h"
#include "platform/ui/CCommandRouter.h"
#include <QMdiArea>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include "tests/support/common/application/TestEnvironment.h"
#include "tests/support/common/application/ModuleEnvironment.h"
#include "common/application/CommandIds.h"

namespace {

class CQvDrawViewTest : public DesktopWorld
{
protected:
    void SetUp() override
    {
        m_palettes = [this](QWidget* pane, kDrawingEditWnd* editWnd, const std::string& header,
                            const std::string& layer) {
            palettes.push_back({pane, editWnd, header, layer});
            return new QWidget(pane);
        };
        m_environment.Provide(&m_palettes);
        MakeProgramOver(m_environment);
        m_path = WriteDrawing("three.qvd", {"Layer A", "Layer B", "Layer C"});
        ASSERT_TRUE(Start({m_path}));
        m_view = m_program->GetActiveView();
        ASSERT_NE(m_view, nullptr);
    }
    // The program goes before the palette factory its environment holds.
    void TearDown() override { m_program.reset(); }

    struct Palette {
        QWidget* pane;
        kDrawingEditWnd* editWnd;
        std::string header, layer;
    };
    std::vector<Palette> palettes;
    std::string m_path;
    EditorFrameCore::PaletteFactory m_palettes;
    TestEnvironment m_environment;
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

TEST_F(CQvDrawViewTest, TheProgramOpensOnTheFirstLayerAndAClickedLayerBringsItsPalette)
{
    // The drawing names a layer to start on: the program's window opens on the first.
    m_view->GetCurrentDrawing()->SetAttribute("StartLayer", "Layer C");
    SendWndMessage(m_view, kMsgSelectFirstDrawing, 0, 0);
    CButtonListBox* list = m_view->GetLayerBar()->GetList();
    ASSERT_EQ(list->count(), 3);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->text().toStdString(), std::string("Layer ") + char('A' + i));
    EXPECT_EQ(m_view->GetLayerBar()->GetSelectedLayer(), "Layer A");
    EXPECT_EQ(m_view->GetCurrentDrawing()->GetCurrentLayerName(), "Layer A");
    ASSERT_FALSE(palettes.empty());
    EXPECT_EQ(palettes.back().layer, "Layer A");

    // The user presses the button of Layer C: it becomes current, and its palette fills
    // the palette pane in place of the old one.
    QPointer<QWidget> oldPalette = m_view->GetPaletteDlg();
    const QRect button = list->visualItemRect(list->item(2));
    ASSERT_TRUE(list->isVisible() && !button.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(m_view->GetLayerBar()->GetSelectedLayer(), "Layer C");
    EXPECT_EQ(m_view->GetCurrentDrawing()->GetCurrentLayerName(), "Layer C");
    EXPECT_EQ(palettes.back().header, "Layer CHeader");
    EXPECT_EQ(palettes.back().layer, "Layer C");
    EXPECT_EQ(palettes.back().editWnd, m_view->GetEditorWnd());
    EXPECT_TRUE(oldPalette.isNull()) << "the old palette goes";
    QWidget* palette = m_view->GetPaletteDlg();
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palettes.back().pane, nullptr);
    EXPECT_EQ(palette->parentWidget(), palettes.back().pane);
    EXPECT_EQ(palette->geometry(), palettes.back().pane->rect());
    EXPECT_TRUE(palette->isVisible());
}

TEST_F(CQvDrawViewTest, SelectFirstDrawingMessage)
{
    // A second drawing in the workbook, then the view edits it; 0x4C9 goes back.
    kWrkBk* workbook = m_view->GetDocument()->GetWrkBk();
    auto* second = new kDrawing("Second", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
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
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdFileSave));
    EXPECT_FALSE(m_view->GetDocument()->IsModified());
    EXPECT_FALSE(m_view->GetFrame()->isWindowModified());

    CFile file;
    ASSERT_TRUE(file.Open(m_path, CFile::modeRead));
    CCorvaneDoc reread{ModuleEnvironment()};
    std::string error;
    ASSERT_EQ(reread.LoadFromFile(file, error), 1);
    EXPECT_EQ(reread.GetWrkBk()->GetDrawingAt(0)->FindLayer("Layer C")->Members().GetCount(), 1u);

    // Save As asks for the name and the recent-file list takes it.
    const std::string other = m_world.user.File("other.qvd");
    m_ui.fileNames.push_back(other);
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdFileSaveAs));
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

// A save that fails says so after its own text with the file and the system's reason,
// and the drawing keeps its name and its changes.
TEST_F(CQvDrawViewTest, AFailedSaveNamesTheFileAndTheReason)
{
    const std::string locked = m_world.user.File("locked");
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    const std::pair<std::string, int> cases[] = {
        {m_world.user.File("missing/scene.qvd"), ENOENT},
        {locked + "/scene.qvd", EACCES},
    };
    FilePermissionsBind bind;
    m_view->GetEditorWnd()->SetDocumentModified();
    for (const auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        m_messages.messages.clear();
        m_ui.fileNames.push_back(path);
        m_program->GetMainFrame()->GetRouter().Execute(kCmdIdFileSaveAs);
        ASSERT_EQ(m_messages.messages.size(), 1u);
        EXPECT_EQ(m_messages.messages[0].text, "Failed to save document.\n" + path + ": " + std::strerror(error));
        EXPECT_EQ(m_view->GetPathName(), m_path);
        EXPECT_TRUE(m_view->GetDocument()->IsModified());
    }
    ::chmod(locked.c_str(), 0755);
}

// Another user who may write to the drawing's folder swaps the file being saved, at any
// step, for a link to a private file or a file of their own: Save (Ctrl+S) and the update
// of an embedded drawing's storage file say they failed, with the file and the reason;
// the drawing keeps its changes, its file stays whole and nothing is followed. Unswapped,
// both go through quietly and keep the file's mode.
TEST_F(CQvDrawViewTest, ASwappedSaveFailsAndTouchesNothing)
{
    const std::string storage = m_world.user.File("storage.qvd");
    ASSERT_EQ(m_view->GetDocument()->SaveToPath(storage), 1);
    CCommandRouter& router = m_program->GetMainFrame()->GetRouter();
    const struct {
        const char* name;
        std::string path;
        std::string lead;
        std::function<void()> run;
    } operations[] = {
        {"Save", m_path, "Failed to save document.\n", [&router] { router.Execute(kCmdIdFileSave); }},
        {"Update", storage, "Failed to update the embedded drawing.\n",
         [this, &storage] {
             m_view->SetEmbedding(storage);
             m_view->OnFileUpdate();
             m_view->SetEmbedding("");
         }},
    };
    for (const auto& operation : operations) {
        ::chmod(operation.path.c_str(), TemporarySwap::kOldMode);
        for (const TemporarySwap::Case& c : TemporarySwap::Cases()) {
            SCOPED_TRACE(std::string(operation.name) + ": " + c.name);
            const std::string before = TemporarySwap::ReadText(operation.path);
            m_view->GetEditorWnd()->SetDocumentModified();
            m_messages.messages.clear();
            TemporarySwap swap(c);
            operation.run();
            EXPECT_EQ(TemporarySwap::ModeOf(operation.path), TemporarySwap::kOldMode);
            if (swap.SwapsNothing()) {
                EXPECT_TRUE(m_messages.messages.empty());
                EXPECT_FALSE(m_view->GetDocument()->IsModified());
                std::unique_ptr<CCorvaneDoc> read(LoadDocumentFile(ModuleEnvironment(), operation.path));
                EXPECT_NE(read, nullptr);
                continue;
            }
            ASSERT_EQ(m_messages.messages.size(), 1u);
            EXPECT_EQ(m_messages.messages[0].text, operation.lead + operation.path + ": " + TemporarySwap::Reason());
            EXPECT_TRUE(m_view->GetDocument()->IsModified());
            EXPECT_EQ(TemporarySwap::ReadText(operation.path), before);
            EXPECT_FALSE(std::filesystem::is_symlink(operation.path));
            EXPECT_TRUE(swap.LeftAlone());
        }
    }
}

// Two documents on one file: the other program's save since this one opened the file is
// not overwritten unasked. No keeps the file and the changes; Yes writes over it, and
// the next save asks nothing.
TEST_F(CQvDrawViewTest, SavingOverAFileAnotherProgramWroteAsksFirst)
{
    const auto layerCount = [this](const char* layer) {
        std::unique_ptr<CCorvaneDoc> read(LoadDocumentFile(ModuleEnvironment(), m_path));
        return read ? read->GetWrkBk()->GetDrawingAt(0)->FindLayer(layer)->Members().GetCount() : size_t(99);
    };
    const auto edit = [this](const char* layer) {
        m_view->GetCurrentDrawing()->FindLayer(layer)->AddShape(new kCfWrap(SRect(0, 50, 50, 0)), false);
        m_view->GetEditorWnd()->SetDocumentModified();
    };
    const size_t a = layerCount("Layer A"), b = layerCount("Layer B"), c = layerCount("Layer C");
    // The other program: its own document of the same file, edited and saved.
    std::unique_ptr<CCorvaneDoc> other(LoadDocumentFile(ModuleEnvironment(), m_path));
    ASSERT_NE(other, nullptr);
    other->GetWrkBk()->GetDrawingAt(0)->FindLayer("Layer A")->AddShape(new kCfWrap(SRect(0, 9, 9, 0)), false);
    ASSERT_EQ(other->SaveToPath(m_path), 1);

    edit("Layer C");
    m_messages.replies = {IDNO};
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdFileSave));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, "three.qvd has been changed by another program since it was opened or "
                                           "saved here.\nOverwrite it with this drawing?");
    EXPECT_EQ(m_messages.messages[0].type, UINT(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_EQ(layerCount("Layer A"), a + 1) << "the other program's save stays";
    EXPECT_EQ(layerCount("Layer C"), c);
    EXPECT_TRUE(m_view->GetDocument()->IsModified());

    m_messages.replies = {IDYES};
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdFileSave));
    EXPECT_EQ(m_messages.messages.size(), 2u);
    EXPECT_EQ(layerCount("Layer C"), c + 1);
    EXPECT_FALSE(m_view->GetDocument()->IsModified());

    // Its own save is no other program's: the next one asks nothing.
    edit("Layer B");
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdFileSave));
    EXPECT_EQ(m_messages.messages.size(), 2u);
    EXPECT_EQ(layerCount("Layer B"), b + 1);

    // A file written in place (same file, new length) is another program's work too.
    std::ofstream(m_path, std::ios::binary | std::ios::app).put('\0');
    edit("Layer B");
    m_messages.replies = {IDNO};
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdFileSave));
    EXPECT_EQ(m_messages.messages.size(), 3u);
}

} // namespace
