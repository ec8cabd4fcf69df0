// The control as a host loads it from its module, in a host whose own folder holds no
// content and with no system folder named: the module finds the shipped content beside
// itself, so the editor shows the street tools under their caption and the symbol sets
// without any Execute call.
#include "DispatchByName.h"
#include "HostProcess.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/com/ComActivation.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <set>

namespace {

// Goes by the dynamic property "dialogItemId" and visibility, so a hidden page carrying the same
// id is passed over. A child without the property reads as 0, so 0 is no usable id here.
QWidget* ItemWithId(QWidget* window, unsigned id)
{
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isVisible() && child->property("dialogItemId").toUInt() == id)
            return child;
    }
    return nullptr;
}

// A null widget or one that is not a QListWidget gives an empty list, the same answer as a list
// with no rows yet.
QStringList Entries(QWidget* widget)
{
    QStringList entries;
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        for (int row = 0; row < list->count(); ++row)
            entries << list->item(row)->text();
    }
    return entries;
}

// The colours a picture of the widget holds: one for a blank one.
int Colours(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// Returns void because the ASSERT macros inside need it. A failed one leaves only this function,
// so the loop in the test still goes on to the next edition.
void OpenTheEditorAndReadItsPalettes(const std::string& progId);

// Each edition, the standard control and the one web pages get.
TEST(CDrawControlModuleLoadedTest, TheEditorShowsTheShippedToolsAndSymbolsWithoutAnyExecute)
{
    // Declared before the ScopedEnv objects, so it is destroyed after them and the folder outlives
    // the variables that point into it.
    TempDir dir;
    ScopedEnv noSystem("CORVANE_SYSTEM_DIR", std::nullopt);
    ScopedEnv registry("CORVANE_REGISTRY", dir.File("registry.ini"));
    ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
    ScopedEnv data("XDG_DATA_HOME", dir.File("data"));
    ScopedEnv cache("XDG_CACHE_HOME", dir.File("cache"));
    ScopedEnv cups("CUPS_SERVER", dir.File("no-cups.sock"));
    // Registration runs in a host process of its own and writes the same registry.ini that
    // CORVANE_REGISTRY names here, so it has to succeed before CLSIDFromProgID can resolve either
    // edition.
    for (const char* module : {CORVANE_COM_LIBRARY, CORVANE_QVDRAWX_MODULE, CORVANE_QVDRAWIX_MODULE}) {
        const HostRun run = RunHost(CORVANE_REGSVR, {module}, dir.File("registry.ini"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    for (const std::string edition : {"QVDRAWX.QvdrawXCtrl.1", "QVDRAWIX.QvdrawIXCtrl.1"}) {
        SCOPED_TRACE(edition);
        OpenTheEditorAndReadItsPalettes(edition);
    }
}

void OpenTheEditorAndReadItsPalettes(const std::string& progId)
{
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    IDispatch* control = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&control)),
              S_OK);
    InvokeByName(control, "ShowDrawingTemplates", DISPATCH_PROPERTYPUT, {VariantFromBool(false)});
    InvokeByName(control, "MaximizeEditorWindow", DISPATCH_PROPERTYPUT, {VariantFromBool(false)});

    QStringList streetSets, symbolSets, layers;
    int captionColours = 0;
    bool symbolsChosen = false, ran = false;
    QElapsedTimer clock;
    clock.start();
    std::function<void()> poll;
    // Runs as a small state machine inside the editor's event loop: wait for the window and its
    // lists, record the street sets and pick "Symbols", then wait for the sets to change. Each
    // pass queues at most one successor and a finishing pass queues none, which matters because
    // the lambda holds this function's locals by reference.
    poll = [&] {
        // Every wait is bounded: what is open closes, and the call returns.
        if (clock.elapsed() > 60000) {
            ADD_FAILURE() << "the editor's palettes did not show within 60 s";
            QApplication::closeAllWindows();
            return;
        }
        QMainWindow* frame = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<QMainWindow*>(top); window && window->isVisible() &&
                                                                 window->windowTitle() == "Corvane Draw")
                frame = window;
        }
        QWidget* sets = frame ? ItemWithId(frame, 1080) : nullptr;
        QWidget* layerList = frame ? ItemWithId(frame, 1043) : nullptr;
        // An empty set list counts as not ready. This also covers the later wait, where a list
        // caught between clearing and refilling would otherwise pass as different from the street
        // sets.
        if (!sets || !layerList || Entries(sets).isEmpty()) {
            QTimer::singleShot(10, poll);
            return;
        }
        if (!symbolsChosen) {
            // The palette of the layer the editor starts on: the streets'.
            streetSets = Entries(sets);
            layers = Entries(layerList);
            if (QWidget* caption = ItemWithId(frame, 1068))
                captionColours = Colours(caption);
            QDir().mkpath(CORVANE_SCREENSHOT_DIR);
            frame->grab().save(QString(CORVANE_SCREENSHOT_DIR) + "/" + QString::fromStdString(progId) + "-street-tools.png");
            symbolsChosen = true;
            auto* list = qobject_cast<QListWidget*>(layerList);
            const auto found = list->findItems("Symbols", Qt::MatchExactly);
            // Without a "Symbols" row there is nothing to wait for. Setting ran lets the layer
            // check below report the missing name instead of stopping at the assertion on ran.
            if (found.isEmpty()) {
                ran = true;
                frame->close();
                return;
            }
            list->setCurrentItem(found.front());
            QTimer::singleShot(10, poll);
            return;
        }
        // The change of entries is the only sign that the layer switch arrived, so identical sets
        // on both layers would end in the 60 s timeout.
        if (Entries(sets) == streetSets) {
            QTimer::singleShot(10, poll);
            return;
        }
        symbolSets = Entries(sets);
        frame->grab().save(QString(CORVANE_SCREENSHOT_DIR) + "/" + QString::fromStdString(progId) + "-symbols.png");
        ran = true;
        frame->close();
    };
    // Queued before OpenDrawingEditor because that call returns only once the editor is closed,
    // and the poll is what closes it.
    QTimer::singleShot(0, poll);
    InvokeByName(control, "OpenDrawingEditor", DISPATCH_METHOD);
    // Released ahead of the assertion, whose early return would otherwise skip it.
    control->Release();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(layers.contains("Streets")) << layers.join(", ").toStdString();
    EXPECT_TRUE(layers.contains("Symbols")) << layers.join(", ").toStdString();
    EXPECT_GE(streetSets.size(), 3) << streetSets.join(", ").toStdString();
    EXPECT_GE(symbolSets.size(), 5) << symbolSets.join(", ").toStdString();
    // A blank caption counts 1 colour and a caption that was not found leaves 0, so both fail.
    EXPECT_GT(captionColours, 1) << "the palette's caption is blank";
}

} // namespace
