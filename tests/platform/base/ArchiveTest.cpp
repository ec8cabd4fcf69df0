#include "ArchiveTestSupport.h"
#include "platform/base/CodePage1252.h"
#include "platform/base/ReadWholeObject.h"
#include "TestClasses.h"
#include <gtest/gtest.h>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

// A node that links to another node without owning it; the test owns every node.
class TestNode : public CObject
{
    DECLARE_SERIAL(TestNode)
public:
    TestNode() = default;
    explicit TestNode(int v) : value(v) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << value;
            ar.WriteObject(link);
        } else {
            ar >> value;
            link = static_cast<TestNode*>(ar.ReadObject(RUNTIME_CLASS(TestNode)));
        }
    }
    int32_t value = 0;
    TestNode* link = nullptr;
};
IMPLEMENT_SERIAL(TestNode, CObject, 1)
REGISTER_TEST_CLASS(TestNode);

class OtherNode : public CObject
{
    DECLARE_SERIAL(OtherNode)
public:
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(OtherNode, CObject, 0)
REGISTER_TEST_CLASS(OtherNode);

// Keeps the objects a loading test creates and deletes them at the end.
struct Arena
{
    std::vector<std::unique_ptr<CObject>> objects;
    std::unordered_set<CObject*> kept; // a read may hand back an object already kept
    CObject* Keep(CObject* p)
    {
        if (p && kept.insert(p).second)
            objects.emplace_back(p);
        return p;
    }
};

const Bytes kClassTestNode = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Text("TestNode")});

int CauseOf(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        LoadBytes(bytes, read);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

TEST(ArchivePrimitives, LittleEndianInTheirOwnWidth)
{
    Bytes b = StoreBytes([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << LONG(-2) << DWORD(0x89ABCDEF) << 1.0f << 2.0;
    });
    Bytes expected = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89,
                      0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0x40};
    EXPECT_EQ(b, expected);

    BYTE b1; WORD w; LONG l; DWORD d; float f; double g;
    EXPECT_EQ(0u, LoadBytes(b, [&](CArchive& ar) { ar >> b1 >> w >> l >> d >> f >> g; }));
    EXPECT_EQ(0x12, b1);
    EXPECT_EQ(0x3456, w);
    EXPECT_EQ(-2, l);
    EXPECT_EQ(0x89ABCDEFu, d);
    EXPECT_EQ(1.0f, f);
    EXPECT_EQ(2.0, g);
}

TEST(ArchivePrimitives, DirectionIsChecked)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    BYTE b;
    EXPECT_THROW(ar >> b, CArchiveException);
}

// An empty block (an empty vector's data()) comes as a null pointer: nothing is copied,
// before any byte was written, between values and at the end alike.
TEST(ArchivePrimitives, EmptyRawBlocksMayBeNull)
{
    Bytes b = StoreBytes([](CArchive& ar) {
        ar.Write(nullptr, 0);
        ar << BYTE(7);
        ar.Write(nullptr, 0);
        ar << WORD(0x0102);
        ar.Write(nullptr, 0);
    });
    EXPECT_EQ(b, (Bytes{7, 2, 1}));

    BYTE first = 0;
    WORD second = 0;
    EXPECT_EQ(0u, LoadBytes(b, [&](CArchive& ar) {
        ar.ReadExact(nullptr, 0);
        ar >> first;
        ar.ReadExact(nullptr, 0);
        ar >> second;
        ar.ReadExact(nullptr, 0);
    }));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 0x0102);
    EXPECT_EQ(0u, LoadBytes({}, [](CArchive& ar) { ar.ReadExact(nullptr, 0); }));
}

struct StringCase {
    const char* name;
    std::string text;
    Bytes prefix; // the bytes in front of the characters
};

