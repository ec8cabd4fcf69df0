// Build step: compiles the resource files of a folder (strings.txt, cursors.txt,
// menus.txt, dialogs.txt, accelerators.txt and bitmaps.txt with the pictures they name)
// into a C++ source that defines the tables of ProgramResourceData.h.
//
//   corvane_rc <resource folder> <output.cpp>
//
// Any damaged line or picture is reported as "file:line: error: ..." and fails the step,
// so the build never goes on with entries missing. The output is written whole or not at
// all.
#include "resources/AcceleratorTableFile.h"
#include "resources/BitmapTableFile.h"
#include "resources/CursorTableFile.h"
#include "resources/XpmImageFile.h"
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

// Gives the bytes of a file unchanged, or nothing after reporting why. The size is checked before
// anything is read, and binary mode leaves line ends to the parsers.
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
    // The test is on the input stream because an empty file sets the fail bit of the output stream
    // it is copied to. A file that did not open is caught here.
    if (!in && !in.eof()) {
        std::cerr << path.string() << ": error: cannot read\n";
        return std::nullopt;
    }
    return text.str();
}

// Reads the string table and reports all its damaged lines in one run. Unlike ReadKeywordFile it
// also refuses a table without entries.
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
    // A file of nothing but comments and blank lines parses without an error, so it needs this
    // test. WriteSource writes no filler row for strings and relies on at least one entry.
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
            // The padding to three digits matters: a tab followed by the digit 1 becomes \\0111,
            // which reads back as the two characters, while \\111 would be the letter I. The
            // longest result, \\377, fits the buffer with its terminator.
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        }
        // Neighbouring literals are joined by the C++ compiler, so the break changes only the
        // layout. A line feed at the very end opens no further literal.
        if (c == '\n' && i + 1 < bytes.size())
            out += "\"\n        \"";
    }
    return out + "\"";
}

// A keyword file read whole; none when it cannot be read or a line is damaged, each damaged
// line reported.
template <class File>
std::optional<File> ReadKeywordFile(const fs::path& path)
{
    // The type needs a default constructor, a Parse that returns false on damage, and Errors with
    // a line and a message. An empty list passes here; main refuses it for cursors, and the other
    // tables get a filler row.
    const auto text = ReadWhole(path);
    if (!text)
        return std::nullopt;
    File file;
    if (!file.Parse(*text)) {
        for (const auto& error : file.Errors())
            std::cerr << path.string() << ':' << error.line << ": error: " << error.message << '\n';
        return std::nullopt;
    }
    return file;
}

// The pixels of a picture as an array named after it.
void WritePixels(std::ostringstream& out, const std::string& name, const XpmImageFile& image)
{
    out << "const std::uint32_t " << name << "[] = {";
    const auto& pixels = image.Pixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X,", static_cast<unsigned>(pixels[i]));
        // A new output line starts at each picture row: with a width of 16, before pixels 0, 16,
        // 32 and so on. A picture without pixels never reaches the division by its width.
        out << (i % static_cast<size_t>(image.Width()) == 0 ? "\n    " : " ") << hex;
    }
    out << "\n};\n";
}

// Flattens the tables into one array in which each row repeats the id of its table. Tables of 3
// and 2 entries give five rows and a count of 5; a table without entries leaves no trace.
void WriteAccelerators(std::ostringstream& out, const AcceleratorTableFile& tables)
{
    out << "\nconst ProgramAcceleratorEntry kProgramAccelerators[] = {\n";
    size_t entries = 0;
    for (const auto& table : tables.Tables()) {
        for (const auto& entry : table.entries) {
            out << "    {" << table.id << ", " << Literal(entry.keys) << ", " << entry.command << "},\n";
            ++entries;
        }
    }
    // The filler row only gives the array an element. The count written after it stays 0, so code
    // that goes by the count never reads it.
    if (entries == 0)
        out << "    {0, \"\", 0},\n";
    out << "};\nconst std::size_t kProgramAcceleratorCount = " << entries << ";\n";
}

