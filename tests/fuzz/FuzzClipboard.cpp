// Clipboard data comes from any program: the bytes, offered as copied shapes and as a
// bitmap, are pasted as the editor pastes them, with and without Ctrl and Alt held, and
// what pastes is drawn, then put into a drawing that is fitted to a window, painted,
// printed and exported small (ShowDrawing). Any outcome but shapes or nothing (said in a
// message) is a fault, and so is a zero divisor.
// The shape classes are registered as the program registers them, so that every shape
// the clipboard carries reaches its own reader; the target refuses to run when one of the
// classes it names is not registered as a shape.
#include "MemoryClipboard.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/application/UnitRatios.h"
#include "common/context/kIntContext.h"
#include "common/measure/MeasureClasses.h"
#include "common/application/kScale.h"
#include "common/model/kLayer.h"
#include "common/model/kRenderCopyServices.h"
#include "common/model/kToolShapeServices.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/PackedDib.h"
#include "platform/gdi/RecordingBackEnd.h"
#include "platform/base/CRuntimeClass.h"
#include "platform/services/MessageSink.h"
#include "platform/services/ModifierKeys.h"
#include "common/model/kDrawing.h"
#include "tests/support/common/model/ShowDrawing.h"
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {

// The shapes a layer copies to the clipboard: those of the drawing model, the drawable
// shapes, the streets and their parts, and the measuring shapes.
constexpr const char* kClipboardShapeClasses[] = {
    "kFMPt",    "kStationLn", "kMultiShapeWrap", "kMultiFigWrap", "kBM",       "kCallout", "kCfTxt",
    "kCfWrap",  "kCmdBtn",    "kLnDimLine",      "kLnParking",    "kIcon",     "kLnShadow", "kLnSymb",
    "kLnTp",    "kLnWrap",    "kRSymb",          "kStrt",         "kFrStrp",   "kCrbRet",  "kSCRgn",
    "kSCLane",  "kSCShldr",   "kSCDiv",          "kSCStrp",       "kSCName",   "kSCInt",   "kTrigBase",
    "kTrigLegs",
};

// A picture shape is a shape of the bitmap's size; only its reading matters here.
class Pictures : public kToolShapeServices
{
public:
    kShape* MakePicture(HGLOBAL dib, Sdc&) override
    {
        PackedDib::Read(GlobalLock(dib), GlobalSize(dib));
        GlobalUnlock(dib);
        return nullptr;
    }
};

struct World {
    World()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz_clipboard";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
        RegisterMeasureClasses();
        for (const char* name : kClipboardShapeClasses) {
            const CRuntimeClass* cls = CRuntimeClass::FromName(name);
            if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(kShape)))
                std::abort();
        }
        dc.CreateRecordingDC(RecordingBackEnd::DefaultInfo());
        sdc = std::make_unique<Sdc>(&dc, kScale(kPaperInch, kWorldFoot, 20.0, 120), environment.Settings());
        sdc->SetZoom(1.0, RECT{0, 0, 960, 960}, SPoint(0, 0));
        environment.Provide<kDrawingCopyServices>(&copies);
        environment.Provide<kToolShapeServices>(&pictures);
        environment.EnterModule();
        context = std::make_unique<kIntContext>(environment, nullptr, sdc.get());
    }
    std::unique_ptr<QGuiApplication> app;
    CDC dc;
    std::unique_ptr<Sdc> sdc;
    kRenderCopyServices copies;
    Pictures pictures;
    kEnvironment environment;
    std::unique_ptr<kIntContext> context;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    MemoryClipboard clipboard;
    RecordingMessageSink messages;
    FakeModifierKeys keys;
    const std::vector<BYTE> bytes(data, data + size);
    clipboard.offered["QVD_Shape + docVer"] = bytes;
    clipboard.offered["image/bmp"] = bytes;
    for (bool picture : {false, true}) {
        keys.ctrl = keys.alt = picture;
        std::vector<std::unique_ptr<kShape>> out;
        const bool pasted = kLayer::PasteFromClipboard(out, *world.context, nullptr);
        if (pasted != !out.empty())
            std::abort();
        for (const auto& shape : out) {
            if (!shape || shape->GetId() != 0)
                std::abort();
            shape->Draw(*world.sdc);
        }
        world.dc.GetRecorder()->Clear();
        if (!out.empty()) {
            kDrawing drawing("Drawing", world.sdc->m_scale, world.environment);
            kLayer* layer = drawing.AddLayerByName("Layer1");
            for (auto& shape : out)
                layer->AddShape(shape.release(), false);
            ShowDrawing(drawing);
        }
    }
    return 0;
}
