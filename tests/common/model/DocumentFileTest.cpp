// The drawing file as a whole: the document header and its check, the workbook, every
// drawing version the reader accepts (hand-built documents), the compressed layer list
// held until first use and written back untouched, damaged compressed data, the load and
// save entry points through paths, open files and memory, and saving that never
// destroys the previous file.
#include "CmdTestSupport.h"
#include "DrawingRecordBytes.h"
#include "LayerTestSupport.h"

#include "common/application/CQvDrawApp.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "common/application/FileServices.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kIconLibraryReader.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/CDrawingDocTemplate.h"
#include "common/model/DocumentFiles.h"
#include "common/model/PackedBody.h"
#include "common/model/kCmdSelectTemplate.h"
#include "common/model/kTemplateLoader.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CReplacementFile.h"
#include "platform/base/CSharedFile.h"
#include "platform/base/LargeBlock.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"

#include "FileOpenCounter.h"
#include "FilePermissionsBind.h"
#include "LimitedRun.h"
#include "NotAFile.h"
#include "SavingChild.h"
#include "ScratchDisk.h"
#include "ServicesWorld.h"
#include "TempDir.h"
#include "TemporarySwap.h"
#include "TestClasses.h"
#include "tests/support/common/application/UnusableScales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"

namespace {

namespace fs = std::filesystem;

const char* const kLaterReleaseText =
    "Error: Unable to read this drawing.\nThis drawing was created by a later release of Corvane Draw.\n"
    "Please contact your software vendor or Halvorn for upgrade information.";
const char* const kNotADrawingText =
    "Error: Unable to read this drawing.\nThis file was not created by Corvane Draw or the drawing has been "
    "corrupted. ";

// A shape whose record cannot be written: an archive that fails halfway through.
class UnwritableShape : public kShape
{
    DECLARE_SERIAL(UnwritableShape)
public:
    void Serialize(CArchive& ar) override
    {
        kShape::Serialize(ar);
        if (ar.IsStoring())
            ar.Throw(CArchiveException::genericException);
    }
};
IMPLEMENT_SERIAL(UnwritableShape, kShape, 1)
REGISTER_TEST_CLASS(UnwritableShape);

class DocumentFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The string table may not be filled in this binary.
        if (LoadString(DrawingFileHeader::kIdsLaterRelease).empty())
            SetString(DrawingFileHeader::kIdsLaterRelease,
                      "Error: Unable to read this drawing.\nThis drawing was created by a later release of "
                      "%1.\nPlease contact your software vendor or Halvorn for upgrade information.");
        if (LoadString(DrawingFileHeader::kIdsNotADrawing).empty())
            SetString(DrawingFileHeader::kIdsNotADrawing, "Error: Unable to read this drawing.\nThis file was "
                                                          "not created by %1 or the drawing has been corrupted. ");
    }

    ServicesWorld m_world;
    MessageRecorder& m_messages = m_world.Environment().RecordMessages();
    TempDir m_dir;
};

// --- bytes ---------------------------------------------------------------------------

std::vector<BYTE> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A document read from the bytes through the load entry point of an open file; null
// when it does not load. The error text goes to *error when given.
std::unique_ptr<CCorvaneDoc> Loaded(const std::vector<BYTE>& bytes, std::string* error = nullptr)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    auto doc = std::make_unique<CCorvaneDoc>(ModuleEnvironment());
    std::string text;
    const int loaded = doc->LoadFromFile(file, text);
    if (error)
        *error = text;
    return loaded ? std::move(doc) : nullptr;
}

kDrawing* FirstDrawing(CCorvaneDoc& doc)
{
    return doc.GetWrkBk() ? doc.GetWrkBk()->GetDrawingAt(0) : nullptr;
}

// --- hand-built documents ------------------------------------------------------------

const kScale kFixtureScale(kPaperInch, kWorldFoot, 20.0, 48);
constexpr std::int32_t kLayerId = 3;

// The layer list body: one plain layer "L" of id 3 holding one plain shape, next id 3.
Bytes LayerListBody()
{
    const Bytes members = Bytes().u8(1).u8(2).u8(1).u16(1).newClass("kShape").add(ShapeRecord(1)).i32(1);
    return Bytes().u16(1).newClass("kLayer").u8(1).add(ShapeRecord(kLayerId)).add(members).add(Name("L")).i32(kLayerId);
}

enum class ListForm { version1, inlineBody, compressed };

Bytes LayerList(ListForm form)
{
    if (form == ListForm::version1)
        return Bytes().u8(1).add(LayerListBody());
    return Bytes().u8(2).add(SizedBody(LayerListBody(), form == ListForm::compressed));
}

// Layer list, current layer 3, the fixture scale.
Bytes Contents(ListForm form)
{
    return Bytes().add(LayerList(form)).i32(kLayerId).add(ScaleRecord(kFixtureScale));
}

Bytes PrintSettingsReference(const std::string& printer)
{
    return Bytes().newClass("kPrtSettingsDrawing").add(PrintSettingsRecord(printer));
}

Bytes SymbolInfo()
{
    return Bytes().newClass("kShape").add(ShapeRecord(0));
}

// The drawing record "Old" (id 1) in that version, each in its own layout.
Bytes DrawingRecord(unsigned version, bool compressedBody = true)
{
    const Bytes head = Bytes().u8(version).add(ShapeRecord(1));
    switch (version) {
    case 0:
    case 1:
        return Bytes(head).add(Contents(ListForm::version1)).add(Name("Old"));
    case 2:
    case 3:
        return Bytes(head).add(Contents(ListForm::inlineBody)).add(Name("Old")).add(PrintSettingsRecord("dropped"));
    case 4:
        return Bytes(head).add(Contents(ListForm::inlineBody)).add(Name("Old")).add(PrintSettingsReference("P4"));
    case 5: {
        const Bytes body = Bytes().add(PrintSettingsReference("P5")).add(Contents(ListForm::inlineBody));
        return Bytes(head).add(Name("Old")).add(SymbolInfo()).add(SizedBody(body, compressedBody));
    }
    default:
        return Bytes(head).add(Name("Old")).add(SymbolInfo()).add(PrintSettingsReference("P6")).add(
            Contents(ListForm::compressed));
    }
}

// The record with another version byte.
Bytes Retagged(Bytes record, unsigned version)
{
    record.data[0] = static_cast<BYTE>(version);
    return record;
}

// The workbook record "Book" (version 2) of one drawing record: a shape list of
// version 1 holding the drawing, next id 1, then the name.
Bytes WorkbookRecord(const Bytes& drawing)
{
    return Bytes().newClass("kWrkBk").u8(2).u8(1).u16(1).newClass("kDrawing").add(drawing).i32(1).add(Name("Book"));
}

// The document of one drawing: the header of the version (only the version byte for
// version 1), then the workbook.
Bytes Document(const Bytes& drawing, unsigned documentVersion = 6)
{
    const Bytes header = documentVersion == 1 ? Bytes().u8(1) : DocumentHeader(documentVersion);
    return Bytes(header).add(WorkbookRecord(drawing));
}

// --- the header ----------------------------------------------------------------------

TEST_F(DocumentFileTest, HeaderGoldenBytesThenTheWorkbook)
{
    CCorvaneDoc doc(ModuleEnvironment(), new kWrkBk);
    auto* drawing = new kDrawing(ModuleEnvironment());
    drawing->SetName("Drawing");
    doc.GetWrkBk()->AddDrawing(drawing);
    doc.GetWrkBk()->SetName("Book");
    const std::vector<BYTE> expectedHeader = {0x06, 0x51, 0x56, 0x44, 0x77, 0xF6, 0x85, 0x3E, 0xBF, 0x6A, 0xD2, 0x11};
    // An empty drawing: no symbol info, no print settings, an inline empty layer list.
    const Bytes emptyDrawing = Bytes()
                                   .u8(6)
                                   .add(ShapeRecord(1))
                                   .add(Name("Drawing"))
                                   .u16(0)
                                   .u16(0)
                                   .u8(2)
                                   .i32(6)
                                   .i32(6)
                                   .u16(0)
                                   .i32(0)
                                   .i32(0)
                                   .add(ScaleRecord(kScale(0, 0, 10.0, 100)));
    const std::vector<BYTE> bytes = Store(doc);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 12), expectedHeader);
    EXPECT_EQ(bytes, Bytes{expectedHeader}.add(WorkbookRecord(emptyDrawing)).data);
    EXPECT_EQ(DocumentHeader().data, expectedHeader);
}

TEST_F(DocumentFileTest, HeaderCheck)
{
    const auto signedHeader = [](unsigned version) { return DocumentHeader(version).data; };
    const auto with = [](std::vector<BYTE> bytes, size_t at, BYTE value) {
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int expected;
    };
    const Case cases[] = {
        {"empty", {}, kDrawingFileNotADrawing},
        {"11 bytes of a good header", with(signedHeader(6), 11, 0x11), kDrawingFileNotADrawing},
        {"version 1 without signature", Bytes().u8(1).text("no signature").data, kDrawingFileReadable},
        {"version 0 signed", signedHeader(0), kDrawingFileReadable},
        {"version 6 signed", signedHeader(6), kDrawingFileReadable},
        {"version 7 signed", signedHeader(7), kDrawingFileFromLaterRelease},
        {"version 255 signed", signedHeader(255), kDrawingFileFromLaterRelease},
        {"version 2, wrong signature word", with(signedHeader(2), 5, 0xF7), kDrawingFileNotADrawing},
        {"wrong letter", with(signedHeader(6), 3, 'd'), kDrawingFileNotADrawing},
        {"wrong first half", with(signedHeader(6), 8, 0xBE), kDrawingFileNotADrawing},
        {"wrong second half", with(signedHeader(6), 11, 0x12), kDrawingFileNotADrawing},
        {"version 7 unsigned", with(signedHeader(7), 4, 0), kDrawingFileNotADrawing},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = c.bytes;
        if (std::string(c.name).rfind("11 bytes", 0) == 0)
            bytes.pop_back();
        else if (!bytes.empty())
            bytes.insert(bytes.end(), {1, 2, 3}); // what follows the header is not looked at
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        if (!bytes.empty())
            file.Seek(static_cast<LONGLONG>(bytes.size() / 2), CFile::begin);
        const ULONGLONG before = file.GetPosition();
        EXPECT_EQ(CheckDrawingFileHeader(file), c.expected) << c.name;
        EXPECT_EQ(file.GetPosition(), before) << c.name;
    }
}

