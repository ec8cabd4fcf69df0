// Reads arbitrary bytes as the text of a DXF file through the importer; a symbol that
// comes back is drawn, measured, copied and written as the editor would. Any outcome but
// a symbol or a refusal with its reason is a fault. The symbol is then placed in a drawing
// that is fitted to a window, painted, printed and exported small. The import makes fewer shapes here than
// the program allows, so that every input answers within a second in this slow build: the
// work of an import grows with the shapes it makes, whatever the file.
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/engine/EngineServices.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/shapes/kDxfImport.h"
#include "FuzzCountingDevice.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/gdi/CDC.h"
#include "tests/support/common/model/ShowDrawing.h"
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// The font library keeps what it looked up for the life of the process; no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "fuzz_dxf";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    InstallEngineServices(kEnvironment::Module());
    return 0;
}

namespace {
constexpr long long kFuzzShapeBound = 3000;
} // namespace

// As the import command places it: the symbol in a drawing of the scale, fitted to a
// window, painted, printed and exported small, without a zero divisor.
void ShowInDrawing(kRSymb& symbol, const kScale& scale)
{
    kDrawing drawing("Drawing", scale, kEnvironment::Module());
    kLayer* layer = drawing.AddLayerByName("Layer1");
    layer->AddShape(symbol.Clone(), false);
    ShowDrawing(drawing);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const kScale scale(kPaperInch, kWorldFoot, 20.0, 48);
    kDxfImport importer(kFuzzShapeBound);
    std::string error;
    std::unique_ptr<kRSymb> symbol(importer.ImportText(text, scale, nullptr, error));
    if (!symbol) {
        if (error.empty())
            std::abort();
        return 0;
    }
    static CDC device;
    static std::unique_ptr<Sdc> context;
    if (!context) {
        CreateFuzzCountingDC(device);
        context = std::make_unique<Sdc>(&device, scale, kEnvironment::Module().Settings());
        context->SetZoom(1.0, RECT{0, 0, 960, 960}, SPoint(0, 0));
    }
    Sdc& dc = *context;
    symbol->Draw(dc);
    SRect bounds;
    symbol->GetBoundsWithHandles(bounds, dc, true);
    std::unique_ptr<kShape> copy(symbol->Clone());
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    symbol->Serialize(ar);
    ShowInDrawing(*symbol, scale);
    return 0;
}
