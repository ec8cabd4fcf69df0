// A real drag under an X server: the editor frame with the palette of the "Symbols" layer;
// the window system's pointer (driven by xdotool) presses on the palette's square, drags
// it over the drawing and lets go. The square must land in the drawing's "Symbols" layer
// near where it was let go. A picture of the frame afterwards is kept with the test output.
#include "EditorFrameTestSupport.h"
#include "desktop/kDgmEditorFrame.h"
#include "XScript.h"
#include "PaletteTestSupport.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/editor/CPaletteDlg.h"
#include "common/editor/kCmdIconViewWnd.h"
#include "common/engine/EngineServices.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/CProfile.h"
#include "resources/ProgramResources.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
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

int Fail(const char* what)
{
    std::fprintf(stderr, "palette drag: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir system;
    QTemporaryDir user;
    setenv("CORVANE_SYSTEM_DIR", system.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", user.path().toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (user.path() + "/data").toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", (user.path() + "/cache").toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    LoadProgramResources();
    InstallEngineServices(kEnvironment::Module());
    SetDeliverable(Deliverable::DesktopProgram);
    const std::string folder = system.path().toStdString();
    {
        QFile profile(QString::fromStdString(folder + "/qvd2de.ini"));
        if (!profile.open(QIODevice::WriteOnly))
            return Fail("no profile");
        profile.write(("[Symbolics]\nSysFldr=" + folder + "\n[Symbols]\nGroup1=&SysFldr\\squares.qvds\n").c_str());
    }
    // A store over the session's profile, given to the module's environment as the
    // program's start-up gives its own.
    kSettings settings{CProfile(folder + "\\qvd2de.ini")};
    CQvDrawApp application;
    application.m_nCoordinateMax = 10000;
    kEnvironment environment(&kEnvironment::Module());
    environment.SetSettings(&settings);
    environment.SetApp(&application);
    environment.EnterModule();
    IconSymbols symbols;
    if (!WriteSet(folder + "\\squares.qvds", "Squares", {SquareSymbol("Square")}))
        return Fail("no symbol set");

    CCorvaneDoc document(ModuleEnvironment(), new kWrkBk);
    kDrawing* drawing = MakeSceneDrawing(document);
    CPaletteDlg* palette = nullptr;
    auto frame = std::make_unique<kDgmEditorFrame>(environment, &document, [&palette](kEnvironment& frameEnvironment, CCorvaneDoc* doc) {
        auto* view = new PaneEditorView(frameEnvironment, doc);
        view->onLayerChange = [&palette, &frameEnvironment, view](const std::string& layer) {
            delete palette;
            palette = new CPaletteDlg(frameEnvironment, view->m_pPane, view->GetEditorWnd(), layer + "Header", layer);
            palette->setGeometry(view->m_pPane->rect());
            palette->show();
        };
        return view;
    });
    if (!frame->Create())
        return Fail("no frame");
    frame->setGeometry(0, 0, 900, 600);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    if (!QTest::qWaitForWindowExposed(frame.get(), kWaitMs))
        return Fail("the frame is never shown");
    auto& view = static_cast<PaneEditorView&>(*frame->GetView());
    view.SelectDrawing({});
    view.SelectLayer("Symbols");
    QApplication::processEvents();
    if (!palette || !palette->GetIconView())
        return Fail("no palette");
    kCmdIconViewWnd* icons = palette->GetIconView();
    kDrawingEditWnd* editor = view.GetEditorWnd();
    kLayer* layer = drawing->FindLayer("Symbols");
    const size_t before = layer->Members().GetMembers().size();

    const QPoint from = icons->viewport()->mapToGlobal(QPoint(icons->GetCellWidth() / 2, 20));
    const QPoint to = editor->viewport()->mapToGlobal(editor->viewport()->rect().center());
    // Each step waits for the program before the pointer goes on: the drag runs inside the
    // palette's mouse handling, where the script's timer keeps going.
    const auto dragging = [icons] { return !icons->findChildren<QDrag*>().isEmpty(); };
    XScript script;
    script.Add("the frame active", [&] { return QApplication::activeWindow() == frame.get(); },
               [&] { MovePointer(from); XdoTool({"mousedown", "1"}); });
    AddDropSteps(script, from, to, dragging);
    script.Add("the square dropped", [&] { return layer->Members().GetMembers().size() == before + 1; });
    const bool done = script.Run();
    QApplication::processEvents();

    const QString pictures = QStringLiteral(CORVANE_SCREENSHOT_DIR);
    QDir().mkpath(pictures);
    frame->grab().save(pictures + "/palette_drag_xvfb.png");
    if (!done)
        return Fail(("the square did not land in the drawing: " + script.Failure()).c_str());
    SRect bounds;
    layer->Members().GetMembers().back()->GetBounds(bounds);
    SPoint centre = bounds.Center();
    editor->GetSdc().LPtoDP(centre);
    const QPoint landed = editor->viewport()->mapToGlobal(QPoint(centre.x, centre.y));
    if ((landed - to).manhattanLength() > 60)
        return Fail("the square landed far from where it was let go");
    std::printf("palette drag: the square landed at (%d, %d), let go at (%d, %d)\n", landed.x(), landed.y(), to.x(),
                to.y());
    frame.reset();
    return 0;
}
