// The program as its users meet it, on a real X server with a window manager: started by
// its own start-up function with a drawing, driven only by the server's pointer and keys.
// The menus of the document windows (801) and of the main window (800) show each item's
// text and key; a click selects a station line and its bar shows; "Edit Measurements..."
// of the line's context menu opens its sheet; File > Import of a small DXF file adds it as
// one step, which Ctrl+Z takes back and Ctrl+A (Redo) brings again. A street's end grip
// dragged by a hand whose first motion already leaves the grip moves that end alone; after
// View > Zoom > Out the grips are where a fresh repaint puts them. Pictures of the screen
// at each stage are kept.
#include "ProgramSession.h"
#include "common/application/UnitRatios.h"
#include "common/bars/CStationLineBar.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CPropertyBarHost.h"
#include "desktop/kDgmEditorFrame.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kStationLn.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCfWrap.h"
#include "common/streets/kStrt.h"
#include "common/streets/kStrtLayer.h"
#include "desktop/CDesktopProgram.h"
#include "common/editor/CLayerBar.h"
#include "desktop/CMainFrame.h"
#include "desktop/CQvDrawView.h"
#include "common/shell/ProgramServices.h"
#include "platform/services/CMenu.h"
#include "platform/ui/CCommandRouter.h"
#include "common/application/CommandIds.h"
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"

// The window system's message bus keeps a buffer for the life of the process; that is no
// leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

constexpr const char* kDxf = "0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n40\n21\n0\n"
                             "0\nLINE\n8\n0\n10\n40\n20\n0\n11\n40\n21\n30\n"
                             "0\nCIRCLE\n8\n0\n10\n20\n20\n15\n40\n8\n"
                             "0\nENDSEC\n0\nEOF\n";

bool WriteScene(const std::string& path)
{
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleEnvironment());
    drawing->AddLayerByName("Sketch")->AddShape(new kCfWrap(SRect(-3000, 1500, -1500, 500)), false);
    auto* line = new kStationLn;
    line->m_nForwardLength = 2500;
    line->m_nBackLength = 500;
    line->m_cForwardLetter = 'E';
    line->m_cBackLetter = 'W';
    line->m_cLeftLetter = 'N';
    line->m_cRightLetter = 'S';
    line->m_nIncrement = 100;
    kSettings& settings = drawing->Environment().Settings();
    auto* streets = new kStrtLayer("Streets", drawing->GetScale(), settings);
    drawing->AddLayer(streets);
    streets->AddShape(new kStrt(SPoint(-2500, -2500), SPoint(1500, -2500), drawing->GetScale(), settings, 2, 1200, 0, 0),
                      false);
    drawing->AddLayerByName("Field Measurements")->AddShape(line, false);
    return WriteDrawing(drawing, path);
}

// The key that opens a menu of the bar: the letter after its '&'.
QString MenuKey(const std::string& title)
{
    const size_t amp = title.find('&');
    return amp == std::string::npos || amp + 1 >= title.size() ? QString() : QString("alt+") + QChar(title[amp + 1]).toLower();
}

