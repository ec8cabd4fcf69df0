// The registry file is the user's own: any bytes must read without a crash, and what the
// reader keeps must write out and read back the same.
#include "platform/com/CRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> messages;
    const RegistryContents contents = CRegistry::Parse(text, messages);
    const std::string written = CRegistry::Format(contents);
    std::vector<std::string> again;
    const RegistryContents reread = CRegistry::Parse(written, again);
    // What was kept writes without anything the reader would skip, and reads back whole.
    if (!again.empty() || CRegistry::Format(reread) != written)
        std::abort();
    return 0;
}
