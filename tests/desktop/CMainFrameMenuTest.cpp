// Every item of the program's menus, walked as a user would choose it: with nothing
// selected, one shape selected and two, then the program's own menu once the drawing is
// closed; and the embedded-editing menu of a program a container started on its drawing. An enabled item must do something a user can see; a greyed item must be greyed
// by its command's rule for the state it is in.
#include "DesktopTestSupport.h"
#include "tests/support/common/shell/InstalledProgramServices.h"
#include "MenuWalk.h"
#include "common/editor/CBarStatusBar.h"
#include "desktop/kDgmEditorFrame.h"
#include "common/shapes/kLnWrap.h"
#include "common/figures/olLn.h"
#include "platform/gdi/PrinterBlocks.h"
#include <QPrinter>
#include "tests/support/common/editor/EditorSight.h"
#include "common/application/CommandIds.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <filesystem>

namespace {

class CMainFrameMenuTest : public DesktopWorld
{
protected:
    void SetUp() override
    {
        // The program's own dialogs, answered by the scripted seams; messages recorded.
        m_services = std::make_unique<InstalledProgramServices>();
        // The program stands over the services, as main() makes it over those it installed.
        MakeProgramOver(*m_services);
        m_sink = std::make_unique<RecordingMessageSink>();
        // Erase & Start Over asks for a template: the walk cancels it.
        m_ui.standingDialogs.erase("New Drawing");
        // The symbol set the Dimension Line tool reads, as the program ships it.
        std::filesystem::copy_file(CORVANE_CONTENT_DIR "/streets.qvds", m_world.sys.File("streets.qvds"));
        m_world.Store().WriteString("Symbolics", "SysFldr", m_world.sys.Path());
        m_path = WriteDrawing("walk.qvd", {"Sketch", "Streets"});
        ASSERT_TRUE(Start(Arguments()));
        ASSERT_NE(Drawing(), nullptr);
        // A printer for the print dialogs to ask about.
        TheApp().TakePrinter(*CreatePdfPrinter(m_world.user.File("printed.pdf")));
        // Lines of different places and slopes after the rectangle, so that every command
        // on one shape or several (flips, alignment, order) has something to change.
        kLayer* sketch = Drawing()->FindLayer("Sketch");
        sketch->AddShape(new kLnWrap(olLn(SPoint(2000, 300), SPoint(2600, 900))), false);
        sketch->AddShape(new kLnWrap(olLn(SPoint(-3000, -1500), SPoint(-2000, -1300))), false);
        sketch->AddShape(new kLnWrap(olLn(SPoint(500, 2500), SPoint(900, 1800))), false);
        QGuiApplication::clipboard()->clear();
        // A dialog that runs a loop of its own past the seams is closed, and counts.
        m_guard.setInterval(50);
        QObject::connect(&m_guard, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++m_ownDialogs;
                modal->close();
            }
        });
        m_guard.start();
    }
    void TearDown() override
    {
        m_guard.stop();
        delete CHelpWnd::Current();
        m_program.reset();
        m_sink.reset();
        m_services.reset();
    }

    // The drawing opened as a user opens a file.
    virtual std::vector<std::string> Arguments() { return {m_path}; }

    CMainFrame& Frame() { return *m_program->GetMainFrame(); }
    CQvDrawView* View() { return m_program->GetActiveView(); }
    kDrawing* Drawing() { return View() ? View()->GetCurrentDrawing() : nullptr; }
    kLayer* Layer() { return Drawing() ? Drawing()->GetCurrentLayer() : nullptr; }
    kDrawingEditWnd* Editor() { return View() ? View()->GetEditorWnd() : nullptr; }
    kDgmEditorFrame* EditorFrame() { return View() ? dynamic_cast<kDgmEditorFrame*>(View()->GetFrame()) : nullptr; }
    int Selected() { return static_cast<int>(Layer()->Members().Selected().size()); }
    bool Enables(UINT id)
    {
        std::string text;
        return Drawing()->OnUpdateCommand(id, text);
    }
    bool Clipboard(const char* what)
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data)
            return false;
        return std::string(what) == "picture" ? data->hasImage()
                                              : !data->formats().filter("qvd", Qt::CaseInsensitive).isEmpty();
    }

    void Select(int count)
    {
        kLayer* layer = Layer();
        layer->Members().DeselectAll(*Editor()->GetContext());
        const auto& members = layer->Members().GetMembers();
        // From the second member on: the first stays behind, the last before them.
        int i = 0;
        for (auto it = members.begin(); it != members.end(); ++it, ++i)
            if (i >= 1 && i <= count)
                layer->Members().SelectById((*it)->GetId());
    }

    MenuWalk::Sight Look()
    {
        kDgmEditorFrame* frame = EditorFrame();
        MenuWalk::Sight s = EditorSight(Drawing(), Editor(), m_ui, *m_sink, frame ? frame->GetStatusBar() : nullptr,
                                        m_ownDialogs);
        QMdiArea* area = Frame().GetMdiArea();
        std::string windows;
        for (QMdiSubWindow* sub : area->subWindowList()) {
            const QRect place = sub->geometry();
            windows += std::to_string(place.x()) + "," + std::to_string(place.y()) + "," +
                       std::to_string(place.width()) + "," + std::to_string(place.height()) + "/" +
                       std::to_string(int(sub->windowState())) + (sub == area->activeSubWindow() ? "*" : "") + " ";
        }
        s["windows"] = windows;
        std::error_code error;
        s["file"] = std::to_string(std::filesystem::last_write_time(m_path, error).time_since_epoch().count());
        s["copy"] = std::to_string(std::filesystem::last_write_time(CopyPath(), error).time_since_epoch().count());
        return s;
    }

    // Puts back what a command changed.
    void PutBack()
    {
        delete CHelpWnd::Current();
        if (Drawing())
            Drawing()->ClearCurrentLayerTool();
        if (kDgmEditorFrame* frame = EditorFrame())
            frame->GetStatusBar()->setVisible(true);
        QMdiArea* area = Frame().GetMdiArea();
        // Drawings the walk made go again (they are unmodified); the walked one is the first.
        while (area->subWindowList().size() > 1) {
            area->subWindowList().back()->close();
            QApplication::processEvents();
        }
        area->setActiveSubWindow(area->subWindowList().front());
        area->subWindowList().front()->showMaximized();
        QApplication::processEvents();
    }

    std::string CopyPath() { return m_world.user.File("copy.qvd"); }

    // The walk of the drawing's menu with the rules of its greyed items; each item starts
    // with m_selected shapes selected.
    MenuWalk DrawingMenuWalk(CCommandRouter& router)
    {
        MenuWalk walk;
        walk.AddRule({32772, 32773, 32825, 35784, 35785, 35786, 35787, 35788, 35789, 35790, 35791, 35792, 57634,
                      57635},
                     "nothing is selected", [&] { return Selected() == 0; });
        walk.AddRule({32774}, "not exactly one shape is selected", [&] { return Selected() != 1; });
        walk.AddRule({32827}, "no symbol alone is selected",
                     [&] { return !(Selected() == 1 && SymbolSelected(*Layer())); });
        walk.AddRule({32834, 32835, 32836, 32837}, "fewer than two shapes are selected",
                     [&] { return Selected() < 2; });
        walk.AddRule({57637}, "the clipboard holds neither shapes nor a picture",
                     [&] { return !Clipboard("shapes") && !Clipboard("picture"); });
        walk.AddRule({57643}, "there is no step to undo", [&] { return !Enables(57643); });
        walk.AddRule({57644}, "there is no step to redo", [&] { return !Enables(57644); });
        walk.AddRule({57649}, "no drawing is minimised", [&] {
            for (QMdiSubWindow* sub : Frame().GetMdiArea()->subWindowList())
                if (sub->isMinimized())
                    return false;
            return true;
        });
        walk.AddRule({57616}, "no drawing was opened before this one", [&] {
            return router.Action(kCmdIdRecentFileFirst)->text() == "Recent File";
        });
        // Close and Exit end the walk.
        walk.skipped = {57602, 57665};
        walk.prepare[32782] = [&] { router.Execute(32778); };
        // Copy needs something new to copy; Paste something to paste.
        walk.prepare[57634] = [&] { QGuiApplication::clipboard()->clear(); };
        walk.prepare[57637] = [&] {
            if (Selected() > 0)
                router.Execute(57634);
        };
        // Save Copy As writes where the user says.
        walk.prepare[57611] = [&] { m_ui.fileNames.push_back(CopyPath()); };
        walk.AddRule({32778}, "one pixel shows no more than one unit", [&] {
            SPoint a(0, 0), b(1, 0);
            Editor()->GetSdc().DPtoLP(a);
            Editor()->GetSdc().DPtoLP(b);
            return b.x - a.x <= 1;
        });
        walk.start = [&] {
            Select(m_selected);
            Editor()->setFocus();
        };
        walk.look = [&] { return Look(); };
        walk.putBack = [&](const MenuWalk::Sight& before) {
            PutBack();
            // Undone (the ids a step handed out stay handed out, so the bytes may differ).
            for (int undo = 0; undo < 4 && Look()["drawing"] != before.at("drawing") && Enables(57643); ++undo)
                router.Execute(57643);
        };
        // The active drawing's own entry in the Window menu marks it; the recent file that is
        // the drawing open brings forward the window it is in already.
        walk.showsOnly = [&](UINT id, const QAction& item) {
            if (id >= kCmdIdFirstWindow)
                return item.isChecked();
            return id == kCmdIdRecentFileFirst && item.text().endsWith(QStringLiteral("walk.qvd"));
        };
        return walk;
    }

    // The ids chosen by walking the menu bar with nothing, one shape and two selected.
    std::set<UINT> WalkEachSelection(const MenuWalk& walk, CCommandRouter& router)
    {
        std::set<UINT> chosen;
        for (int count : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(count) + " selected");
            m_selected = count;
            const std::set<UINT> now = walk.Walk(*Frame().menuBar(), router);
            chosen.insert(now.begin(), now.end());
        }
        return chosen;
    }

    std::unique_ptr<InstalledProgramServices> m_services;
    std::unique_ptr<RecordingMessageSink> m_sink;
    int m_selected = 0;
    std::string m_path;
    QTimer m_guard;
    int m_ownDialogs = 0;
};

