// Reads arbitrary bytes as a drawing file through the document's load entry point. The
// first byte chooses the form: even, the rest is the whole file; odd, the rest is the
// body behind a valid header. A document that loads is written again untouched (held
// layer lists go back as read), then every drawing's layers are read and walked as the
// editor's first look does, each is fitted to a window, painted, printed and exported
// small (ShowDrawing), and it is written once more. Any outcome but a clean failure is a
// fault, and so is a zero divisor.
#include "common/application/CheckDrawingFileHeader.h"
#include "common/application/kEnvironment.h"
#include "common/model/CCorvaneDoc.h"
#include "common/engine/EngineServices.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "tests/support/common/model/ShowDrawing.h"
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// The valid header a body is put behind.
std::vector<BYTE> Header()
{
    using namespace DrawingFileHeader;
    std::vector<BYTE> header = {kVersion, BYTE(kLetters[0]), BYTE(kLetters[1]), BYTE(kLetters[2])};
    const auto append = [&header](const auto value) {
        const auto* bytes = reinterpret_cast<const BYTE*>(&value);
        header.insert(header.end(), bytes, bytes + sizeof value);
    };
    append(kSignatureWord);
    append(kSignatureHalf1);
    append(kSignatureHalf2);
    return header;
}

void Save(CCorvaneDoc& doc)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    doc.SerializeGuarded(ar);
}

void Walk(kWrkBk& workbook)
{
    for (size_t i = 0; i < workbook.GetCount(); ++i) {
        kDrawing* drawing = workbook.GetDrawingAt(static_cast<int>(i));
        SRect bounds;
        drawing->GetBounds(bounds);
        drawing->GetCurrentLayerName();
        for (kLayer* layer : drawing->GetLayers()) {
            layer->GetBounds(bounds);
            layer->Members().GetCount();
        }
        ShowDrawing(*drawing);
    }
}

} // namespace

// The engine installed as the program's start-up installs it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Painting and exporting measure text with the screen's fonts.
    static int argc = 1;
    static char name[] = "fuzz_document";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    InstallEngineServices(kEnvironment::Module());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<BYTE> bytes;
    if (data[0] & 1)
        bytes = Header();
    bytes.insert(bytes.end(), data + 1, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CCorvaneDoc doc{ModuleEnvironment()};
    std::string error;
    if (!doc.LoadFromFile(file, error)) {
        // A file refused is refused with a reason.
        if (error.empty())
            std::abort();
        return 0;
    }
    Save(doc);
    if (kWrkBk* workbook = doc.GetWrkBk())
        Walk(*workbook);
    Save(doc);
    return 0;
}