// Writes the bitmap rows and then one row per toolbar button. The picture at an index must belong
// to the bitmap at the same index of the table, and the kBitmap names must be numbered as
// WriteSource numbers the pixel arrays.
void WriteBitmaps(std::ostringstream& out, const BitmapTableFile& table, const std::vector<XpmImageFile>& pictures)
{
    out << "\nconst ProgramBitmapEntry kProgramBitmaps[] = {\n";
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& bitmap = table.Bitmaps()[i];
        out << "    {" << bitmap.id << ", " << Literal(bitmap.name) << ", " << pictures[i].Width() << ", "
            << pictures[i].Height() << ", kBitmap" << i << "},\n";
    }
    if (pictures.empty())
        out << "    {0, \"\", 0, 0, nullptr},\n";
    out << "};\nconst std::size_t kProgramBitmapCount = " << pictures.size() << ";\n\n"
           "const ProgramToolBarButton kProgramToolBarButtons[] = {\n";
    size_t buttons = 0;
    for (const auto& toolBar : table.ToolBars()) {
        // Each button row repeats the toolbar's id and picture size, so the rows need no separate
        // toolbar table. Their order is the order of the buttons.
        for (UINT id : toolBar.resource.buttons) {
            out << "    {" << toolBar.resource.id << ", " << toolBar.resource.cx << ", " << toolBar.resource.cy << ", "
                << id << "},\n";
            ++buttons;
        }
    }
    if (buttons == 0)
        out << "    {0, 0, 0, 0},\n";
    out << "};\nconst std::size_t kProgramToolBarButtonCount = " << buttons << ";\n";
}

