// The control's shell as a user of the control's editor meets it: File > Export and
// Drawing > Erase & Start Over offered, their dialogs over the editor window, the export
// written, the drawing replaced by the chosen template with the Layers list following,
// and the printer context asked of the editor frame.
#include "common/application/CommandIds.h"
#include "ControlEditorFrameFixture.h"
#include "ControlTestDrawings.h"
#include "MenuWalk.h"
#include "tests/support/common/shell/InstalledProgramServices.h"
#include "tests/support/common/editor/EditorSight.h"
#include "TempDir.h"
#include "common/application/kSettings.h"
#include "common/editor/CBarStatusBar.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CNewDrawingDlg.h"
#include "common/model/kDesktopShell.h"
#include "common/model/kShapeDialogServices.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/measure/CLegLengthDlg.h"
#include "common/model/kWrkBk.h"
#include "common/figures/olLn.h"
#include "common/shapes/kLnWrap.h"
#include "control/CControlShell.h"
#include "common/shell/CExportFileWnd.h"
#include "common/shell/CImageExportWnd.h"
#include "common/editor/CLayerBar.h"
#include "platform/gdi/CDC.h"
#include "tests/support/common/application/TestEnvironment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <filesystem>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

class CControlShellTest : public ControlEditorFrameTest
{
protected:
    CControlShellTest() : ControlEditorFrameTest(true) {}
    void SetUp() override
    {
        m_doc.GetEnvironment()->Provide<kDesktopShell>(&m_shell);
        ControlEditorFrameTest::SetUp();
        m_settings.Store().WriteString("Export", "DefaultFolder", m_dir.Path());
        m_settings.Store().WriteString("Export", "DefaultFormat", "png");
    }
    void TearDown() override
    {
        ControlEditorFrameTest::TearDown();
        m_doc.GetEnvironment()->Provide<kDesktopShell>(nullptr);
    }
    // Erase & Start Over asks for a template only while the drawing has no symbols layer;
    // a shape on a sketch layer gives Export something to write.
    void PrepareDrawing(kDrawing& drawing) override
    {
        drawing.DeleteLayer("Symbols");
        drawing.AddLayerByName("Sketch")->AddShape(new kCfWrap(SRect(-3000, 1500, -1500, 500)), false);
    }

    QStringList LayerList() const
    {
        QStringList names;
        CButtonListBox* list = m_frame->GetPaneHost()->GetLayersBar()->GetList();
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    // Runs the command from the editor's menu with the dialog it opens handed to the script.
    void RunWithDialog(UINT command, std::function<int(QDialog&)> script)
    {
        m_ui.dialogs.push_back(std::move(script));
        m_frame->GetRouter().UpdateActions();
        ASSERT_TRUE(State(command).IsEnabled()) << command;
        ASSERT_TRUE(m_frame->GetRouter().Execute(command)) << command;
        QApplication::processEvents();
    }

    TempDir m_dir;
    CControlShell m_shell;
};

// Without the shell both commands are greyed; with it each opens its dialog over the
// editor window, and cancelling leaves the drawing as it was.
TEST_F(CControlShellTest, ExportAndStartOverOpenTheirDialogsOverTheEditor)
{
    {
        // Taken from the editor's environment, whatever the module's holds.
        TestEnvironment moduleWithShell;
        moduleWithShell.Provide<kDesktopShell>(&m_shell);
        FrameEnvironment().Provide<kDesktopShell>(nullptr);
        m_frame->GetRouter().UpdateActions();
        EXPECT_FALSE(State(kCmdIdExport).IsEnabled());
        EXPECT_FALSE(State(kCmdIdStartOver).IsEnabled());
        FrameEnvironment().Provide<kDesktopShell>(&m_shell);
    }

    struct Case
    {
        UINT command;
        const char* dialog;
        bool (*isExpected)(QDialog&);
    };
    const Case cases[] = {
        {kCmdIdExport, "export", [](QDialog& d) { return dynamic_cast<CExportFileWnd*>(&d) != nullptr; }},
        {kCmdIdStartOver, "new drawing", [](QDialog& d) { return dynamic_cast<CNewDrawingDlg*>(&d) != nullptr; }},
    };
    const std::string before = DocumentBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        QWidget* parent = nullptr;
        bool expected = false;
        bool optionsOpened = false;
        RunWithDialog(c.command, [&](QDialog& dialog) {
            parent = dialog.parentWidget();
            expected = c.isExpected(dialog);
            // The export's options dialog opens from its button and cancels too.
            if (auto* window = dynamic_cast<CExportFileWnd*>(&dialog)) {
                window->show();
                m_ui.dialogs.push_back([&](QDialog& options) {
                    optionsOpened = dynamic_cast<CImageExportWnd*>(&options) != nullptr;
                    return IDCANCEL;
                });
                QTest::mouseClick(window->OptionsButton(), Qt::LeftButton);
            }
            return IDCANCEL;
        });
        EXPECT_TRUE(expected);
        EXPECT_EQ(parent, m_frame.get());
        EXPECT_EQ(optionsOpened, c.command == kCmdIdExport);
        EXPECT_TRUE(m_ui.dialogs.empty());
        m_ui.dialogs.clear();
        EXPECT_EQ(DocumentBytes(), before);
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));
}

