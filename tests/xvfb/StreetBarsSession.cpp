// The street bars and the symbol bar as a user meets them in the real program, on an X
// server with a window manager, driven by the server's pointer and keys: the four-way
// template chosen in New Drawing from the shipped templates; a street renamed and given a
// lane from its bar; one of its lanes picked (a second click on the selected street) and
// given another width from the lane bar's menu; a curb return's setbacks raised; an
// intersection area's stripes shown and hidden again; a car dragged from the palette and
// flipped from its bar. Ctrl+Z then takes every step back, and the drawing's saved bytes
// are those of the template as it was first opened. A picture of every bar is kept.
#include "XScript.h"
#include "XWidgets.h"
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
#include "common/editor/kDgmEditorFrame.h"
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
#include "desktop/CLayerBar.h"
#include "desktop/CMainFrame.h"
#include "desktop/CQvDrawView.h"
#include "desktop/CSplashWnd.h"
#include "desktop/ProgramServices.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDialogTemplate.h"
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
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <map>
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

const UINT kCmdLane14Ft = 32861;

int Fail(const std::string& what)
{
    std::fprintf(stderr, "street bars session: %s\n", what.c_str());
    return 1;
}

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
    QTemporaryDir system;
    QTemporaryDir user;
    if (!CopyFolder(argv[2], system.path()))
        return Fail("no shipped content in " + std::string(argv[2]));
    setenv("CORVANE_SYSTEM_DIR", system.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", user.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Corvane Draw");
    WindowManager manager;
    if (!manager.Started())
        return Fail("the window manager did not start");

    InstallProgramServices();
    auto program = std::make_unique<CDesktopProgram>();
    const auto frame = [&] { return program->GetMainFrame(); };
    const auto view = [&] { return program->GetActiveView(); };
    const auto drawing = [&] { return view() ? view()->GetCurrentDrawing() : nullptr; };
    const auto layerOf = [&](const char* name) { return drawing() ? drawing()->FindLayer(name) : nullptr; };
    const auto host = [&]() -> CPropertyBarHost* {
        auto* content = frame() ? dynamic_cast<kDgmEditorFrame*>(frame()->GetActiveFrameContent()) : nullptr;
        return content ? content->GetBarHost() : nullptr;
    };
    const auto bar = [&]() -> CPropertyBar* { return host() ? dynamic_cast<CPropertyBar*>(host()->GetBar()) : nullptr; };
    const auto item = [&](UINT id) -> QWidget* { return bar() ? bar()->Item(id) : nullptr; };
    const auto editor = [&]() -> kDrawingEditWnd* { return view() ? view()->GetEditorWnd() : nullptr; };
    const auto screenAt = [&](const SPoint& world) {
        SPoint point = world;
        editor()->GetSdc().LPtoDP(point);
        return editor()->viewport()->mapToGlobal(QPoint(point.x, point.y));
    };
    const auto noModal = [] { return !QApplication::activeModalWidget() && !QApplication::activePopupWidget(); };
    const auto shows = [&](auto* kind) {
        using Bar = std::remove_pointer_t<decltype(kind)>;
        auto* shown = dynamic_cast<Bar*>(bar());
        return shown && shown->isVisible() && noModal();
    };
    const auto undoSteps = [&] {
        kDrawing* shown = drawing();
        return shown ? shown->History().GetCount() - std::max(0, shown->History().GetPosition()) : -1;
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
    const auto typeInto = [&](QWidget* field, const QString& text) {
        ClickAt(Centre(field));
        XdoTool({"key", "ctrl+a"});
        XdoTool({"type", "--delay", "20", text});
    };
    const auto spinnerOf = [&](QWidget* shown) -> kSpinnerWnd* {
        for (QObject* child : shown ? shown->children() : QObjectList())
            if (auto* spinner = dynamic_cast<kSpinnerWnd*>(child))
                return spinner;
        return nullptr;
    };
    // The upper half of the bar's spinner.
    const auto spinUp = [&] {
        kSpinnerWnd* spinner = spinnerOf(bar());
        ClickAt(spinner->mapToGlobal(QPoint(spinner->width() / 2, 3)));
    };
    const auto openMenu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    const auto menuItem = [&](UINT id) -> QAction* {
        QMenu* menu = openMenu();
        if (!Exposed(menu))
            return nullptr;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->data().value<UINT>() == id && action->isEnabled())
                return action;
        return nullptr;
    };
    // The row of a list that reads the text, clicked where it is shown.
    const auto rowOf = [](QListWidget* list, const QString& text) -> QListWidgetItem* {
        for (int i = 0; list && i < list->count(); ++i)
            if (list->item(i)->text().contains(text))
                return list->item(i);
        return nullptr;
    };
    const auto clickRow = [](QListWidget* list, QListWidgetItem* row) {
        list->scrollToItem(row);
        ClickAt(list->viewport()->mapToGlobal(list->visualItemRect(row).center()));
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
              [&] { QTimer::singleShot(0, [&] { started = program->InitInstance({}); }); });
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
        clickRow(dialog->GetGroupList(), rowOf(dialog->GetGroupList(), "US"));
    });
    script.Add("the US templates' icons", [&] {
        CNewDrawingDlg* dialog = newDrawing();
        QListWidget* groups = dialog ? dialog->GetGroupList() : nullptr;
        return groups && groups->currentItem() == rowOf(groups, "US") &&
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
        return noModal() && streetA() && streetB() && QApplication::activeWindow() == frame() &&
               editor()->viewport()->isVisible();
    }, [&] {
        // Its zoom to fit comes as a posted command; the bytes do not hang on it.
        opened = BytesOf(*drawing());
        openedMembers = MembersOf(*drawing());
        openedSteps = undoSteps();
        openedLayer = drawing()->GetCurrentLayerName();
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
        const QPoint at = screenAt(pointOn(*streetA(), 0.8));
        return !splashShown() && QApplication::widgetAt(at) == editor()->viewport();
    }, [&] { ClickAt(screenAt(pointOn(*streetA(), 0.8))); });
    script.Add("the street bar", [&] { return shows((CStreetBar*)nullptr); }, [&] {
        SaveBar(bar(), pictures, "streets_street_bar");
        const CStreetNameFields& names = dynamic_cast<CStreetBar*>(bar())->NameFields();
        QWidget* field = names.Field()->isVisible() ? static_cast<QWidget*>(names.Field())
                                                    : static_cast<QWidget*>(names.List()->lineEdit());
        typeInto(field, "Main St");
    });
    script.Add("the street renamed", [&] { return streetA()->GetStreetName() == "Main St"; }, spinUp);
    script.Add("a lane added", [&] {
        return lanes(*streetA()).size() == 3 && shows((CStreetBar*)nullptr) &&
               dynamic_cast<QLabel*>(item(CStreetBar::kLanesId))->text() == "3";
    }, [&] {
        SaveBar(bar(), pictures, "streets_street_bar_lane_added");
        // A second click on the selected street, inside a lane away from its stripes,
        // selects the lane.
        kSCLane& lane = *lanes(*streetA()).front();
        ClickAt(screenAt(Along(lane.CentreLine().GetStart(), lane.CentreLine().GetEnd(), 0.7)));
    });
    int laneWidth = 0;
    script.Add("the lane bar", [&] { return shows((CLaneBar*)nullptr); }, [&] {
        SaveBar(bar(), pictures, "streets_lane_bar");
        laneWidth = lanes(*streetA()).front()->GetWidth();
        ClickAt(Centre(item(CLaneBar::kWidthArrowId)));
    });
    script.Add("the lane width menu", [&] { return menuItem(kCmdLane14Ft) != nullptr; }, [&] {
        SaveScreen(pictures, "streets_lane_width_menu");
        QMenu* menu = openMenu();
        ClickAt(menu->mapToGlobal(menu->actionGeometry(menuItem(kCmdLane14Ft)).center()));
    });
    int cornerId = 0;
    double setback = 0.0;
    script.Add("the lane 14 ft wide", [&] {
        kSCLane* lane = noModal() && streetA() ? lanes(*streetA()).front() : nullptr;
        return lane && lane->GetWidth() != laneWidth &&
               lane->GetWidth() == StreetWidthToLogical(14.0, false, drawing()->GetScale());
    }, [&] {
        SaveBar(bar(), pictures, "streets_lane_bar_14ft");
        // A curb return picked on its curve, where no street takes the click.
        kLayer* streets = layerOf(kLayer::kStreetsName);
        std::vector<kCrbRet*> corners;
        for (const auto& member : streets->Members().GetMembers())
            if (auto* corner = dynamic_cast<kCrbRet*>(member.get()))
                corners.push_back(corner);
        kCrbRet& corner = *corners.front();
        cornerId = corner.GetId();
        setback = corner.Setback1();
        const double tolerance = editor()->GetContext()->PickTolerance();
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
        ClickAt(screenAt(pick));
    });
    script.Add("the curb return bar", [&] { return shows((CCurbReturnBar*)nullptr); }, [&] {
        SaveBar(bar(), pictures, "streets_curb_return_bar");
        spinUp();
    });
    script.Add("the setbacks raised", [&] { return curbReturn(cornerId) && curbReturn(cornerId)->Setback1() > setback; },
               [&] {
                   SendWndMessage(host(), kMsgIdleUpdate, 0, 0);
                   SaveBar(bar(), pictures, "streets_curb_return_bar_raised");
                   // Street B selected, then its intersection area by a second click.
                   ClickAt(screenAt(pointOn(*streetB(), 0.8)));
               });
    const auto areaPoint = [&] {
        kSCInt& area = *streetB()->Components().IntersectionAreas().front();
        return Along(Along(area.FirstEdge().GetStart(), area.FirstEdge().GetEnd(), 0.5),
                     Along(area.SecondEdge().GetStart(), area.SecondEdge().GetEnd(), 0.5), 0.5);
    };
    script.Add("street B's bar", [&] {
        return shows((CStreetBar*)nullptr) && bar()->GetPath().back() == DWORD(streetB()->GetId());
    },
               [&] { ClickAt(screenAt(areaPoint())); });
    CIntersectionBar* areaBar = nullptr;
    const auto areaHides = [&] {
        for (kSCInt* area : streetB()->Components().IntersectionAreas())
            if (!area->HidesInteriorStripes())
                return false;
        return true;
    };
    script.Add("the intersection area bar, its stripes hidden", [&] {
        auto* shown = dynamic_cast<CIntersectionBar*>(bar());
        return shows((CIntersectionBar*)nullptr) && shown->HideStripesBox()->isChecked();
    }, [&] {
        SaveBar(bar(), pictures, "streets_intersection_bar");
        areaBar = dynamic_cast<CIntersectionBar*>(bar());
        ClickAt(Centre(areaBar->HideStripesBox()));
    });
    // Each step cuts the crossing again: the area comes under a new id, and its bar anew.
    script.Add("the area's stripes shown", [&] {
        auto* shown = dynamic_cast<CIntersectionBar*>(bar());
        return !areaHides() && shows((CIntersectionBar*)nullptr) && shown != areaBar &&
               !shown->HideStripesBox()->isChecked();
    }, [&] {
        SaveBar(bar(), pictures, "streets_intersection_bar_shown");
        areaBar = dynamic_cast<CIntersectionBar*>(bar());
        ClickAt(Centre(areaBar->HideStripesBox()));
    });
    script.Add("the area's stripes hidden again", [&] {
        auto* shown = dynamic_cast<CIntersectionBar*>(bar());
        return areaHides() && shows((CIntersectionBar*)nullptr) && shown != areaBar &&
               shown->HideStripesBox()->isChecked();
    }, [&] {
        SaveBar(bar(), pictures, "streets_intersection_bar_hidden");
        // The Symbols layer from the layer bar: its palette offers the vehicles.
        CLayerBar* layers = view()->GetLayerBar();
        clickRow(layers->GetList(), rowOf(layers->GetList(), kLayer::kSymbolsName));
    });
    const auto palette = [&]() -> CPaletteDlg* {
        auto* shown = view() ? dynamic_cast<CPaletteDlg*>(view()->GetPaletteDlg()) : nullptr;
        return shown && shown->GetLayerName() == kLayer::kSymbolsName && shown->isVisible() ? shown : nullptr;
    };
    script.Add("the symbols' palette", [&] { return palette() && rowOf(palette()->GetSetList(), "Vehicle"); }, [&] {
        clickRow(palette()->GetSetList(), rowOf(palette()->GetSetList(), "Vehicle"));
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
        to = screenAt(SPoint(a.x + b.x, a.y + b.y));
        MovePointer(from);
        XdoTool({"mousedown", "1"});
    });
    AddDropSteps(script, from, to, dragging);
    double facing = 0.0;
    script.Add("the car dropped", [&] { return car() && noModal(); }, [&] {
        if (!shows((CSymbolBar*)nullptr)) {
            SRect bounds;
            car()->GetBounds(bounds);
            ClickAt(screenAt(bounds.Center()));
        }
    });
    script.Add("the symbol bar", [&] { return shows((CSymbolBar*)nullptr); }, [&] {
        SaveBar(bar(), pictures, "streets_symbol_bar");
        facing = dynamic_cast<CSymbolBar*>(bar())->FlipButton(false)->GetAngle();
        ClickAt(Centre(dynamic_cast<CSymbolBar*>(bar())->FlipButton(false)));
    });
    script.Add("the car flipped", [&] {
        auto* shown = dynamic_cast<CSymbolBar*>(bar());
        return shown && std::fabs(shown->FlipButton(false)->GetAngle() - facing) > 0.1;
    }, [&] { SaveBar(bar(), pictures, "streets_symbol_bar_flipped"); });

    // Every step taken back, with the keyboard back in the drawing (a click on an empty
    // spot of it), and the layer the template opened with current again.
    script.Do("click beside the streets", [&] {
        const SPoint a = pointOn(*streetA(), 0.1);
        const SPoint b = pointOn(*streetB(), 0.9);
        ClickAt(screenAt(SPoint(a.x + b.x, a.y + b.y)));
    });
    script.Add("Ctrl+Z until the template is as opened", [&] {
        if (undoSteps() > openedSteps && noModal())
            XdoTool({"key", "ctrl+z"});
        return undoSteps() == openedSteps;
    }, [&] {
        CLayerBar* layers = view()->GetLayerBar();
        clickRow(layers->GetList(), rowOf(layers->GetList(), QString::fromStdString(openedLayer)));
    }, 60000);
    script.Add("the template's layer current", [&] { return drawing()->GetCurrentLayerName() == openedLayer; },
               [&] { SaveScreen(pictures, "streets_undone"); });

    // A step that fails inside the program's modal dialog ends the script only once the
    // dialog has gone: the picture is taken and the dialog closed.
    QTimer unwind;
    QObject::connect(&unwind, &QTimer::timeout, [&] {
        if (script.Failure().empty())
            return;
        static bool pictured = false;
        if (!pictured)
            SaveScreen(pictures, "streets_failed");
        pictured = true;
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    unwind.start(200);
    const bool passed = script.Run() && started;
    if (!passed)
        SaveScreen(pictures, "streets_failed");
    // The drawing's bytes are the template's; the one field allowed to differ is the id
    // counter of the layer the car went into: an undone addition leaves its id handed
    // out (ids are never given out twice), so every member must read as opened and the
    // counters but that one as they were.
    bool same = passed && drawing() && MembersOf(*drawing()) == openedMembers;
    if (same && BytesOf(*drawing()) != opened) {
        kLayer* symbols = layerOf(kLayer::kSymbolsName);
        same = symbols && symbols->Members().GetNextId() == openedCarCounter + 1;
        std::printf("street bars session: the symbols layer's id counter stands at %d, %d when opened\n",
                    symbols ? symbols->Members().GetNextId() : -1, openedCarCounter);
    }
    const bool renamed = passed && streetA() && streetA()->GetStreetName() != "Main St";
    program->ExitInstance();
    program.reset();
    if (!passed)
        return Fail(script.Failure());
    if (!same || !renamed)
        return Fail("after every undo the drawing does not read as the template as opened");
    std::printf("street bars session: every step done and undone; pictures in %s\n", argv[1]);
    return 0;
}
