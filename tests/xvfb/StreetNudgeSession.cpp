// A crossing street nudged and every nudge undone, in the real program on an X server with
// a window manager, driven by the server's pointer and keys: a drawing of one street across
// two others is opened and saved as it is (Ctrl+S); a click selects one of the crossing
// streets; the arrow keys nudge it 100 times, two the same way in turn (each pair one step,
// as the editor folds a nudge into the last step when it goes the same way), every nudge
// re-cutting the streets; Ctrl+Z is pressed 100 times. Saved again, the file holds the
// bytes it held before the nudges, curb returns and intersection areas with their ids and
// the layers' counters included. Pictures of the screen before, nudged and undone are kept.
#include "ProgramSession.h"
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/bars/CStreetBar.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/kStrt.h"
#include "common/streets/kStrtLayer.h"
#include <QFile>
#include <cstdio>
#include <memory>
#include <string>
#include "tests/support/common/application/ModuleEnvironment.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

constexpr int kNudges = 100;
// 24 units a foot: the crossing street at x = -1200, the other at 1200, the street across
// them along y = 0.
constexpr int kCrossingX = -1200;
const SPoint kClickAt(kCrossingX, 700);

bool WriteStreets(const std::string& path)
{
    const kScale scale(kPaperInch, kWorldFoot, 20.0, 24);
    auto* drawing = new kDrawing("Drawing", scale, ModuleEnvironment());
    auto* streets = dynamic_cast<kStrtLayer*>(drawing->AddLayerByName(kLayer::kStreetsName));
    if (!streets)
        return false;
    kSettings& settings = drawing->Environment().Settings();
    streets->AddShape(new kStrt(SPoint(-3000, 0), SPoint(3000, 0), scale, settings, 2, 240, 1, 96), false);
    streets->AddShape(new kStrt(SPoint(kCrossingX, -2400), SPoint(kCrossingX, 2400), scale, settings, 2, 240, 1, 96),
                      false);
    streets->AddShape(new kStrt(SPoint(1200, -2400), SPoint(1200, 2400), scale, settings, 2, 240, 1, 96), false);
    streets->RecalcIntersections(scale, settings);
    return streets->CurbReturns().size() == 8 && WriteDrawing(drawing, path);
}

QByteArray Read(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    const StartedSession started = StartSession(argc, argv, "street nudge session", {"streets.qvd"}, WriteStreets);
    if (!started.session)
        return started.code;
    ProgramSession& session = *started.session;
    const QString& pictures = started.pictures;
    const std::string& scene = started.drawings[0];

    const auto streets = [&] { return dynamic_cast<kStrtLayer*>(session.Layer(kLayer::kStreetsName)); };
    // The crossing street: the one whose centreline runs along y nearest the left.
    const auto crossing = [&]() -> kStrt* {
        kStrtLayer* layer = streets();
        if (!layer)
            return nullptr;
        kStrt* found = nullptr;
        for (kStrt* street : layer->Streets()) {
            const outlineFigure& line = street->Centreline();
            if (line.GetStart().x == line.GetEnd().x && (!found || line.GetStart().x < found->Centreline().GetStart().x))
                found = street;
        }
        return found;
    };
    const auto startOf = [&] { return crossing() ? crossing()->Centreline().GetStart() : SPoint(); };
    // Saves by Ctrl+S into a file removed first: the save is done once the file is back
    // (it is written aside and put in place whole).
    const auto addSave = [&](XScript& script, const std::string& what, QByteArray& into) {
        script.Add(what, [] { return KeysReachMainWindow(); }, [&] {
            QFile::remove(QString::fromStdString(scene));
            XdoTool({"key", "ctrl+s"});
        });
        script.Add(what + ": written", [&] { return QFile::exists(QString::fromStdString(scene)); },
                   [&] { into = Read(scene); });
    };

    XScript script;
    session.AddMainWindowStep(script, [&] { return crossing() && session.Editor(); });
    SPoint start;
    size_t corners = 0;
    script.Do("click the crossing street", [&] {
        start = startOf();
        corners = streets()->CurbReturns().size();
        ClickAt(session.ScreenAt(kClickAt));
    });
    script.Add("the street's bar", [&] {
        auto* bar = dynamic_cast<CStreetBar*>(session.BarWidget());
        return bar && bar->isVisible() && NoPopupOrModal();
    }, [&] { SaveScreen(pictures, "street_nudge_before"); });
    QByteArray before;
    addSave(script, "save before the nudges", before);

    // Nudges two to the right, two up, and so on; the first tells how far one goes.
    int step = 0;
    SPoint expected;
    for (int i = 0; i < kNudges; ++i) {
        const bool right = (i / 2) % 2 == 0;
        AddKeyTaken(script, "nudge " + std::to_string(i + 1), right ? "Right" : "Up", right ? Qt::Key_Right : Qt::Key_Up);
        script.Add("nudged " + std::to_string(i + 1), [&, i, right] {
            if (i == 0) {
                step = startOf().x - start.x;
                expected = start;
            }
            if (step <= 0)
                return false;
            const SPoint wanted(expected.x + (right ? step : 0), expected.y + (right ? 0 : step));
            if (startOf() != wanted)
                return false;
            expected = wanted;
            return true;
        });
    }
    script.Do("nudged 100 times", [&] {
        SaveScreen(pictures, "street_nudge_nudged");
        std::printf("%d steps to take back\n", session.UndoSteps());
        if (streets()->CurbReturns().size() != corners)
            script.Fail("the nudged street has other curb returns than before");
    });
    // Ctrl+Z goes to the window as a shortcut: each one is seen taken by the step it takes
    // back; those pressed once nothing is left to take back change nothing (and reach the
    // program before the Ctrl+S after them).
    auto stepsBefore = std::make_shared<int>(0);
    for (int i = 0; i < kNudges; ++i) {
        script.Do("undo " + std::to_string(i + 1), [&, stepsBefore] {
            *stepsBefore = session.UndoSteps();
            XdoTool({"key", "ctrl+z"});
        });
        script.Add("undone " + std::to_string(i + 1),
                   [&, stepsBefore] { return *stepsBefore == 0 || session.UndoSteps() < *stepsBefore; });
    }
    script.Add("every step undone", [&] { return session.UndoSteps() == 0 && startOf() == start; },
               [&] { SaveScreen(pictures, "street_nudge_undone"); });
    QByteArray after;
    addSave(script, "save after the undos", after);

    const bool passed = session.Run(script, pictures, "street_nudge_failed");
    session.End();
    if (!passed)
        return session.Fail(script.Failure());
    if (before.isEmpty())
        return session.Fail("nothing saved before the nudges");
    if (after != before)
        return session.Fail("the drawing saved after the undos has " + std::to_string(after.size()) + " bytes, not the " +
                            std::to_string(before.size()) + " saved before the nudges, or other ones");
    return session.Passed("100 nudges undone; the saved bytes are those from before");
}
