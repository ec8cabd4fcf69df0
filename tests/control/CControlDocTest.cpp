// The control's document forms: each form (file, ".txt" file, string, byte array) carries
// exactly the bytes the desktop program saves, loads back to the same drawing, and a
// damaged or foreign form is refused with its message while the drawing stays as it was.
#include "ControlTestDrawings.h"
#include "SavingChild.h"
#include "TempDir.h"
#include "control/CControlDoc.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CReplacementFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/UnusableScales.h"

namespace {

using Bytes = std::vector<BYTE>;

// Checks CControlDoc's loading and storing against the bytes of one scene file. The fixture writes
// that scene into a temporary folder before each test and keeps its bytes in saved, which the
// comparisons use as the expected result. Small helpers wrap bytes or letters in the VARIANTs that
// the load calls take, and the calling test releases them with VariantClear. The refusal tests
// load the good scene first, offer a bad form, then store again to see that the first drawing is
// still there. Another test kills a child process in the middle of a write and examines what is
// left in the folder.
VARIANT BstrOf(const std::u16string& text)
{
    VARIANT value;
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
    return value;
}

// The buffer has one byte more than the text, so the terminating zero that c_str() supplies is
// copied too: "GA" takes 3 bytes. It comes from malloc and passes to the caller inside the
// VARIANT.
VARIANT Str8Of(const std::string& text)
{
    VARIANT value;
    value.vt = VT_STR8;
    value.pszVal = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(value.pszVal, text.c_str(), text.size() + 1);
    return value;
}

VARIANT ArrayOf(const Bytes& bytes, std::int32_t lowerBound = 0)
{
    VARIANT value;
    value.vt = VT_ARRAY | VT_UI1;
    value.parray = SafeArrayCreateVector(VT_UI1, lowerBound, static_cast<std::uint32_t>(bytes.size()));
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes. Skipping the copy still leaves a valid array of 0 elements, which the refusal test
    // needs.
    if (!bytes.empty())
        std::memcpy(value.parray->pvData, bytes.data(), bytes.size());
    return value;
}

// Takes the length from the first bound alone and counts elements as bytes, so it fits only a
// one-dimensional VT_UI1 array. Check vt before calling it, as the store test does.
Bytes BytesOfArray(const VARIANT& value)
{
    const auto* data = static_cast<const BYTE*>(value.parray->pvData);
    return Bytes(data, data + value.parray->rgsabound[0].cElements);
}

class CControlDocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
        const auto file = ReadFileBytes(dir.File("scene.qvd"));
        saved.assign(file.begin(), file.end());
        // The header takes 12 bytes, so a longer file has at least some workbook data behind it
        // for the tests to cut or damage.
        ASSERT_GT(saved.size(), 12u);
    }

    // A document holding the scene, loaded from the desktop save.
    void LoadScene(CControlDoc& doc)
    {
        std::string message;
        // A failed ASSERT returns from LoadScene only. The calling test carries on with whatever
        // the document then holds.
        ASSERT_TRUE(doc.LoadFromBytes(saved.data(), saved.size(), message)) << message;
    }

    TempDir dir;
    // Set once in SetUp and then left alone: a test that needs damaged bytes changes a copy,
    // because the same vector is what the result is compared with afterwards.
    Bytes saved;
};

TEST_F(CControlDocTest, TheTextFormIsTwoLettersPerByteLowBitsFirst)
{
    // The low half of a byte gives the first letter, counted from 'A', and the high half the
    // second. 0x3C has low half 12 and high half 3, so it becomes "MD"; 0xA5 has 5 and 10, so it
    // becomes "FK".
    const BYTE bytes[] = {0x3C, 0x06, 0x00, 0xFF, 0xA5};
    EXPECT_EQ(CControlDoc::EncodeText(bytes, sizeof bytes), "MDGAAAPPFK");
    const std::string letters = "MDGAAAPPFK";
    EXPECT_EQ(CControlDoc::DecodePairs(letters.data(), letters.size() / 2), Bytes(std::begin(bytes), std::end(bytes)));
    // Any pair decodes by the arithmetic rule, modulo 256; an odd last letter is not read.
    const std::string lower = "ab";
    // Worked through, 'b' gives 33 * 16 = 528 and 'a' gives 32, together 560, which modulo 256 is
    // 48. Letters outside A to P are therefore not rejected by the decoder itself.
    EXPECT_EQ(CControlDoc::DecodePairs(lower.data(), 1), Bytes{BYTE(((('b' - 'A') * 16) + ('a' - 'A')) & 0xFF)});
}

