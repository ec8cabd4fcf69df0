// Points measured with a laser instrument, read from its raw point file: one point a
// line, "PT=7,X=-2,Y=40,DESC="Skid"", X and Y in feet from the zero point. The file comes
// from outside: any bytes read without harm, unusable lines are skipped.
#include "kStationLn.h"
#include "common/application/kScale.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/CFile.h"
#include "platform/base/CFileReadBuffer.h"
#include "platform/base/CodePage1252.h"
#include <algorithm>
#include <istream>

std::string GetKeyValue(const std::string& line, const std::string& key, const std::string& defaultValue)
{
    if (key.empty())
        return defaultValue;
    const std::string wanted = key + "=";
    for (size_t at = line.find(wanted); at != std::string::npos; at = line.find(wanted, at + 1)) {
        // Only a whole key: at the start or after a comma and blanks.
        size_t before = at;
        while (before > 0 && line[before - 1] == ' ')
            --before;
        if (at != 0 && (before == 0 || line[before - 1] != ','))
            continue;
        const size_t begin = at + wanted.size();
        const size_t end = line.find_first_of(",\r\n", begin);
        return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    return defaultValue;
}

size_t kStationLn::ImportLtiRaw(std::istream& in, const kScale& scale)
{
    size_t added = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 2, "PT") != 0)
            continue;
        // Instruments write ASCII; anything else is taken for the Windows code page.
        if (!IsValidUtf8(line))
            line = CodePage1252ToUtf8(line);
        const std::string x = GetKeyValue(line, "X", "");
        const std::string y = GetKeyValue(line, "Y", "");
        if (x.empty() || y.empty())
            continue;
        int across = 0, along = 0;
        if (!scale.TextToLogical(x + " ft", across, false) || !scale.TextToLogical(y + " ft", along, false))
            continue;
        std::string description = GetKeyValue(line, "DESC", "");
        description.erase(std::remove(description.begin(), description.end(), '"'), description.end());
        // A positive X lies to the right of the line, where distances are negative.
        AddPoint(new kStationPt(along, SaturateToInt(-static_cast<long long>(across)), GetKeyValue(line, "PT", ""),
                                description));
        ++added;
    }
    return added;
}

bool kStationLn::ImportLtiRaw(const std::string& path, const kScale& scale, std::string& error)
{
    error.clear();
    // Only a file on disk opens: a pipe or a device could block or never end.
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        error = "Error opening " + path;
        return false;
    }
    CFileReadBuffer buffer(file);
    std::istream in(&buffer);
    return ImportLtiRaw(in, scale) > 0;
}
