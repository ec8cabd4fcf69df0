// Reads arbitrary bytes as an instrument's raw point file into a station line, then writes
// the points out in all three export forms. Nothing may crash; no value may break its
// form: the spreadsheet keeps one record a line, the RTF its groups.
#include "common/application/kScale.h"
#include "common/application/UnitRatios.h"
#include "common/model/kStationLn.h"
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Braces outside escapes never close more than they opened and end balanced.
bool BalancedRtf(const std::string& rtf)
{
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("corvane-fuzz-lti-" + std::to_string(getpid()) + ".raw")).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const kScale scale(kPaperInch, kWorldFoot, 10.0, 100);
    kStationLn line;
    line.m_nIncrement = size > 0 ? data[0] : 0;
    std::string error;
    const bool added = line.ImportLtiRaw(path, scale, error);
    unlink(path.c_str());
    if (added == line.Points().empty() || !error.empty())
        std::abort();
    for (bool metric : {false, true}) {
        const std::string sylk = line.ExportSylk(scale, metric);
        size_t records = 0;
        for (char c : sylk)
            records += c == '\n';
        if (records != 9 + 5 * line.Points().size())
            std::abort();
        (void)line.ExportTabText(scale, metric);
        if (!BalancedRtf(line.ExportRtf(scale, metric)))
            std::abort();
    }
    return 0;
}