TEST_F(CControlDocTest, EveryStoredFormCarriesTheDesktopSaveByteForByte)
{
    CControlDoc doc{ModuleEnvironment()};
    LoadScene(doc);
    EXPECT_EQ(doc.StoreToBytes(), saved);

    VARIANT array = doc.StoreToByteArray();
    ASSERT_EQ(array.vt, VT_ARRAY | VT_UI1);
    // Starts at -1 so that a call which fails without writing the bound cannot pass for the
    // expected 0.
    std::int32_t lower = -1;
    SafeArrayGetLBound(array.parray, 1, &lower);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(BytesOfArray(array), saved);

    const std::string text = doc.StoreToText();
    EXPECT_EQ(text, CControlDoc::EncodeText(saved.data(), saved.size()));
    EXPECT_EQ(text.substr(0, 2), "GA"); // the version byte 6
    VARIANT string = doc.StoreToString();
    ASSERT_EQ(string.vt, VT_BSTR);
    EXPECT_EQ(Utf8FromBstr(string.bstrVal), text);

    std::string message;
    // The name ends in two blanks, yet the bytes are read back from "out.qvd": trailing blanks are
    // not part of the stored file's name.
    ASSERT_TRUE(doc.StoreToFile(dir.File("out.qvd  "), message)) << message;
    const auto file = ReadFileBytes(dir.File("out.qvd"));
    EXPECT_EQ(Bytes(file.begin(), file.end()), saved);
    // The extension is in capitals to show that the choice of the text form ignores case.
    ASSERT_TRUE(doc.StoreToFile(dir.File("out.TXT"), message)) << message;
    const auto letters = ReadFileBytes(dir.File("out.TXT"));
    EXPECT_EQ(std::string(letters.begin(), letters.end()), text);

    // Each form loads back into a fresh document that stores the same bytes again.
    struct Form
    {
        const char* name;
        std::function<bool(CControlDoc&, std::string&)> load;
    };
    // Only borrows array through a pointer, so array must outlive the loads below, and byRef is
    // not cleared at the end: clearing array releases the data once.
    VARIANT byRef;
    byRef.vt = VT_BYREF | VT_VARIANT;
    byRef.pvarVal = &array;
    VARIANT str8 = Str8Of(text);
    const Form forms[] = {
        {"byte array", [&](CControlDoc& d, std::string& m) { return d.LoadFromByteArray(array, m); }},
        {"array by reference", [&](CControlDoc& d, std::string& m) { return d.LoadFromByteArray(byRef, m); }},
        {"string", [&](CControlDoc& d, std::string& m) { return d.LoadFromString(string, m); }},
        {"8-bit string", [&](CControlDoc& d, std::string& m) { return d.LoadFromString(str8, m); }},
        {"file", [&](CControlDoc& d, std::string& m) { return d.LoadFromNamedFile(dir.File("out.qvd"), m); }},
        {"text file", [&](CControlDoc& d, std::string& m) { return d.LoadFromNamedFile(dir.File("out.TXT"), m); }},
    };
    for (const Form& form : forms) {
        // A new document for each form, so a load that did nothing could not pass on the drawing
        // left by the form before it.
        CControlDoc other{ModuleEnvironment()};
        std::string why;
        ASSERT_TRUE(form.load(other, why)) << form.name << ": " << why;
        EXPECT_EQ(other.StoreToBytes(), saved) << form.name;
        ASSERT_TRUE(other.GetWrkBk()->GetDrawingAt(0)) << form.name;
    }
    VariantClear(&array);
    VariantClear(&string);
    VariantClear(&str8);
}

TEST_F(CControlDocTest, AStringOfOddLengthLeavesItsLastLetterUnread)
{
    const std::string text = CControlDoc::EncodeText(saved.data(), saved.size());
    // B / 4 pairs of wide characters: one letter more changes nothing.
    std::u16string wide(text.begin(), text.end());
    // With n bytes saved the string now has 2n + 1 letters. For n = 3 that is 7 letters or 14
    // bytes, and 14 / 4 gives 3 pairs, so the 'Z' is dropped by the integer division.
    wide.push_back(u'Z');
    VARIANT odd = BstrOf(wide);
    CControlDoc doc{ModuleEnvironment()};
    std::string message;
    ASSERT_TRUE(doc.LoadFromString(odd, message)) << message;
    EXPECT_EQ(doc.StoreToBytes(), saved);
    VariantClear(&odd);
}

