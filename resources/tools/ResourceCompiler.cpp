// Build step: compiles the string table, the cursor list and the menus of resources/
// into a C++ source that defines the tables of ProgramResourceData.h.
//
//   corvane_rc <strings.txt> <cursors.txt> <menus.txt> <dialogs.txt> <output.cpp>
//
// Any damaged line or picture is reported as "file:line: error: ..." and fails the step,
// so the build never goes on with entries missing. The output is written whole or not at
// all.
#include "resources/CursorImageFile.h"
#include "resources/DialogTemplateFile.h"
#include "resources/MenuTableFile.h"
#include "resources/StringTableFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Far more than any table or picture of ours; a bigger file is a mistake.
constexpr std::uintmax_t kLargestInput = 4u << 20;

std::optional<std::string> ReadWhole(const fs::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        std::cerr << path.string() << ": error: cannot read: " << ec.message() << '\n';
        return std::nullopt;
    }
    if (size > kLargestInput) {
        std::cerr << path.string() << ": error: larger than " << kLargestInput << " bytes\n";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        std::cerr << path.string() << ": error: cannot read\n";
        return std::nullopt;
    }
    return text.str();
}

std::optional<StringTableFile> ReadTable(const fs::path& path)
{
    const auto text = ReadWhole(path);
    if (!text)
        return std::nullopt;
    StringTableFile table;
    if (!table.Parse(*text)) {
        for (const auto& error : table.Errors())
            std::cerr << path.string() << ':' << error.line << ": error: " << error.message << '\n';
        return std::nullopt;
    }
    if (table.Entries().empty()) {
        std::cerr << path.string() << ": error: no entries\n";
        return std::nullopt;
    }
    return table;
}

// A C++ string literal of the bytes: printable ASCII as it is, everything else in
// three-digit octal (which, unlike hex, cannot swallow the next character); a new
// literal starts after each line feed.
std::string Literal(const std::string& bytes)
{
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        }
        if (c == '\n' && i + 1 < bytes.size())
            out += "\"\n        \"";
    }
    return out + "\"";
}

std::optional<MenuTableFile> ReadMenus(const fs::path& path)
{
    const auto text = ReadWhole(path);
    if (!text)
        return std::nullopt;
    MenuTableFile menus;
    if (!menus.Parse(*text)) {
        for (const auto& error : menus.Errors())
            std::cerr << path.string() << ':' << error.line << ": error: " << error.message << '\n';
        return std::nullopt;
    }
    return menus;
}

std::optional<DialogTemplateFile> ReadDialogs(const fs::path& path)
{
    const auto text = ReadWhole(path);
    if (!text)
        return std::nullopt;
    DialogTemplateFile dialogs;
    if (!dialogs.Parse(*text)) {
        for (const auto& error : dialogs.Errors())
            std::cerr << path.string() << ':' << error.line << ": error: " << error.message << '\n';
        return std::nullopt;
    }
    return dialogs;
}

void WriteDialogs(std::ostringstream& out, const DialogTemplateFile& dialogs)
{
    out << "\nconst ProgramDialogItem kProgramDialogItems[] = {\n";
    size_t items = 0;
    for (const auto& dialog : dialogs.Dialogs()) {
        for (const auto& item : dialog.items) {
            out << "    {" << dialog.id << ", " << item.id << ", " << Literal(item.kind) << ", " << item.x << ", "
                << item.y << ", " << item.cx << ", " << item.cy << ", " << item.style << "u, "
                << Literal(item.text) << ", " << item.text.size() << "},\n";
            ++items;
        }
    }
    if (items == 0)
        out << "    {0, 0, \"\", 0, 0, 0, 0, 0u, \"\", 0},\n";
    out << "};\nconst std::size_t kProgramDialogItemCount = " << items << ";\n\n"
           "const ProgramDialogEntry kProgramDialogs[] = {\n";
    for (const auto& dialog : dialogs.Dialogs()) {
        out << "    {" << dialog.id << ", " << dialog.x << ", " << dialog.y << ", " << dialog.cx << ", " << dialog.cy
            << ", " << dialog.fontSize << ", " << Literal(dialog.fontFace) << ", " << Literal(dialog.caption) << ", "
            << dialog.caption.size() << "},\n";
    }
    if (dialogs.Dialogs().empty())
        out << "    {0, 0, 0, 0, 0, 0, \"\", \"\", 0},\n";
    out << "};\nconst std::size_t kProgramDialogCount = " << dialogs.Dialogs().size() << ";\n";
}

