// The property bars as a user meets them in the real program, on an X server with a window
// manager, driven only by the server's pointer and keys: a rectangle drawn with the
// Rectangle tool shows its bar; its interior colour and border style are chosen from the
// bar's lists; "Text" brings its text bar, whose Bold makes the text bold; Ctrl+Z twice
// takes back the bold and the border; Ctrl+S saves, and the drawing closed and opened
// again holds the red rectangle with plain text. A line's width is set through its bar's
// width dialog. A picture of every bar is kept.
#include "ProgramSession.h"
#include "common/application/kEnvironment.h"
#include "common/application/UnitRatios.h"
#include "common/bars/CClosedShapeBar.h"
#include "common/bars/CFreeStripeBar.h"
#include "common/bars/CLineBar.h"
#include "common/bars/CLineTextBar.h"
#include "common/bars/CLineWidthDlg.h"
#include "common/bars/CShapeTextBar.h"
#include "common/bars/CTapeBar.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/editor/OwnerDrawCombo.h"
#include "desktop/kDgmEditorFrame.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kLnTp.h"
#include "common/shapes/kLnWrap.h"
#include "common/streets/kFrStrp.h"
#include "common/styles/ksText.h"
#include "desktop/CDesktopProgram.h"
#include "desktop/CMainFrame.h"
#include "desktop/CQvDrawView.h"
#include "common/shell/ProgramServices.h"
#include "platform/base/CFile.h"
#include "common/application/CommandIds.h"
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>
#include "tests/support/common/application/ModuleEnvironment.h"

// Writes a small drawing file, starts the program on it and plays a script against its windows.
// The main function first only queues the steps, most of them a condition to wait for and an
// action to take once it holds; they run in session.Run. The actions mostly send pointer and key
// input, and the next condition reads the model or the bar shown to see the effect. The lambdas
// look up the layer, shape and bar when called instead of keeping pointers, so they still work
// after the drawing is closed and opened again. The steps build on one another, so their order
// matters.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer asks this hook for its suppressions, one pattern a line: a leak whose stack
    // matches either library is not reported and so does not fail the run.
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

// A COLORREF holds red in its lowest byte, so 0x0000FF is pure red, not blue.
constexpr COLORREF kRed = 0x0000FF;

// World points of the scene's shapes (100 logical units a foot).
const SPoint kLineAt(1500, 3000);
const SPoint kTapeAt(1500, 2000);
const SPoint kStripeAt(1500, 1000);

// The order of adding is relied on later: the width step takes the layer's first member as the
// line, and a shape drawn afterwards becomes the last.
bool WriteScene(const std::string& path)
{
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleEnvironment());
    kLayer* sketch = drawing->AddLayerByName("Sketch");
    // Each of the three shapes runs from x 500 to x 2500 at its own height, so the click points at
    // x 1500 hit their middles. Moving a shape means moving its point too.
    sketch->AddShape(new kLnWrap(SPoint(500, 3000), SPoint(2500, 3000), 0, SPoint()), false);
    sketch->AddShape(new kLnTp(olArc(SPoint(500, 2000), SPoint(2500, 2000), 0, SPoint()), drawing->Environment().Settings()), false);
    sketch->AddShape(new kFrStrp(new olLn(SPoint(500, 1000), SPoint(2500, 1000))), false);
    return WriteDrawing(drawing, path);
}

} // namespace