std::vector<StringCase> StringCases()
{
    return {
        {"empty", "", {0x00}},
        {"254", std::string(254, 'a'), {0xFE}},
        {"255", std::string(255, 'a'), {0xFF, 0xFF, 0x00}},
        {"65533", std::string(65533, 'a'), {0xFF, 0xFD, 0xFF}},
        {"65534", std::string(65534, 'a'), {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {"65535", std::string(65535, 'a'), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
}

TEST(ArchiveStrings, LengthFormsGoldenBytes)
{
    for (const StringCase& c : StringCases()) {
        SCOPED_TRACE(c.name);
        Bytes b = StoreBytes([&](CArchive& ar) { ar << c.text; });
        Bytes expected = Concat({c.prefix, Text(c.text)});
        EXPECT_EQ(b, expected);
        std::string back;
        EXPECT_EQ(0u, LoadBytes(b, [&](CArchive& ar) { ar >> back; }));
        EXPECT_EQ(back, c.text);
    }
}

TEST(ArchiveStrings, CodePage1252AndUnicodeForms)
{
    // "é€" fits code page 1252: one byte a character.
    EXPECT_EQ(StoreBytes([](CArchive& ar) { ar << std::string("\xC3\xA9\xE2\x82\xAC"); }),
              (Bytes{0x02, 0xE9, 0x80}));
    // "aΩ" does not: the Unicode tag, the length in code units, then UTF-16LE.
    const std::string omega = "a\xCE\xA9";
    Bytes b = StoreBytes([&](CArchive& ar) { ar << omega; });
    EXPECT_EQ(b, (Bytes{0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 0xA9, 0x03}));
    std::string back;
    LoadBytes(b, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back, omega);
    // A character outside the basic plane takes a surrogate pair and comes back whole.
    const std::string clef = "\xF0\x9D\x84\x9E";
    LoadBytes(StoreBytes([&](CArchive& ar) { ar << clef; }), [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back, clef);
}

TEST(ArchiveStrings, EveryCodePage1252ByteSurvives)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    const std::string utf8 = CodePage1252ToUtf8(all);
    EXPECT_TRUE(FitsCodePage1252(utf8));
    EXPECT_EQ(Utf8ToCodePage1252(utf8), all);
    Bytes b = StoreBytes([&](CArchive& ar) { ar << utf8; });
    EXPECT_EQ(b, Concat({{0xFF, 0x00, 0x01}, Text(all)}));
}

// The printable characters: 0x20..0xFF less DEL, the five undefined bytes and no control.
TEST(ArchiveStrings, PrintableCodePage1252TextsBecomeItsBytes)
{
    const std::u32string& printable = PrintableCodePage1252();
    EXPECT_EQ(printable.size(), 218u);
    EXPECT_EQ(printable.front(), U' ');
    EXPECT_EQ(printable.find(U'\x7F'), std::u32string::npos);
    EXPECT_NE(printable.find(U'\u20AC'), std::u32string::npos);
    const struct
    {
        std::string text;
        bool printable;
        std::string bytes;
    } cases[] = {{"", true, ""},
                 {"Skid 12 ft", true, "Skid 12 ft"},
                 {"\xE2\x82\xAC \xC3\xA9\xE2\x80\x94", true, "\x80 \xE9\x97"},
                 {"tab\there", false, ""},
                 {"line\r\nbreak", false, ""},
                 {"\xC2\x81", false, ""},      // undefined in the code page
                 {"\xE6\x97\xA5", false, ""}, // outside it
                 {"bad \xFF byte", false, ""},  // not UTF-8
                 {"cut \xE2\x82", false, ""}};
    for (const auto& c : cases) {
        std::string bytes;
        EXPECT_EQ(ToPrintableCodePage1252(c.text, bytes), c.printable) << c.text;
        if (c.printable) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
}

// A memory file's texts are read where they lie; any other file's through a copy. Both
// give the same text for every length form and wherever a code page 1252 byte sits in
// the run of bytes the ASCII check looks at together.
TEST(ArchiveStrings, ReadInPlaceAsThroughAFile)
{
    // Not exactly a memory file, so the archive takes the file's own reading.
    class PlainFile : public CMemFile
    {
    public:
        using CMemFile::CMemFile;
    };
    std::vector<std::string> texts{"\xC3\xA9", "a\xCE\xA9", "\xF0\x9D\x84\x9E"};
    for (const StringCase& c : StringCases())
        texts.push_back(c.text);
    for (const size_t length : {1, 7, 8, 9, 15, 16, 17, 33, 300}) {
        for (const size_t at : {size_t(0), length / 2, length - 1}) {
            std::string text(length, 'x');
            text.replace(at, 1, "\xC3\xBF"); // one byte in code page 1252
            texts.push_back(text);
        }
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        const Bytes b = StoreBytes([&](CArchive& ar) { ar << text << text; });
        std::string inPlace = "old";
        std::string copied[2];
        EXPECT_EQ(0u, LoadBytes(b, [&](CArchive& ar) { ar >> inPlace >> inPlace; }));
        PlainFile file(b.data(), UINT(b.size()));
        CArchive ar(&file, CArchive::load);
        ar >> copied[0] >> copied[1];
        EXPECT_EQ(file.GetPosition(), b.size());
        EXPECT_EQ(inPlace, text);
        EXPECT_EQ(copied[1], text);
    }
}

TEST(ArchiveCounts, WordThenEscapedDword)
{
    EXPECT_EQ(StoreBytes([](CArchive& ar) { ar.WriteCount(0xFFFE); }), (Bytes{0xFE, 0xFF}));
    EXPECT_EQ(StoreBytes([](CArchive& ar) { ar.WriteCount(0xFFFF); }),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    for (DWORD n : {0u, 0xFFFEu, 0xFFFFu, 0x12345678u}) {
        DWORD back = 0;
        LoadBytes(StoreBytes([&](CArchive& ar) { ar.WriteCount(n); }),
                  [&](CArchive& ar) { back = ar.ReadCount(); });
        EXPECT_EQ(back, n);
    }
}

TEST(ArchiveCounts, ArrayCountRefusesWhatSixteenBitsCannotSay)
{
    EXPECT_EQ(StoreBytes([](CArchive& ar) { ar.WriteArrayCount(65535); }), (Bytes{0xFF, 0xFF}));
    try {
        StoreBytes([](CArchive& ar) { ar.WriteArrayCount(65536); });
        FAIL() << "stored a count of 65536";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
    }
}

TEST(ArchiveObjects, GraphGoldenBytes)
{
    TestNode a(1), b(2);
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(&a);
        ar.WriteObject(nullptr);
    });
    // Class index 1, a index 2, b index 3.
    Bytes expected = Concat({kClassTestNode, {0x01, 0, 0, 0, 0x00, 0x00},
                             {0x01, 0x80}, {0x02, 0, 0, 0, 0x00, 0x00},
                             {0x02, 0x00},
                             {0x00, 0x00}});
    EXPECT_EQ(bytes, expected);

    Arena arena;
    std::vector<CObject*> read;
    LoadBytes(bytes, [&](CArchive& ar) {
        for (int i = 0; i < 4; ++i)
            read.push_back(arena.Keep(ar.ReadObject(RUNTIME_CLASS(TestNode))));
    });
    ASSERT_NE(read[0], nullptr);
    EXPECT_EQ(static_cast<TestNode*>(read[0])->value, 1);
    EXPECT_EQ(static_cast<TestNode*>(read[1])->value, 2);
    EXPECT_EQ(read[2], read[0]) << "a back reference names the same object";
    EXPECT_EQ(read[3], nullptr);

    // Write-read-write gives the same bytes.
    Bytes again = StoreBytes([&](CArchive& ar) {
        for (CObject* o : read)
            ar.WriteObject(o);
    });
    EXPECT_EQ(again, bytes);
}

TEST(ArchiveObjects, ReferenceToItselfFromItsOwnData)
{
    TestNode c(7);
    c.link = &c;
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&c); });
    EXPECT_EQ(bytes, Concat({kClassTestNode, {0x07, 0, 0, 0, 0x02, 0x00}}));
    Arena arena;
    TestNode* back = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) {
        back = static_cast<TestNode*>(arena.Keep(ar.ReadObject(RUNTIME_CLASS(TestNode))));
    });
    EXPECT_EQ(back->link, back);
}