// Every loading entry point refuses what the header check refuses, with strings 88 and
// 95 naming the product, and reads nothing of it.
TEST_F(DocumentFileTest, LoadingEntryPointsReportRefusedFiles)
{
    const std::vector<BYTE> readable = Document(DrawingRecord(6)).data;
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        const char* text;
    };
    const Case cases[] = {
        {"later release", DocumentHeader(7).add(WorkbookRecord(DrawingRecord(6))).data, kLaterReleaseText},
        {"wrong signature", Bytes().u8(2).text("QVD").i32(0).u16(0x6ABF).u16(0x11D2).data, kNotADrawingText},
        {"too short", Bytes().u8(6).text("QVD").data, kNotADrawingText},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Loaded(c.bytes, &error), nullptr) << c.name;
        EXPECT_EQ(error, c.text) << c.name;

        const std::string path = m_dir.File("refused.qvd");
        WriteAll(path, c.bytes);
        EXPECT_EQ(LoadDocumentFile(ModuleEnvironment(), path), nullptr) << c.name;
        m_messages.messages.clear();
        CDrawingDocTemplate docTemplate(m_world.Environment());
        EXPECT_EQ(docTemplate.OpenDocumentFile(path), nullptr) << c.name;
        ASSERT_EQ(m_messages.messages.size(), 1u) << c.name;
        // The file refused is named after the reason.
        EXPECT_EQ(m_messages.messages[0].text, c.text + ("\n" + path)) << c.name;
    }
    // A readable file reads without a message.
    const std::string path = m_dir.File("good.qvd");
    WriteAll(path, readable);
    m_messages.messages.clear();
    CDrawingDocTemplate docTemplate(m_world.Environment());
    EXPECT_NE(docTemplate.OpenDocumentFile(path), nullptr);
    EXPECT_TRUE(m_messages.messages.empty());
}

// The template opens a drawing file once: the header is checked and the body read from
// that one open file. A file that does not open is named with its reason, and a damaged
// body is refused as a foreign file is. The document keeps the stamp of the file it read.
TEST_F(DocumentFileTest, TheTemplateOpensAFileOnceAndReadsWhatItChecked)
{
    const std::string path = m_dir.File("scene.qvd");
    WriteAll(path, Document(DrawingRecord(6)).data);
    CDrawingDocTemplate docTemplate(m_world.Environment());
    {
        FileOpenCounter counter(path);
        std::unique_ptr<CCorvaneDoc> document = docTemplate.OpenDocumentFile(path);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(counter.Opens(), 1);
        ASSERT_NE(document->GetWrkBk(), nullptr);
        EXPECT_EQ(document->GetWrkBk()->GetCount(), 1u);
        EXPECT_EQ(document->GetFileStamp(), FileStamp::Of(path));
        EXPECT_TRUE(m_messages.messages.empty());
    }

    std::vector<BYTE> damaged = Document(DrawingRecord(6)).data;
    damaged.resize(DrawingFileHeader::kSize + 6);
    WriteAll(path, damaged);
    {
        FileOpenCounter counter(path);
        EXPECT_EQ(docTemplate.OpenDocumentFile(path), nullptr);
        EXPECT_EQ(counter.Opens(), 1);
        ASSERT_EQ(m_messages.messages.size(), 1u);
        EXPECT_EQ(m_messages.messages[0].text, kNotADrawingText + ("\n" + path));
    }

    for (const std::string& missing : {m_dir.File("missing.qvd"), m_dir.Path()}) {
        SCOPED_TRACE(missing);
        m_messages.messages.clear();
        EXPECT_EQ(docTemplate.OpenDocumentFile(missing), nullptr);
        ASSERT_EQ(m_messages.messages.size(), 1u);
        const std::string& text = m_messages.messages[0].text;
        EXPECT_EQ(text.rfind("Failed to open document.\n", 0), 0u) << text;
        EXPECT_NE(text.find(CFile::NativePath(missing)), std::string::npos) << text;
    }
}

// --- every version the reader accepts ------------------------------------------------

struct VersionCase {
    const char* name;
    std::vector<BYTE> document;
    std::optional<std::string> printer; // the print settings read, if any
    bool symbolInfo;
    int currentLayer;
};

std::vector<VersionCase> VersionCases()
{
    return {
        {"drawing 0", Document(DrawingRecord(0)).data, std::nullopt, false, 0},
        {"drawing 1", Document(DrawingRecord(1)).data, std::nullopt, false, 0},
        {"drawing 2: inline print settings dropped", Document(DrawingRecord(2)).data, std::nullopt, false, 0},
        {"drawing 3", Document(DrawingRecord(3)).data, std::nullopt, false, 0},
        {"drawing 4: current layer 3 stored, 0 read", Document(DrawingRecord(4)).data, "P4", false, 0},
        {"drawing 5, compressed body", Document(DrawingRecord(5, true)).data, "P5", true, kLayerId},
        {"drawing 5, inline body", Document(DrawingRecord(5, false)).data, "P5", true, kLayerId},
        {"drawing 6", Document(DrawingRecord(6)).data, "P6", true, kLayerId},
        {"drawing 7 reads as 6", Document(Retagged(DrawingRecord(6), 7)).data, "P6", true, kLayerId},
        {"document 1, no signature", Document(DrawingRecord(6), 1).data, "P6", true, kLayerId},
        {"document 0, signed", Document(DrawingRecord(6), 0).data, "P6", true, kLayerId},
    };
}

TEST_F(DocumentFileTest, EveryDrawingVersionReadsInItsOwnLayout)
{
    for (const VersionCase& c : VersionCases()) {
        std::string error;
        std::unique_ptr<CCorvaneDoc> doc = Loaded(c.document, &error);
        ASSERT_NE(doc, nullptr) << c.name;
        EXPECT_EQ(error, "") << c.name;
        EXPECT_EQ(doc->GetWrkBk()->GetName(), "Book") << c.name;
        kDrawing* drawing = FirstDrawing(*doc);
        ASSERT_NE(drawing, nullptr) << c.name;
        EXPECT_EQ(drawing->GetName(), "Old") << c.name;
        EXPECT_EQ(drawing->GetScale(), kFixtureScale) << c.name;
        kPrtSettingsDrawing settings;
        EXPECT_EQ(drawing->GetPrintSettings(settings), c.printer.has_value()) << c.name;
        if (c.printer) {
            EXPECT_EQ(settings.m_strPrinterName, *c.printer) << c.name;
        }
        EXPECT_EQ(drawing->GetSymbolInfo() != nullptr, c.symbolInfo) << c.name;
        EXPECT_EQ(drawing->GetCurrentLayerId(), c.currentLayer) << c.name;
        ASSERT_EQ(drawing->GetLayers().size(), 1u) << c.name;
        kLayer* layer = drawing->FindLayerById(kLayerId);
        ASSERT_NE(layer, nullptr) << c.name;
        EXPECT_EQ(layer->GetName(), "L") << c.name;
        EXPECT_EQ(layer->Members().GetCount(), 1u) << c.name;

        // Written again as version 6; that reads back to the same bytes.
        const std::vector<BYTE> saved = Store(*doc);
        EXPECT_EQ(saved[0], 6) << c.name;
        std::unique_ptr<CCorvaneDoc> again = Loaded(saved);
        ASSERT_NE(again, nullptr) << c.name;
        EXPECT_EQ(Store(*again), saved) << c.name;
    }
}

TEST_F(DocumentFileTest, AVersionOneWorkbookHasNoName)
{
    const Bytes record = Bytes().newClass("kWrkBk").u8(1).u8(1).u16(0).i32(0);
    std::unique_ptr<CCorvaneDoc> doc = Loaded(DocumentHeader().add(record).data);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetWrkBk()->GetName(), "");
    EXPECT_EQ(doc->GetWrkBk()->GetCount(), 0u);
}

// A workbook holding another shape than a drawing, and outer object tags that name no
// class or object, are damage: refused with string 95.
TEST_F(DocumentFileTest, AWorkbookHoldsOnlyDrawings)
{
    const Bytes record = Bytes().newClass("kWrkBk").u8(2).u8(1).u16(1).newClass("kShape").add(ShapeRecord(1)).i32(1)
                             .add(Name(""));
    const Bytes documents[] = {
        DocumentHeader().add(record),
        DocumentHeader().u16(0x7FF0).add(WorkbookRecord(DrawingRecord(6))),
        DocumentHeader().newClass("kWrkBq").u8(2),
        DocumentHeader().u16(0x8005),
    };
    for (const Bytes& document : documents) {
        std::string error;
        EXPECT_EQ(Loaded(document.data, &error), nullptr);
        EXPECT_EQ(error, kNotADrawingText);
    }
}

