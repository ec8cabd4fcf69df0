// The keyboard between the panes of a document window and the document windows of the main
// window, in the real program on an X server with a window manager, by the server's keys and
// pointer.
// F6 and Shift+F6: a street is selected by a click; F6 brings the keyboard to the palette,
// which stands over its pane as a tool window and takes the activation, so the program's idle
// pass (run once more by the session itself) leaves it there and Delete keeps the street;
// F6 goes on to a field of the street's bar, which keeps it too; Shift+F6 twice comes back to
// the drawing, where Delete removes the street.
// Minimising: with a second drawing open, both shown maximised, the minimise button of the
// active one leaves the other active and maximised, filling the main window's area.
#include "ProgramSession.h"
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/bars/CStreetBar.h"
#include "common/editor/kCustToolsWnd.h"
#include "common/streets/kStrt.h"
#include "common/streets/kStrtLayer.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComplex>
#include <cstdio>
#include <string>
#include "tests/support/common/application/ModuleEnvironment.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

// One street along y = 0; 24 units a foot.
const SPoint kOnTheStreet(600, 0);

bool WriteStreet(const std::string& path)
{
    const kScale scale(kPaperInch, kWorldFoot, 20.0, 24);
    auto* drawing = new kDrawing("Drawing", scale, ModuleEnvironment());
    auto* streets = dynamic_cast<kStrtLayer*>(drawing->AddLayerByName(kLayer::kStreetsName));
    if (!streets)
        return false;
    kSettings& settings = drawing->Environment().Settings();
    streets->AddShape(new kStrt(SPoint(-3000, 0), SPoint(3000, 0), scale, settings, 2, 240, 1, 96), false);
    streets->RecalcIntersections(scale, settings);
    return WriteDrawing(drawing, path);
}

kDgmEditorFrame* ActiveEditorFrame(const ProgramSession& session)
{
    return session.Frame() ? dynamic_cast<kDgmEditorFrame*>(session.Frame()->GetActiveFrameContent()) : nullptr;
}

// Where the minimise button of a maximised document window stands: among the window's
// controls at the right of the main window's menu bar.
QPoint MinimiseButton(const ProgramSession& session)
{
    QWidget* controls = session.Frame() ? session.Frame()->menuBar()->cornerWidget(Qt::TopRightCorner) : nullptr;
    if (!controls || !controls->isVisible())
        return {};
    QStyleOptionComplex option;
    option.initFrom(controls);
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    const QRect button = controls->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiMinButton, controls);
    return button.isEmpty() ? QPoint() : controls->mapToGlobal(button.center());
}

} // namespace