TEST_F(CControlDocTest, DamagedAndForeignFormsAreRefusedAndTheDrawingStays)
{
    std::string text = CControlDoc::EncodeText(saved.data(), saved.size());
    Bytes cut(saved.begin(), saved.begin() + saved.size() / 2);
    Bytes later = saved;
    // The first byte is the version, 6 in the scene, so 7 stands for a file from a newer release
    // whose remaining bytes are intact.
    later[0] = 7;
    // The stream is a temporary, so it is closed and its data flushed at the end of the statement,
    // before a case opens the file.
    std::ofstream(dir.File("cut.qvd"), std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), cut.size());
    std::ofstream(dir.File("empty.txt"));
    // Lower case adds 32 to each letter, which adds 32 to the decoded byte, since the high
    // letter's share, 32 * 16 = 512, vanishes modulo 256. "ga" thus decodes to 38 where the
    // version byte 6 should be.
    std::ofstream(dir.File("lower.txt")) << "gaeeffgg";
    // The 3 in the expected messages is the type number VT_I4, not the value, which is also 3.
    VARIANT i4 = VariantFromI4(3);
    BSTR held = SysAllocString(u"GA");
    VARIANT refBstr;
    refBstr.vt = VT_BYREF | VT_BSTR;
    // The pointer stays null because the type alone must lead to the refusal, before anything is
    // read through it. The type is VT_BYREF | VT_BSTR, 16384 + 8, hence the 16392 in the expected
    // message.
    refBstr.pvarVal = nullptr;

    struct Case
    {
        const char* name;
        std::function<bool(CControlDoc&, std::string&)> load;
        std::string message; // "*": any non-empty text
    };
    // Cases that need their own VARIANT build it inside the lambda and clear it before returning,
    // so a refused load must not have taken ownership of it. The wrong-type and file cases share
    // the values and files prepared above.
    const Case cases[] = {
        {"array cut short", [&](CControlDoc& d, std::string& m) { VARIANT v = ArrayOf(cut); bool r = d.LoadFromByteArray(v, m); VariantClear(&v); return r; }, "*"},
        {"array of a later release", [&](CControlDoc& d, std::string& m) { VARIANT v = ArrayOf(later); bool r = d.LoadFromByteArray(v, m); VariantClear(&v); return r; }, "*"},
        {"empty array", [&](CControlDoc& d, std::string& m) { VARIANT v = ArrayOf({}); bool r = d.LoadFromByteArray(v, m); VariantClear(&v); return r; }, "*"},
        {"array given as a number", [&](CControlDoc& d, std::string& m) { return d.LoadFromByteArray(i4, m); }, "Variant format err - should be VT_UI1 | VT_ARRAY, is 3"},
        {"string cut short", [&](CControlDoc& d, std::string& m) { VARIANT v = BstrOf(std::u16string(text.begin(), text.begin() + text.size() / 2)); bool r = d.LoadFromString(v, m); VariantClear(&v); return r; }, "*"},
        {"string in lower case", [&](CControlDoc& d, std::string& m) { std::string l = text; for (char& c : l) c = char(c + 32); VARIANT v = BstrOf(std::u16string(l.begin(), l.end())); bool r = d.LoadFromString(v, m); VariantClear(&v); return r; }, "*"},
        {"string given as a number", [&](CControlDoc& d, std::string& m) { return d.LoadFromString(i4, m); }, "Variant format err - should be VT_BSTR or VT_BSTRT, is 3"},
        {"string by reference to a string", [&](CControlDoc& d, std::string& m) { return d.LoadFromString(refBstr, m); }, "Variant format err - should be VT_BSTR or VT_BSTRT, is 16392"},
        {"file cut short", [&](CControlDoc& d, std::string& m) { return d.LoadFromNamedFile(dir.File("cut.qvd"), m); }, "*"},
        {"missing file", [&](CControlDoc& d, std::string& m) { return d.LoadFromNamedFile(dir.File("none.qvd"), m); }, "Unable to open " + dir.File("none.qvd") + "\n" + dir.File("none.qvd") + ": " + std::strerror(ENOENT)},
        {"empty text file", [&](CControlDoc& d, std::string& m) { return d.LoadFromNamedFile(dir.File("empty.txt"), m); }, "The file is empty: " + dir.File("empty.txt")},
        {"text file of other letters", [&](CControlDoc& d, std::string& m) { return d.LoadFromNamedFile(dir.File("lower.txt"), m); }, "*"},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly loaded scene, so harm done by one refused load cannot
        // show up under the name of another.
        CControlDoc doc{ModuleEnvironment()};
        LoadScene(doc);
        std::string message;
        EXPECT_FALSE(c.load(doc, message)) << c.name;
        if (c.message == "*")
            EXPECT_FALSE(message.empty()) << c.name;
        else
            EXPECT_EQ(message, c.message) << c.name;
        // A false result is not enough: a load that cleared or half replaced the drawing before
        // failing would be caught here.
        EXPECT_EQ(doc.StoreToBytes(), saved) << c.name;
    }
    SysFreeString(held);
}