// Read without the header check, a later version or a wrong signature gives the new
// document's contents instead.
TEST_F(DocumentFileTest, SerializeWithoutTheCheckReplacesWhatItCannotRead)
{
    const std::vector<std::vector<BYTE>> files = {
        DocumentHeader(7).add(WorkbookRecord(DrawingRecord(6))).data,
        Bytes().u8(6).text("QVX").i32(0x3E85F677).u16(0x6ABF).u16(0x11D2).data,
    };
    for (const std::vector<BYTE>& bytes : files) {
        CCorvaneDoc doc(ModuleEnvironment(), new kWrkBk);
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        ASSERT_EQ(doc.SerializeGuarded(ar), 1);
        std::vector<std::string> names;
        doc.GetWrkBk()->GetDrawingNames(names);
        EXPECT_EQ(names, std::vector<std::string>{"Drawing"});
        EXPECT_EQ(file.GetPosition(), bytes[0] == 7 ? 1u : 12u); // nothing read beyond
    }
}

// --- the compressed layer list -------------------------------------------------------

// The offset of the layer list record in a saved document of one drawing "D" with no
// symbol info and no print settings.
size_t LayerListOffset()
{
    return DocumentHeader().data.size() + Bytes().newClass("kWrkBk").u8(2).u8(1).u16(1).newClass("kDrawing")
                                              .u8(6).add(ShapeRecord(1)).add(Name("D")).u16(0).u16(0).data.size();
}

std::unique_ptr<CCorvaneDoc> DocumentOf(kDrawing* drawing)
{
    auto doc = std::make_unique<CCorvaneDoc>(ModuleEnvironment(), new kWrkBk);
    doc->GetWrkBk()->AddDrawing(drawing);
    return doc;
}

TEST_F(DocumentFileTest, AnIncompressibleLayerListIsWrittenInline)
{
    // A drawing and a layer without styles, the layer named by the 64 letters from U+00C0
    // on: each is a single code-page byte that no match repeats and that costs deflate
    // nine bits, so the body does not shrink.
    std::string name;
    for (unsigned c = 0xC0; c <= 0xFF; ++c)
        name += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    auto* drawing = new kDrawing(ModuleEnvironment());
    drawing->SetName("D");
    std::unique_ptr<CCorvaneDoc> doc = DocumentOf(drawing);
    drawing->AddLayer(new kLayer(name));
    const std::vector<BYTE> bytes = Store(*doc);
    const SizedRecordHead head = ReadSizedHead(bytes, LayerListOffset());
    EXPECT_EQ(head.version, 2);
    EXPECT_EQ(head.expanded, head.stored);
    EXPECT_GT(head.expanded, 0);
    // Inline: one layer, its class tag right behind the sizes.
    const size_t body = LayerListOffset() + 9;
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + body, bytes.begin() + body + 4), (std::vector<BYTE>{1, 0, 0xFF, 0xFF}));

    std::unique_ptr<CCorvaneDoc> read = Loaded(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(FirstDrawing(*read)->Layers().HoldsImage());
    EXPECT_EQ(LayerNames(*FirstDrawing(*read)), std::vector<std::string>{name});
    EXPECT_EQ(Store(*read), bytes);
}

// The layer list body of the drawing: many layers, so that compression pays and the
// compression level shows in the stream.
Bytes ManyLayersBody()
{
    Bytes body = Bytes().u16(40);
    for (int i = 1; i <= 40; ++i) {
        if (i == 1)
            body.newClass("kLayer");
        else
            body.u16(0x8001);
        body.u8(1).add(ShapeRecord(i)).u8(1).u8(2).u8(1).u16(0).i32(0).add(Name("Layer " + std::to_string(i)));
    }
    return body.i32(40);
}

TEST_F(DocumentFileTest, AnUntouchedLayerListIsWrittenBackByteForByte)
{
    // Compressed at another level than the writer's: recompressing could not give the
    // same bytes.
    const Bytes packedFast = Deflate(ManyLayersBody(), 1);
    ASSERT_NE(packedFast.data, Deflate(ManyLayersBody()).data);
    const Bytes drawing = Bytes().u8(6).add(ShapeRecord(1)).add(Name("D")).u16(0).u16(0).u8(2).add(
        SizedBody(ManyLayersBody(), true, 1)).i32(0).add(ScaleRecord(kFixtureScale));
    const std::vector<BYTE> bytes = Document(drawing).data;

    std::unique_ptr<CCorvaneDoc> doc = Loaded(bytes);
    ASSERT_NE(doc, nullptr);
    kDrawing* read = FirstDrawing(*doc);
    EXPECT_TRUE(read->Layers().HoldsImage());
    EXPECT_EQ(Store(*doc), bytes);
    // First use reads the layers; saved then, the list is compressed afresh.
    EXPECT_EQ(read->GetLayers().size(), 40u);
    EXPECT_FALSE(read->Layers().HoldsImage());
    const std::vector<BYTE> recompressed = Store(*doc);
    EXPECT_NE(recompressed, bytes);
    std::unique_ptr<CCorvaneDoc> again = Loaded(recompressed);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(LayerNames(*FirstDrawing(*again)), LayerNames(*read));
}

// Saving and opening keep their buffers, zlib states and object table for the next
// time: whatever was saved or opened before, and however large, each list packs to
// exactly zlib's own stream of its body and reads back whole. A drawing of thousands of
// layers reads more objects than a loading archive's first table holds, so the table
// kept by the last large read takes over in the middle of the list, and every later
// layer names its class by the index the first one was given. The largest body passes
// the size from which its buffers are mapped rather than taken from the heap: read out
// of either, the layers save to the same bytes again.
TEST_F(DocumentFileTest, EachSavePacksItsLayerListAsZlibDoesWhateverCameBefore)
{
    bool mappedBody = false;
    for (const int layers : {40, 6000, 20, 6000, 40, 16000, 40, 6000}) {
        auto* drawing = new kDrawing(ModuleEnvironment());
        drawing->SetName("D");
        std::unique_ptr<CCorvaneDoc> doc = DocumentOf(drawing);
        for (int i = 1; i <= layers; ++i)
            drawing->AddLayer(new kLayer("Layer " + std::to_string(i)));
        const std::vector<BYTE> bytes = Store(*doc);
        const SizedRecordHead head = ReadSizedHead(bytes, LayerListOffset());
        ASSERT_NE(head.expanded, head.stored) << layers;
        const auto stream = bytes.begin() + static_cast<std::ptrdiff_t>(LayerListOffset() + 9);
        Bytes body;
        body.data.resize(static_cast<size_t>(head.expanded));
        uLongf size = body.data.size();
        ASSERT_EQ(uncompress(body.data.data(), &size, &*stream, static_cast<uLong>(head.stored)), Z_OK) << layers;
        EXPECT_EQ(Deflate(body).data, std::vector<BYTE>(stream, stream + head.stored)) << layers;

        mappedBody = mappedBody || body.data.size() >= LargeBlock::kArrayMappedBytes;

        std::unique_ptr<CCorvaneDoc> read = Loaded(bytes);
        ASSERT_NE(read, nullptr) << layers;
        EXPECT_EQ(Store(*read), bytes) << layers;
        const std::vector<std::string> names = LayerNames(*FirstDrawing(*read));
        ASSERT_EQ(names.size(), static_cast<size_t>(layers));
        EXPECT_EQ(names.back(), "Layer " + std::to_string(layers));
        // The layers as read, written afresh.
        EXPECT_EQ(FirstDrawing(*read)->GetLayers().size(), static_cast<size_t>(layers));
        EXPECT_FALSE(FirstDrawing(*read)->Layers().HoldsImage());
        EXPECT_EQ(Store(*read), bytes) << layers;
    }
    EXPECT_TRUE(mappedBody);
}