// Each archive has its own numbering: an archive opened while another writes (as a
// compressed body is written) numbers the objects afresh, and the first archive still
// refers back to what it wrote before. A copy of an object written is a new object.
TEST(ArchiveObjects, NestedArchivesAndCopiesKeepTheirOwnNumbers)
{
    TestNode a(1), b(2);
    Bytes inner;
    const Bytes outer = StoreBytes([&](CArchive& ar) {
        ar.WriteObject(&a);
        inner = StoreBytes([&](CArchive& nested) {
            nested.WriteObject(&b);
            nested.WriteObject(&a);
            nested.WriteObject(&a);
        });
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        TestNode copy(a);
        ar.WriteObject(&copy);
        ar.WriteObject(&b);
    });
    // Class 1, a 2; a again; b new (class met: 0x8001) as 3; the copy new as 4; b again.
    EXPECT_EQ(outer, Concat({kClassTestNode, {0x01, 0, 0, 0, 0x00, 0x00}, {0x02, 0x00},
                             {0x01, 0x80, 0x02, 0, 0, 0, 0x00, 0x00}, {0x01, 0x80, 0x01, 0, 0, 0, 0x00, 0x00},
                             {0x03, 0x00}}));
    // Inside: class 1, b 2, a 3, then a again.
    EXPECT_EQ(inner, Concat({kClassTestNode, {0x02, 0, 0, 0, 0x00, 0x00},
                             {0x01, 0x80, 0x01, 0, 0, 0, 0x00, 0x00}, {0x03, 0x00}}));
}