// The program a container started on its drawing: menu 5 in its window.
class CMainFrameEmbeddedMenuTest : public CMainFrameMenuTest
{
protected:
    std::vector<std::string> Arguments() override
    {
        return {"-Embedding", "-Item", m_path, "-Container", "Walk Report"};
    }
};

} // namespace

TEST_F(CMainFrameEmbeddedMenuTest, EveryEnabledItemOfTheEmbeddedMenuDoesSomethingAndEveryGreyedOneHasItsRule)
{
    ASSERT_EQ(Frame().GetShownMenu(), UINT(CMainFrame::IDR_SRVR_EMBEDDED));
    CCommandRouter& router = Frame().GetRouter();
    const std::set<UINT> chosen = WalkEachSelection(DrawingMenuWalk(router), router);
    // Update and Save Copy As were chosen and did what they say; Save and Save As are not here.
    EXPECT_TRUE(chosen.count(57610) && chosen.count(57611));
    EXPECT_FALSE(chosen.count(57603) || chosen.count(57604));
    EXPECT_GT(chosen.size(), 55u);
    EXPECT_TRUE(std::filesystem::exists(CopyPath()));
}

TEST_F(CMainFrameMenuTest, EveryEnabledItemDoesSomethingAndEveryGreyedOneHasItsRule)
{
    CCommandRouter& router = Frame().GetRouter();
    MenuWalk walk = DrawingMenuWalk(router);
    const std::set<UINT> chosen = WalkEachSelection(walk, router);
    EXPECT_GT(chosen.size(), 60u);

    // Close and Exit: the drawing's window goes, then the program's.
    ASSERT_TRUE(router.Query(57602).IsEnabled());
    router.Execute(57602);
    QApplication::processEvents();
    EXPECT_TRUE(Frame().GetMdiArea()->subWindowList().isEmpty());
    // The program's own menu, with no drawing open.
    ASSERT_EQ(Frame().GetShownMenu(), UINT(CMainFrame::IDR_MAINFRAME));
    walk.start = [] {};
    walk.putBack = [&](const MenuWalk::Sight&) {
        delete CHelpWnd::Current();
        for (QMdiSubWindow* sub : Frame().GetMdiArea()->subWindowList()) {
            sub->close();
            QApplication::processEvents();
        }
    };
    // The drawing's view sets up the printer and the page.
    walk.AddRule({57605, 57606}, "no drawing is open", [&] { return View() == nullptr; });
    walk.Walk(*Frame().menuBar(), router);
    ASSERT_TRUE(router.Query(57665).IsEnabled());
    router.Execute(57665);
    QApplication::processEvents();
    EXPECT_FALSE(Frame().isVisible());
}
