// The bars of labels, callouts, triangulated points, parking stalls, medians and
// crosswalks as a user meets them in the real program, on an X server with a window
// manager, driven by the server's pointer and keys: a car's label typed and moved round
// it; a callout drawn, written and its leader dragged; a triangulated point placed on a
// base line with the tool and its legs set from its bar's Leg Length dialog; a row of
// parking stalls laid and its style changed; a median and a crosswalk drawn and their
// widths changed from their bars. Ctrl+Z then takes every step back. A picture of every
// bar is kept.
#include "ProgramSession.h"
#include "common/application/UnitRatios.h"
#include "common/bars/CCalloutBar.h"
#include "common/bars/CCrosswalkBar.h"
#include "common/bars/CMedianBar.h"
#include "common/bars/CParkingBar.h"
#include "common/bars/CSymbolTextBar.h"
#include "common/bars/CTrigLegsBar.h"
#include "common/bars/CUpDownSpin.h"
#include "common/editor/CPropertyBarHost.h"
#include "desktop/kDgmEditorFrame.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfMedian.h"
#include "common/measure/CLegLengthDlg.h"
#include "common/measure/kTrigBase.h"
#include "common/measure/kTrigLegs.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCallout.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kLnParking.h"
#include "common/shapes/kRSymb.h"
#include "common/styles/ksText.h"
#include "desktop/CDesktopProgram.h"
#include "desktop/CMainFrame.h"
#include "desktop/CQvDrawView.h"
#include "common/shell/ProgramServices.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/WndMessages.h"
#include "common/application/CommandIds.h"
#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>
#include "tests/support/common/application/ModuleEnvironment.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

// World points of the scene (100 logical units a foot).
const SRect kCarBox(500, 3300, 1100, 3000);
const SPoint kBaseStart(2900, 3900);
const SPoint kBaseEnd(3700, 3900);

bool WriteScene(const std::string& path)
{
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleEnvironment());
    kLayer* sketch = drawing->AddLayerByName("Sketch");
    std::vector<kShape*> parts = {new kCfWrap(kCarBox)};
    auto* car = new kRSymb(parts, 0);
    kFontRec font;
    font.lfHeight = -200;
    ksText* label = car->GetStyle().GetOrAddText(font, 1, 1);
    label->SetFont(font);
    label->SetText("Car");
    sketch->AddShape(car, false);
    sketch->AddShape(new kTrigBase(kBaseStart, kBaseEnd), false);
    return WriteDrawing(drawing, path);
}

} // namespace