// A compressed layer list or version 5 body that does not give exactly its stated size,
// states more than any drawing unpacks to, or holds bytes its body leaves unread fails
// the load with string 95 and leaves the document as it was.
TEST_F(DocumentFileTest, DamagedCompressedDataFailsTheLoadAndReplacesNothing)
{
    const Bytes body = ManyLayersBody();
    const Bytes packed = Deflate(body);
    const auto size = static_cast<std::int32_t>(body.data.size());
    const auto packedSize = static_cast<std::int32_t>(packed.data.size());
    Bytes corrupt = packed;
    corrupt.data[packed.data.size() / 2] ^= 0x5A;
    const auto layerList = [](std::int32_t e, std::int32_t s, const Bytes& data) {
        return Bytes().u8(6).add(ShapeRecord(1)).add(Name("D")).u16(0).u16(0).u8(2).i32(e).i32(s).add(data)
            .i32(0).add(ScaleRecord(kFixtureScale));
    };
    const auto version5 = [](std::int32_t e, std::int32_t s, const Bytes& data) {
        return Bytes().u8(5).add(ShapeRecord(1)).add(Name("D")).u16(0).i32(e).i32(s).add(data);
    };
    const Bytes version5Body = Bytes().u16(0).add(Contents(ListForm::inlineBody));
    const Bytes packed5 = Deflate(version5Body);
    const auto size5 = static_cast<std::int32_t>(version5Body.data.size());
    const auto packedSize5 = static_cast<std::int32_t>(packed5.data.size());
    // Bodies that read, followed by bytes nothing reads.
    const Bytes padded = Deflate(Bytes(body).u8(0).u8(0));
    const auto paddedSize = static_cast<std::int32_t>(padded.data.size());
    const Bytes padded5 = Deflate(Bytes(version5Body).u8(0));
    const auto padded5Size = static_cast<std::int32_t>(padded5.data.size());
    // A stream long enough that deflate could give more than any drawing unpacks to.
    constexpr std::int32_t kOverLimit = PackedBody::kMaxExpandedBytes + 1;
    Bytes bulky = packed;
    bulky.data.resize(std::size_t(kOverLimit / PackedBody::kMaxInflateRatio) + 1);
    const auto bulkySize = static_cast<std::int32_t>(bulky.data.size());
    struct Case {
        const char* name;
        Bytes drawing;
    };
    const Case cases[] = {
        {"layer list: stream damaged", layerList(size, packedSize, corrupt)},
        {"layer list: body not all used", layerList(size + 2, paddedSize, padded)},
        {"layer list: more than any drawing unpacks to", layerList(kOverLimit, bulkySize, bulky)},
        {"version 5: body not all used", version5(size5 + 1, padded5Size, padded5)},
        {"version 5: more than any drawing unpacks to", version5(kOverLimit, bulkySize, bulky)},
        {"layer list: stated size one more", layerList(size + 1, packedSize, packed)},
        {"layer list: stated size one less", layerList(size - 1, packedSize, packed)},
        {"layer list: more stored than the file holds", layerList(size, 1 << 20, packed)},
        {"layer list: more than deflate can give", layerList(0x7FFFFFF0, packedSize, packed)},
        {"layer list: negative size", layerList(-size, packedSize, packed)},
        {"version 5: stated size one more", version5(size5 + 1, packedSize5, packed5)},
        {"version 5: stated size one less", version5(size5 - 1, packedSize5, packed5)},
        {"version 5: more stored than the file holds", version5(size5, 1 << 20, packed5)},
        {"version 5: more than deflate can give", version5(1 << 30, packedSize5, packed5)},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> bytes = Document(c.drawing).data;
        CCorvaneDoc doc(ModuleEnvironment(), new kWrkBk);
        doc.GetWrkBk()->AddDrawing(new kDrawing("Kept", kFixtureScale, ModuleEnvironment()));
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        std::string error;
        EXPECT_EQ(doc.LoadFromFile(file, error), 0) << c.name;
        EXPECT_EQ(error, kNotADrawingText) << c.name;
        ASSERT_NE(FirstDrawing(doc), nullptr) << c.name;
        EXPECT_EQ(FirstDrawing(doc)->GetName(), "Kept") << c.name;
    }
}

// Documents whose compressed data inflates exactly but does not read: a layer list
// holding a class the program does not know, a layer list cut short, and a version 5 body
// cut short.
// Files that are damaged though each of their parts reads: a file is its workbook and
// nothing more.
std::vector<std::pair<const char*, std::vector<BYTE>>> UnreadFileTails()
{
    const std::vector<BYTE> whole = Document(DrawingRecord(6)).data;
    const size_t header = DocumentHeader().data.size();
    // The two bytes of the workbook's tag zeroed: a null workbook with the file behind it.
    std::vector<BYTE> nullRoot = whole;
    nullRoot[header] = nullRoot[header + 1] = 0;
    std::vector<BYTE> trailing = whole;
    trailing.push_back(0);
    std::vector<BYTE> twice = whole;
    twice.insert(twice.end(), whole.begin() + static_cast<std::ptrdiff_t>(header), whole.end());
    return {
        {"null workbook, bytes behind it", nullRoot},
        {"a byte after the workbook", trailing},
        {"a second workbook after the first", twice},
    };
}

std::vector<std::pair<const char*, std::vector<BYTE>>> UnreadableBodies()
{
    const auto withLayerList = [](const Bytes& body) {
        return Document(Bytes().u8(6).add(ShapeRecord(1)).add(Name("D")).u16(0).u16(0).u8(2).add(
            SizedBody(body, true)).i32(0).add(ScaleRecord(kFixtureScale))).data;
    };
    const Bytes unknownClass = Bytes().u16(1).newClass("kNoSuchLayer").u8(1).add(ShapeRecord(kLayerId))
                                   .u8(1).u8(2).u8(1).u16(0).i32(0).add(Name("L")).i32(kLayerId);
    Bytes cutShort = ManyLayersBody();
    cutShort.data.resize(cutShort.data.size() - 3);
    Bytes version5 = Bytes().u16(0).add(Contents(ListForm::inlineBody));
    version5.data.resize(version5.data.size() - 3);
    std::vector<std::pair<const char*, std::vector<BYTE>>> bodies = {
        {"layer list: unknown class", withLayerList(unknownClass)},
        {"layer list: cut short", withLayerList(cutShort)},
        {"version 5 body: cut short",
         Document(Bytes().u8(5).add(ShapeRecord(1)).add(Name("D")).u16(0).add(SizedBody(version5, true))).data},
    };
    for (auto& tail : UnreadFileTails())
        bodies.push_back(std::move(tail));
    // A scale the drawing's conversions would divide by, in a drawing that reads otherwise.
    for (const UnusableScale& scale : kUnusableScales) {
        bodies.emplace_back(scale.what, Document(Bytes().u8(6).add(ShapeRecord(1)).add(Name("D")).u16(0).u16(0).add(
                                                     LayerList(ListForm::compressed)).i32(0).add(ScaleRecord(scale.Scale())))
                                            .data);
    }
    return bodies;
}

// The bomb of a drawing file: a zlib stream of 1,943,919 bytes that inflates to
// 2,000,000,000 zero bytes, itself packed twice over into these bytes.
const BYTE kBombPackedTwice[] = {
    0x78, 0xDA, 0xAB, 0xB8, 0xF5, 0xF6, 0x8E, 0xA2, 0x5F, 0x0C, 0xA3, 0x48, 0xDB, 0x45, 0xF3, 0xB9,
    0x8A, 0x99, 0x02, 0x01, 0x2C, 0xAB, 0x96, 0xA9, 0xBC, 0x59, 0x38, 0x43, 0x2D, 0xE1, 0x02, 0xC7,
    0x85, 0xC9, 0x7A, 0x0B, 0xF6, 0xAD, 0x9B, 0xCC, 0x30, 0x8F, 0xB5, 0x84, 0x3F, 0x34, 0x96, 0xA1,
    0x4F, 0x56, 0xC4, 0x6D, 0x23, 0x43, 0x50, 0xA3, 0x83, 0x60, 0x9B, 0xC1, 0xEE, 0x07, 0xB5, 0xCF,
    0x75, 0x1E, 0x9E, 0xB2, 0x37, 0xBF, 0x7F, 0xFE, 0xE9, 0xE1, 0xAF, 0x29, 0x46, 0x3C, 0x87, 0x1F,
    0xBD, 0x7A, 0x7A, 0xFE, 0x7F, 0xFF, 0x6C, 0x66, 0x06, 0x06, 0x06, 0x83, 0xA2, 0xEE, 0xDD, 0x9F,
    0x5F, 0xDE, 0x96, 0x30, 0xA8, 0x89, 0xFC, 0x6B, 0x6D, 0x67, 0x09, 0x12, 0x3A, 0xF6, 0xEE, 0xF7,
    0xB7, 0x6B, 0x39, 0xB6, 0x5C, 0x36, 0xE7, 0xED, 0xE5, 0x2D, 0xD9, 0x81, 0x02, 0x3D, 0xF7, 0x9E,
    0x6E, 0x6F, 0xF6, 0x7F, 0xCD, 0xDF, 0x78, 0x3C, 0xDE, 0x3E, 0xED, 0x1C, 0x23, 0x50, 0x64, 0xF1,
    0xF6, 0xDF, 0x25, 0xF5, 0x3B, 0xEE, 0x31, 0xE5, 0x85, 0xD5, 0x97, 0xFB, 0xDD, 0x05, 0x69, 0x72,
    0x7B, 0x1F, 0x66, 0x00, 0xA4, 0x18, 0x82, 0x58, 0x40, 0xBC, 0x05, 0xAE, 0x60, 0x4E, 0x14, 0x98,
    0xA3, 0xE0, 0x86, 0xC4, 0x19, 0x95, 0x19, 0x95, 0x19, 0x95, 0x19, 0x95, 0x19, 0x95, 0x19, 0x95,
    0x19, 0x95, 0x19, 0x95, 0x19, 0x95, 0x19, 0x95, 0x19, 0x95, 0x19, 0x1A, 0x32, 0x69, 0x95, 0x76,
    0x7F, 0x3F, 0x6C, 0x63, 0x7D, 0xB3, 0xF6, 0x59, 0xFC, 0x77, 0xF6, 0x8A, 0xFA, 0xBA, 0xFC, 0x98,
    0x58, 0x9E, 0xC9, 0xE1, 0xA7, 0x7E, 0xDA, 0x6D, 0x00, 0x00, 0xBC, 0x57, 0x6F, 0x48
};
constexpr std::int32_t kBombExpanded = 2000000000;

Bytes BombStream()
{
    std::vector<BYTE> once(4096);
    uLongf onceSize = once.size();
    uncompress(once.data(), &onceSize, kBombPackedTwice, sizeof kBombPackedTwice);
    Bytes stream;
    stream.data.resize(2000000);
    uLongf streamSize = stream.data.size();
    uncompress(stream.data.data(), &streamSize, once.data(), onceSize);
    stream.data.resize(streamSize);
    return stream;
}