int main(int argc, char** argv)
{
    // The code is 2 when the screenshot folder is missing from the command line and 1 when a later
    // part of the start failed; the reason has been printed by then.
    const StartedSession started = StartSession(argc, argv, "property bars session", {"scene.qvd"}, WriteScene);
    if (!started.session)
        return started.code;
    ProgramSession& session = *started.session;
    const QString& pictures = started.pictures;
    // The same path is typed into the open dialog later, so the drawing opened again is the file
    // that Ctrl+S wrote.
    const std::string& scene = started.drawings[0];
    // The document window's parts as they are now (the drawing is opened twice).
    const auto sketch = [&] { return session.Layer("Sketch"); };
    // The drawn rectangle: the newest member of the layer.
    const auto rectangle = [&]() -> kCfWrap* {
        kLayer* layer = sketch();
        if (!layer || layer->Members().GetMembers().empty())
            return nullptr;
        // The cast gives null while the newest member is of another kind, so callers must test the
        // result.
        return dynamic_cast<kCfWrap*>(layer->Members().GetMembers().back().get());
    };
    const auto fontWeight = [&] {
        kFontRec font;
        if (kCfWrap* shape = rectangle())
            session.Drawing()->GetPathTextStyle({DWORD(sketch()->GetId()), DWORD(shape->GetId())})->GetFont(font);
        return font.lfWeight;
    };
    // The value 0xFFFFFFFE stands for no rectangle or no interior colour. It differs from kRed, so
    // a wait for red goes on instead of failing on a null shape.
    const auto fillOf = [&] {
        COLORREF color = 0;
        kCfWrap* shape = rectangle();
        return shape && shape->GetStyle().GetFillColor(color) ? color : COLORREF(0xFFFFFFFE);
    };
    // Without a rectangle or a line pattern the result is -1, so the later test for a value above
    // zero fails both then and for pattern 0.
    const auto borderOf = [&] {
        short pattern = -1;
        kCfWrap* shape = rectangle();
        return shape && shape->GetStyle().GetLinePattern(pattern) ? pattern : short(-1);
    };
    // Opens the list of the bar and clicks its row.
    const auto chooseRow = [&](XScript& script, const std::string& what, UINT listId, std::function<int()> rowOf) {
        // The id is captured by copy because it is a parameter of chooseRow, which has returned
        // long before the step runs. The same goes for rowOf and what below.
        script.Do("open " + what, [&, listId] { ClickAt(Centre(session.Bar()->Item(listId))); });
        script.Add(what + " open", [&, listId] {
            return ListShown(dynamic_cast<OwnerDrawCombo*>(session.Bar()->Item(listId)));
        }, [&, listId, rowOf, what] {
            SaveScreen(pictures, QString::fromStdString("bars_" + what));
            ClickRow(dynamic_cast<OwnerDrawCombo*>(session.Bar()->Item(listId)), rowOf());
        });
    };
    // The side is the row in the switch's list. Its rectangle is in viewport coordinates and must
    // be mapped to the screen for the server's pointer.
    const auto clickSide = [&](int side) {
        CButtonListBox* sides = session.Bar()->SideSwitch();
        ClickAt(sides->viewport()->mapToGlobal(sides->visualItemRect(sides->item(side)).center()));
    };
    // The argument is a typed null pointer that only names the bar class and is never
    // dereferenced. An open popup makes the answer false, so a step does not go on while a list or
    // menu still covers the bar.
    const auto shows = [&](auto* kind) {
        using Bar = std::remove_pointer_t<decltype(kind)>;
        auto* shown = dynamic_cast<Bar*>(session.BarWidget());
        return shown && shown->isVisible() && !QApplication::activePopupWidget();
    };

    XScript script;
    session.AddMainWindowStep(script);

    // Each bar of the scene's shapes.
    // A new line shows its text side first; "Shape" brings its shape side.
    script.Do("click the line", [&] { ClickAt(session.ScreenAt(kLineAt)); });
    script.Add("the line's text bar", [&] { return shows((CLineTextBar*)nullptr); }, [&] {
        SaveBar(session.BarWidget(), pictures, "bars_line_text");
        clickSide(CPropertyBar::kShapeSide);
    });
    script.Add("the line's bar", [&] { return shows((CLineBar*)nullptr); }, [&] { SaveBar(session.BarWidget(), pictures, "bars_line"); });
    script.Do("its width", [&] { ClickAt(Centre(session.Bar()->Item(CLineBar::kWidthArrowId))); });
    script.Add("the width dialog open", [&] {
        auto* dialog = ActiveModal<QDialog>();
        return dialog && dialog->windowTitle() == "Line Width";
    }, [&] {
        SaveScreen(pictures, "bars_line_width_dialog");
        // Selects the old width so that the typed text replaces it instead of being added to it.
        XdoTool({"key", "ctrl+a"});
        XdoTool({"type", "--delay", "20", "3 in"});
        XdoTool({"key", "Return"});
    });
    script.Add("the line 3 inches wide", [&] {
        WORD width = 0;
        kLayer* layer = sketch();
        // Three inches are a quarter of a foot, and at 100 units a foot that is 25. The dialog
        // must be gone too, since the next step clicks in the drawing.
        return NoPopupOrModal() && layer && layer->Members().GetMembers().front()->GetStyle().GetLineWidth(width) && width == 25;
    }, [&] { SaveBar(session.BarWidget(), pictures, "bars_line_wide"); });
    script.Do("click the tape", [&] { ClickAt(session.ScreenAt(kTapeAt)); });
    script.Add("the tape's bar", [&] { return shows((CTapeBar*)nullptr); }, [&] { SaveBar(session.BarWidget(), pictures, "bars_tape"); });
    script.Do("click the stripe", [&] { ClickAt(session.ScreenAt(kStripeAt)); });
    script.Add("the stripe's bar", [&] { return shows((CFreeStripeBar*)nullptr); },
               [&] { SaveBar(session.BarWidget(), pictures, "bars_free_stripe"); });

    // A rectangle drawn with the tool, between the line and the tape.
    int members = 0;
    script.Do("Escape", [&] {
        // Counted when the step runs, just before the drawing, and kept in a variable of main that
        // the later condition reads by reference.
        members = static_cast<int>(sketch()->Members().GetCount());
        XdoTool({"key", "Escape"});
    });
    AddMenuKeys(script, "Tools > Draw > Rectangle", "alt+t", {{"&Tools", "Right"}, {"Draw", "r"}});
    script.Do("drag the rectangle", [&] {
        // The corners lie at heights 2800 and 2200, 200 units clear of the line at 3000 and the
        // tape at 2000, so the press does not land on either.
        session.Drag(SPoint(700, 2800), SPoint(2300, 2200));
    });
    script.Add("the rectangle drawn", [&] { return static_cast<int>(sketch()->Members().GetCount()) == members + 1 && rectangle(); },
               [&] {
                   // A new shape is selected; if not, a click on its top edge selects it.
                   if (shows((CClosedShapeBar*)nullptr))
                       return;
                   // The click goes to the middle of the top edge: corners at x 700 and 2300 give
                   // x 1500.
                   SRect bounds;
                   rectangle()->GetBounds(bounds);
                   ClickAt(session.ScreenAt(SPoint((bounds.left + bounds.right) / 2, bounds.top)));
               });
    script.Add("the rectangle's bar", [&] { return shows((CClosedShapeBar*)nullptr); },
               [&] { SaveBar(session.BarWidget(), pictures, "bars_closed_shape"); });
    chooseRow(script, "interior_colours", CClosedShapeBar::kFillColorId, [&] {
        // The row is found by its colour, not its position, so the list may be reordered.
        auto* list = dynamic_cast<OwnerDrawCombo*>(session.Bar()->Item(CClosedShapeBar::kFillColorId));
        for (int i = 0; i < list->count(); ++i) {
            if (list->GetItemData(i) == kRed)
                return i;
        }
        // With no red in the list the first row is clicked, and the wait for a red rectangle then
        // reports the failure.
        return 0;
    });
    script.Add("the rectangle red", [&] { return NoPopupOrModal() && fillOf() == kRed; },
               [&] { SaveBar(session.BarWidget(), pictures, "bars_closed_shape_red"); });
    // The border row is fixed at index 2, the third. The next step only asks for a pattern above
    // zero, so reordering the styles could choose another one unnoticed, or one that never meets
    // the condition.
    chooseRow(script, "border_styles", CClosedShapeBar::kBorderStyleId, [] { return 2; });
    script.Add("the border dashed", [&] { return NoPopupOrModal() && borderOf() > 0; },
               [&] { clickSide(CPropertyBar::kTextSide); });
    script.Add("the rectangle's text bar", [&] { return shows((CShapeTextBar*)nullptr); }, [&] {
        SaveBar(session.BarWidget(), pictures, "bars_shape_text");
        auto* textBar = dynamic_cast<CShapeTextBar*>(session.BarWidget());
        // A tool bar action has no place on the screen of its own; the pointer needs the button
        // widget that the tool bar made for it.
        ClickAt(Centre(textBar->ToolBar()->widgetForAction(textBar->ToolBar()->Button(kCmdIdBold))));
    });
    // 700 is the usual font weight for bold.
    script.Add("the text bold", [&] { return fontWeight() == 700; }, [&] {
        SaveBar(session.BarWidget(), pictures, "bars_shape_text_bold");
        XdoTool({"key", "ctrl+z"});
    });
    // The second Ctrl+Z is sent only once the first has shown its effect, so each undo is checked
    // against its own change.
    script.Add("the bold taken back", [&] { return fontWeight() != 700; }, [&] { XdoTool({"key", "ctrl+z"}); });
    // The red must survive: it was chosen before the border, and two undos reach back no further
    // than the border.
    script.Add("the border taken back", [&] { return borderOf() <= 0 && fillOf() == kRed; }, [&] {
        SaveBar(session.BarWidget(), pictures, "bars_undone");
        XdoTool({"key", "ctrl+s"});
    });
    // The cleared modified flag is the sign that the save is done. Closing before that could bring
    // up a question about saving, which no step here answers.
    script.Add("saved", [&] { return session.View() && !session.View()->GetDocument()->IsModified(); },
               [&] { XdoTool({"key", "alt+f"}); });
    script.Add("the File menu open", [&] { return ShownMenu("&File") != nullptr; }, [&] { XdoTool({"key", "c"}); });
    // The keyboard must be back with the main window, or Ctrl+O would be lost.
    script.Add("the drawing closed", [&] { return KeysReachMainWindow() && session.Program().GetViews().empty(); },
               [&] { XdoTool({"key", "ctrl+o"}); });
    script.Add("the open dialog", [&] { return ActiveModal<QFileDialog>() != nullptr; },
               [&] { XdoTool({"type", "--delay", "20", QString::fromStdString(scene)}); });
    AddAcceptName(script, "the drawing's name", [] { return ActiveModal<QFileDialog>(); },
                  [&] { return QString::fromStdString(scene); });
    // The rectangle is looked up in the newly loaded layer, where it must still be the last
    // member.
    script.Add("the drawing open again", [&] { return NoPopupOrModal() && session.View() && rectangle(); }, [&] {
        SaveBar(session.BarWidget(), pictures, "bars_reopened");
        if (fillOf() != kRed)
            script.Fail("the reopened rectangle is not red");
        if (borderOf() > 0)
            script.Fail("the reopened rectangle kept the border taken back");
        if (fontWeight() == 700)
            script.Fail("the reopened rectangle kept the bold taken back");
    });

    const bool passed = session.Run(script, pictures, "bars_failed");
    // The program is ended before the result is printed, whether the steps passed or not. The
    // session's destructor calls End again, which then finds no program and does nothing.
    session.End();
    if (!passed)
        return session.Fail(script.Failure());
    return session.Passed("every step done; pictures in " + pictures.toStdString());
}