// Archives in a row each number the classes afresh: what one archive numbered means
// nothing to the next, and a class numbered past the 15-bit tag is referred to in the
// escaped form.
TEST(ArchiveObjects, EachArchiveNumbersTheClassesAfresh)
{
    TestNode a(1), b(2);
    const auto write = [&](CArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
    };
    const Bytes first = StoreBytes(write);
    EXPECT_EQ(first, Concat({kClassTestNode, {0x01, 0, 0, 0, 0x00, 0x00}, {0x01, 0x80, 0x02, 0, 0, 0, 0x00, 0x00}}));
    EXPECT_EQ(StoreBytes(write), first);

    // Class 1 and nodes 2 to 0x7FFE; OtherNode takes 0x7FFF, its first object 0x8000.
    std::vector<std::unique_ptr<TestNode>> nodes;
    for (int i = 0; i < 0x7FFD; ++i)
        nodes.push_back(std::make_unique<TestNode>(i));
    OtherNode firstOther, secondOther;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Bytes bytes = StoreBytes([&](CArchive& ar) {
            for (auto& n : nodes)
                ar.WriteObject(n.get());
            ar.WriteObject(&firstOther);
            ar.WriteObject(&secondOther);
        });
        const Bytes tail(bytes.end() - 21, bytes.end());
        EXPECT_EQ(tail, Concat({{0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00}, Text("OtherNode"), {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}}));
        Arena arena;
        std::vector<CObject*> read;
        LoadBytes(bytes, [&](CArchive& ar) {
            for (size_t i = 0; i < nodes.size() + 2; ++i)
                read.push_back(arena.Keep(ar.ReadObject(nullptr)));
        });
        ASSERT_NE(read.back(), nullptr);
        EXPECT_NE(read.back(), read[read.size() - 2]);
        EXPECT_EQ(read.back()->GetRuntimeClass(), RUNTIME_CLASS(OtherNode));
    }
}