// A drawing whose packed layer list, or version 5 body, states and holds 2,000,000,000
// bytes is refused at once, in little memory: the reader holds itself to 200 MB and a
// second in a process of its own.
TEST_F(DocumentFileTest, ADrawingThatUnpacksToGigabytesIsRefusedAtOnce)
{
    const Bytes stream = BombStream();
    ASSERT_EQ(stream.data.size(), 1943919u);
    const auto stored = static_cast<std::int32_t>(stream.data.size());
    ASSERT_LE(kBombExpanded, stored * PackedBody::kMaxInflateRatio + PackedBody::kInflateSlack)
        << "deflate could give that much: only the limit refuses it";
    const std::pair<const char*, Bytes> bombs[] = {
        {"layer list", Bytes().u8(6).add(ShapeRecord(1)).add(Name("D")).u16(0).u16(0).u8(2).i32(kBombExpanded)
                           .i32(stored).add(stream).i32(0).add(ScaleRecord(kFixtureScale))},
        {"version 5 body",
         Bytes().u8(5).add(ShapeRecord(1)).add(Name("D")).u16(0).i32(kBombExpanded).i32(stored).add(stream)},
    };
    for (const auto& [name, drawing] : bombs) {
        SCOPED_TRACE(name);
        const std::string path = m_dir.File("bomb.qvd");
        WriteAll(path, Document(drawing).data);
        const LimitedRun run = RunLimited(200u << 20, 10, [&path] {
            std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(ModuleEnvironment(), path));
            return document ? 1 : 0;
        });
        EXPECT_FALSE(run.overMemory);
        ASSERT_TRUE(run.completed);
        EXPECT_EQ(run.result, 0) << "refused";
        EXPECT_LT(run.seconds, 1.0);
        EXPECT_LT(run.peakBytes, 200u << 20);
        std::printf("%s bomb refused in %.3f s, heap peak %.1f MB\n", name, run.seconds, run.peakBytes / 1048576.0);
    }
}

// A file is read whole when it is opened or refused: no entry point opens a drawing
// whose layers could not be read, or whose workbook is null or followed by more bytes
// (saving it would write an empty drawing over the file).
TEST_F(DocumentFileTest, AFileNotReadWholeIsRefusedByEveryLoader)
{
    for (const auto& [name, bytes] : UnreadableBodies()) {
        // An open file: string 95, and the document keeps what it had.
        CCorvaneDoc doc(ModuleEnvironment(), new kWrkBk);
        doc.GetWrkBk()->AddDrawing(new kDrawing("Kept", kFixtureScale, ModuleEnvironment()));
        const std::vector<BYTE> before = Store(doc);
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        std::string error;
        EXPECT_EQ(doc.LoadFromFile(file, error), 0) << name;
        EXPECT_EQ(error, kNotADrawingText) << name;
        EXPECT_EQ(Store(doc), before) << name;

        // A path, and the readers of templates, symbol sets and the icon library.
        const std::string path = m_dir.File("damaged.qvd");
        WriteAll(path, bytes);
        EXPECT_EQ(LoadDocumentFile(ModuleEnvironment(), path), nullptr) << name;
        EXPECT_EQ(LoadFirstDrawing(ModuleEnvironment(), path), nullptr) << name;
        EXPECT_EQ(LoadNamedDrawing(ModuleEnvironment(), path, "D"), nullptr) << name;
        std::vector<std::string> texts;
        EXPECT_FALSE(ReadIconLibraryTexts(path, texts)) << name;

        // A block of memory.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        EXPECT_EQ(LoadDocumentFromMemory(ModuleEnvironment(), block), nullptr) << name;
        GlobalFree(block);
    }
}

// Writing a drawing hands the symbol layer's text to the symbol-info shape; looking for
// that layer is no use of the layers, so an untouched list is still written as read.
TEST_F(DocumentFileTest, ASymbolDrawingSavedUntouchedKeepsItsHeldLayers)
{
    const std::vector<BYTE> bytes = Document(DrawingRecord(6)).data;
    std::unique_ptr<CCorvaneDoc> doc = Loaded(bytes);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(FirstDrawing(*doc)->GetSymbolInfo(), nullptr);
    EXPECT_EQ(Store(*doc), bytes);
    EXPECT_TRUE(FirstDrawing(*doc)->Layers().HoldsImage());
}

// A drawing is the root of its layers: one among a layer's members is a damaged record
// (and would nest layer lists, each measured and written twice, without end).
TEST_F(DocumentFileTest, ADrawingInsideALayerIsDamage)
{
    const Bytes emptyContents = Bytes().u8(2).i32(6).i32(6).u16(0).i32(0).i32(0).add(ScaleRecord(kFixtureScale));
    const Bytes inner = Bytes().u8(6).add(ShapeRecord(1)).add(Name("In")).u16(0).u16(0).add(emptyContents);
    // The drawing class was met third in the archive, after the workbook's class and
    // object.
    const Bytes members = Bytes().u8(1).u8(2).u8(1).u16(1).u16(0x8003).add(inner).i32(1);
    const Bytes body =
        Bytes().u16(1).newClass("kLayer").u8(1).add(ShapeRecord(kLayerId)).add(members).add(Name("L")).i32(kLayerId);
    const Bytes drawing = Bytes().u8(6).add(ShapeRecord(1)).add(Name("D")).u16(0).u16(0).u8(2).add(
        SizedBody(body, false)).i32(0).add(ScaleRecord(kFixtureScale));
    EXPECT_EQ(Loaded(Document(drawing).data), nullptr);
    // The same layer without the drawing reads.
    const Bytes plain = Bytes().u16(1).newClass("kLayer").u8(1).add(ShapeRecord(kLayerId))
                            .u8(1).u8(2).u8(1).u16(0).i32(0).add(Name("L")).i32(kLayerId);
    const Bytes plainDrawing = Bytes().u8(6).add(ShapeRecord(1)).add(Name("D")).u16(0).u16(0).u8(2).add(
        SizedBody(plain, false)).i32(0).add(ScaleRecord(kFixtureScale));
    EXPECT_NE(Loaded(Document(plainDrawing).data), nullptr);
}

// Every cut of a document fails without leaving anything behind (the sanitizer reports
// leaks) and says the file is damaged.
TEST_F(DocumentFileTest, EveryTruncationFails)
{
    const std::vector<BYTE> bytes = Document(DrawingRecord(6)).data;
    for (size_t n = 12; n < bytes.size(); ++n) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        std::string error;
        EXPECT_EQ(Loaded(cut, &error), nullptr) << n;
        EXPECT_EQ(error, kNotADrawingText) << n;
    }
}

// --- the document and the workbook ---------------------------------------------------

TEST_F(DocumentFileTest, NewAndEmptyDocuments)
{
    CCorvaneDoc fresh{ModuleEnvironment()};
    ASSERT_NE(fresh.GetWrkBk(), nullptr);
    EXPECT_EQ(fresh.GetWrkBk()->FindDrawing("Drawing"), nullptr);
    EXPECT_EQ(fresh.GetWrkBk()->GetCount(), 0u);

    CCorvaneDoc doc{ModuleEnvironment()};
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(doc.GetWrkBk()->GetCount(), 1u);
    kDrawing* drawing = doc.GetWrkBk()->FindDrawing("Drawing");
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(&drawing->Environment(), &kEnvironment::Module());
    std::unique_ptr<kDrawing> expected(kDrawing::CreateDefault(ModuleEnvironment()));
    EXPECT_EQ(LayerNames(*drawing), LayerNames(*expected));
    doc.DeleteContents();
    EXPECT_EQ(doc.GetWrkBk()->GetCount(), 0u);

    // The document is made by its run-time class name.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CCorvaneDoc"));
    EXPECT_NE(dynamic_cast<CCorvaneDoc*>(made.get()), nullptr);
}

TEST_F(DocumentFileTest, WorkbookDrawingsByNameAndPosition)
{
    kWrkBk book;
    book.AddDrawing(nullptr);
    book.AddDrawing(new kDrawing("A", kFixtureScale, ModuleEnvironment()));
    book.AddDrawing(new kDrawing("B", kFixtureScale, ModuleEnvironment()));
    book.AddDrawing(new kDrawing("a", kFixtureScale, ModuleEnvironment()));
    std::vector<std::string> names = {"left over"};
    book.GetDrawingNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "a"}));
    EXPECT_EQ(book.FindDrawing("a")->GetId(), 3);
    EXPECT_EQ(book.FindDrawing("b"), nullptr);
    EXPECT_EQ(book.GetDrawingAt(1)->GetName(), "B");
    EXPECT_EQ(book.GetDrawingAt(3), nullptr);
    EXPECT_EQ(book.GetDrawingAt(-1), nullptr);

    book.SetScaleAll(kScale(kPaperCentimetre, kWorldMetre, 2.5, 100));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(book.GetDrawingAt(i)->GetScale(), kScale(kPaperCentimetre, kWorldMetre, 2.5, 100));

    std::unique_ptr<kDrawing> removed(book.RemoveDrawing("B"));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->GetName(), "B");
    std::unique_ptr<kDrawing> first(book.RemoveDrawingAt(0));
    EXPECT_EQ(first->GetName(), "A");
    EXPECT_EQ(book.RemoveDrawingAt(1), nullptr);
    EXPECT_EQ(book.RemoveDrawing("B"), nullptr);
    book.GetDrawingNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    // Ids are never given again.
    book.AddDrawing(new kDrawing("C", kFixtureScale, ModuleEnvironment()));
    EXPECT_EQ(book.FindDrawing("C")->GetId(), 4);
}