int main(int argc, char** argv)
{
    const StartedSession started = StartSession(argc, argv, "marking bars session", {"scene.qvd"}, WriteScene);
    if (!started.session)
        return started.code;
    ProgramSession& session = *started.session;
    const QString& pictures = started.pictures;
    const auto sketch = [&] { return session.Layer("Sketch"); };
    const auto item = [&](UINT id) -> QWidget* { return session.Bar() ? session.Bar()->Item(id) : nullptr; };
    // The layer's members of a class, oldest first.
    const auto members = [&]<class T>(T*) {
        std::vector<T*> found;
        if (kLayer* layer = sketch())
            for (const auto& member : layer->Members().GetMembers())
                if (auto* shape = dynamic_cast<T*>(member.get()))
                    found.push_back(shape);
        return found;
    };
    const auto newest = [&]<class T>(T* kind) -> T* {
        const std::vector<T*> found = members(kind);
        return found.empty() ? nullptr : found.back();
    };
    const auto car = [&] { return newest((kRSymb*)nullptr); };
    const auto callout = [&] { return newest((kCallout*)nullptr); };
    const auto point = [&] { return newest((kTrigLegs*)nullptr); };
    const auto stalls = [&] { return newest((kLnParking*)nullptr); };
    const auto figureOf = [&]<class F>(F*) -> F* {
        for (kCfWrap* shape : members((kCfWrap*)nullptr))
            if (auto* figure = dynamic_cast<F*>(shape->GetFigure()))
                return figure;
        return nullptr;
    };
    const auto median = [&] { return figureOf((cfMedian*)nullptr); };
    const auto crosswalk = [&] { return figureOf((cfCrossWalk*)nullptr); };
    const auto shows = [&](auto* kind) {
        using Bar = std::remove_pointer_t<decltype(kind)>;
        auto* shown = dynamic_cast<Bar*>(session.Bar());
        return shown && shown->isVisible() && !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
    };
    // Tools > Draw > the tool: Right once the Tools menu shows, the item of the Draw menu
    // clicked where it is shown.
    XScript script;
    const auto drawTool = [&](const std::string& what, UINT id) {
        script.Do("Tools for the " + what, [&] {
            XdoTool({"key", "Escape"});
            XdoTool({"key", "alt+t"});
        });
        script.Add("the Tools menu open for the " + what, [] { return ShownMenu("&Tools") != nullptr; },
                   [] { XdoTool({"key", "Right"}); });
        script.Add("the Draw menu offers the " + what, [id] { return MenuItem(ShownMenu("Draw"), id) != nullptr; },
                   [id] { ClickMenuItem(MenuItem(ShownMenu("Draw"), id)); });
        script.Add("the " + what + " tool taken", NoPopupOrModal);
    };

    session.AddMainWindowStep(script, [&] { return car() != nullptr; });

    // A car's label typed and moved round it. A symbol read from a file shows its shape
    // side, whose bar is not in the program yet: the car is set to its label's side.
    script.Do("click the car", [&] {
        car()->SetBarId(kRSymb::kLabelBarId);
        ClickAt(session.ScreenAt(SPoint((kCarBox.left + kCarBox.right) / 2, (kCarBox.top + kCarBox.bottom) / 2)));
    });
    script.Add("the car's label bar", [&] { return shows((CSymbolTextBar*)nullptr); }, [&] {
        SaveBar(session.Bar(), pictures, "marking_label");
        TypeInto(item(CSymbolTextBar::kTextId), "Unit 1");
    });
    script.Add("the car labelled", [&] { return car()->GetText() == "Unit 1"; },
               [&] { ClickAt(Centre(item(CSymbolTextBar::kPositionId))); });
    script.Add("the label moved on", [&] { return car()->GetTextPosition() == 1; },
               [&] { SaveBar(session.Bar(), pictures, "marking_label_moved"); });

    // A callout drawn, written in place and from its bar, and its leader dragged.
    drawTool("callout", kCmdIdCallout);
    size_t callouts = 0;
    script.Do("drag the callout", [&] {
        callouts = members((kCallout*)nullptr).size();
        session.Drag(SPoint(1800, 3100), SPoint(2600, 3400));
    });
    // The text is typed into the box over the new callout before it joins the layer.
    script.Add("the callout's text box", [&] {
        // The box over the drawing takes the keyboard without becoming the active window.
        QWidget* box = QApplication::activeModalWidget();
        return Exposed(box) && QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget());
    }, [&] {
        SaveScreen(pictures, "marking_callout_typing");
        XdoTool({"type", "--delay", "20", "Skid"});
        XdoTool({"key", "Return"});
    });
    script.Add("the callout written", [&] {
        return NoPopupOrModal() && members((kCallout*)nullptr).size() == callouts + 1 && callout()->GetText() == "Skid";
    }, [&] {
        if (!shows((CCalloutBar*)nullptr))
            ClickAt(session.ScreenAt(callout()->Frame().GetCentre()));
    });
    script.Add("the callout's bar", [&] { return shows((CCalloutBar*)nullptr); }, [&] {
        SaveBar(session.Bar(), pictures, "marking_callout");
        TypeInto(item(CCalloutBar::kTextId), "Skid marks");
        // Leaving the field sends the text.
        ClickAt(Centre(item(CTextBar::kSizeId)));
    });
    SPoint tip;
    script.Add("the callout rewritten", [&] { return callout()->GetText() == "Skid marks"; }, [&] {
        tip = callout()->Leader().start;
        session.Drag(tip, SPoint(tip.x - 300, tip.y - 300));
    });
    script.Add("the leader moved", [&] { return NoPopupOrModal() && callout()->Leader().start != tip; },
               [&] { SaveBar(session.Bar(), pictures, "marking_callout_leader"); });

    // A triangulated point on the base line, its legs from its bar's dialog.
    drawTool("triangulated point", kCmdIdTriangulatedPoint);
    script.Do("click above the base line", [&] { ClickAt(session.ScreenAt(SPoint(3300, 4200))); });
    script.Add("the point placed and asked for its legs", [&] { return point() && ActiveModal<QDialog>(); }, [&] {
        SaveScreen(pictures, "marking_point_placed");
        XdoTool({"key", "Escape"});
    });
    script.Add("the point's bar", [&] { return shows((CTrigLegsBar*)nullptr); }, [&] {
        SaveBar(session.Bar(), pictures, "marking_point");
        ClickAt(Centre(item(CTrigLegsBar::kLegArrowId)));
    });
    script.Add("the bar's Leg Length dialog", [&] {
        auto* dialog = ActiveModal<QDialog>();
        return dialog && dialog->windowTitle() == CLegLengthDlg::kCaption;
    }, [&] {
        auto* dialog = ActiveModal<QDialog>();
        TypeInto(CDialogTemplate::GetDlgItem(*dialog, CLegLengthDlg::IDC_LEG_A), "7 ft");
        TypeInto(CDialogTemplate::GetDlgItem(*dialog, CLegLengthDlg::IDC_LEG_B), "8 ft");
    });
    // The picture and Return once the dialog shows the legs typed (the second typed last;
    // the first may have been written anew as it lost the focus).
    script.Add("the legs typed", [&] {
        auto* dialog = ActiveModal<QDialog>();
        auto* b = dialog ? qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(*dialog, CLegLengthDlg::IDC_LEG_B)) : nullptr;
        return b && b->text() == "8 ft";
    }, [&] {
        SaveScreen(pictures, "marking_point_legs");
        XdoTool({"key", "Return"});
    });
    script.Add("the legs set", [&] { return NoPopupOrModal() && point()->GetLegA() == 700 && point()->GetLegB() == 800; },
               [&] { SaveBar(session.Bar(), pictures, "marking_point_legs_set"); });

    // A row of parking stalls and its style.
    drawTool("parking stalls", kCmdIdParkingStalls);
    script.Do("drag the stalls", [&] { session.Drag(SPoint(500, 2400), SPoint(2100, 2400)); });
    script.Add("the stalls' bar", [&] { return stalls() && shows((CParkingBar*)nullptr); }, [&] {
        SaveBar(session.Bar(), pictures, "marking_stalls");
        ClickAt(Centre(item(CParkingBar::kStyleId)));
    });
    script.Add("the stalls' style changed", [&] { return stalls()->StallStyle() == 1; }, [&] {
        SaveBar(session.Bar(), pictures, "marking_stalls_style");
    });

    // A crosswalk and its width.
    drawTool("crosswalk", kCmdIdCrosswalk);
    script.Do("drag the crosswalk", [&] { session.Drag(SPoint(2300, 2800), SPoint(3500, 2800)); });
    int crosswalkWidth = 0;
    script.Add("the crosswalk's bar", [&] { return crosswalk() && shows((CCrosswalkBar*)nullptr); }, [&] {
        SaveBar(session.Bar(), pictures, "marking_crosswalk");
        crosswalkWidth = crosswalk()->GetBandWidth();
        auto* arrows = dynamic_cast<CCrosswalkBar*>(session.Bar())->Spin(false);
        // The upper arrow.
        ClickAt(arrows->mapToGlobal(QPoint(arrows->width() / 2, 3)));
    });
    script.Add("the crosswalk wider", [&] { return crosswalk()->GetBandWidth() > crosswalkWidth; },
               [&] { SaveBar(session.Bar(), pictures, "marking_crosswalk_wider"); });

    // A median and its width A.
    drawTool("median", kCmdIdMedian);
    script.Do("drag the median", [&] { session.Drag(SPoint(600, 4300), SPoint(1700, 4300)); });
    script.Add("the median's bar", [&] { return median() && shows((CMedianBar*)nullptr); }, [&] {
        SaveBar(session.Bar(), pictures, "marking_median");
        TypeInto(item(CMedianBar::kWidthAId), "6 ft");
        // Leaving the field sends the width.
        ClickAt(Centre(item(CMedianBar::kWidthBId)));
    });
    script.Add("the median's width A", [&] { return median()->GetWidthA() == 600; },
               [&] { SaveBar(session.Bar(), pictures, "marking_median_wider"); });

    // Every step taken back, with the keyboard back in the drawing (a click on an empty
    // spot of it).
    script.Do("click beside the shapes", [&] {
        QWidget* drawn = session.View()->GetEditorWnd()->viewport();
        ClickAt(drawn->mapToGlobal(QPoint(drawn->width() - 40, drawn->height() / 2)));
    });
    AddUndoSteps(script, "Ctrl+Z until nothing is left", [&] { return session.UndoSteps(); }, [] { return 0; });
    script.Add("the scene as it was", [&] {
        return NoPopupOrModal() && car()->GetText() == "Car" && car()->GetTextPosition() == 0 && !callout() && !point() &&
               !stalls() && !median() && !crosswalk();
    }, [&] { SaveScreen(pictures, "marking_undone"); });

    const bool passed = session.Run(script, pictures, "marking_failed");
    session.End();
    if (!passed)
        return session.Fail(script.Failure());
    return session.Passed("every step done; pictures in " + pictures.toStdString());
}