TEST(ArchiveObjects, LargeIndexesUseTheEscapedForms)
{
    // 0x7FFF objects push the next indexes past the 15-bit tag.
    std::vector<std::unique_ptr<TestNode>> nodes;
    for (int i = 0; i < 0x8000; ++i)
        nodes.push_back(std::make_unique<TestNode>(i));
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        for (auto& n : nodes)
            ar.WriteObject(n.get());
        ar.WriteObject(nodes.back().get());
    });
    // The last node took index 0x8001: a reference back to it needs 0x7FFF and a DWORD.
    Bytes tail(bytes.end() - 6, bytes.end());
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00}));
    Arena arena;
    std::vector<CObject*> read;
    LoadBytes(bytes, [&](CArchive& ar) {
        for (size_t i = 0; i <= nodes.size(); ++i)
            read.push_back(arena.Keep(ar.ReadObject(nullptr)));
    });
    EXPECT_EQ(read.back(), read[read.size() - 2]);
    EXPECT_EQ(static_cast<TestNode*>(read.back())->value, 0x7FFF);
}

// Large reads in a row, each larger or smaller than the last: a table taken at once for
// the rest of the data, one kept from the read before, and one grown a step at a time
// (a file that is not exactly a memory file) all resolve every reference back alike.
TEST(ArchiveObjects, LargeReadsInARowResolveEveryReference)
{
    class PlainFile : public CMemFile
    {
    public:
        using CMemFile::CMemFile;
    };
    const auto graph = [](int count) {
        std::vector<std::unique_ptr<TestNode>> nodes;
        for (int i = 0; i < count; ++i) {
            nodes.push_back(std::make_unique<TestNode>(i));
            nodes.back()->link = nodes[static_cast<size_t>(i / 2)].get();
        }
        return StoreBytes([&](CArchive& ar) {
            for (auto& n : nodes)
                ar.WriteObject(n.get());
        });
    };
    for (const int count : {10000, 40000, 10000, 40000, 5}) {
        SCOPED_TRACE(count);
        const Bytes bytes = graph(count);
        for (const bool inPlace : {true, false}) {
            Arena arena;
            std::vector<TestNode*> read;
            const auto readAll = [&](CArchive& ar) {
                for (int i = 0; i < count; ++i)
                    read.push_back(static_cast<TestNode*>(arena.Keep(ar.ReadObject(RUNTIME_CLASS(TestNode)))));
            };
            if (inPlace) {
                EXPECT_EQ(0u, LoadBytes(bytes, readAll));
            } else {
                PlainFile file(bytes.data(), UINT(bytes.size()));
                CArchive ar(&file, CArchive::load);
                readAll(ar);
            }
            ASSERT_EQ(read.size(), static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(read[static_cast<size_t>(i)]->value, i);
                ASSERT_EQ(read[static_cast<size_t>(i)]->link, read[static_cast<size_t>(i / 2)]);
            }
        }
    }
}

struct HostileCase {
    const char* name;
    Bytes bytes;
    int cause;
};

TEST(ArchiveObjects, HostileInputFailsWithArchiveException)
{
    const Bytes name64(64, 'N');
    std::vector<HostileCase> cases = {
        {"unknown class", Concat({{0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00}, Text("Unknown")}),
         CArchiveException::badClass},
        {"64-byte class name", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, name64}),
         CArchiveException::badClass},
        {"wrong schema", Concat({{0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00}, Text("TestNode")}),
         CArchiveException::badSchema},
        {"wrong kind", Concat({{0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00}, Text("OtherNode")}),
         CArchiveException::badClass},
        {"index past the table", {0x05, 0x00}, CArchiveException::badIndex},
        {"class index past the table", {0x05, 0x80}, CArchiveException::badIndex},
        {"big index past the table", {0xFF, 0x7F, 0x09, 0, 0, 0}, CArchiveException::badIndex},
        {"object index naming a class",
         Concat({kClassTestNode, {0x01, 0, 0, 0}, {0x01, 0x00}}), CArchiveException::badIndex},
        {"class index naming an object",
         Concat({kClassTestNode, {0x01, 0, 0, 0}, {0x02, 0x80}}), CArchiveException::badIndex},
        {"truncated class name", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Text("Test")}),
         CArchiveException::endOfFile},
        {"empty", {}, CArchiveException::endOfFile},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CauseOf(c.bytes, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(TestNode)); }), c.cause);
    }
}