// A symbol file is a workbook whose first drawing is the symbol.
TEST_F(DocumentFileTest, ASymbolFilesSymbolComesFromItsFirstDrawing)
{
    kWrkBk book;
    EXPECT_EQ(book.MakeSymbol(kFixtureScale), nullptr);
    EXPECT_EQ(book.MakeDropShape(kFixtureScale), nullptr);
    EXPECT_EQ(book.MakeDragImage(kFixtureScale), nullptr);
    for (const char* name : {"Sedan", "Truck"}) {
        auto* drawing = new kDrawing(name, kFixtureScale, ModuleEnvironment());
        drawing->SetAttribute("File", "cars.qvds");
        drawing->AddLayerByName("Symbol")->AddShape(new ShapeTestBox(SRect(0, 10, name[0], 0)), false);
        book.AddDrawing(drawing);
    }
    std::unique_ptr<kShape> symbol(book.MakeSymbol(kFixtureScale));
    auto* box = dynamic_cast<ShapeTestBox*>(symbol.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_rect.right, 'S');
    EXPECT_EQ(symbol->GetAttribute("Source"), "cars.qvds\\Sedan");
    // The shape a drop makes is the same symbol.
    std::unique_ptr<kShape> dropped(book.MakeDropShape(kFixtureScale));
    ASSERT_NE(dynamic_cast<ShapeTestBox*>(dropped.get()), nullptr);
    EXPECT_EQ(static_cast<ShapeTestBox*>(dropped.get())->m_rect.right, 'S');
    EXPECT_EQ(dropped->GetAttribute("Source"), "cars.qvds\\Sedan");
    std::unique_ptr<kShape> image(book.MakeDragImage(kFixtureScale));
    ASSERT_NE(dynamic_cast<ShapeTestBox*>(image.get()), nullptr);
    EXPECT_EQ(static_cast<ShapeTestBox*>(image.get())->m_rect.right, 'S');
}

// A lone "Drawing" beyond half the coordinate limit is centred only off the NT family;
// this platform is NT, so a loaded file stays as it was.
TEST_F(DocumentFileTest, TheFitAfterLoadingActsOnlyOffNt)
{
    const auto makeBook = [](const std::vector<std::string>& names) {
        auto book = std::make_unique<kWrkBk>();
        for (const std::string& name : names) {
            auto* drawing = new kDrawing(name, kFixtureScale, ModuleEnvironment());
            drawing->AddLayer(new kLayer("L"));
            const int edge = drawing->Environment().App().m_nCoordinateMax;
            drawing->FindLayer("L")->AddShape(new ShapeTestBox(SRect(edge, edge + 10, edge + 10, edge)), false);
            book->AddDrawing(drawing);
        }
        return book;
    };
    const auto centreX = [](kWrkBk& book) {
        SRect bounds;
        book.GetDrawingAt(0)->GetBounds(bounds);
        return bounds.Center().x;
    };
    const int far = kEnvironment::Module().App().m_nCoordinateMax + 5;
    struct Case {
        const char* name;
        std::vector<std::string> drawings;
        bool ntFamily;
        int centre;
    };
    const Case cases[] = {
        {"9x, one Drawing", {"Drawing"}, false, 0},
        {"NT, one Drawing", {"Drawing"}, true, far},
        {"9x, another name", {"Sym"}, false, far},
        {"9x, several drawings", {"Drawing", "Other"}, false, far},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kWrkBk> book = makeBook(c.drawings);
        book->FitAfterLoading(c.ntFamily);
        EXPECT_EQ(centreX(*book), c.centre) << c.name;
    }
    std::unique_ptr<CCorvaneDoc> doc = std::make_unique<CCorvaneDoc>(ModuleEnvironment(), makeBook({"Drawing"}).release());
    std::unique_ptr<CCorvaneDoc> read = Loaded(Store(*doc));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(centreX(*read->GetWrkBk()), far);
}

// --- round trips through paths, open files and memory --------------------------------

// The default drawing with shapes on two layers, a current layer and print settings.
std::unique_ptr<CCorvaneDoc> SampleDocument()
{
    auto doc = std::make_unique<CCorvaneDoc>(ModuleEnvironment());
    doc->OnNewDocument();
    kDrawing* drawing = FirstDrawing(*doc);
    for (int i = 0; i < 50; ++i)
        drawing->FindLayer("Symbols")->AddShape(Box(10 * i, i), false);
    InvalidationLog context;
    drawing->SetCurrentLayerByName("Symbols", context);
    kPrtSettingsDrawing settings;
    settings.m_strPrinterName = "Plotter";
    drawing->SetPrintSettings(settings);
    doc->GetWrkBk()->SetName("Sample");
    return doc;
}

TEST_F(DocumentFileTest, RoundTripsThroughPathFileAndMemory)
{
    std::unique_ptr<CCorvaneDoc> doc = SampleDocument();
    const std::vector<BYTE> bytes = Store(*doc);

    // Path.
    const std::string path = m_dir.File("scene.qvd");
    ASSERT_EQ(doc->SaveToPath(path), 1);
    EXPECT_EQ(ReadAll(path), bytes);
    std::unique_ptr<CCorvaneDoc> fromPath(LoadDocumentFile(ModuleEnvironment(), path));
    ASSERT_NE(fromPath, nullptr);
    EXPECT_EQ(Store(*fromPath), bytes);
    EXPECT_EQ(FirstDrawing(*fromPath)->GetCurrentLayerName(), "Symbols");
    EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<std::string>{"scene.qvd"});

    // An open file, read from the start wherever it stands.
    CFile file(path, CFile::modeRead);
    file.Seek(7, CFile::begin);
    CCorvaneDoc fromFile{ModuleEnvironment()};
    std::string error = "old";
    ASSERT_EQ(fromFile.LoadFromFile(file, error), 1);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Store(fromFile), bytes);

    // Memory: the block stays the caller's and unchanged.
    CSharedFile shared;
    {
        CArchive ar(&shared, CArchive::store);
        doc->Serialize(ar);
        ar.Close();
    }
    HGLOBAL block = shared.Detach();
    std::unique_ptr<CCorvaneDoc> fromMemory(LoadDocumentFromMemory(ModuleEnvironment(), block));
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_EQ(Store(*fromMemory), bytes);
    ASSERT_EQ(GlobalSize(block), bytes.size());
    EXPECT_EQ(std::memcmp(GlobalLock(block), bytes.data(), bytes.size()), 0);
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(LoadDocumentFromMemory(ModuleEnvironment(), nullptr), nullptr);

    // The drawings the other layers take out of a file.
    std::unique_ptr<kDrawing> first = LoadFirstDrawing(ModuleEnvironment(), path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Drawing");
    EXPECT_NE(LoadNamedDrawing(ModuleEnvironment(), path, "Drawing"), nullptr);
    EXPECT_EQ(LoadNamedDrawing(ModuleEnvironment(), path, "drawing"), nullptr);
    EXPECT_EQ(LoadFirstDrawing(ModuleEnvironment(), m_dir.File("missing.qvd")), nullptr);
}

TEST_F(DocumentFileTest, LoadersGiveNothingForWhatDoesNotLoad)
{
    EXPECT_EQ(LoadDocumentFile(ModuleEnvironment(), m_dir.File("missing.qvd")), nullptr);
    EXPECT_EQ(LoadDocumentFile(ModuleEnvironment(), m_dir.Path()), nullptr);
    const std::vector<BYTE> bytes = Document(DrawingRecord(6)).data;
    const std::vector<BYTE> cut(bytes.begin(), bytes.end() - 3);
    const std::string path = m_dir.File("cut.qvd");
    WriteAll(path, cut);
    EXPECT_EQ(LoadDocumentFile(ModuleEnvironment(), path), nullptr);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, cut.size());
    std::memcpy(GlobalLock(block), cut.data(), cut.size());
    GlobalUnlock(block);
    EXPECT_EQ(LoadDocumentFromMemory(ModuleEnvironment(), block), nullptr);
    EXPECT_EQ(GlobalSize(block), cut.size());
    GlobalFree(block);
    // An icon library without an icon layer names no templates.
    std::vector<std::string> texts;
    EXPECT_FALSE(ReadIconLibraryTexts(m_dir.File("missing.qvi"), texts));
    SampleDocument()->SaveToPath(m_dir.File("icons.qvi"));
    EXPECT_FALSE(ReadIconLibraryTexts(m_dir.File("icons.qvi"), texts));
    EXPECT_TRUE(texts.empty());
}

// A pipe or a folder in place of a drawing, a template, a symbol set or the icon library
// is refused at once by every reader of a named file.
TEST_F(DocumentFileTest, LoadersRefuseAPipeOrAFolderAtOnce)
{
    const ReaderDeadline deadline;
    for (const std::string& path : NotAFile(m_dir, "scene.qvd")) {
        SCOPED_TRACE(path);
        EXPECT_EQ(LoadDocumentFile(ModuleEnvironment(), path), nullptr);
        EXPECT_EQ(LoadFirstDrawing(ModuleEnvironment(), path), nullptr);
        EXPECT_EQ(LoadNamedDrawing(ModuleEnvironment(), path, "Drawing"), nullptr);
        std::vector<std::string> texts;
        EXPECT_FALSE(ReadIconLibraryTexts(path, texts));
        EXPECT_EQ(ReadFileToGlobalMemory(path), nullptr);
        EXPECT_TRUE(FileExists(path)) << "there, though it does not read";
    }
}

// --- saving never destroys the previous file -----------------------------------------

