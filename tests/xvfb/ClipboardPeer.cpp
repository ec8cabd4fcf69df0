// Two running copies of the editor exchange shapes through the real clipboard: this
// program copies two measurement points from a drawing at 24 units a foot in a child
// process of itself, which keeps serving the clipboard until its input closes, and
// pastes them here into a window at 120 units a foot. Run under an X server (Xvfb):
// only a real one carries private formats between processes.
#include "common/context/Sdc.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/context/kIntContext.h"
#include "common/application/kScale.h"
#include "common/engine/EngineServices.h"
#include "common/model/kDrawing.h"
#include "common/model/kFMPt.h"
#include "common/model/kLayer.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingBackEnd.h"
#include "XScript.h"
#include <QGuiApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

// The window system's message bus keeps a buffer for the life of the process; that is no
// leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

const kScale kCoarse(kPaperInch, kWorldFoot, 20.0, 24);
const kScale kFine(kPaperInch, kWorldFoot, 20.0, 120);

struct Window {
    explicit Window(const kScale& scale)
    {
        dc.CreateRecordingDC(RecordingBackEnd::DefaultInfo());
        sdc = std::make_unique<Sdc>(&dc, scale, ModuleSettings());
        sdc->SetZoom(1.0, RECT{0, 0, 640, 480}, SPoint(0, 0));
    }
    CDC dc;
    std::unique_ptr<Sdc> sdc;
};

int Copy(QGuiApplication& app)
{
    Window window(kCoarse);
    kDrawing drawing("Drawing", kCoarse, ModuleEnvironment());
    kLayer* layer = drawing.AddLayerByName("Layer");
    const int a = layer->AddShape(new kFMPt(SPoint(10, 10), kFMPt::kMarkPlus, kFMPt::kFrameNone), false);
    const int b = layer->AddShape(new kFMPt(SPoint(-40, 7), kFMPt::kMarkDot, kFMPt::kFrameCircle), false);
    kLayer::WriteShapesToClipboard(layer->Members(), *window.sdc, drawing, layer->GetName(),
                                   {static_cast<DWORD>(a), static_cast<DWORD>(b)});
    // Serve the clipboard until the other side closes our input.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

int Exchange(const char* self)
{
    QProcess copier;
    copier.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copier.start(self, {"copy"});
    if (!copier.waitForReadyRead(kWaitMs) || !copier.readAll().startsWith("ready")) {
        std::fprintf(stderr, "the copying process did not get ready\n");
        return 1;
    }
    Window window(kFine);
    kIntContext context(ModuleEnvironment(), nullptr, window.sdc.get());
    std::vector<std::unique_ptr<kShape>> pasted;
    const SPoint at(1000, 1000);
    const bool ok = kLayer::PasteFromClipboard(pasted, context, &at);
    copier.closeWriteChannel();
    if (!copier.waitForFinished(kWaitMs) || copier.exitStatus() != QProcess::NormalExit || copier.exitCode() != 0) {
        std::fprintf(stderr, "the copying process did not end cleanly\n");
        return 1;
    }

    // Five times the size at the finer scale, centred on the point.
    const std::vector<SPoint> expected = {SPoint(1125, 1008), SPoint(875, 993)};
    bool same = ok && pasted.size() == expected.size();
    for (size_t i = 0; same && i < pasted.size(); ++i) {
        const auto* point = dynamic_cast<const kFMPt*>(pasted[i].get());
        same = point && point->GetPosition() == expected[i] && point->GetId() == 0;
        if (point)
            std::printf("pasted (%d, %d)\n", point->GetPosition().x, point->GetPosition().y);
    }
    if (!same) {
        std::fprintf(stderr, "pasted %zu shapes, not the two copied\n", pasted.size());
        return 1;
    }
    std::printf("two shapes exchanged\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    InstallEngineServices(kEnvironment::Module());
    if (argc > 1 && std::strcmp(argv[1], "copy") == 0)
        return Copy(app);
    return Exchange(argv[0]);
}
