#include "DocumentFiles.h"
#include "CCorvaneDoc.h"
#include "kTemplateLoader.h"
#include "kDrawing.h"
#include "kIconLayer.h"
#include "kWrkBk.h"
#include "common/application/kEnvironment.h"
#include "common/application/kIconLibraryReader.h"
#include "platform/base/CFile.h"
#include "platform/base/CSharedFile.h"

namespace {

// The memory file over a block grows in steps of this many bytes.
constexpr UINT kMemoryGrowBytes = 512;
// The icon library keeps its icons on this layer.
constexpr const char* kIconLibraryLayer = "IconsLayer1";

// The document read from the open file; null when it does not load.
CCorvaneDoc* LoadFrom(kEnvironment& environment, CFile& file)
{
    auto document = std::make_unique<CCorvaneDoc>(environment);
    std::string error; // the callers show nothing
    if (!document->LoadFromFile(file, error))
        return nullptr;
    return document.release();
}

// The drawing the choice names, taken out of the file's loaded document.
template <class Choose>
std::unique_ptr<kDrawing> TakeDrawing(kEnvironment& environment, const std::string& path, Choose choose)
{
    std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(environment, path));
    kWrkBk* workbook = document ? document->GetWrkBk() : nullptr;
    return std::unique_ptr<kDrawing>(workbook ? choose(*workbook) : nullptr);
}

} // namespace

CCorvaneDoc* LoadDocumentFile(kEnvironment& environment, const std::string& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return nullptr;
    CCorvaneDoc* document = LoadFrom(environment, file);
    if (document)
        file.Close();
    else
        file.Abort();
    return document;
}

CCorvaneDoc* LoadDocumentFromMemory(kEnvironment& environment, HGLOBAL block)
{
    if (!block)
        return nullptr;
    CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, kMemoryGrowBytes);
    // The file reads a copy: the block is neither freed nor kept.
    file.SetHandle(block, true);
    return LoadFrom(environment, file);
}

std::unique_ptr<kDrawing> LoadFirstDrawing(kEnvironment& environment, const std::string& path)
{
    return TakeDrawing(environment, path, [](kWrkBk& workbook) { return workbook.RemoveDrawingAt(0); });
}

std::unique_ptr<kDrawing> LoadNamedDrawing(kEnvironment& environment, const std::string& path,
                                           const std::string& name)
{
    return TakeDrawing(environment, path, [&name](kWrkBk& workbook) { return workbook.RemoveDrawing(name); });
}

bool ReadIconLibraryTexts(const std::string& libraryPath, std::vector<std::string>& texts)
{
    kEnvironment library;
    std::unique_ptr<kDrawing> drawing = LoadFirstDrawing(library, libraryPath);
    auto* icons = drawing ? dynamic_cast<kIconLayer*>(drawing->FindLayer(kIconLibraryLayer)) : nullptr;
    if (!icons)
        return false;
    icons->GetIconTexts(texts);
    return true;
}

namespace {

class DocumentIconLibraryReader : public kIconLibraryReader
{
public:
    bool ReadIconTexts(const std::string& libraryPath, std::vector<std::string>& texts) override
    {
        return ReadIconLibraryTexts(libraryPath, texts);
    }
};

class DocumentTemplateLoader : public kTemplateLoader
{
public:
    std::unique_ptr<kDrawing> LoadTemplate(kEnvironment& environment, const std::string& path) override
    {
        return LoadFirstDrawing(environment, path);
    }
};

} // namespace

void InstallDocumentReaders(kEnvironment& environment)
{
    environment.Provide<kIconLibraryReader>(std::make_unique<DocumentIconLibraryReader>());
    environment.Provide<kTemplateLoader>(std::make_unique<DocumentTemplateLoader>());
}