TEST_F(DocumentFileTest, ASaveThatFailsLeavesThePreviousFileAndNoOther)
{
    const std::vector<BYTE> previous = {'o', 'l', 'd'};
    const std::string path = m_dir.File("scene.qvd");

    // An archive that fails halfway.
    WriteAll(path, previous);
    std::unique_ptr<CCorvaneDoc> doc = SampleDocument();
    FirstDrawing(*doc)->FindLayer("Symbols")->AddShape(new UnwritableShape, false);
    EXPECT_EQ(doc->SaveToPath(path), 0);
    EXPECT_EQ(ReadAll(path), previous);
    EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<std::string>{"scene.qvd"});

    // A folder that does not exist.
    std::unique_ptr<CCorvaneDoc> good = SampleDocument();
    EXPECT_EQ(good->SaveToPath(m_dir.File("none/scene.qvd")), 0);
    EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<std::string>{"scene.qvd"});

    // A target that is a folder cannot be replaced.
    fs::create_directory(m_dir.File("folder"));
    EXPECT_EQ(good->SaveToPath(m_dir.File("folder")), 0);
    EXPECT_TRUE(fs::is_directory(m_dir.File("folder")));
    EXPECT_EQ(FolderEntries(m_dir.Path()), (std::vector<std::string>{"folder", "scene.qvd"}));
}

// A shape whose record, once written, waits halfway through the save for what the test
// does then.
std::function<void()> g_halfway;

class HalfwayShape : public kShape
{
    DECLARE_SERIAL(HalfwayShape)
public:
    void Serialize(CArchive& ar) override
    {
        kShape::Serialize(ar);
        if (ar.IsStoring() && g_halfway) {
            ar.Flush();
            g_halfway();
        }
    }
};
IMPLEMENT_SERIAL(HalfwayShape, kShape, 1)
REGISTER_TEST_CLASS(HalfwayShape);

// A save killed halfway leaves the previous file byte for byte, and the next save leaves
// nothing of it behind.
TEST_F(DocumentFileTest, AKilledSaveKeepsTheFileAndTheNextSaveClearsItsDebris)
{
    const std::vector<BYTE> previous = Store(*SampleDocument());
    const std::string path = m_dir.File("scene.qvd");
    WriteAll(path, previous);
    SavingChild child([&path](const std::function<void()>& halfway) {
        g_halfway = halfway;
        std::unique_ptr<CCorvaneDoc> doc = SampleDocument();
        FirstDrawing(*doc)->FindLayer("Symbols")->AddShape(new HalfwayShape, false);
        doc->SaveToPath(path);
    });
    ASSERT_TRUE(child.IsHalfway());
    child.Kill();
    EXPECT_EQ(ReadAll(path), previous);
    EXPECT_EQ(FolderEntries(m_dir.Path()).size(), 2u);

    std::unique_ptr<CCorvaneDoc> doc = SampleDocument();
    FirstDrawing(*doc)->FindLayer("Symbols")->AddShape(new ShapeTestBox(SRect(0, 5, 5, 0)), false);
    ASSERT_EQ(doc->SaveToPath(path), 1);
    EXPECT_EQ(ReadAll(path), Store(*doc));
    EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<std::string>{"scene.qvd"});
}

// A read-only folder or a read-only file is not written, though a rename could replace
// the file.
TEST_F(DocumentFileTest, ReadOnlyFoldersAndFilesAreNotWritten)
{
    const std::vector<BYTE> previous = {'o', 'l', 'd'};
    const std::string folder = m_dir.File("locked");
    fs::create_directory(folder);
    const std::string inLocked = folder + "/scene.qvd";
    WriteAll(inLocked, previous);
    const std::string readOnly = m_dir.File("readonly.qvd");
    WriteAll(readOnly, previous);
    ::chmod(folder.c_str(), 0555);
    ::chmod(readOnly.c_str(), 0444);
    {
        FilePermissionsBind bind;
        EXPECT_EQ(SampleDocument()->SaveToPath(inLocked), 0);
        EXPECT_EQ(ReadAll(inLocked), previous);
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"scene.qvd"});
        EXPECT_EQ(SampleDocument()->SaveToPath(readOnly), 0);
        EXPECT_EQ(ReadAll(readOnly), previous);
    }
    ::chmod(folder.c_str(), 0755);
}

TEST_F(DocumentFileTest, ASaveReplacesTheFileKeepingItsPermissionsAndLinks)
{
    std::unique_ptr<CCorvaneDoc> doc = SampleDocument();
    const std::string path = m_dir.File("scene.qvd");
    WriteAll(path, {'o', 'l', 'd'});
    ::chmod(path.c_str(), 0640);
    const std::string link = m_dir.File("link.qvd");
    fs::create_symlink(path, link);
    ASSERT_EQ(doc->SaveToPath(link), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(path), Store(*doc));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderEntries(m_dir.Path()), (std::vector<std::string>{"link.qvd", "scene.qvd"}));
}

// Erase & Start Over loads its template through the reader the document layer installs.
using DocumentReadersWorld = CmdWorld;

TEST_F(DocumentReadersWorld, TheTemplateOfStartOverIsReadFromItsFile)
{
    kEnvironment& environment = Drawing().Environment();
    ScopedService<kIconLibraryReader> reader(environment, nullptr);
    ScopedService<kTemplateLoader> loader(environment, nullptr);
    InstallDocumentReaders(environment);
    TempDir dir;
    auto doc = std::make_unique<CCorvaneDoc>(ModuleEnvironment(), new kWrkBk);
    auto* source = new kDrawing("Crossing", kUsScale, ModuleEnvironment());
    source->AddLayerByName("Marks")->AddShape(new ShapeTestBox(SRect(0, 10, 10, 0)), false);
    doc->GetWrkBk()->AddDrawing(source);
    const std::string path = dir.File("crossing.qvt");
    ASSERT_EQ(doc->SaveToPath(path), 1);

    m_shell.newDrawingReplies.push_back({IDOK, path, 0});
    kCmdSelectTemplate select(&Drawing(), {}, "Select Template");
    ASSERT_EQ(select.Do(Context()), 1);
    EXPECT_EQ(Drawing().GetName(), "Crossing");
    ASSERT_NE(Drawing().FindLayer("Marks"), nullptr);
    EXPECT_EQ(Drawing().FindLayer("Marks")->Members().GetCount(), 1u);

    // A file that is no drawing, or whose layers do not read, loads nothing, and the
    // drawing stays as it was.
    std::vector<std::pair<const char*, std::vector<BYTE>>> refusedFiles = UnreadableBodies();
    refusedFiles.push_back({"no drawing", {'n', 'o'}});
    for (const auto& [name, bytes] : refusedFiles) {
        const std::string bad = dir.File("bad.qvt");
        WriteAll(bad, bytes);
        const std::vector<std::string> layers = LayerNames(Drawing());
        m_shell.newDrawingReplies.push_back({IDOK, bad, 0});
        kCmdSelectTemplate refused(&Drawing(), {}, "Select Template");
        EXPECT_EQ(refused.Do(Context()), 0) << name;
        EXPECT_EQ(Drawing().GetName(), "Crossing") << name;
        EXPECT_EQ(LayerNames(Drawing()), layers) << name;
        ASSERT_NE(Drawing().FindLayer("Marks"), nullptr) << name;
        EXPECT_EQ(Drawing().FindLayer("Marks")->Members().GetCount(), 1u) << name;
    }
}

// A private drawing is never readable by others while it is saved: the file written beside
// it is its owner's alone until it takes the drawing's place and the drawing's permissions.
TEST_F(DocumentFileTest, ADrawingBeingSavedIsNoWiderThanTheDrawing)
{
    struct HookGuard {
        ~HookGuard() { CReplacementFile::SetStepHook(nullptr); }
    } guard;
    for (const mode_t mode : {0600u, 0644u}) {
        SCOPED_TRACE(mode);
        const std::string path = m_dir.File("scene.qvd");
        WriteAll(path, {'o', 'l', 'd'});
        ::chmod(path.c_str(), mode);
        mode_t whileSaved = 07777;
        CReplacementFile::SetStepHook([&whileSaved](CReplacementFile::Step step, const std::string& newFile) {
            if (step != CReplacementFile::Step::Written)
                return;
            struct stat st {};
            if (::stat(newFile.c_str(), &st) == 0)
                whileSaved = st.st_mode & 07777;
        });
        ASSERT_EQ(SampleDocument()->SaveToPath(path), 1);
        EXPECT_EQ(whileSaved, 0600u);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
}

// A save, an export or an open that fails says, after its own text, which file it was
// and the system's reason; the file that was there stays whole and nothing is left beside it.
TEST_F(DocumentFileTest, FailedSavesExportsAndOpensNameTheFileAndTheReason)
{
    const std::vector<BYTE> previous = {'o', 'l', 'd'};
    // A disk of 64 KiB, filled to the last byte.
    fs::create_directory(m_dir.File("disk"));
    ScratchDisk disk(m_dir.File("disk"), 64);
    const std::string full = disk.Path();
    if (disk.IsMounted()) {
        WriteAll(full + "/scene.qvd", previous);
        WriteAll(full + "/scene.png", previous);
        std::ofstream filler(full + "/filler", std::ios::binary);
        const std::vector<char> block(4096, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i)
            filler.flush();
    }
    const std::string locked = m_dir.File("locked");
    fs::create_directory(locked);
    WriteAll(locked + "/scene.qvd", previous);
    WriteAll(locked + "/scene.png", previous);
    ::chmod(locked.c_str(), 0555);
    const std::string damaged = m_dir.File("damaged.qvd");
    std::vector<BYTE> bytes = Store(*SampleDocument());
    bytes.resize(bytes.size() / 2);
    WriteAll(damaged, bytes);

    enum Operation { kSave, kExport, kOpen };
    struct Case {
        const char* name;
        Operation operation;
        std::string path;
        std::string reason; // what the message ends with
    };
    const std::string noSpace = std::strerror(ENOSPC), denied = std::strerror(EACCES),
                      missing = std::strerror(ENOENT);
    const Case cases[] = {
        {"save to a full disk", kSave, full + "/scene.qvd", noSpace},
        {"save to a read-only folder", kSave, locked + "/scene.qvd", denied},
        {"save to a missing folder", kSave, m_dir.File("none/scene.qvd"), missing},
        {"export to a full disk", kExport, full + "/scene.png", noSpace},
        {"export to a read-only folder", kExport, locked + "/scene.png", denied},
        {"export to a missing folder", kExport, m_dir.File("none/scene.png"), missing},
        {"open from a missing folder", kOpen, m_dir.File("none/scene.qvd"), missing},
        {"open a damaged file", kOpen, damaged, damaged},
    };
    FilePermissionsBind bind;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path.rfind(full, 0) == 0 && !disk.IsMounted()) {
            std::printf("%s: no file system can be mounted here, not tried\n", c.name);
            continue;
        }
        std::string text;
        std::string first; // the message's own text, before the file
        std::unique_ptr<CCorvaneDoc> doc = SampleDocument();
        if (c.operation == kSave) {
            EXPECT_EQ(doc->SaveToPath(c.path, nullptr, &text), 0);
            first = c.path;
        } else if (c.operation == kExport) {
            EXPECT_EQ(FirstDrawing(*doc)->ExportToFile(c.path, 24, 96, "", 2540, 2540, 0, text), 0);
            first = "ExportToFile: ";
        } else {
            m_messages.messages.clear();
            EXPECT_EQ(CDrawingDocTemplate(m_world.Environment()).OpenDocumentFile(c.path), nullptr);
            ASSERT_EQ(m_messages.messages.size(), 1u);
            text = m_messages.messages[0].text;
            first = c.path == damaged ? kNotADrawingText : "Failed to open document.\n";
        }
        EXPECT_EQ(text.rfind(first, 0), 0u) << text;
        EXPECT_NE(text.find(c.path), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), c.reason.size())), c.reason) << text;
        if (c.operation != kOpen && fs::exists(fs::path(c.path).parent_path())) {
            EXPECT_EQ(ReadAll(c.path), previous);
            const std::vector<std::string> entries = FolderEntries(fs::path(c.path).parent_path().string());
            EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                    [](const std::string& name) { return name.find(".tmp") != std::string::npos; }),
                      0);
        }
    }
    ::chmod(locked.c_str(), 0755);
}

