// The shape dialogs as a user meets them in the real program, on an X server with a
// window manager, driven by the server's pointer and keys: a box drawn with the Text Box
// tool opens the simple editor, the text typed there stays with the box as one step
// (Ctrl+Z takes both away, Ctrl+A brings them back); the box's Properties open the style
// sheet, whose interior colour reaches the box on OK; with the formatted editor chosen a
// double click opens it over the drawing, its Bold button and the text typed reach the box
// and a click beside the box closes it; Edit Vertex on a polygon's corner opens the point
// dialog, which refuses a number outside the coordinates' range with its message and moves
// the corner to the coordinates typed. A picture of every dialog is kept.
#include "ProgramSession.h"
#include "common/application/UnitRatios.h"
#include "common/application/kSettings.h"
#include "common/bars/CEditTextWnd.h"
#include "common/bars/CFormattedTextWnd.h"
#include "common/bars/CInteriorStyleWnd.h"
#include "common/bars/CStyleSheetWnd.h"
#include "common/bars/CTextBoxEdit.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/CShapePreview.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/figures/cfPolyg.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/styles/ksText.h"
#include "desktop/CDesktopProgram.h"
#include "desktop/CMainFrame.h"
#include "desktop/CQvDrawView.h"
#include "common/shell/ProgramServices.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/CommandIds.h"
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <cstdio>
#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

constexpr COLORREF kRed = 0x0000FF;
// The polygon's corner the session moves, and where it goes.
const SPoint kCorner(2500, 1000);
const SPoint kMoved(2800, 1300);

bool WriteScene(const std::string& path)
{
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleEnvironment());
    kLayer* sketch = drawing->AddLayerByName("Sketch");
    SPointArray corners;
    for (const SPoint& p : {SPoint(1500, 1000), kCorner, SPoint(2500, 2000), SPoint(1500, 2000)})
        corners.Add(p);
    sketch->AddShape(new kCfWrap(new cfPolyg(corners), kCfWrap::kShapeBarId), false);
    return WriteDrawing(drawing, path);
}

void RightClickAt(const QPoint& at)
{
    MovePointer(at);
    XdoTool({"click", "3"});
}

