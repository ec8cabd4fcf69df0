// The internet edition takes its data from web pages: the persisted stream of the page's
// object and the text handed to LoadFromString. The first byte chooses the form: 0 the
// rest as the control's persisted stream; 1 a wide string whose characters are the rest's
// bytes; 2 the same as an 8-bit string; 3 the rest turned into its text form and handed
// over as a wide string (so the archive behind the letters is what varies). Strings go in
// by name through the edition's dispatch interface, as a page's script calls it. A load
// that fails must leave the control as it was, its properties and its drawing; one that
// succeeds must store again.
#include "FuzzStringForms.h"
#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"
#include "control/CQvdrawIXCtrl.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

VARIANT Invoke(IDispatch* object, const char16_t* name, VARIANT* argument, HRESULT& hr)
{
    const OLECHAR* names[] = {name};
    DISPID id = 0;
    VARIANT result;
    hr = object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
    if (FAILED(hr))
        return result;
    DISPPARAMS params;
    params.rgvarg = argument;
    params.cArgs = argument ? 1 : 0;
    EXCEPINFO exception{};
    hr = object->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &params, &result, &exception, nullptr);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return result;
}

// The control's whole state a page can see again: its stream and its drawing's text.
std::pair<std::vector<std::uint8_t>, std::u16string> State(CQvdrawIXCtrl& control)
{
    std::vector<std::uint8_t> stream;
    control.Save(&stream, false);
    HRESULT hr = S_OK;
    VARIANT text = Invoke(&control, u"StoreToString", nullptr, hr);
    if (FAILED(hr) || text.vt != VT_BSTR)
        std::abort();
    std::u16string letters(text.bstrVal, SysStringLen(text.bstrVal));
    VariantClear(&text);
    return {stream, letters};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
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

    auto* control = new CQvdrawIXCtrl;
    control->m_nEditorWindowLeft = 77;
    const auto before = State(*control);

    HRESULT hr = S_OK;
    if (form == 0) {
        hr = static_cast<IPersistStreamInit*>(control)->Load(std::vector<std::uint8_t>(rest, rest + count));
    } else {
        VARIANT value = StringFormVariant(form, rest, count);
        VARIANT result = Invoke(control, u"LoadFromString", &value, hr);
        VariantClear(&result);
        VariantClear(&value);
        // Only the load's own error may come back.
        if (FAILED(hr) && hr != DISP_E_EXCEPTION)
            std::abort();
    }
    const auto after = State(*control);
    if (FAILED(hr) && after != before)
        std::abort();
    control->Release();
    return 0;
}