// Writes two arrays: the items of all dialogs, each row led by its dialog's id, and then the
// dialogs themselves. The id is the only link between them, and the items keep their order within
// a dialog.
void WriteDialogs(std::ostringstream& out, const DialogTemplateFile& dialogs)
{
    out << "\nconst ProgramDialogItem kProgramDialogItems[] = {\n";
    size_t items = 0;
    for (const auto& dialog : dialogs.Dialogs()) {
        for (const auto& item : dialog.items) {
            // The u suffix keeps the style an unsigned literal in the written source. The last
            // number is the length of the text in bytes after its escapes were resolved, not the
            // length of the literal.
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
    // This has its own test because a dialog may have no items: then the items get a filler row
    // while the dialogs have a real one.
    if (dialogs.Dialogs().empty())
        out << "    {0, 0, 0, 0, 0, 0, \"\", \"\", 0},\n";
    out << "};\nconst std::size_t kProgramDialogCount = " << dialogs.Dialogs().size() << ";\n";
}

// Everything the output is made from, gathered by main before WriteSource runs. Cursors travel in
// pairs with their pictures; bitmaps and their pictures are separate lists matched by index.
struct Sources
{
    StringTableFile strings;
    std::vector<std::pair<CursorTableFile::Entry, XpmImageFile>> cursors;
    MenuTableFile menus;
    DialogTemplateFile dialogs;
    AcceleratorTableFile accelerators;
    BitmapTableFile bitmaps;
    std::vector<XpmImageFile> bitmapPictures; // in the order of bitmaps.Bitmaps()
};

// Composes the whole source in memory, writes it beside the output and renames it into place. It
// expects complete input: at least one string and one cursor, since those tables get no filler
// row, and one picture for each bitmap.
bool WriteSource(const fs::path& output, const Sources& sources)
{
    const auto& strings = sources.strings;
    const auto& cursors = sources.cursors;
    const auto& menus = sources.menus;
    std::ostringstream out;
    out << "// Written by the build from the resource files of resources/.\n"
           "#include \"resources/ProgramResourceData.h\"\n\n"
           "namespace {\n";
    // The pixel arrays come first because the tables further down name them. In an unnamed
    // namespace their names stay private to the written source.
    for (size_t i = 0; i < cursors.size(); ++i)
        WritePixels(out, "kCursor" + std::to_string(i), cursors[i].second);
    for (size_t i = 0; i < sources.bitmapPictures.size(); ++i)
        WritePixels(out, "kBitmap" + std::to_string(i), sources.bitmapPictures[i]);
    out << "} // namespace\n\n"
           "const ProgramStringEntry kProgramStrings[] = {\n";
    // The size counts bytes, so "é" in UTF-8 is written as \\303\\251 with the length 2.
    for (const auto& entry : strings.Entries())
        out << "    {" << entry.id << ", " << Literal(entry.text) << ", " << entry.text.size() << "},\n";
    out << "};\nconst std::size_t kProgramStringCount = " << strings.Entries().size() << ";\n\n"
           "const ProgramCursorEntry kProgramCursors[] = {\n";
    for (size_t i = 0; i < cursors.size(); ++i) {
        const auto& [entry, image] = cursors[i];
        out << "    {" << entry.id << ", " << Literal(entry.name) << ", " << image.Width() << ", " << image.Height()
            << ", " << image.HotX() << ", " << image.HotY() << ", kCursor" << i << "},\n";
    }
    out << "};\nconst std::size_t kProgramCursorCount = " << cursors.size() << ";\n\n"
           "const ProgramMenuLine kProgramMenuLines[] = {\n";
    size_t menuLines = 0;
    for (const auto& menu : menus.Menus()) {
        for (const auto& line : menu.lines) {
            // The kind goes out as the number of its enumerator, so reordering that enumeration
            // changes the meaning of the written rows.
            out << "    {" << menu.id << ", " << static_cast<int>(line.kind) << ", " << line.id << ", "
                << Literal(line.text) << ", " << line.text.size() << "},\n";
            ++menuLines;
        }
    }
    // An empty array is not allowed; the count says how many lines are real.
    if (menuLines == 0)
        out << "    {0, 0, 0, \"\", 0},\n";
    out << "};\nconst std::size_t kProgramMenuLineCount = " << menuLines << ";\n";
    WriteDialogs(out, sources.dialogs);
    WriteAccelerators(out, sources.accelerators);
    WriteBitmaps(out, sources.bitmaps, sources.bitmapPictures);

    // The suffix is added to the full name, as in out.cpp.partial. The partial file therefore lies
    // in the output's folder and the rename does not have to move data between disks.
    fs::path partial = output;
    partial += ".partial";
    {
        // The inner block closes the file before the rename. The explicit flush brings out a write
        // error, such as a full disk, while it can still be reported; the destructor would drop
        // it.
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
        // The message is already out, so the error code may be reused. The failed run leaves no
        // partial file if it can be removed.
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

// Reads a picture that a list names, relative to the list; false with the reasons
// reported against the picture and the list's line.
bool ReadPicture(const fs::path& list, const std::string& picture, int line, XpmImageFile::Kind kind,
                 const std::string& what, XpmImageFile& image)
{
    // The picture's name is taken from the folder of the list, not from the folder the build runs
    // in.
    const fs::path path = list.parent_path() / picture;
    const auto text = ReadWhole(path);
    if (text && image.Parse(*text, kind))
        return true;
    // ReadWhole has reported its own failure by now, so only a refusal by the picture parser is
    // printed here. The line after it points at the list entry in both cases.
    if (text)
        std::cerr << path.string() << ": error: " << image.Error() << '\n';
    std::cerr << list.string() << ':' << line << ": error: " << what << " has no usable picture\n";
    return false;
}

// Every toolbar's strip holds one picture of its size per button.
bool CheckStrips(const fs::path& list, const Sources& sources)
{
    // Needs a picture at the index of each bitmap, so main calls it only when all pictures were
    // read. It goes on after a mismatch, so one run reports all strips of the wrong size.
    bool ok = true;
    for (const auto& toolBar : sources.bitmaps.ToolBars()) {
        const auto& resource = toolBar.resource;
        const auto* bitmap = sources.bitmaps.FindBitmap(resource.id);
        // The distance of the found entry from the start of the list is its index, which is also
        // the index of its picture. This holds only for a pointer into that same list.
        const auto& picture = sources.bitmapPictures[static_cast<size_t>(bitmap - sources.bitmaps.Bitmaps().data())];
        const int count = BitmapTableFile::PictureCount(resource);
        // The size must match exactly: 10 pictures of 16 x 15 need a strip of 160 x 15, and a
        // wider one is refused as well.
        if (picture.Width() != count * resource.cx || picture.Height() != resource.cy) {
            std::cerr << list.string() << ':' << toolBar.line << ": error: toolbar " << resource.id << " needs a strip of "
                      << count << " pictures " << resource.cx << " x " << resource.cy << " (" << count * resource.cx
                      << " x " << resource.cy << "), bitmap " << resource.id << " is " << picture.Width() << " x "
                      << picture.Height() << '\n';
            ok = false;
        }
    }
    return ok;
}

} // namespace

// Removes the old output, reads the six lists, then the pictures they name, checks the toolbar
// strips and writes the source. Returns 2 for a wrong call, 1 for damaged input or a failed write,
// and 0 when the output is in place.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: corvane_rc <resource folder> <output.cpp>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path output = argv[2];
    // A table left from an earlier run must not be compiled in when this one fails.
    std::error_code ec;
    // The result is not looked at, since on a first run there is nothing to remove.
    fs::remove(output, ec);

    const fs::path cursorsPath = folder / "cursors.txt";
    const fs::path bitmapsPath = folder / "bitmaps.txt";
    const auto strings = ReadTable(folder / "strings.txt");
    const auto cursorList = ReadKeywordFile<CursorTableFile>(cursorsPath);
    const auto menus = ReadKeywordFile<MenuTableFile>(folder / "menus.txt");
    const auto dialogs = ReadKeywordFile<DialogTemplateFile>(folder / "dialogs.txt");
    const auto accelerators = ReadKeywordFile<AcceleratorTableFile>(folder / "accelerators.txt");
    const auto bitmaps = ReadKeywordFile<BitmapTableFile>(bitmapsPath);
    // Tested only after all six were read, so one run reports the damage in each of them.
    if (!strings || !cursorList || !menus || !dialogs || !accelerators || !bitmaps)
        return 1;

    // The values follow the order of the fields in Sources; the two empty lists are the cursors
    // and the bitmap pictures, filled below.
    Sources sources{*strings, {}, *menus, *dialogs, *accelerators, *bitmaps, {}};
    bool ok = true;
    if (cursorList->Entries().empty()) {
        std::cerr << cursorsPath.string() << ": error: no entries\n";
        ok = false;
    }
    // A cursor that fails is left out and the loop goes on to report the others. The shortened
    // list is never written, because ok is false by then.
    for (const auto& entry : cursorList->Entries()) {
        XpmImageFile image;
        if (ReadPicture(cursorsPath, entry.picture, entry.line, XpmImageFile::Kind::Cursor,
                        CursorTableFile::Describe(entry), image))
            sources.cursors.emplace_back(entry, std::move(image));
        else
            ok = false;
    }
    for (const auto& bitmap : bitmaps->Bitmaps()) {
        XpmImageFile image;
        // A bitmap without a name is reported by its number.
        const std::string key = bitmap.name.empty() ? std::to_string(bitmap.id) : bitmap.name;
        if (!ReadPicture(bitmapsPath, bitmap.picture, bitmap.line, XpmImageFile::Kind::Bitmap, "bitmap " + key, image))
            ok = false;
        // Added even when reading failed, so the pictures stay in step with the bitmaps by index.
        sources.bitmapPictures.push_back(std::move(image));
    }
    // The order matters: a picture that failed has the size 0 x 0 and would draw a second,
    // misleading message from CheckStrips. Nothing is written unless both earlier tests passed.
    if (!ok || !CheckStrips(bitmapsPath, sources) || !WriteSource(output, sources))
        return 1;
    return 0;
}