// Each item of the shown menu against the resource: its text as the resource gives it (or
// as the update pass replaced it) and the key the resource names after a tab, shown by the
// text or by the action's own key. Empty when all hold, else what differs.
std::string CompareItems(const CMenu& resource, const QMenu& shown, CCommandRouter& router)
{
    QList<QAction*> actions = shown.actions();
    actions.removeIf([](const QAction* action) { return !action->isVisible(); });
    // The Window menu lists the open drawings after its own items.
    if (shown.title() == "&Window" && actions.size() > resource.GetMenuItemCount()) {
        const QList<QAction*> list = actions.mid(resource.GetMenuItemCount());
        if (!list.front()->isSeparator() || list.size() < 2 ||
            list[1]->data().toUInt() != UINT(kCmdIdFirstWindow))
            return "&Window: no list of the open drawings after its items";
        actions = actions.mid(0, resource.GetMenuItemCount());
    }
    if (actions.size() != resource.GetMenuItemCount())
        return shown.title().toStdString() + ": " + std::to_string(actions.size()) + " items shown";
    std::string differences;
    for (int i = 0; i < resource.GetMenuItemCount(); ++i) {
        const std::string text = resource.GetMenuString(i);
        if (const CMenu* sub = resource.GetSubMenu(i)) {
            if (!actions[i]->menu())
                differences += text + ": no submenu\n";
            else
                differences += CompareItems(*sub, *actions[i]->menu(), router);
            continue;
        }
        const UINT id = resource.GetMenuItemID(i);
        if (id == 0)
            continue;
        const std::string showing = actions[i]->text().toStdString();
        const CCmdUI state = router.Query(id);
        if (showing != text && (!state.GetText() || showing != *state.GetText()))
            differences += std::to_string(id) + " shows \"" + showing + "\", not \"" + text + "\"\n";
        const size_t tab = text.find('\t');
        if (tab != std::string::npos) {
            const QString key = QString::fromStdString(text.substr(tab + 1));
            const bool shownKey = QString::fromStdString(showing).endsWith("\t" + key) ||
                                  actions[i]->shortcut().toString(QKeySequence::PortableText) == key;
            if (!shownKey)
                differences += std::to_string(id) + " does not show its key " + key.toStdString() + "\n";
        }
    }
    return differences;
}

} // namespace