// Another user who may write to the folder swaps the file being written, at any step,
// for a link to a private file or a file of their own: the save or export of every
// format fails with its own text, the file and the reason, leaves the old file whole and
// follows nothing. Unswapped, each writes what it writes to a fresh name, with the old
// file's mode.
TEST_F(DocumentFileTest, ASwappedNewFileFailsEverySaveAndExportAndTouchesNothing)
{
    struct Writer {
        std::string file;
        bool replaces; // writes over the old file; else only under a free name
    };
    std::vector<Writer> writers = {{"scene.qvd", true}, {"user0000.qvd", false}};
    for (const char* format : {"jpg", "pcx", "tif", "bmp", "tga", "png", "wmf", "emf"})
        writers.push_back({std::string("scene.") + format, true});
    std::unique_ptr<CCorvaneDoc> doc = SampleDocument();
    const auto write = [&doc](const Writer& writer, const std::string& path, std::string& text) {
        if (writer.file == "scene.qvd")
            return doc->SaveToPath(path, nullptr, &text);
        if (!writer.replaces)
            return doc->SaveToNewPath(path, &text);
        return FirstDrawing(*doc)->ExportToFile(path, 24, 96, "", 2540, 2540, 0, text);
    };
    const mode_t callersMask = ::umask(022);
    for (const Writer& writer : writers) {
        // What the writer puts under a fresh name.
        TempDir plain;
        std::string text;
        ASSERT_EQ(write(writer, plain.File(writer.file), text), 1) << writer.file << ": " << text;
        const std::vector<BYTE> written = ReadAll(plain.File(writer.file));
        for (const TemporarySwap::Case& c : TemporarySwap::Cases()) {
            SCOPED_TRACE(writer.file + ": " + c.name);
            TempDir dir;
            const std::string path = dir.File(writer.file);
            if (writer.replaces)
                TemporarySwap::PutOld(path);
            TemporarySwap swap(c);
            const int result = write(writer, path, text);
            if (swap.SwapsNothing()) {
                EXPECT_EQ(result, 1) << text;
                EXPECT_EQ(ReadAll(path), written);
                EXPECT_EQ(TemporarySwap::ModeOf(path), writer.replaces ? TemporarySwap::kOldMode : 0644u);
                continue;
            }
            EXPECT_EQ(result, 0);
            if (writer.file.ends_with(".qvd")) {
                EXPECT_EQ(text, path + ": " + TemporarySwap::Reason());
            } else {
                EXPECT_EQ(text.rfind("ExportToFile: ", 0), 0u) << text;
                EXPECT_NE(text.find("\nFile Name: " + path + "\n"), std::string::npos) << text;
                EXPECT_TRUE(text.ends_with("\n" + TemporarySwap::Reason())) << text;
            }
            EXPECT_TRUE(swap.LeftAlone());
            if (writer.replaces)
                EXPECT_TRUE(TemporarySwap::OldKept(path));
            else
                EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
        }
    }
    ::umask(callersMask);
}

} // namespace

namespace {

// The bytes the archive writes for the object.
std::vector<BYTE> ObjectBytes(const CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&object);
    ar.Close();
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

} // namespace

// Each reader's drawings live in the reader's environment: two documents with two
// environments read the same file, the same dragged block and the same record, and each
// drawing answers its own reader's.
TEST_F(DocumentFileTest, ADrawingReadLivesInItsReadersEnvironment)
{
    const std::string path = m_dir.File("shared.qvd");
    CCorvaneDoc written(ModuleEnvironment());
    written.CreateDefaultContents();
    ASSERT_EQ(written.SaveToPath(path), 1);
    CSharedFile shared(GMEM_MOVEABLE | GMEM_SHARE, 512);
    {
        CArchive ar(&shared, CArchive::store);
        written.Serialize(ar);
        ar.Close();
    }
    HGLOBAL block = shared.Detach();
    const std::vector<BYTE> record = ObjectBytes(*written.GetWrkBk()->GetDrawingAt(0));

    kEnvironment a, b;
    for (kEnvironment* reader : {&a, &b}) {
        SCOPED_TRACE(reader == &a ? "A" : "B");
        std::unique_ptr<CCorvaneDoc> fromFile(LoadDocumentFile(*reader, path));
        std::unique_ptr<CCorvaneDoc> fromBlock(LoadDocumentFromMemory(*reader, block));
        for (CCorvaneDoc* document : {fromFile.get(), fromBlock.get()}) {
            ASSERT_NE(document, nullptr);
            kDrawing* drawing = document->GetWrkBk()->GetDrawingAt(0);
            ASSERT_NE(drawing, nullptr);
            EXPECT_EQ(&drawing->Environment(), reader);
            // Its copy through the archive stays there too.
            std::unique_ptr<kShape> clone(kShape::CloneThroughArchive(*drawing));
            ASSERT_NE(clone, nullptr);
            EXPECT_EQ(&static_cast<kDrawing&>(*clone).Environment(), reader);
        }
        CMemFile file(record.data(), static_cast<UINT>(record.size()));
        CArchive ar(&file, CArchive::load);
        ar.m_pReaderContext = reader;
        std::unique_ptr<CObject> read(ar.ReadObject(RUNTIME_CLASS(kDrawing)));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(&static_cast<kDrawing&>(*read).Environment(), reader);
    }
    GlobalFree(block);
}

// A reader that gives no environment cannot hold a drawing: the read fails as damaged
// data, rather than reach an environment nobody gave, and the reader keeps what it had.
TEST_F(DocumentFileTest, AReaderWithoutAnEnvironmentRefusesADrawingAndKeepsWhatItHad)
{
    CCorvaneDoc written(ModuleEnvironment());
    written.CreateDefaultContents();
    const std::vector<BYTE> record = ObjectBytes(*written.GetWrkBk()->GetDrawingAt(0));
    {
        CMemFile file(record.data(), static_cast<UINT>(record.size()));
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(std::unique_ptr<CObject>(ar.ReadObject(RUNTIME_CLASS(kDrawing))), CArchiveException);
    }
    HGLOBAL block = kShape::SaveObjectToGlobal(written.GetWrkBk()->GetDrawingAt(0));
    ASSERT_NE(block, nullptr);
    EXPECT_THROW(std::unique_ptr<kShape>(kShape::LoadObjectFromGlobal(block)), CArchiveException);
    std::unique_ptr<kShape> given(kShape::LoadObjectFromGlobal(block, &m_world.Environment()));
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(&static_cast<kDrawing&>(*given).Environment(), &m_world.Environment());
    GlobalFree(block);

    // The document made by its class name has no environment: a drawing file is damaged
    // data to it, and its workbook stays the one it had.
    const std::string path = m_dir.File("drawing.qvd");
    ASSERT_EQ(written.SaveToPath(path), 1);
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CCorvaneDoc"));
    auto* document = dynamic_cast<CCorvaneDoc*>(made.get());
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetEnvironment(), nullptr);
    kWrkBk* before = document->GetWrkBk();
    before->SetName("kept");
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    std::string error;
    EXPECT_EQ(document->LoadFromFile(file, error), 0);
    EXPECT_EQ(error, DrawingFileHeaderMessage(kDrawingFileNotADrawing));
    EXPECT_EQ(document->GetWrkBk(), before);
    EXPECT_EQ(before->GetName(), "kept");
    // Nor does it make a drawing of its own.
    document->CreateDefaultContents();
    ASSERT_NE(document->GetWrkBk(), nullptr);
    EXPECT_EQ(document->GetWrkBk()->GetCount(), 0u);
}
