// Reads arbitrary bytes through the control's string and byte-array loaders, as a host
// hands them over. The first byte chooses the form: 0 a byte array of the rest; 1 a wide
// string whose characters are the rest's bytes; 2 the same as an 8-bit string; 3 the rest
// turned into its text form and handed over as a wide string (so the archive behind the
// letters is what varies). A load that fails must leave the document's bytes as they were;
// one that succeeds must store again, and its drawing is fitted to a window, painted,
// printed and exported small (ShowDrawing) without a zero divisor.
#include "common/engine/EngineServices.h"
#include "FuzzStringForms.h"
#include "common/application/kEnvironment.h"
#include "control/CControlDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "tests/support/common/model/ShowDrawing.h"
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "fuzz_control_load";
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
    const int form = data[0] % 4;
    const uint8_t* rest = data + 1;
    const size_t count = size - 1;

    VARIANT value;
    if (form == 0) {
        value.vt = VT_ARRAY | VT_UI1;
        value.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(count));
        if (count)
            std::memcpy(value.parray->pvData, rest, count);
    } else {
        value = StringFormVariant(form, rest, count);
    }

    CControlDoc doc{ModuleEnvironment()};
    doc.CreateDefaultContents();
    const std::vector<BYTE> before = doc.StoreToBytes();
    std::string message;
    const bool loaded = form == 0 ? doc.LoadFromByteArray(value, message) : doc.LoadFromString(value, message);
    VariantClear(&value);
    if (!loaded) {
        if (doc.StoreToBytes() != before)
            std::abort();
        return 0;
    }
    doc.StoreToBytes();
    if (kWrkBk* workbook = doc.GetWrkBk()) {
        for (size_t i = 0; i < workbook->GetCount(); ++i)
            ShowDrawing(*workbook->GetDrawingAt(static_cast<int>(i)));
    }
    return 0;
}