int main(int argc, char** argv)
{
    const StartedSession started =
        StartSession(argc, argv, "panes and windows session", {"street.qvd", "second.qvd"}, WriteStreet);
    if (!started.session)
        return started.code;
    ProgramSession& session = *started.session;
    const QString& pictures = started.pictures;
    const std::string& second = started.drawings[1];

    const auto streets = [&] {
        auto* layer = dynamic_cast<kStrtLayer*>(session.Layer(kLayer::kStreetsName));
        return layer ? static_cast<int>(layer->Streets().size()) : -1;
    };
    const auto palette = [&]() -> kCustToolsWnd* {
        kDgmEditorFrame* frame = ActiveEditorFrame(session);
        return frame ? frame->GetPalettePane() : nullptr;
    };
    // The palette standing over its pane as the active window, with the keyboard.
    const auto paletteHasKeys = [&] {
        kCustToolsWnd* pane = palette();
        QWidget* content = pane ? pane->GetContent() : nullptr;
        return content && content->isWindow() && Exposed(content) && QApplication::activeWindow() == content &&
               pane->HasKeyboard() && content->geometry().topLeft() == pane->mapToGlobal(QPoint(0, 0));
    };
    const auto barHasKeys = [&] {
        QWidget* focus = QApplication::focusWidget();
        kDgmEditorFrame* frame = ActiveEditorFrame(session);
        return focus && frame && frame->GetBarHost()->isAncestorOf(focus) &&
               QApplication::activeWindow() == session.Frame() &&
               (qobject_cast<QLineEdit*>(focus) || qobject_cast<QComboBox*>(focus));
    };
    const auto drawingHasKeys = [&] {
        kCustToolsWnd* pane = palette();
        return pane && !pane->GetContent()->isWindow() && QApplication::activeWindow() == session.Frame() &&
               QApplication::focusWidget() == session.Editor();
    };
    // F6 and Shift+F6 are shortcuts, taken before any window sees them as keys: the steps
    // after them wait for where the keys went.
    // The program's idle pass, which gives the keyboard back to the drawing where its rule
    // says so, run once more now: the keys must stay where F6 brought them.
    const auto idleKeeps = [&](XScript& script, const std::string& where, std::function<bool()> holds) {
        script.Do("the idle pass with the keys in " + where, [&script, &session, where, holds] {
            session.Program().OnIdle();
            if (!holds())
                script.Fail("the idle pass took the keys away from " + where);
        });
    };

    XScript script;
    // The splash, over the middle of the screen for a moment, gone before the click.
    session.AddMainWindowStep(script, [&] {
        return streets() == 1 && session.Editor() && palette() && !session.Program().GetSplashWnd();
    });
    script.Do("click the street", [&] { ClickAt(session.ScreenAt(kOnTheStreet)); });
    script.Add("the street's bar", [&] {
        auto* bar = dynamic_cast<CStreetBar*>(session.BarWidget());
        return bar && bar->isVisible() && NoPopupOrModal() && QApplication::focusWidget() == session.Editor();
    });
    script.Do("F6 to the palette", [] { XdoTool({"key", "F6"}); });
    script.Add("the palette over its pane with the keys", paletteHasKeys,
               [&] { SaveScreen(pictures, "panes_palette_has_keys"); });
    idleKeeps(script, "the palette", paletteHasKeys);
    AddKeyTaken(script, "Delete in the palette", "Delete", Qt::Key_Delete);
    script.Add("the street kept", [&] { return streets() == 1; });
    script.Do("F6 to the bar", [] { XdoTool({"key", "F6"}); });
    script.Add("a field of the bar with the keys", barHasKeys);
    idleKeeps(script, "the bar", barHasKeys);
    script.Do("Shift+F6 back to the palette", [] { XdoTool({"key", "shift+F6"}); });
    script.Add("the palette with the keys again", paletteHasKeys);
    script.Do("Shift+F6 back to the drawing", [] { XdoTool({"key", "shift+F6"}); });
    script.Add("the palette in its pane and the drawing with the keys", drawingHasKeys);
    idleKeeps(script, "the drawing", drawingHasKeys);
    script.Do("Delete in the drawing", [&] { XdoTool({"key", "Delete"}); });
    script.Add("the street deleted", [&] { return streets() == 0; },
               [&] { SaveScreen(pictures, "panes_street_deleted"); });

    // Two drawings, each maximised when shown.
    QPointer<QMdiSubWindow> first;
    script.Do("open a second drawing", [&] {
        first = session.Frame()->GetMdiArea()->activeSubWindow();
        session.Program().OpenDocumentFile(second);
    });
    QPoint minimise;
    script.Add("the second drawing maximised with its controls in the menu bar", [&] {
        QMdiSubWindow* active = session.Frame()->GetMdiArea()->activeSubWindow();
        minimise = MinimiseButton(session);
        return active && active != first && active->isMaximized() && !minimise.isNull() && NoPopupOrModal();
    }, [&] { ClickAt(minimise); });
    script.Add("the first drawing active and maximised over the whole area", [&] {
        QMdiArea* area = session.Frame()->GetMdiArea();
        QMdiSubWindow* active = area->activeSubWindow();
        return first && active == first && first->isMaximized() && first->size() == area->viewport()->size();
    }, [&] { SaveScreen(pictures, "windows_other_maximised"); });

    const bool passed = session.Run(script, pictures, "panes_and_windows_failed");
    session.End();
    if (!passed)
        return session.Fail(script.Failure());
    return session.Passed("F6 and Shift+F6 kept the keys in the pane reached; a minimised drawing left the other maximised");
}
