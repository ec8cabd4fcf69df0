// The street bars and the symbol bar as a user meets them in the real program, on an X
// server with a window manager, driven by the server's pointer and keys: the four-way
// template chosen in New Drawing from the shipped templates; a street renamed and given a
// lane from its bar; one of its lanes picked (a second click on the selected street) and
// given another width from the lane bar's menu; a curb return's setbacks raised; an
// intersection area's stripes shown and hidden again; a car dragged from the palette and
// flipped from its bar. Ctrl+Z then takes every step back, and the drawing's saved bytes
// are those of the template as it was first opened. A picture of every bar is kept.
#include "ProgramSession.h"
#include "common/bars/CCurbReturnBar.h"
#include "common/bars/CIntersectionBar.h"
#include "common/bars/CLaneBar.h"
#include "common/bars/CStreetBar.h"
#include "common/bars/CSymbolBar.h"
#include "common/bars/StreetWidthPresets.h"
#include "common/editor/CArrowButtonEx.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CNewDrawingDlg.h"
#include "common/editor/CPaletteDlg.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/editor/kCmdIconViewWnd.h"
#include "desktop/kDgmEditorFrame.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/shapes/kRSymb.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/kSCInt.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kStCompList.h"
#include "common/streets/kStrt.h"
#include "desktop/CDesktopProgram.h"
#include "common/editor/CLayerBar.h"
#include "desktop/CMainFrame.h"
#include "desktop/CQvDrawView.h"
#include "desktop/CSplashWnd.h"
#include "common/shell/ProgramServices.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/CommandIds.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <cmath>
#include <map>
#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {


// The program's shipped content copied, so that what the program writes beside its
// templates (the icon caches) stays out of the build.
bool CopyFolder(const QString& from, const QString& to)
{
    QDir source(from);
    if (!source.exists())
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + "/" + source.relativeFilePath(path);
        const bool folder = it.fileInfo().isDir();
        if (!QDir().mkpath(folder ? target : QFileInfo(target).path()))
            return false;
        if (!folder && !QFile::copy(path, target))
            return false;
    }
    return true;
}

std::vector<BYTE> BytesOf(kDrawing& drawing)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    drawing.Serialize(ar);
    ar.Close();
    return file.Bytes();
}

// Every member of every layer as its record, by layer and member id.
std::map<std::pair<int, int>, std::vector<BYTE>> MembersOf(kDrawing& drawing)
{
    std::map<std::pair<int, int>, std::vector<BYTE>> records;
    for (const auto& layer : drawing.Layers().GetMembers()) {
        kLayer* members = layer->AsLayer();
        if (!members)
            continue;
        for (const auto& member : members->Members().GetMembers()) {
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            member->Serialize(ar);
            ar.Close();
            records[{layer->GetId(), member->GetId()}] = file.Bytes();
        }
    }
    return records;
}

