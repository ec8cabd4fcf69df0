// Tools > Options as a user meets it in the real program, on an X server with a window
// manager, driven only by the server's pointer and keys: the sheet opens from the Tools
// menu; each page is shown by a click on its tab and pictured; "Gray Inactive Layers" is
// cleared on the Editor page, a travel lane width typed on the Streets page, and OK makes
// one "Settings Change" step whose values are in the profile file; Ctrl+Z takes it back.
#include "ProgramSession.h"
#include "common/application/UnitRatios.h"
#include "common/application/kSettings.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCfWrap.h"
#include "desktop/CDesktopProgram.h"
#include "desktop/CMainFrame.h"
#include "desktop/CQvDrawView.h"
#include "common/shell/CQvProperty.h"
#include "common/shell/ProgramServices.h"
#include "platform/ui/CDialogTemplate.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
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

bool WriteScene(const std::string& path)
{
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleEnvironment());
    drawing->AddLayerByName("Sketch")->AddShape(new kCfWrap(SRect(500, 3000, 2500, 1000)), false);
    drawing->AddLayerByName("Notes");
    return WriteDrawing(drawing, path);
}

} // namespace

int main(int argc, char** argv)
{
    const StartedSession started = StartSession(argc, argv, "options session", {"scene.qvd"}, WriteScene);
    if (!started.session)
        return started.code;
    ProgramSession& session = *started.session;
    const QString& pictures = started.pictures;
    const auto sheet = [] { return dynamic_cast<CQvProperty*>(ActiveModal<QDialog>()); };
    // The store the program gave the drawing shown.
    const auto settings = [&]() -> kSettings& { return session.Drawing()->Environment().Settings(); };
    const auto gray = [&] { return settings().GetInt("Visual", "GrayInactiveLayers", -1); };
    const auto undoText = [&] {
        std::string text;
        if (session.Drawing())
            session.Drawing()->History().GetUndoText(text);
        return text;
    };
    const auto control = [&](COptionsPage& page, UINT id) { return CDialogTemplate::GetDlgItem(page, id); };
    const QString userProfile = session.UserPath("Halvorn/QVD2/DE/qvd2de.ini");
    // The page of the tab, once it is the one shown on the screen.
    const auto shownPage = [&](int tab) -> COptionsPage* {
        CQvProperty* shown = sheet();
        if (!shown || shown->Tabs()->currentIndex() != tab)
            return nullptr;
        COptionsPage* page = shown->Pages().at(size_t(tab));
        return page->isVisible() && page->IsInitialised() ? page : nullptr;
    };

    XScript script;
    session.AddMainWindowStep(script);
    script.Do("Tools", [] { XdoTool({"key", "alt+t"}); });
    script.Add("the Tools menu open", [] { return ShownMenu("&Tools") != nullptr; }, [&] {
        SaveScreen(pictures, "options_tools_menu");
        XdoTool({"key", "o"});
    });
    script.Add("the options sheet open", [&] { return sheet() && shownPage(0); }, [&] {
        if (sheet()->windowTitle() != "Corvane Draw Options")
            script.Fail("the sheet is titled " + sheet()->windowTitle().toStdString());
        SaveScreen(pictures, "options_print");
    });
    const char* names[] = {"print", "export", "editor", "text", "streets", "templates"};
    for (int tab = 1; tab < 6; ++tab) {
        script.Do(std::string("click the tab of ") + names[tab], [&, tab] {
            QTabBar* bar = sheet()->Tabs()->tabBar();
            ClickAt(bar->mapToGlobal(bar->tabRect(tab).center()));
        });
        script.Add(std::string("the page ") + names[tab], [&, tab] { return shownPage(tab) != nullptr; },
                   [&, tab] { SaveScreen(pictures, QString("options_") + names[tab]); });
    }
    // Gray Inactive Layers cleared by a click on its box.
    script.Do("click the tab of editor", [&] {
        QTabBar* bar = sheet()->Tabs()->tabBar();
        ClickAt(bar->mapToGlobal(bar->tabRect(2).center()));
    });
    script.Add("the editor page again", [&] { return shownPage(2) != nullptr; }, [&] {
        QWidget* box = control(*shownPage(2), CEditorPage::IDC_GRAY_INACTIVE);
        ClickAt(box->mapToGlobal(QPoint(6, box->height() / 2)));
    });
    script.Add("Gray Inactive Layers cleared", [&] {
        auto* box = qobject_cast<QAbstractButton*>(control(*shownPage(2), CEditorPage::IDC_GRAY_INACTIVE));
        return box && !box->isChecked();
    }, [&] {
        SaveScreen(pictures, "options_editor_changed");
        QTabBar* bar = sheet()->Tabs()->tabBar();
        ClickAt(bar->mapToGlobal(bar->tabRect(4).center()));
    });
    // A travel lane width typed, checked when the field is left.
    script.Add("the streets page again", [&] { return shownPage(4) != nullptr; }, [&] {
        ClickAt(Centre(control(*shownPage(4), CStreetsPage::IDC_LANE)));
    });
    script.Add("the lane width has the focus", [&] {
        QWidget* lane = shownPage(4) ? control(*shownPage(4), CStreetsPage::IDC_LANE) : nullptr;
        return lane && lane->hasFocus();
    }, [] {
        XdoTool({"key", "ctrl+a"});
        XdoTool({"type", "--delay", "20", "12 ft"});
        XdoTool({"key", "Tab"});
    });
    script.Add("the lane width checked", [&] {
        auto* lane = qobject_cast<QLineEdit*>(control(*shownPage(4), CStreetsPage::IDC_LANE));
        return lane && lane->text() == "12.0 ft" && !lane->hasFocus();
    }, [&] {
        SaveScreen(pictures, "options_streets_changed");
        ClickAt(Centre(sheet()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)));
    });
    script.Add("OK: one Settings Change step", [&] { return KeysReachMainWindow() && undoText() == "Undo Settings Change"; }, [&] {
        if (gray() != 0)
            script.Fail("Gray Inactive Layers is still set");
        if (settings().GetString("StreetDefaults", "TravelLaneWidth", "") != "12.0 ft")
            script.Fail("the lane width was not taken");
        // The user's profile takes them; the system folder's stays as installed.
        QFile profile(userProfile);
        if (!profile.open(QIODevice::ReadOnly))
            script.Fail("no user profile file");
        const QByteArray text = profile.readAll();
        if (!text.contains("GrayInactiveLayers=0") || !text.contains("TravelLaneWidth=12.0 ft"))
            script.Fail("the user's profile file lacks the values set");
        QFile shared(session.SystemPath("qvd2de.ini"));
        if (shared.open(QIODevice::ReadOnly) && shared.readAll().contains("GrayInactiveLayers"))
            script.Fail("the system folder's profile was written");
        SaveScreen(pictures, "options_applied");
        XdoTool({"key", "ctrl+z"});
    });
    script.Add("Ctrl+Z takes the change back", [&] { return gray() == 1 && undoText() != "Undo Settings Change"; },
               [&] {
                   SaveScreen(pictures, "options_undone");
                   // Written back, so the next start keeps the undo.
                   QFile profile(userProfile);
                   if (!profile.open(QIODevice::ReadOnly) || !profile.readAll().contains("GrayInactiveLayers=1"))
                       script.Fail("the undo did not reach the user's profile");
               });

    const bool passed = session.Run(script, pictures, "options_failed");
    session.End();
    if (!passed)
        return session.Fail(script.Failure());
    return session.Passed("every step done; pictures in " + pictures.toStdString());
}
