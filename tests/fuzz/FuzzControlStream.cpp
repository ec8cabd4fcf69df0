// A control's persisted stream comes from a page or a form: any bytes must load without a
// crash, and a load that fails must leave the control exactly as it was.
#include "platform/com/CComModule.h"
#include "platform/olectl/COleControl.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

CComModule g_fuzzModule(&g_fuzzModule);

class CFuzzControl : public COleControl
{
public:
    CFuzzControl() : COleControl(g_fuzzModule, Table(), TypeAttributes{}, "Fuzz.Control", this) {}

    BOOL m_flag = TRUE;
    std::int16_t m_short = 10;
    float m_float = 0.2f;
    std::string m_text = "text";

    void DoPropExchange(CPropExchange& exchange) override
    {
        ExchangeVersion(exchange, 0x20001);
        COleControl::DoPropExchange(exchange);
        exchange.Bool("Flag", m_flag, TRUE);
        exchange.Short("Short", m_short, 10);
        exchange.Float("Float", m_float, 0.2f);
        exchange.String("Text", m_text, "text");
    }

    static const CDispatchMap<CFuzzControl>& Table()
    {
        static const CDispatchMap<CFuzzControl> table;
        return table;
    }
};

std::vector<std::uint8_t> Saved(CFuzzControl& control)
{
    std::vector<std::uint8_t> stream;
    control.Save(&stream, false);
    return stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto* control = new CFuzzControl;
    control->m_text = "before";
    const std::vector<std::uint8_t> before = Saved(*control);
    const std::vector<std::uint8_t> stream(data, data + size);
    const HRESULT hr = static_cast<IPersistStreamInit*>(control)->Load(stream);
    const std::vector<std::uint8_t> after = Saved(*control);
    // A failed load keeps nothing; a good one reads back to the same bytes.
    if (FAILED(hr) && after != before)
        std::abort();
    // (An older version of the stream is written back as the control's own.)
    const std::uint8_t ownVersion[] = {0x01, 0x00, 0x02, 0x00};
    if (SUCCEEDED(hr) && size >= 4 && std::memcmp(data, ownVersion, 4) == 0 && after != stream)
        std::abort();
    control->Release();
    return 0;
}