int main(int argc, char** argv)
{
    // The DXF file the import reads lies beside the drawing.
    const StartedSession started =
        StartSession(argc, argv, "program under a window manager", {"scene.qvd"}, [](const std::string& path) {
            QFile dxf(QFileInfo(QString::fromStdString(path)).dir().filePath("marks.dxf"));
            return WriteScene(path) && dxf.open(QIODevice::WriteOnly) && dxf.write(kDxf) > 0;
        });
    if (!started.session)
        return started.code;
    ProgramSession& session = *started.session;
    const QString& pictures = started.pictures;
    const QString dxf = session.UserPath("marks.dxf");
    CMainFrame& frame = *session.Frame();
    CCommandRouter& router = frame.GetRouter();
    CQvDrawView* view = session.View();
    if (!view)
        return session.Fail("no document window");
    kDrawingEditWnd& editor = *view->GetEditorWnd();
    kDrawing& drawing = *view->GetCurrentDrawing();
    // The import goes to the current layer, the station line's by then.
    kLayer& measurements = *drawing.FindLayer("Field Measurements");
    const size_t shapes = measurements.Members().GetCount();
    const auto linePoint = [&] { return session.ScreenAt(SPoint(1200, 0)); };
    const auto modal = [](const char* title) {
        QWidget* shown = ActiveModal<QWidget>();
        return shown && shown->windowTitle() == title;
    };

    XScript script;
    // Every menu of the bar, opened by its key, against the resource shown; the File and
    // Edit menus pictured.
    const auto checkMenus = [&](UINT menuId) {
        CMenu resource;
        resource.LoadMenu(menuId);
        for (int i = 0; i < resource.GetMenuItemCount(); ++i) {
            const std::string title = resource.GetMenuString(i);
            const CMenu sub = *resource.GetSubMenu(i);
            const std::string what = "menu " + std::to_string(menuId) + " " + title;
            script.Do("open " + what, [=] { XdoTool({"key", MenuKey(title)}); });
            script.Add(what + " shown", [=] { return OpenMenu() && OpenMenu()->title().toStdString() == title; },
                       [&, sub, what, title, menuId] {
                           const std::string differences = CompareItems(sub, *OpenMenu(), router);
                           if (!differences.empty())
                               script.Fail(what + ":\n" + differences);
                           if (title == "&File" || title == "&Edit")
                               SaveScreen(pictures, QString("program_menu_%1_%2").arg(menuId).arg(QString::fromStdString(title).remove('&')));
                           XdoTool({"key", "Escape"});
                       });
            script.Add("closed " + what, [] { return !QApplication::activePopupWidget(); });
        }
    };

    session.AddMainWindowStep(script, [&] { return frame.GetShownMenu() == 801; },
                              [&] { SaveScreen(pictures, "program_started"); });
    checkMenus(CMainFrame::IDR_DOCUMENT);

    // The station line's layer chosen in the layer bar, the line clicked.
    script.Do("choose the measurements layer", [&] {
        CButtonListBox* layers = view->GetLayerBar()->GetList();
        ClickRow(layers, RowWith(layers, "Field Measurements"));
    });
    script.Add("the measurements layer current", [&] { return drawing.GetCurrentLayerName() == "Field Measurements"; },
               [&] { MovePointer(linePoint()); XdoTool({"click", "1"}); });
    script.Add("the station line's bar shown", [&] {
        CPropertyBarHost* host = session.BarHost();
        auto* bar = host ? dynamic_cast<CStationLineBar*>(host->GetBar()) : nullptr;
        return bar && bar->isVisible();
    }, [&] { SaveScreen(pictures, "program_station_line_bar"); });

    // Its context menu: Edit Measurements opens the sheet.
    script.Do("right click on the line", [&] { MovePointer(linePoint()); XdoTool({"click", "3"}); });
    script.Add("the line's menu shown",
               [&] { return OpenMenu() && !OpenMenu()->actions().isEmpty() && OpenMenu()->actions()[0]->text() == "Edit Measurements..."; },
               [&] {
                   SaveScreen(pictures, "program_station_line_menu");
                   QMenu* menu = OpenMenu();
                   const QPoint at = menu->mapToGlobal(menu->actionGeometry(menu->actions()[0]).center());
                   MovePointer(at);
                   XdoTool({"click", "1"});
               });
    script.Add("the sheet open", [&] { return modal("Station Line"); }, [&] {
        SaveScreen(pictures, "program_station_line_sheet");
        XdoTool({"key", "Escape"});
    });
    script.Add("the sheet closed", NoPopupOrModal);

    // File > Import, the file typed into the dialog.
    script.Do("File > Import", [&] { XdoTool({"key", "alt+f"}); });
    script.Add("the File menu open", [&] { return ShownMenu("&File") != nullptr; },
               [&] { XdoTool({"key", "i"}); });
    script.Add("the file dialog open",
               [&] { return ActiveModal<QFileDialog>() != nullptr; }, [&] {
                   SaveScreen(pictures, "program_import_dialog");
                   XdoTool({"type", "--delay", "20", dxf});
               });
    AddAcceptName(script, "the DXF file's name", [] { return ActiveModal<QFileDialog>(); }, [&] { return dxf; });
    // Two waits, so that a failure says whether the import or the keyboard's return to the
    // main window never came.
    script.Add("the DXF drawing imported", [&] { return measurements.Members().GetCount() == shapes + 1; });
    script.Add("the main window takes the keys again", KeysReachMainWindow,
               [&] {
                   std::string undo;
                   drawing.History().GetUndoText(undo);
                   if (undo != "Undo Import")
                       script.Fail("the import is not one step: " + undo);
                   SaveScreen(pictures, "program_imported");
                   XdoTool({"key", "ctrl+z"});
               });
    script.Add("Ctrl+Z took it back", [&] { return measurements.Members().GetCount() == shapes; },
               [&] { XdoTool({"key", "ctrl+a"}); });
    script.Add("Ctrl+A brought it again", [&] { return measurements.Members().GetCount() == shapes + 1; },
               [&] { SaveScreen(pictures, "program_redone"); });

    // The street chosen, selected by a click, its end grip dragged: the first motion goes
    // 10 pixels at once, as a quick hand does.
    kLayer& streetsLayer = *drawing.FindLayer("Streets");
    const auto street = [&]() -> kStrt* {
        const auto& members = streetsLayer.Members().GetMembers();
        return members.empty() ? nullptr : dynamic_cast<kStrt*>(members.front().get());
    };
    SPoint streetStart, streetEnd;
    QPoint grip;
    script.Do("choose the streets layer", [&] {
        CButtonListBox* layers = view->GetLayerBar()->GetList();
        ClickRow(layers, RowWith(layers, "Streets"));
    });
    script.Add("the streets layer current", [&] { return drawing.GetCurrentLayerName() == "Streets" && street(); },
               [&] {
                   streetStart = street()->Centreline().GetStart();
                   streetEnd = street()->Centreline().GetEnd();
                   const SPoint middle((streetStart.x + streetEnd.x) / 2, (streetStart.y + streetEnd.y) / 2);
                   MovePointer(session.ScreenAt(middle));
                   XdoTool({"click", "1"});
               });
    script.Add("the street selected", [&] { return streetsLayer.Members().Selected().size() == 1; }, [&] {
        editor.viewport()->repaint();
        SaveScreen(pictures, "program_street_selected");
        grip = session.ScreenAt(streetEnd);
        MovePointer(grip);
        XdoTool({"mousedown", "1"});
    });
    script.Add("the press seen", [] { return QApplication::mouseButtons() & Qt::LeftButton; },
               [&] { MovePointer(grip + QPoint(0, 10)); });
    script.Add("the drag started", [&] { return street() && street()->IsDragging(); },
               [&] { MovePointer(grip + QPoint(0, 60)); XdoTool({"mouseup", "1"}); });
    script.Add("the drag ended", [&] { return street() && !street()->IsDragging(); }, [&] {
        SaveScreen(pictures, "program_street_end_dragged");
        SPoint dropped(grip.x(), grip.y() + 60);
        const QPoint local = editor.viewport()->mapFromGlobal(QPoint(dropped.x, dropped.y));
        dropped = SPoint(local.x(), local.y());
        editor.GetSdc().DPtoLP(dropped);
        const double pixel = editor.GetSdc().m_dLogUnitsPerPixel + 1;
        const SPoint start = street()->Centreline().GetStart();
        const SPoint end = street()->Centreline().GetEnd();
        if (start != streetStart)
            script.Fail("the street's other end moved too");
        if (std::abs(end.x - dropped.x) > pixel || std::abs(end.y - dropped.y) > pixel)
            script.Fail("the dragged end is not where the pointer let go");
        // View > Zoom > Out by the menu keys.
        XdoTool({"key", "alt+v"});
    });
    double zoom = 0.0;
    script.Add("the View menu open", [&] { return ShownMenu("&View") != nullptr; }, [&] {
        zoom = editor.GetSdc().m_dZoom;
        XdoTool({"key", "z"});
    });
    script.Add("the Zoom menu open", [&] { return ShownMenu("&Zoom") != nullptr; },
               [&] { XdoTool({"key", "o"}); });
    script.Add("zoomed out and shown", [&] { return NoPopupOrModal() && editor.GetSdc().m_dZoom < zoom; }, [&] {
        editor.viewport()->repaint();
        SaveScreen(pictures, "program_zoomed_out");
        const QImage shown = editor.BackBuffer();
        // The same view painted afresh, its grips made anew.
        drawing.RemoveHandles();
        editor.InvalidateRect(editor.ClientRect(), true);
        editor.viewport()->repaint();
        const QImage fresh = editor.BackBuffer();
        if (shown != fresh) {
            shown.save(pictures + "/program_zoomed_out_shown.png");
            fresh.save(pictures + "/program_zoomed_out_fresh.png");
            script.Fail("after Zoom Out the window shows grips a fresh repaint does not");
        }
    });

    // The document closed without saving: the main window's own menu.
    script.Do("File > Close", [&] { XdoTool({"key", "alt+f"}); });
    script.Add("the File menu open again", [&] { return ShownMenu("&File") != nullptr; },
               [&] { XdoTool({"key", "c"}); });
    script.Add("asked to save", [&] { return ShownMessage("Save changes to") != nullptr; },
               [&] { XdoTool({"key", "alt+n"}); });
    script.Add("no document open", [&] { return NoPopupOrModal() && session.Program().GetViews().empty() && frame.GetShownMenu() == 800; },
               [&] { SaveScreen(pictures, "program_no_document"); });
    checkMenus(CMainFrame::IDR_MAINFRAME);

    const bool passed = session.Run(script, pictures, "program_failed");
    session.End();
    if (!passed)
        return session.Fail(script.Failure());
    return session.Passed("every step done; pictures in " + pictures.toStdString());
}