// Clicks the shown menu's item of the text.
bool ClickItem(const QString& text)
{
    QAction* item = MenuItem(OpenMenu(), text);
    if (item)
        ClickMenuItem(item);
    return item != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const StartedSession started = StartSession(argc, argv, "shape dialogs session", {"scene.qvd"}, WriteScene);
    if (!started.session)
        return started.code;
    ProgramSession& session = *started.session;
    const QString& pictures = started.pictures;
    CMainFrame& frame = *session.Frame();
    const auto sketch = [&] { return session.Layer("Sketch"); };
    // The text box drawn: the layer's text box, if any.
    const auto box = [&]() -> kCfTxt* {
        kLayer* layer = sketch();
        if (!layer)
            return nullptr;
        for (const auto& member : layer->Members().GetMembers()) {
            if (auto* found = dynamic_cast<kCfTxt*>(member.get()))
                return found;
        }
        return nullptr;
    };
    const auto boxText = [&]() -> std::string {
        kCfTxt* shape = box();
        const ksText* text = shape ? shape->GetStyle().FindText() : nullptr;
        return text ? text->Text() : std::string("(none)");
    };
    const auto boxCentre = [&] {
        SRect bounds;
        box()->GetBounds(bounds);
        return SPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    };
    const auto polygon = [&]() -> const cfPolyg* {
        kLayer* layer = sketch();
        if (!layer || layer->Members().GetMembers().empty())
            return nullptr;
        auto* shape = dynamic_cast<kCfWrap*>(layer->Members().GetMembers().front().get());
        return shape ? dynamic_cast<const cfPolyg*>(shape->GetFigure()) : nullptr;
    };
    const auto pointDialog = [] {
        auto* dialog = ActiveModal<QDialog>();
        return dialog && dialog->windowTitle() == "Point Position" ? dialog : nullptr;
    };

    XScript script;
    session.AddMainWindowStep(script);

    // The Text Box tool and the simple editor.
    script.Do("the Text Box tool", [&] {
        session.Drawing()->Environment().Settings().WriteInt("Visual", "SimpleTextEdit", 1);
        frame.GetRouter().Execute(kCmdIdTextBox);
    });
    script.Do("drag the box", [&] {
        // Inside the polygon, which fills most of the window as the program opens it.
        session.Drag(SPoint(1700, 1900), SPoint(2300, 1500));
    });
    script.Add("the simple editor open", [] { return ActiveModal<CEditTextWnd>() != nullptr; }, [&] {
        XdoTool({"type", "--delay", "20", "Car 1"});
    });
    script.Add("the text typed", [] {
        auto* editor = ActiveModal<CEditTextWnd>();
        return editor && editor->Field()->toPlainText() == "Car 1";
    }, [&] {
        SaveScreen(pictures, "dialogs_simple_editor");
        ClickAt(Centre(CDialogTemplate::GetDlgItem(*ActiveModal<CEditTextWnd>(), 1)));
    });
    script.Add("the box holds the text", [&] { return KeysReachMainWindow() && boxText() == "Car 1"; }, [&] {
        SaveScreen(pictures, "dialogs_text_box");
        XdoTool({"key", "ctrl+z"});
    });
    script.Add("box and text taken back together", [&] { return !box(); }, [&] { XdoTool({"key", "ctrl+a"}); });
    script.Add("both back", [&] { return boxText() == "Car 1"; });

    // Its Properties: the style sheet.
    script.Do("right click on the box", [&] { RightClickAt(session.ScreenAt(boxCentre())); });
    script.Add("the box's menu", [&] { return OpenMenu() != nullptr; }, [&] {
        if (!ClickItem("Properties..."))
            script.Fail("no Properties... in the box's menu");
    });
    script.Add("the sheet open", [] { return ActiveModal<CStyleSheetWnd>() != nullptr; }, [&] {
        SaveScreen(pictures, "dialogs_sheet_text");
        CStyleSheetWnd* sheet = ActiveModal<CStyleSheetWnd>();
        QTabBar* tabs = sheet->Tabs()->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == "Interior")
                ClickAt(tabs->mapToGlobal(tabs->tabRect(i).center()));
        }
    });
    // While the page's colour list is open the list has the keyboard, not the sheet.
    const auto interior = [] {
        auto* sheet = dynamic_cast<CStyleSheetWnd*>(QApplication::activeModalWidget());
        return sheet ? dynamic_cast<CInteriorStyleWnd*>(sheet->Tabs()->currentWidget()) : nullptr;
    };
    // A page is no window of its own: the sheet's window is what the server shows.
    script.Add("the interior page", [&] { return interior() && interior()->isVisible() && Exposed(interior()->window()); },
               [&] { ClickAt(Centre(interior()->FillColors())); });
    script.Add("the colours open", [&] {
        return ListShown(interior() ? interior()->FillColors() : nullptr);
    }, [&] {
        SaveScreen(pictures, "dialogs_sheet_interior_colours");
        CColorCombo* list = interior()->FillColors();
        int row = 0;
        for (int i = 0; i < list->count(); ++i) {
            if (list->GetItemData(i) == kRed)
                row = i;
        }
        ClickRow(list, row);
    });
    script.Add("red chosen", [&] {
        CColorCombo* list = interior() ? interior()->FillColors() : nullptr;
        return list && !QApplication::activePopupWidget() && list->currentIndex() >= 0 &&
               list->GetItemData(list->currentIndex()) == kRed;
    }, [&] {
        SaveScreen(pictures, "dialogs_sheet_interior");
        auto* buttons = ActiveModal<CStyleSheetWnd>()->findChild<QDialogButtonBox*>();
        ClickAt(Centre(buttons->button(QDialogButtonBox::Ok)));
    });
    script.Add("the box red", [&] {
        COLORREF colour = 0;
        return NoPopupOrModal() && box() && box()->GetStyle().GetFillColor(colour) && colour == kRed;
    }, [&] { SaveScreen(pictures, "dialogs_box_red"); });

    // The formatted editor by a double click.
    script.Do("double click on the box", [&] {
        session.Drawing()->Environment().Settings().WriteInt("Visual", "SimpleTextEdit", 0);
        MovePointer(session.ScreenAt(boxCentre()));
        XdoTool({"click", "--repeat", "2", "1"});
    });
    script.Add("the formatted editor open", [] { return ActiveModal<CFormattedTextWnd>() != nullptr; }, [&] {
        SaveScreen(pictures, "dialogs_formatted_editor");
        CFormattedTextWnd* editor = ActiveModal<CFormattedTextWnd>();
        CBarToolBar* bar = editor->ToolBar();
        ClickAt(Centre(bar->widgetForAction(bar->Button(kCmdIdBold))));
    });
    script.Add("bold in the box", [] {
        CFormattedTextWnd* editor = ActiveModal<CFormattedTextWnd>();
        return editor && editor->TextBox() && editor->TextBox()->font().bold() && editor->TextBox()->hasFocus();
    }, [&] {
        XdoTool({"key", "End"});
        XdoTool({"type", "--delay", "20", " north"});
    });
    script.Add("the text typed in the box", [] {
        CFormattedTextWnd* editor = ActiveModal<CFormattedTextWnd>();
        return editor && editor->TextBox() && editor->TextBox()->toPlainText() == "Car 1 north";
    }, [&] {
        SaveScreen(pictures, "dialogs_formatted_typed");
        CShapePreview* preview = ActiveModal<CFormattedTextWnd>()->Preview();
        ClickAt(preview->mapToGlobal(QPoint(10, preview->height() - 10)));
    });
    script.Add("the box bold with the new text", [&] {
        kFontRec font;
        return NoPopupOrModal() && box() && box()->GetStyle().FindText() && box()->GetStyle().FindText()->GetFont(font) &&
               font.lfWeight == 700 && boxText() == "Car 1 north";
    }, [&] { SaveScreen(pictures, "dialogs_box_bold"); });

    // Edit Vertex and the point dialog.
    script.Do("select the polygon", [&] { ClickAt(session.ScreenAt(SPoint(2000, 1000))); });
    script.Do("right click on its corner", [&] { RightClickAt(session.ScreenAt(kCorner)); });
    script.Add("the polygon's menu", [&] { return MenuItem(OpenMenu(), "Edit Vertex") != nullptr; }, [&] {
        SaveScreen(pictures, "dialogs_vertex_menu");
        ClickItem("Edit Vertex");
    });
    script.Add("the point dialog open", [&] { return pointDialog() != nullptr; }, [&] {
        SaveScreen(pictures, "dialogs_point_position");
        XdoTool({"key", "ctrl+a"});
        XdoTool({"type", "--delay", "20", "99999999999"});
        XdoTool({"key", "Return"});
    });
    script.Add("the number refused", [] { return ShownMessage("Please enter an integer") != nullptr; }, [&] {
        SaveScreen(pictures, "dialogs_point_refused");
        XdoTool({"key", "Return"});
    });
    script.Add("back in the dialog", [&] { return pointDialog() != nullptr; }, [&] {
        XdoTool({"key", "ctrl+a"});
        XdoTool({"type", "--delay", "20", std::to_string(kMoved.x).c_str()});
        XdoTool({"key", "Tab"});
        XdoTool({"key", "ctrl+a"});
        XdoTool({"type", "--delay", "20", std::to_string(kMoved.y).c_str()});
        XdoTool({"key", "Return"});
    });
    script.Add("the corner moved", [&] { return KeysReachMainWindow() && polygon() && polygon()->IsPieceStart(kMoved); },
               [&] {
                   SaveScreen(pictures, "dialogs_corner_moved");
                   XdoTool({"key", "ctrl+z"});
               });
    script.Add("the move taken back", [&] { return polygon() && polygon()->IsPieceStart(kCorner); });

    const bool passed = session.Run(script, pictures, "dialogs_failed");
    session.End();
    if (!passed)
        return session.Fail(script.Failure());
    return session.Passed("every step done; pictures in " + pictures.toStdString());
}
