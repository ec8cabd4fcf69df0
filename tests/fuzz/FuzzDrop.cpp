// Drag-and-drop data comes from any program: the bytes, offered as a whole drawing file
// and as a palette tool block, enter the edit window, are dragged over it and dropped or
// taken away again, as the window's drop target takes them; the drawing reader of drops
// reads them on its own too. Any outcome but an item, a tool or nothing is a fault, and so
// is anything left behind. What the reader of drops reads is fitted to a window, painted,
// printed and exported small (ShowDrawing) without a zero divisor.
#include "common/application/CQvDrawApp.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/engine/EngineServices.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "platform/base/GlobalMemory.h"
#include "platform/services/ClipboardFormats.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "tests/support/common/model/ShowDrawing.h"
#include <QApplication>
#include <QMimeData>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

struct World {
    World()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz_drop";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        InstallEngineServices(kEnvironment::Module());
        drawing = std::make_unique<kDrawing>("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
        drawing->AddLayerByName("Layer1");
        window = std::make_unique<kDrawingEditWnd>(ModuleEnvironment());
        if (!window->Create(nullptr, "Drawing", 0, QRect(0, 0, 200, 150), nullptr, kDrawingEditWnd::kWindowId))
            std::abort();
        window->SetDrawing(drawing.get(), nullptr);
        window->SetCurrentLayer("Layer1");
    }
    std::unique_ptr<QApplication> app;
    ScriptedBlockingUi ui;
    std::unique_ptr<kDrawing> drawing;
    std::unique_ptr<kDrawingEditWnd> window;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    kDrawingDropTarget& target = world.window->GetDropTarget();
    kDrawingEditWnd* window = world.window.get();
    const bool drop = size > 0 && (data[size - 1] & 1);
    for (const char* name : {"QVD_Doc6", CQvDrawApp::kToolFormatName}) {
        QMimeData offered;
        offered.setData(QString::fromStdString(FormatMimeType(name)), bytes);
        const int entered = target.OnDragEnter(window, &offered, 0, QPoint(5, 5));
        if (entered != DROPEFFECT_NONE && entered != DROPEFFECT_COPY)
            std::abort();
        target.OnDragOver(window, &offered, 0, QPoint(40, 30));
        target.OnDragOver(window, &offered, 0, QPoint(60, 50));
        if (drop)
            target.OnDrop(window, &offered, DROPEFFECT_COPY, QPoint(60, 50));
        else
            target.OnDragLeave(window);
        // Every end of a drag leaves nothing held.
        if (target.GetDragImage() || target.GetDropShape() || target.GetTracking() || !target.GetCmd().empty())
            std::abort();
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block && size)
        std::memcpy(GlobalLock(block), data, size), GlobalUnlock(block);
    std::unique_ptr<kWrkBk> workbook(kDrawingEditWnd::ReadDroppedWorkbook(ModuleEnvironment(), block));
    if (workbook) {
        for (size_t i = 0; i < workbook->GetCount(); ++i) {
            kDrawing* dropped = workbook->GetDrawingAt(int(i));
            if (!dropped)
                std::abort();
            ShowDrawing(*dropped);
        }
    }
    GlobalFree(block);
    return 0;
}
