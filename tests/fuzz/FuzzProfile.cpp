// Profile files come from installations and users: any bytes must read without a crash,
// and a write must leave a file that reads back what was written.
#include "platform/profile/CProfileFile.h"
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("corvane-fuzz-profile-" + std::to_string(getpid()) + ".ini"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CProfileFile file(path);
    for (const std::string& section : file.GetSectionNames()) {
        for (const std::string& key : file.GetKeyNames(section)) {
            (void)file.GetString(section, key, "");
            (void)file.GetInt(section, key, 0);
        }
    }
    const auto sections = file.GetSectionNames();
    // Names pass to the writer as C texts: compare with what reaches it.
    const std::string section = sections.empty() ? std::string("s") : std::string(sections.front().c_str());
    if (file.WriteString(section.c_str(), "FuzzKey", "value") &&
        file.GetString(section, "FuzzKey", "") != "value")
        std::abort();
    if (file.WriteString(section.c_str(), "FuzzKey", nullptr) && file.HasKey(section, "FuzzKey"))
        std::abort();
    if (file.WriteString(section.c_str(), nullptr, nullptr) &&
        !file.GetKeyNames(section).empty())
        std::abort();
    unlink(path.c_str());
    return 0;
}