bool WriteSource(const fs::path& output, const StringTableFile& strings,
                 const std::vector<std::pair<UINT, CursorImageFile>>& cursors, const MenuTableFile& menus,
                 const DialogTemplateFile& dialogs)
{
    std::ostringstream out;
    out << "// Written by the build from resources/strings.txt, cursors.txt, menus.txt and dialogs.txt.\n"
           "#include \"resources/ProgramResourceData.h\"\n\n"
           "namespace {\n";
    for (const auto& [id, image] : cursors) {
        out << "const std::uint32_t kCursor" << id << "[] = {";
        const auto& pixels = image.Pixels();
        for (size_t i = 0; i < pixels.size(); ++i) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X,", static_cast<unsigned>(pixels[i]));
            out << (i % static_cast<size_t>(image.Width()) == 0 ? "\n    " : " ") << hex;
        }
        out << "\n};\n";
    }
    out << "} // namespace\n\n"
           "const ProgramStringEntry kProgramStrings[] = {\n";
    for (const auto& entry : strings.Entries())
        out << "    {" << entry.id << ", " << Literal(entry.text) << ", " << entry.text.size() << "},\n";
    out << "};\nconst std::size_t kProgramStringCount = " << strings.Entries().size() << ";\n\n"
           "const ProgramCursorEntry kProgramCursors[] = {\n";
    for (const auto& [id, image] : cursors) {
        out << "    {" << id << ", " << image.Width() << ", " << image.Height() << ", " << image.HotX()
            << ", " << image.HotY() << ", kCursor" << id << "},\n";
    }
    out << "};\nconst std::size_t kProgramCursorCount = " << cursors.size() << ";\n\n"
           "const ProgramMenuLine kProgramMenuLines[] = {\n";
    size_t menuLines = 0;
    for (const auto& menu : menus.Menus()) {
        for (const auto& line : menu.lines) {
            out << "    {" << menu.id << ", " << static_cast<int>(line.kind) << ", " << line.id << ", "
                << Literal(line.text) << ", " << line.text.size() << "},\n";
            ++menuLines;
        }
    }
    // An empty array is not allowed; the count says how many lines are real.
    if (menuLines == 0)
        out << "    {0, 0, 0, \"\", 0},\n";
    out << "};\nconst std::size_t kProgramMenuLineCount = " << menuLines << ";\n";
    WriteDialogs(out, dialogs);

    fs::path partial = output;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) {
            std::cerr << partial.string() << ": error: cannot write\n";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(partial, output, ec);
    if (ec) {
        std::cerr << output.string() << ": error: cannot write: " << ec.message() << '\n';
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: corvane_rc <strings.txt> <cursors.txt> <menus.txt> <dialogs.txt> <output.cpp>\n";
        return 2;
    }
    const fs::path stringsPath = argv[1];
    const fs::path cursorsPath = argv[2];
    const fs::path menusPath = argv[3];
    const fs::path dialogsPath = argv[4];
    const fs::path output = argv[5];
    // A table left from an earlier run must not be compiled in when this one fails.
    std::error_code ec;
    fs::remove(output, ec);

    const auto strings = ReadTable(stringsPath);
    const auto cursorList = ReadTable(cursorsPath);
    const auto menus = ReadMenus(menusPath);
    const auto dialogs = ReadDialogs(dialogsPath);
    if (!strings || !cursorList || !menus || !dialogs)
        return 1;

    bool ok = true;
    std::vector<std::pair<UINT, CursorImageFile>> cursors;
    for (const auto& entry : cursorList->Entries()) {
        const fs::path imagePath = cursorsPath.parent_path() / entry.text;
        const auto text = ReadWhole(imagePath);
        CursorImageFile image;
        bool usable = text.has_value();
        if (usable && !image.Parse(*text)) {
            std::cerr << imagePath.string() << ": error: " << image.Error() << '\n';
            usable = false;
        }
        if (!usable) {
            ok = false;
            std::cerr << cursorsPath.string() << ':' << entry.line << ": error: cursor " << entry.id
                      << " has no usable picture\n";
            continue;
        }
        cursors.emplace_back(entry.id, std::move(image));
    }
    if (!ok || !WriteSource(output, *strings, cursors, *menus, *dialogs))
        return 1;
    return 0;
}