TEST(ArchiveObjects, EveryTruncationOfAGraphFails)
{
    TestNode a(1), b(2);
    a.link = &b;
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&a); });
    for (size_t n = 0; n < bytes.size(); ++n) {
        Bytes cut(bytes.begin(), bytes.begin() + n);
        EXPECT_EQ(CauseOf(cut, [](CArchive& ar) { ar.ReadObject(nullptr); }), CArchiveException::endOfFile)
            << "cut at " << n;
    }
}

TEST(ArchiveObjects, OwnedReadRefusesABackReference)
{
    Bytes bytes = Concat({kClassTestNode, {0x01, 0, 0, 0, 0x00, 0x00}, {0x02, 0x00}});
    Arena arena;
    int cause = CauseOf(bytes, [&](CArchive& ar) {
        arena.Keep(ar.ReadOwnedObject(nullptr));
        ar.ReadOwnedObject(nullptr);
    });
    EXPECT_EQ(cause, CArchiveException::badIndex);
}

// Data that holds one whole object ends with it: a null root with bytes behind it and
// bytes after the root are refused (the root read is not kept: the sanitizer sees no
// leak); the root alone, and a null root alone, read.
TEST(ArchiveObjects, AWholeObjectEndsTheData)
{
    const Bytes node = Concat({kClassTestNode, {0x07, 0, 0, 0, 0x00, 0x00}});
    const auto whole = [](CArchive& ar) { delete ReadWholeObject(ar, RUNTIME_CLASS(TestNode)); };
    EXPECT_EQ(CauseOf(Concat({{0x00, 0x00}, node}), whole), CArchiveException::genericException);
    EXPECT_EQ(CauseOf(Concat({node, {0x00}}), whole), CArchiveException::genericException);
    EXPECT_EQ(CauseOf(Concat({node, node}), whole), CArchiveException::genericException);
    EXPECT_EQ(CauseOf(Bytes{0x00, 0x00}, whole), -1);
    std::unique_ptr<CObject> root;
    LoadBytes(node, [&](CArchive& ar) { root.reset(ReadWholeObject(ar, RUNTIME_CLASS(TestNode))); });
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(static_cast<TestNode*>(root.get())->value, 7);
    // What reads a whole block itself checks its end the same way.
    EXPECT_EQ(CauseOf(Bytes{0x01, 0x02}, [](CArchive& ar) { BYTE b; ar >> b; CheckReadWhole(ar); }),
              CArchiveException::genericException);
    EXPECT_EQ(CauseOf(Bytes{0x01}, [](CArchive& ar) { BYTE b; ar >> b; CheckReadWhole(ar); }), -1);
}

TEST(ArchiveObjects, DeepNestingIsRefusedNotOverflowed)
{
    // Each level is a node whose link is a new node of the known class.
    Bytes bytes = Concat({kClassTestNode, {0x01, 0, 0, 0}});
    for (int i = 0; i < 100000; ++i)
        bytes.insert(bytes.end(), {0x01, 0x80, 0x01, 0, 0, 0});
    bytes.insert(bytes.end(), {0x00, 0x00});
    // The nodes read before the refusal are deleted with the archive's unwinding; the
    // test class does not own its links, so they are collected here.
    EXPECT_NE(CauseOf(bytes, [](CArchive& ar) { ar.ReadObject(nullptr); }), -1);
}

TEST(ArchiveBounds, CountsCannotPromiseMoreThanTheData)
{
    // 1000 doubles announced, 10 bytes present.
    Bytes bytes = {0xE8, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(CauseOf(bytes, [](CArchive& ar) { ar.ReadArrayCount(8); }), CArchiveException::endOfFile);
    EXPECT_EQ(CauseOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
                      [](CArchive& ar) { ar.ReadString(); }),
              CArchiveException::endOfFile);
    EXPECT_EQ(CauseOf({0xFF, 0xFE, 0xFF, 0x05, 'a', 0},
                      [](CArchive& ar) { ar.ReadString(); }),
              CArchiveException::endOfFile);
}

} // namespace