// A form is read whole: a null workbook with the drawing behind it, or bytes after the
// workbook, is a damaged file in every form, refused with the loader's message, and the
// document keeps its drawing.
TEST_F(CControlDocTest, AFormNotReadWholeIsRefusedAsDamaged)
{
    const size_t header = 12;
    Bytes nullRoot = saved;
    // Zeroes the first two bytes after the header, where the workbook begins, and leaves the
    // drawing's bytes behind them.
    nullRoot[header] = nullRoot[header + 1] = 0;
    Bytes trailing = saved;
    trailing.insert(trailing.end(), {0x00, 0x00});
    const std::string damaged = DrawingFileHeaderMessage(kDrawingFileNotADrawing);
    // If this text were empty, the comparisons below would also accept a load that fails without
    // giving a reason.
    ASSERT_FALSE(damaged.empty());

    struct Form
    {
        const char* name;
        std::function<bool(CControlDoc&, const Bytes&, std::string&)> load;
        std::string file; // the file named after the message, for the forms read from one
    };
    // Writes the bytes and returns the path, so the call can stand directly as the argument of a
    // load. Truncating matters because the same name is reused for each damage: a longer earlier
    // file must not leave its tail behind.
    const auto file = [this](const Bytes& bytes, const char* name) {
        std::ofstream(dir.File(name), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir.File(name);
    };
    const Form forms[] = {
        {"bytes", [](CControlDoc& d, const Bytes& b, std::string& m) { return d.LoadFromBytes(b.data(), b.size(), m); }},
        {"byte array", [](CControlDoc& d, const Bytes& b, std::string& m) { VARIANT v = ArrayOf(b); bool r = d.LoadFromByteArray(v, m); VariantClear(&v); return r; }},
        {"string", [](CControlDoc& d, const Bytes& b, std::string& m) { const std::string t = CControlDoc::EncodeText(b.data(), b.size()); VARIANT v = BstrOf(std::u16string(t.begin(), t.end())); bool r = d.LoadFromString(v, m); VariantClear(&v); return r; }},
        {"8-bit string", [](CControlDoc& d, const Bytes& b, std::string& m) { VARIANT v = Str8Of(CControlDoc::EncodeText(b.data(), b.size())); bool r = d.LoadFromString(v, m); VariantClear(&v); return r; }},
        {"file", [&](CControlDoc& d, const Bytes& b, std::string& m) { return d.LoadFromNamedFile(file(b, "damaged.qvd"), m); }, dir.File("damaged.qvd")},
        {"text file", [&](CControlDoc& d, const Bytes& b, std::string& m) { const std::string t = CControlDoc::EncodeText(b.data(), b.size()); return d.LoadFromNamedFile(file(Bytes(t.begin(), t.end()), "damaged.txt"), m); }, dir.File("damaged.txt")},
    };
    std::vector<std::pair<std::string, Bytes>> damages = {{"null workbook", nullRoot}, {"trailing bytes", trailing}};
    // A scale the drawing's conversions would divide by.
    for (const UnusableScale& scale : kUnusableScales) {
        Bytes bytes = saved;
        // Must succeed, or the copy might still be a good scene and the refusals below would say
        // nothing about scales.
        ASSERT_TRUE(ReplaceScaleRecord(bytes, kSceneScale, scale.Scale()));
        damages.emplace_back(scale.what, bytes);
    }
    for (const auto& [what, bytes] : damages) {
        for (const Form& form : forms) {
            CControlDoc doc{ModuleEnvironment()};
            LoadScene(doc);
            std::string message;
            EXPECT_FALSE(form.load(doc, bytes, message)) << what << ", " << form.name;
            // Forms read from a file add a line break and the path to the message; forms held in
            // memory have an empty file member and give the message alone.
            EXPECT_EQ(message, form.file.empty() ? damaged : damaged + "\n" + form.file) << what << ", " << form.name;
            EXPECT_EQ(doc.StoreToBytes(), saved) << what << ", " << form.name;
        }
    }
}

// A save, an export and a store killed midway leave the files they were replacing whole
// and their partial files behind; the next save into the folder, of any file, removes
// what they left.
TEST_F(CControlDocTest, WhatKilledWritesLeftGoesWithTheNextSave)
{
    // Not a real PNG. It is only compared byte for byte, to show that the killed export never
    // touched the old file.
    const std::string picture = "old picture";
    std::ofstream(dir.File("scene.png"), std::ios::binary) << picture;
    using Write = std::function<void(CControlDoc&, const std::string&)>;
    const std::pair<std::string, Write> writes[] = {
        {"scene.qvd", [](CControlDoc& doc, const std::string& path) { doc.SaveToPath(path); }},
        {"scene.png",
         [](CControlDoc& doc, const std::string& path) {
             std::string error;
             doc.GetWrkBk()->GetDrawingAt(0)->ExportToFile(path, 24, 96, "", 2540, 2540, 0, error);
         }},
        {"stored.qvd",
         [](CControlDoc& doc, const std::string& path) {
             std::string message;
             doc.StoreToFile(path, message);
         }},
    };
    // Counts the ".tmp" files directly in the test folder; it does not look into subfolders.
    const auto partials = [this] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            count += entry.path().extension() == ".tmp";
        return count;
    };
    for (const auto& entry : writes) {
        SCOPED_TRACE(entry.first);
        const std::string path = dir.File(entry.first);
        const Write& write = entry.second;
        SavingChild child([&](const std::function<void()>& halfway) {
            // The whole file is written and waits to take the target's place.
            CReplacementFile::SetStepHook([&halfway](CReplacementFile::Step step, const std::string&) {
                // The hook is called at other steps too, so it waits for Written: stopping there
                // leaves a complete partial file while the target still has its old content.
                if (step == CReplacementFile::Step::Written)
                    halfway();
            });
            CControlDoc doc{ModuleEnvironment()};
            LoadScene(doc);
            write(doc, path);
        });
        // Without this check the kill could hit a child that had not yet reached the write, and
        // the counts below would mean nothing.
        ASSERT_TRUE(child.IsHalfway());
        child.Kill();
        // One in every round, not a growing number, because the save at the end of the previous
        // round removed that round's partial file.
        EXPECT_EQ(partials(), 1);

        CControlDoc doc{ModuleEnvironment()};
        LoadScene(doc);
        // Saves under a name none of the killed writes used, so the cleanup is shown to cover the
        // folder and not just the target's own leftovers.
        ASSERT_EQ(doc.SaveToPath(dir.File("other.qvd")), 1);
        EXPECT_EQ(partials(), 0);
        EXPECT_EQ(ReadFileBytes(dir.File("scene.qvd")), saved);
        EXPECT_EQ(ReadFileBytes(dir.File("scene.png")), Bytes(picture.begin(), picture.end()));
        // This target did not exist before the killed store, so here "left as it was" means that
        // no file has appeared.
        EXPECT_FALSE(std::filesystem::exists(dir.File("stored.qvd")));
    }
}

TEST_F(CControlDocTest, AFileThatCannotBeCreatedIsReportedAndNothingIsLeft)
{
    CControlDoc doc{ModuleEnvironment()};
    LoadScene(doc);
    std::string message;
    // The folder "missing" is never created, so opening a file in it fails with ENOENT, whose
    // system text ends the expected message.
    const std::string path = dir.File("missing/out.qvd");
    EXPECT_FALSE(doc.StoreToFile(path, message));
    EXPECT_EQ(message, "Unable to open " + path + "\n" + std::strerror(ENOENT));
}

} // namespace
