// The property bars as a user meets them in the real program, on an X server with a window
// manager, driven only by the server's pointer and keys: a rectangle drawn with the
// Rectangle tool shows its bar; its interior colour and border style are chosen from the
// bar's lists; "Text" brings its text bar, whose Bold makes the text bold; Ctrl+Z twice
// takes back the bold and the border; Ctrl+S saves, and the drawing closed and opened
// again holds the red rectangle with plain text. A line's width is set through its bar's
// width dialog. A picture of every bar is kept.
#include "XScript.h"
#include "XWidgets.h"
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
#include "common/editor/kDgmEditorFrame.h"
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
#include "desktop/ProgramServices.h"
#include "platform/base/CFile.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

constexpr COLORREF kRed = 0x0000FF;

// World points of the scene's shapes (100 logical units a foot).
const SPoint kLineAt(1500, 3000);
const SPoint kTapeAt(1500, 2000);
const SPoint kStripeAt(1500, 1000);

bool WriteScene(const std::string& path)
{
    auto workbook = std::make_unique<kWrkBk>();
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100));
    kLayer* sketch = drawing->AddLayerByName("Sketch");
    sketch->AddShape(new kLnWrap(SPoint(500, 3000), SPoint(2500, 3000), 0, SPoint()), false);
    sketch->AddShape(new kLnTp(olArc(SPoint(500, 2000), SPoint(2500, 2000), 0, SPoint())), false);
    sketch->AddShape(new kFrStrp(new olLn(SPoint(500, 1000), SPoint(2500, 1000))), false);
    workbook->AddDrawing(drawing);
    CCorvaneDoc document(workbook.release());
    return document.SaveToPath(path) == 1;
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "property bars session: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCREENSHOT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString pictures = argv[1];
    QTemporaryDir system;
    QTemporaryDir user;
    setenv("CORVANE_SYSTEM_DIR", system.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", user.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Corvane Draw");
    WindowManager manager;
    if (!manager.Started())
        return Fail("the window manager did not start");

    InstallProgramServices();
    const std::string scene = user.filePath("scene.qvd").toStdString();
    if (!WriteScene(scene))
        return Fail("no scene to open");

    auto program = std::make_unique<CDesktopProgram>();
    if (!program->InitInstance({scene}))
        return Fail("the program did not start");
    CMainFrame& frame = *program->GetMainFrame();
    // The document window's parts as they are now (the drawing is opened twice).
    const auto view = [&] { return program->GetActiveView(); };
    const auto drawing = [&] { return view() ? view()->GetCurrentDrawing() : nullptr; };
    const auto sketch = [&] { return drawing() ? drawing()->FindLayer("Sketch") : nullptr; };
    const auto host = [&]() -> CPropertyBarHost* {
        auto* content = dynamic_cast<kDgmEditorFrame*>(frame.GetActiveFrameContent());
        return content ? content->GetBarHost() : nullptr;
    };
    const auto bar = [&]() -> QWidget* { return host() ? host()->GetBar() : nullptr; };
    const auto screenAt = [&](const SPoint& world) {
        kDrawingEditWnd& editor = *view()->GetEditorWnd();
        SPoint point = world;
        editor.GetSdc().LPtoDP(point);
        return editor.viewport()->mapToGlobal(QPoint(point.x, point.y));
    };
    // The drawn rectangle: the newest member of the layer.
    const auto rectangle = [&]() -> kCfWrap* {
        kLayer* layer = sketch();
        if (!layer || layer->Members().GetMembers().empty())
            return nullptr;
        return dynamic_cast<kCfWrap*>(layer->Members().GetMembers().back().get());
    };
    const auto fontWeight = [&] {
        kFontRec font;
        if (kCfWrap* shape = rectangle())
            drawing()->GetPathTextStyle({DWORD(sketch()->GetId()), DWORD(shape->GetId())})->GetFont(font);
        return font.lfWeight;
    };
    const auto fillOf = [&] {
        COLORREF color = 0;
        kCfWrap* shape = rectangle();
        return shape && shape->GetStyle().GetFillColor(color) ? color : COLORREF(0xFFFFFFFE);
    };
    const auto borderOf = [&] {
        short pattern = -1;
        kCfWrap* shape = rectangle();
        return shape && shape->GetStyle().GetLinePattern(pattern) ? pattern : short(-1);
    };
    // Opens the list of the bar and clicks its row.
    const auto chooseRow = [&](XScript& script, const std::string& what, UINT listId, std::function<int()> rowOf) {
        script.Do("open " + what, [&, listId] { ClickAt(Centre(dynamic_cast<CPropertyBar*>(bar())->Item(listId))); });
        script.Add(what + " open", [&, listId] {
            auto* list = dynamic_cast<OwnerDrawCombo*>(dynamic_cast<CPropertyBar*>(bar())->Item(listId));
            return list && list->view()->isVisible() && Exposed(list->view()->window());
        }, [&, listId, rowOf, what] {
            auto* list = dynamic_cast<OwnerDrawCombo*>(dynamic_cast<CPropertyBar*>(bar())->Item(listId));
            SaveScreen(pictures, QString::fromStdString("bars_" + what));
            const int row = rowOf();
            QAbstractItemView* rows = list->view();
            rows->scrollTo(rows->model()->index(row, 0));
            const QRect item = rows->visualRect(rows->model()->index(row, 0));
            ClickAt(rows->viewport()->mapToGlobal(item.center()));
        });
    };
    const auto clickSide = [&](int side) {
        CButtonListBox* sides = dynamic_cast<CPropertyBar*>(bar())->SideSwitch();
        ClickAt(sides->viewport()->mapToGlobal(sides->visualItemRect(sides->item(side)).center()));
    };
    const auto shows = [&](auto* kind) {
        using Bar = std::remove_pointer_t<decltype(kind)>;
        auto* shown = dynamic_cast<Bar*>(bar());
        return shown && shown->isVisible() && !QApplication::activePopupWidget();
    };
    const auto noModal = [] { return !QApplication::activeModalWidget() && !QApplication::activePopupWidget(); };

    XScript script;
    script.Add("the main window shown and active",
               [&] { return frame.isVisible() && QApplication::activeWindow() == &frame && view(); });

    // Each bar of the scene's shapes.
    // A new line shows its text side first; "Shape" brings its shape side.
    script.Do("click the line", [&] { ClickAt(screenAt(kLineAt)); });
    script.Add("the line's text bar", [&] { return shows((CLineTextBar*)nullptr); }, [&] {
        SaveBar(bar(), pictures, "bars_line_text");
        clickSide(CPropertyBar::kShapeSide);
    });
    script.Add("the line's bar", [&] { return shows((CLineBar*)nullptr); }, [&] { SaveBar(bar(), pictures, "bars_line"); });
    script.Do("its width", [&] { ClickAt(Centre(dynamic_cast<CPropertyBar*>(bar())->Item(CLineBar::kWidthArrowId))); });
    script.Add("the width dialog open", [&] {
        auto* dialog = ActiveModal<QDialog>();
        return dialog && dialog->windowTitle() == "Line Width";
    }, [&] {
        SaveScreen(pictures, "bars_line_width_dialog");
        XdoTool({"key", "ctrl+a"});
        XdoTool({"type", "--delay", "20", "3 in"});
        XdoTool({"key", "Return"});
    });
    script.Add("the line 3 inches wide", [&] {
        WORD width = 0;
        kLayer* layer = sketch();
        return noModal() && layer && layer->Members().GetMembers().front()->GetStyle().GetLineWidth(width) && width == 25;
    }, [&] { SaveBar(bar(), pictures, "bars_line_wide"); });
    script.Do("click the tape", [&] { ClickAt(screenAt(kTapeAt)); });
    script.Add("the tape's bar", [&] { return shows((CTapeBar*)nullptr); }, [&] { SaveBar(bar(), pictures, "bars_tape"); });
    script.Do("click the stripe", [&] { ClickAt(screenAt(kStripeAt)); });
    script.Add("the stripe's bar", [&] { return shows((CFreeStripeBar*)nullptr); },
               [&] { SaveBar(bar(), pictures, "bars_free_stripe"); });

    // A rectangle drawn with the tool, between the line and the tape.
    int members = 0;
    script.Do("Tools > Draw > Rectangle", [&] {
        members = static_cast<int>(sketch()->Members().GetCount());
        XdoTool({"key", "Escape"});
        XdoTool({"key", "alt+t", "Right", "r"});
    });
    script.Do("drag the rectangle", [&] {
        const QPoint from = screenAt(SPoint(700, 2800));
        const QPoint to = screenAt(SPoint(2300, 2200));
        MovePointer(from);
        XdoTool({"mousedown", "1"});
        for (int step = 1; step <= 6; ++step)
            MovePointer(from + (to - from) * step / 6);
        XdoTool({"mouseup", "1"});
    });
    script.Add("the rectangle drawn", [&] { return static_cast<int>(sketch()->Members().GetCount()) == members + 1 && rectangle(); },
               [&] {
                   // A new shape is selected; if not, a click on its top edge selects it.
                   if (shows((CClosedShapeBar*)nullptr))
                       return;
                   SRect bounds;
                   rectangle()->GetBounds(bounds);
                   ClickAt(screenAt(SPoint((bounds.left + bounds.right) / 2, bounds.top)));
               });
    script.Add("the rectangle's bar", [&] { return shows((CClosedShapeBar*)nullptr); },
               [&] { SaveBar(bar(), pictures, "bars_closed_shape"); });
    chooseRow(script, "interior_colours", CClosedShapeBar::kFillColorId, [&] {
        auto* list = dynamic_cast<OwnerDrawCombo*>(dynamic_cast<CPropertyBar*>(bar())->Item(CClosedShapeBar::kFillColorId));
        for (int i = 0; i < list->count(); ++i) {
            if (list->GetItemData(i) == kRed)
                return i;
        }
        return 0;
    });
    script.Add("the rectangle red", [&] { return noModal() && fillOf() == kRed; },
               [&] { SaveBar(bar(), pictures, "bars_closed_shape_red"); });
    chooseRow(script, "border_styles", CClosedShapeBar::kBorderStyleId, [] { return 2; });
    script.Add("the border dashed", [&] { return noModal() && borderOf() > 0; },
               [&] { clickSide(CPropertyBar::kTextSide); });
    script.Add("the rectangle's text bar", [&] { return shows((CShapeTextBar*)nullptr); }, [&] {
        SaveBar(bar(), pictures, "bars_shape_text");
        auto* textBar = dynamic_cast<CShapeTextBar*>(bar());
        ClickAt(Centre(textBar->ToolBar()->widgetForAction(textBar->ToolBar()->Button(CTextBar::kCmdBold))));
    });
    script.Add("the text bold", [&] { return fontWeight() == 700; }, [&] {
        SaveBar(bar(), pictures, "bars_shape_text_bold");
        XdoTool({"key", "ctrl+z"});
    });
    script.Add("the bold taken back", [&] { return fontWeight() != 700; }, [&] { XdoTool({"key", "ctrl+z"}); });
    script.Add("the border taken back", [&] { return borderOf() <= 0 && fillOf() == kRed; }, [&] {
        SaveBar(bar(), pictures, "bars_undone");
        XdoTool({"key", "ctrl+s"});
    });
    script.Add("saved", [&] { return view() && !view()->GetDocument()->IsModified(); },
               [&] { XdoTool({"key", "alt+f"}); });
    script.Add("the File menu open", [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return Exposed(menu) && menu->title() == "&File";
    }, [&] { XdoTool({"key", "c"}); });
    script.Add("the drawing closed", [&] { return noModal() && program->GetViews().empty(); },
               [&] { XdoTool({"key", "ctrl+o"}); });
    script.Add("the open dialog", [&] { return ActiveModal<QFileDialog>() != nullptr; }, [&] {
        XdoTool({"type", "--delay", "20", QString::fromStdString(scene)});
        XdoTool({"key", "Return"});
    });
    script.Add("the drawing open again", [&] { return noModal() && view() && rectangle(); }, [&] {
        SaveBar(bar(), pictures, "bars_reopened");
        if (fillOf() != kRed)
            script.Fail("the reopened rectangle is not red");
        if (borderOf() > 0)
            script.Fail("the reopened rectangle kept the border taken back");
        if (fontWeight() == 700)
            script.Fail("the reopened rectangle kept the bold taken back");
    });

    const bool passed = script.Run();
    if (!passed)
        SaveScreen(pictures, "bars_failed");
    program->ExitInstance();
    program.reset();
    if (!passed)
        return Fail(script.Failure());
    std::printf("property bars session: every step done; pictures in %s\n", argv[1]);
    return 0;
}