SPoint Along(const SPoint& from, const SPoint& to, double at)
{
    return SPoint(static_cast<int>(std::lround(from.x + (to.x - from.x) * at)),
                  static_cast<int>(std::lround(from.y + (to.y - from.y) * at)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SCREENSHOT-FOLDER SHIPPED-CONTENT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString pictures = argv[1];
    ProgramSession session(argc, argv, "street bars session");
    if (!CopyFolder(argv[2], session.SystemPath()))
        return session.Fail("no shipped content in " + std::string(argv[2]));
    if (!session.Begin())
        return 1;
    const auto frame = [&] { return session.Frame(); };
    const auto layerOf = [&](const char* name) { return session.Layer(name); };
    const auto item = [&](UINT id) -> QWidget* { return session.Bar() ? session.Bar()->Item(id) : nullptr; };
    const auto shows = [&](auto* kind) {
        using Bar = std::remove_pointer_t<decltype(kind)>;
        auto* shown = dynamic_cast<Bar*>(session.Bar());
        return shown && shown->isVisible() && NoPopupOrModal();
    };
    // The streets of the template: A the one along the x axis, B the other.
    const auto street = [&](bool across) -> kStrt* {
        kLayer* streets = layerOf(kLayer::kStreetsName);
        if (!streets)
            return nullptr;
        for (const auto& member : streets->Members().GetMembers()) {
            auto* found = dynamic_cast<kStrt*>(member.get());
            if (found && (found->Centreline().GetStart().y == found->Centreline().GetEnd().y) != across)
                return found;
        }
        return nullptr;
    };
    const auto streetA = [&] { return street(false); };
    const auto streetB = [&] { return street(true); };
    const auto pointOn = [&](kStrt& shown, double at) {
        return Along(shown.Centreline().GetStart(), shown.Centreline().GetEnd(), at);
    };
    const auto lanes = [&](kStrt& shown) {
        std::vector<kSCLane*> found;
        for (const auto& member : shown.Components().GetMembers())
            if (auto* lane = dynamic_cast<kSCLane*>(member.get()))
                found.push_back(lane);
        return found;
    };
    const auto curbReturn = [&](int id) -> kCrbRet* {
        kLayer* streets = layerOf(kLayer::kStreetsName);
        kShape* member = nullptr;
        return streets && streets->Members().FindById(id, member) ? dynamic_cast<kCrbRet*>(member) : nullptr;
    };
    const auto car = [&]() -> kRSymb* {
        kLayer* symbols = layerOf(kLayer::kSymbolsName);
        if (!symbols)
            return nullptr;
        for (const auto& member : symbols->Members().GetMembers())
            if (auto* found = dynamic_cast<kRSymb*>(member.get()))
                return found;
        return nullptr;
    };
    const auto spinnerOf = [&](QWidget* shown) -> kSpinnerWnd* {
        for (QObject* child : shown ? shown->children() : QObjectList())
            if (auto* spinner = dynamic_cast<kSpinnerWnd*>(child))
                return spinner;
        return nullptr;
    };
    // The upper half of the bar's spinner.
    const auto spinUp = [&] {
        kSpinnerWnd* spinner = spinnerOf(session.Bar());
        ClickAt(spinner->mapToGlobal(QPoint(spinner->width() / 2, 3)));
    };

    XScript script;
    std::vector<BYTE> opened;
    std::map<std::pair<int, int>, std::vector<BYTE>> openedMembers;
    int openedSteps = 0;
    std::string openedLayer;
    int openedCarCounter = 0;

    // The program starts from the event loop the script runs in, apart from the script's
    // own steps: an empty drawing asks for its template in a modal dialog as soon as the
    // program is idle, and the steps go on inside it.
    bool started = false;
    script.Do("start the program",
              [&] { QTimer::singleShot(0, [&] { started = session.Start({}); }); });
    // New Drawing at start-up: the four-way template of the US group.
    const auto newDrawing = []() -> CNewDrawingDlg* {
        auto* shown = dynamic_cast<CNewDrawingDlg*>(QApplication::activeModalWidget());
        return Exposed(shown) && QApplication::activeWindow() == shown ? shown : nullptr;
    };
    const auto fourWayIcon = [&]() -> kShape* {
        CNewDrawingDlg* dialog = newDrawing();
        kDrawing* icons = dialog ? dialog->GetGrid()->GetDrawing() : nullptr;
        kLayer* layer = icons ? icons->FindLayer(CNewDrawingDlg::kIconLayerName) : nullptr;
        if (!layer)
            return nullptr;
        for (const auto& member : layer->Members().GetMembers())
            if (member->GetAttribute("File").ends_with("fourway.qvd"))
                return member.get();
        return nullptr;
    };
    script.Add("New Drawing shown", [&] { return newDrawing() != nullptr; }, [&] {
        SaveScreen(pictures, "streets_new_drawing_opened");
        CNewDrawingDlg* dialog = newDrawing();
        ClickRow(dialog->GetGroupList(), RowWith(dialog->GetGroupList(), "US"));
    });
    script.Add("the US templates' icons", [&] {
        CNewDrawingDlg* dialog = newDrawing();
        QListWidget* groups = dialog ? dialog->GetGroupList() : nullptr;
        return groups && groups->currentItem() == RowWith(groups, "US") &&
               dialog->GetGrid()->GetDrawing() == dialog->GetGroupDrawing(groups->currentRow()) && fourWayIcon();
    }, [&] {
        // The splash stands over part of the dialog: the icon is clicked where it shows.
        kIconViewWnd* grid = newDrawing()->GetGrid();
        SRect bounds;
        fourWayIcon()->GetBounds(bounds);
        QPoint shown;
        for (double fx : {0.5, 0.3, 0.15})
            for (double fy : {0.5, 0.3, 0.15}) {
                SPoint at(bounds.left + static_cast<int>((bounds.right - bounds.left) * fx),
                          bounds.top + static_cast<int>((bounds.bottom - bounds.top) * fy));
                grid->GetSdc().LPtoDP(at);
                const QPoint screen = grid->viewport()->mapToGlobal(QPoint(at.x, at.y));
                if (shown.isNull() && QApplication::widgetAt(screen) == grid->viewport())
                    shown = screen;
            }
        ClickAt(shown);
    });
    script.Add("the four-way template previewed", [&] {
        if (newDrawing() && !newDrawing()->GetPreviewedPath().empty())
            std::printf("previewed %s\n", newDrawing()->GetPreviewedPath().c_str());
        return newDrawing() && newDrawing()->GetPreviewedPath().ends_with("fourway.qvd");
    }, [&] {
                   SaveScreen(pictures, "streets_new_drawing");
                   ClickAt(Centre(CDialogTemplate::GetDlgItem(*newDrawing(), IDOK)));
               });
    script.Add("the template opened", [&] {
        return NoPopupOrModal() && streetA() && streetB() && QApplication::activeWindow() == frame() &&
               session.Editor()->viewport()->isVisible();
    }, [&] {
        // Its zoom to fit comes as a posted command; the bytes do not hang on it.
        opened = BytesOf(*session.Drawing());
        openedMembers = MembersOf(*session.Drawing());
        openedSteps = session.UndoSteps();
        openedLayer = session.Drawing()->GetCurrentLayerName();
        openedCarCounter = layerOf(kLayer::kSymbolsName)->Members().GetNextId();
        SaveScreen(pictures, "streets_template");
    });

    // Street A renamed and given a lane from its bar.
    // The splash goes at the first idle pass after the dialog.
    const auto splashShown = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (dynamic_cast<CSplashWnd*>(window) && window->isVisible())
                return true;
        return false;
    };
    script.Add("the splash gone, the streets in view", [&] {
        const QPoint at = session.ScreenAt(pointOn(*streetA(), 0.8));
        return !splashShown() && QApplication::widgetAt(at) == session.Editor()->viewport();
    }, [&] { ClickAt(session.ScreenAt(pointOn(*streetA(), 0.8))); });
    script.Add("the street bar", [&] { return shows((CStreetBar*)nullptr); }, [&] {
        SaveBar(session.Bar(), pictures, "streets_street_bar");
        const CStreetNameFields& names = dynamic_cast<CStreetBar*>(session.Bar())->NameFields();
        QWidget* field = names.Field()->isVisible() ? static_cast<QWidget*>(names.Field())
                                                    : static_cast<QWidget*>(names.List()->lineEdit());
        TypeInto(field, "Main St");
    });
    script.Add("the street renamed", [&] { return streetA()->GetStreetName() == "Main St"; }, spinUp);
    script.Add("a lane added", [&] {
        return lanes(*streetA()).size() == 3 && shows((CStreetBar*)nullptr) &&
               dynamic_cast<QLabel*>(item(CStreetBar::kLanesId))->text() == "3";
    }, [&] {
        SaveBar(session.Bar(), pictures, "streets_street_bar_lane_added");
        // A second click on the selected street, inside a lane away from its stripes,
        // selects the lane.
        kSCLane& lane = *lanes(*streetA()).front();
        ClickAt(session.ScreenAt(Along(lane.CentreLine().GetStart(), lane.CentreLine().GetEnd(), 0.7)));
    });
    int laneWidth = 0;
    script.Add("the lane bar", [&] { return shows((CLaneBar*)nullptr); }, [&] {
        SaveBar(session.Bar(), pictures, "streets_lane_bar");
        laneWidth = lanes(*streetA()).front()->GetWidth();
        ClickAt(Centre(item(CLaneBar::kWidthArrowId)));
    });
    script.Add("the lane width menu", [&] { return MenuItem(OpenMenu(), kCmdIdWidth14Ft) != nullptr; }, [&] {
        SaveScreen(pictures, "streets_lane_width_menu");
        ClickMenuItem(MenuItem(OpenMenu(), kCmdIdWidth14Ft));
    });
    int cornerId = 0;
    double setback = 0.0;
    script.Add("the lane 14 ft wide", [&] {
        kSCLane* lane = NoPopupOrModal() && streetA() ? lanes(*streetA()).front() : nullptr;
        return lane && lane->GetWidth() != laneWidth &&
               lane->GetWidth() == StreetWidthToLogical(14.0, false, session.Drawing()->GetScale());
    }, [&] {
        SaveBar(session.Bar(), pictures, "streets_lane_bar_14ft");
        // A curb return picked on its curve, where no street takes the click.
        kLayer* streets = layerOf(kLayer::kStreetsName);
        std::vector<kCrbRet*> corners;
        for (const auto& member : streets->Members().GetMembers())
            if (auto* corner = dynamic_cast<kCrbRet*>(member.get()))
                corners.push_back(corner);
        kCrbRet& corner = *corners.front();
        cornerId = corner.GetId();
        setback = corner.Setback1();
        const double tolerance = session.Editor()->GetContext()->PickTolerance();
        SPoint pick;
        for (double t : {0.5, 0.45, 0.55, 0.4, 0.6, 0.35, 0.65}) {
            const double u = 1.0 - t;
            pick = SPoint(static_cast<int>(std::lround(u * u * corner.Tangent1().x + 2 * u * t * corner.Apex().x +
                                                       t * t * corner.Tangent2().x)),
                          static_cast<int>(std::lround(u * u * corner.Tangent1().y + 2 * u * t * corner.Apex().y +
                                                       t * t * corner.Tangent2().y)));
            if (streets->Members().FindTopmostHit(pick, tolerance) == &corner)
                break;
        }
        ClickAt(session.ScreenAt(pick));
    });
    script.Add("the curb return bar", [&] { return shows((CCurbReturnBar*)nullptr); }, [&] {
        SaveBar(session.Bar(), pictures, "streets_curb_return_bar");
        spinUp();
    });
    script.Add("the setbacks raised", [&] { return curbReturn(cornerId) && curbReturn(cornerId)->Setback1() > setback; },
               [&] {
                   SendWndMessage(session.BarHost(), kMsgIdleUpdate, 0, 0);
                   SaveBar(session.Bar(), pictures, "streets_curb_return_bar_raised");
                   // Street B selected, then its intersection area by a second click.
                   ClickAt(session.ScreenAt(pointOn(*streetB(), 0.8)));
               });
    const auto areaPoint = [&] {
        kSCInt& area = *streetB()->Components().IntersectionAreas().front();
        return Along(Along(area.FirstEdge().GetStart(), area.FirstEdge().GetEnd(), 0.5),
                     Along(area.SecondEdge().GetStart(), area.SecondEdge().GetEnd(), 0.5), 0.5);
    };
    script.Add("street B's bar", [&] {
        return shows((CStreetBar*)nullptr) && session.Bar()->GetPath().back() == DWORD(streetB()->GetId());
    },
               [&] { ClickAt(session.ScreenAt(areaPoint())); });
    CIntersectionBar* areaBar = nullptr;
    const auto areaHides = [&] {
        for (kSCInt* area : streetB()->Components().IntersectionAreas())
            if (!area->HidesInteriorStripes())
                return false;
        return true;
    };
    script.Add("the intersection area bar, its stripes hidden", [&] {
        auto* shown = dynamic_cast<CIntersectionBar*>(session.Bar());
        return shows((CIntersectionBar*)nullptr) && shown->HideStripesBox()->isChecked();
    }, [&] {
        SaveBar(session.Bar(), pictures, "streets_intersection_bar");
        areaBar = dynamic_cast<CIntersectionBar*>(session.Bar());
        ClickAt(Centre(areaBar->HideStripesBox()));
    });
    // Each step cuts the crossing again: the area comes under a new id, and its bar anew.
    script.Add("the area's stripes shown", [&] {
        auto* shown = dynamic_cast<CIntersectionBar*>(session.Bar());
        return !areaHides() && shows((CIntersectionBar*)nullptr) && shown != areaBar &&
               !shown->HideStripesBox()->isChecked();
    }, [&] {
        SaveBar(session.Bar(), pictures, "streets_intersection_bar_shown");
        areaBar = dynamic_cast<CIntersectionBar*>(session.Bar());
        ClickAt(Centre(areaBar->HideStripesBox()));
    });
    script.Add("the area's stripes hidden again", [&] {
        auto* shown = dynamic_cast<CIntersectionBar*>(session.Bar());
        return areaHides() && shows((CIntersectionBar*)nullptr) && shown != areaBar &&
               shown->HideStripesBox()->isChecked();
    }, [&] {
        SaveBar(session.Bar(), pictures, "streets_intersection_bar_hidden");
        // The Symbols layer from the layer bar: its palette offers the vehicles.
        CLayerBar* layers = session.View()->GetLayerBar();
        ClickRow(layers->GetList(), RowWith(layers->GetList(), kLayer::kSymbolsName));
    });
    const auto palette = [&]() -> CPaletteDlg* {
        auto* shown = session.View() ? dynamic_cast<CPaletteDlg*>(session.View()->GetPaletteDlg()) : nullptr;
        return shown && shown->GetLayerName() == kLayer::kSymbolsName && shown->isVisible() ? shown : nullptr;
    };
    script.Add("the symbols' palette", [&] { return palette() && RowWith(palette()->GetSetList(), "Vehicle"); }, [&] {
        ClickRow(palette()->GetSetList(), RowWith(palette()->GetSetList(), "Vehicle"));
    });
    const auto carIcon = [&]() -> kShape* {
        kCmdIconViewWnd* icons = palette() ? palette()->GetIconView() : nullptr;
        kDrawing* shown = icons ? icons->GetDrawing() : nullptr;
        if (!shown || !icons->isVisible())
            return nullptr;
        for (const auto& layer : shown->Layers().GetMembers())
            if (kLayer* icons = layer->AsLayer())
                for (const auto& member : icons->Members().GetMembers())
                    if (member->GetAttribute("Name") == "Car")
                        return member.get();
        return nullptr;
    };
    QPoint from;
    QPoint to;
    const auto dragging = [&] { return !palette()->GetIconView()->findChildren<QDrag*>().isEmpty(); };
    script.Add("the car in the palette", [&] { return carIcon() != nullptr; }, [&] {
        SaveScreen(pictures, "streets_palette");
        kCmdIconViewWnd* icons = palette()->GetIconView();
        SRect bounds;
        carIcon()->GetBounds(bounds);
        SPoint centre = bounds.Center();
        icons->GetSdc().LPtoDP(centre);
        from = icons->viewport()->mapToGlobal(QPoint(centre.x, centre.y));
        // Into the quadrant between A's start and B's start, clear of both streets.
        const SPoint a = pointOn(*streetA(), 0.25);
        const SPoint b = pointOn(*streetB(), 0.25);
        to = session.ScreenAt(SPoint(a.x + b.x, a.y + b.y));
        MovePointer(from);
        XdoTool({"mousedown", "1"});
    });
    AddDropSteps(script, from, to, dragging);
    double facing = 0.0;
    script.Add("the car dropped", [&] { return car() && NoPopupOrModal(); }, [&] {
        if (!shows((CSymbolBar*)nullptr)) {
            SRect bounds;
            car()->GetBounds(bounds);
            ClickAt(session.ScreenAt(bounds.Center()));
        }
    });
    script.Add("the symbol bar", [&] { return shows((CSymbolBar*)nullptr); }, [&] {
        SaveBar(session.Bar(), pictures, "streets_symbol_bar");
        facing = dynamic_cast<CSymbolBar*>(session.Bar())->FlipButton(false)->GetAngle();
        ClickAt(Centre(dynamic_cast<CSymbolBar*>(session.Bar())->FlipButton(false)));
    });
    script.Add("the car flipped", [&] {
        auto* shown = dynamic_cast<CSymbolBar*>(session.Bar());
        return shown && std::fabs(shown->FlipButton(false)->GetAngle() - facing) > 0.1;
    }, [&] { SaveBar(session.Bar(), pictures, "streets_symbol_bar_flipped"); });

    // Every step taken back, with the keyboard back in the drawing (a click on an empty
    // spot of it), and the layer the template opened with current again.
    script.Do("click beside the streets", [&] {
        const SPoint a = pointOn(*streetA(), 0.1);
        const SPoint b = pointOn(*streetB(), 0.9);
        ClickAt(session.ScreenAt(SPoint(a.x + b.x, a.y + b.y)));
    });
    AddUndoSteps(script, "Ctrl+Z until the template is as opened", [&] { return session.UndoSteps(); }, [&] { return openedSteps; }, [&] {
        CLayerBar* layers = session.View()->GetLayerBar();
        ClickRow(layers->GetList(), RowWith(layers->GetList(), QString::fromStdString(openedLayer)));
    });
    script.Add("the template's layer current", [&] { return session.Drawing()->GetCurrentLayerName() == openedLayer; },
               [&] { SaveScreen(pictures, "streets_undone"); });

    // A step that fails inside the program's modal dialog ends the script only once the
    // dialog has gone: the picture is taken as the step found the screen, and the dialog
    // closed.
    script.OnFailure([&] { SaveScreen(pictures, "streets_failed"); });
    QTimer unwind;
    QObject::connect(&unwind, &QTimer::timeout, [&] {
        if (script.Failure().empty())
            return;
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    unwind.start(200);
    const bool passed = script.Run() && started;
    // The drawing's bytes are the template's; the one field allowed to differ is the id
    // counter of the layer the car went into: an undone addition leaves its id handed
    // out (ids are never given out twice), so every member must read as opened and the
    // counters but that one as they were.
    bool same = passed && session.Drawing() && MembersOf(*session.Drawing()) == openedMembers;
    if (same && BytesOf(*session.Drawing()) != opened) {
        kLayer* symbols = layerOf(kLayer::kSymbolsName);
        same = symbols && symbols->Members().GetNextId() == openedCarCounter + 1;
        std::printf("street bars session: the symbols layer's id counter stands at %d, %d when opened\n",
                    symbols ? symbols->Members().GetNextId() : -1, openedCarCounter);
    }
    const bool renamed = passed && streetA() && streetA()->GetStreetName() != "Main St";
    session.End();
    if (!passed)
        return session.Fail(script.Failure());
    if (!same || !renamed)
        return session.Fail("after every undo the drawing does not read as the template as opened");
    return session.Passed("every step done and undone; pictures in " + pictures.toStdString());
}