TEST_F(CControlShellTest, ExportThroughTheDialogWritesTheFile)
{
    const std::string target = m_dir.File("plan.png");
    RunWithDialog(kCmdIdExport, [](QDialog& dialog) {
        auto* window = dynamic_cast<CExportFileWnd*>(&dialog);
        if (!window)
            return IDCANCEL;
        window->show();
        window->NameBox()->setFocus();
        window->NameBox()->clear();
        QTest::keyClicks(window->NameBox(), "plan.png");
        window->accept();
        return window->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    QImageReader picture(QString::fromStdString(target));
    ASSERT_TRUE(picture.canRead()) << target;
    EXPECT_FALSE(picture.read().isNull());
}

// The chosen template takes the drawing's place, and the message the shell sends the
// editor (0x4C9) refills its Layers list with the new drawing's layers.
TEST_F(CControlShellTest, StartOverWithATemplateReplacesTheDrawingAndTheLayersFollow)
{
    const std::string templatePath = m_dir.File("plan.qvd");
    {
        auto workbook = std::make_unique<kWrkBk>();
        auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleEnvironment());
        drawing->AddLayerByName("Roadway")->AddShape(new kCfWrap(SRect(0, 600, 2500, -900)), false);
        drawing->AddLayerByName("Notes");
        workbook->AddDrawing(drawing);
        CCorvaneDoc document(ModuleEnvironment(), workbook.release());
        ASSERT_EQ(document.SaveToPath(templatePath), 1);
    }
    // With no template group to pick from, OK takes the default template.
    m_lists.LoadDefaultTemplate(templatePath);
    ASSERT_TRUE(LayerList().contains("Sketch"));
    const std::string before = DocumentBytes();

    RunWithDialog(kCmdIdStartOver, [&](QDialog& dialog) {
        auto* chooser = dynamic_cast<CNewDrawingDlg*>(&dialog);
        if (!chooser)
            return IDCANCEL;
        chooser->accept();
        return chooser->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    EXPECT_NE(DocumentBytes(), before);
    EXPECT_NE(m_drawing->FindLayer("Roadway"), nullptr);
    EXPECT_EQ(m_drawing->FindLayer("Sketch"), nullptr);
    const QStringList layers = LayerList();
    EXPECT_TRUE(layers.contains("Roadway")) << layers.join(", ").toStdString();
    EXPECT_TRUE(layers.contains("Notes")) << layers.join(", ").toStdString();
    EXPECT_FALSE(layers.contains("Sketch")) << layers.join(", ").toStdString();
}

// The printer context is the editor frame's own (0x46A); with the editor gone there is
// none.
TEST_F(CControlShellTest, PrinterContextIsTheEditorFrames)
{
    // The printers of the environment the frame was made with.
    FrameEnvironment().SetPrinterDCs([] { return std::make_unique<CDC>(); });
    SendWndMessage(m_frame.get(), kMsgDiscardPrinterDC, 0, 0);
    CDC* framePrinter = reinterpret_cast<CDC*>(SendWndMessage(m_frame.get(), kMsgGetPrinterDC, 0, 0));
    ASSERT_NE(framePrinter, nullptr);
    EXPECT_EQ(DesktopShell(kEnvironment::Module()).GetFramePrinterDC(Editor().GetWnd()), framePrinter);
    EXPECT_EQ(DesktopShell(kEnvironment::Module()).GetFramePrinterDC(nullptr), framePrinter);

    m_frame.reset();
    EXPECT_EQ(CControlShell::GetEditorFrame(), nullptr);
    EXPECT_EQ(DesktopShell(kEnvironment::Module()).GetFramePrinterDC(nullptr), nullptr);
}

} // namespace

// Every item of the control's editor menu, walked with nothing selected, one shape and two:
// an enabled item does something a user can see, a greyed one is greyed by its rule.
TEST_F(CControlShellTest, EveryMenuItemOfTheEditorDoesSomethingOrIsGreyedByItsRule)
{
    RecordingMessageSink messages;
    // The symbol set the Dimension Line tool reads, as the program ships it.
    std::filesystem::copy_file(CORVANE_CONTENT_DIR "/streets.qvds", m_settings.sys.File("streets.qvds"));
    m_settings.Store().WriteString("Symbolics", "SysFldr", m_settings.sys.Path());
    kLayer* sketch = m_drawing->FindLayer("Sketch");
    ASSERT_NE(sketch, nullptr);
    // Lines of different places and slopes, so that every command on one shape or several
    // (flips, alignment, order) has something to change.
    sketch->AddShape(new kLnWrap(olLn(SPoint(2000, 300), SPoint(2600, 900))), false);
    sketch->AddShape(new kLnWrap(olLn(SPoint(-3000, -1500), SPoint(-2000, -1300))), false);
    sketch->AddShape(new kLnWrap(olLn(SPoint(500, 2500), SPoint(900, 1800))), false);
    Editor().SetCurrentLayer("Sketch");
    QGuiApplication::clipboard()->clear();
    CCommandRouter& router = m_frame->GetRouter();
    const auto selected = [&] { return static_cast<int>(sketch->Members().Selected().size()); };
    const auto enables = [&](UINT id) {
        std::string text;
        return m_drawing->OnUpdateCommand(id, text);
    };
    int count = 0;
    MenuWalk walk;
    walk.AddRule({32772, 32773, 32825, 35784, 35785, 35786, 35787, 35788, 35789, 35790, 35791, 35792, 57634, 57635},
                 "nothing is selected", [&] { return selected() == 0; });
    walk.AddRule({32774}, "not exactly one shape is selected", [&] { return selected() != 1; });
    walk.AddRule({32827}, "no symbol alone is selected",
                 [&] { return !(selected() == 1 && SymbolSelected(*sketch)); });
    walk.AddRule({32834, 32835, 32836, 32837}, "fewer than two shapes are selected", [&] { return selected() < 2; });
    walk.AddRule({57637}, "the clipboard holds neither shapes nor a picture", [&] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return !data || (!data->hasImage() && data->formats().filter("qvd", Qt::CaseInsensitive).isEmpty());
    });
    walk.AddRule({57643}, "there is no step to undo", [&] { return !enables(57643); });
    walk.AddRule({57644}, "there is no step to redo", [&] { return !enables(57644); });
    // Close Drawing ends the editor: walked last.
    walk.skipped = {kCmdIdCloseDrawing};
    walk.prepare[32782] = [&] { router.Execute(32778); };
    // Copy needs something new to copy; Paste something to paste.
    walk.prepare[57634] = [&] { QGuiApplication::clipboard()->clear(); };
    walk.prepare[57637] = [&] {
        if (selected() > 0)
            router.Execute(57634);
    };
    walk.AddRule({32778}, "one pixel shows no more than one unit", [&] {
        SPoint a(0, 0), b(1, 0);
        Editor().GetSdc().DPtoLP(a);
        Editor().GetSdc().DPtoLP(b);
        return b.x - a.x <= 1;
    });
    walk.start = [&] {
        sketch->Members().DeselectAll(*Editor().GetContext());
        const auto& members = sketch->Members().GetMembers();
        // From the second member on: the first stays behind, the last before them.
        int i = 0;
        for (auto it = members.begin(); it != members.end(); ++it, ++i)
            if (i >= 1 && i <= count)
                sketch->Members().SelectById((*it)->GetId());
        Editor().setFocus();
    };
    walk.look = [&] { return EditorSight(m_drawing, &Editor(), m_ui, messages, m_frame->GetStatusBar()); };
    walk.putBack = [&](const MenuWalk::Sight& before) {
        delete CHelpWnd::Current();
        m_drawing->ClearCurrentLayerTool();
        m_frame->GetStatusBar()->setVisible(true);
        // Undone (the ids a step handed out stay handed out, so the bytes may differ).
        for (int undo = 0; undo < 4 && walk.look()["drawing"] != before.at("drawing") && enables(57643); ++undo)
            router.Execute(57643);
    };
    std::set<UINT> chosen;
    for (int selection : {0, 1, 2}) {
        SCOPED_TRACE(std::to_string(selection) + " selected");
        count = selection;
        const std::set<UINT> now = walk.Walk(*m_frame->menuBar(), router);
        chosen.insert(now.begin(), now.end());
    }
    EXPECT_GT(chosen.size(), 50u);

    // Close Drawing ends the editor's loop.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(router.Query(kCmdIdCloseDrawing).IsEnabled());
        router.Execute(kCmdIdCloseDrawing);
    });
    EXPECT_EQ(m_frame->RunModalLoop(1), 1);
}
