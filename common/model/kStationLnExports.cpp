// The point table of a station line for spreadsheets (SYLK), plain text (tab-separated)
// and word processors (an RTF table).
#include "kStationLn.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/CodePage1252.h"
#include "platform/base/NumberFormat.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 5;
using Row = std::array<std::string, kColumns>;

// A quoted SYLK value ends at a quote followed by a single semicolon, a record at a line
// break: semicolons are doubled (spreadsheets read ";;" in a value as one), line breaks
// become blanks. Quotes stay single: a reader takes the value up to the last one.
std::string SylkValue(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one break.
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            out += ' ';
        } else {
            out += c;
            if (c == ';')
                out += ';';
        }
    }
    return out;
}

// Plain text in RTF: the control characters behind a backslash, tabs and line breaks as
// their control words, everything beyond printable ASCII as \uN? (N a signed 16-bit
// UTF-16 unit, ? what a reader without Unicode shows), so no value adds groups, fields
// or control words of its own.
std::string RtfValue(const std::string& value)
{
    const std::u16string units = Utf8ToUtf16(value);
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit == '\\' || unit == '{' || unit == '}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == '\t') {
            out += "\\tab ";
        } else if (unit == '\r' || unit == '\n') {
            if (unit == '\r' && i + 1 < units.size() && units[i + 1] == '\n')
                ++i;
            out += "\\line ";
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            out += FormatPrintf("\\u%d?", static_cast<int>(static_cast<std::int16_t>(unit)));
        }
    }
    return out;
}

std::vector<Row> ExportRows(const kStationLn& line, const kScale& scale, bool metric)
{
    const std::vector<std::string> sides = line.GetSideWords();
    std::vector<Row> rows;
    rows.reserve(line.Points().size());
    for (const auto& point : line.Points()) {
        const long long distance = point->m_nDistance;
        rows.push_back({point->m_strId, point->m_strDescription,
                        line.StationText(point->m_nStation, scale, metric, true), sides[point->SideIndex()],
                        kStationLn::LengthText(SaturateToInt(distance < 0 ? -distance : distance), scale, metric,
                                               true)});
    }
    return rows;
}

} // namespace

std::string kStationLn::ExportSylk(const kScale& scale, bool metric) const
{
    const std::vector<Row> rows = ExportRows(*this, scale, metric);
    std::string text = FormatPrintf("ID;PCorvane Draw\r\nB;Y%d;X%d\r\n", static_cast<int>(rows.size()) + 2, kColumns);
    text += FormatPrintf("C;Y1;X1;K\"Station Line Increment: %d\"\r\n", m_nIncrement);
    const Row header = {"ID", "Description", "Station", "Dir", "Distance"};
    for (int c = 0; c < kColumns; ++c)
        text += FormatPrintf("C;Y2;X%d;K\"", c + 1) + header[c] + "\"\r\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < kColumns; ++c)
            text += FormatPrintf("C;Y%d;X%d;K\"", static_cast<int>(i) + 3, c + 1) + SylkValue(rows[i][c]) + "\"\r\n";
    }
    return text + "E\r\n";
}

std::string kStationLn::ExportTabText(const kScale& scale, bool metric) const
{
    std::string text = FormatPrintf("Station Line Increment: %d\r\n\r\n", m_nIncrement);
    text += "ID\tDescription\tStation\tDir\tDistance\r\n";
    for (const Row& row : ExportRows(*this, scale, metric))
        text += row[0] + '\t' + row[1] + '\t' + row[2] + '\t' + row[3] + '\t' + row[4] + "\r\n";
    return text;
}

std::string kStationLn::ExportRtf(const kScale& scale, bool metric) const
{
    static const char* const kRowStart =
        "\\trowd \\trgaph30\\trleft-30\\trrh262\\cellx500\\cellx5000\\cellx6250\\cellx7500\\cellx8750\\intbl ";
    static const char* const kRowEnd = "\\intbl \\row";
    static const char* const kFirstCell = "\\qc \\f0\\fs20 \\cf ";
    static const char* const kLeftCell = "\\ql ";
    static const char* const kCentredCell = "\\qc ";
    static const char* const kCellEnd = "\\cell ";

    std::string text = FormatPrintf("{\\rtf1\\par Station Line Increment: %d\\par \\par ", m_nIncrement);
    text += kRowStart;
    text += std::string(kFirstCell) + "ID" + kCellEnd;
    for (const char* word : {"Description", "Station", "Direction", "Distance"})
        text += std::string(kCentredCell) + word + kCellEnd;
    text += kRowEnd;
    for (const Row& row : ExportRows(*this, scale, metric)) {
        text += kRowStart;
        text += kFirstCell + RtfValue(row[0]) + kCellEnd;
        text += kLeftCell + RtfValue(row[1]) + kCellEnd;
        for (int c = 2; c < kColumns; ++c)
            text += kCentredCell + RtfValue(row[c]) + kCellEnd;
        text += kRowEnd;
    }
    return text + "}";
}
