#include "DocumentFiles.h"
#include "CCorvaneDoc.h"
#include "kCmdSelectTemplate.h"
#include "kDrawing.h"
#include "kIconLayer.h"
#include "kWrkBk.h"
#include "common/application/kSettings.h"
#include "platform/base/CFile.h"
#include "platform/base/CSharedFile.h"

namespace {

// The memory file over a block grows in steps of this many bytes.
constexpr UINT kMemoryGrowBytes = 512;
// The icon library keeps its icons on this layer.
constexpr const char* kIconLibraryLayer = "IconsLayer1";

// A document made through its run-time class, as the document template makes it.
std::unique_ptr<CCorvaneDoc> NewDocument()
{
    return std::unique_ptr<CCorvaneDoc>(static_cast<CCorvaneDoc*>(RUNTIME_CLASS(CCorvaneDoc)->CreateObject()));
}

// The document read from the open file; null when it does not load.
CCorvaneDoc* LoadFrom(CFile& file)
{
    std::unique_ptr<CCorvaneDoc> document = NewDocument();
    if (!document)
        return nullptr;
    std::string error; // the callers show nothing
    if (!document->LoadFromFile(file, error))
        return nullptr;
    return document.release();
}

// The drawing the choice names, taken out of the file's loaded document.
template <class Choose>
std::unique_ptr<kDrawing> TakeDrawing(const std::string& path, Choose choose)
{
    std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(path));
    kWrkBk* workbook = document ? document->GetWrkBk() : nullptr;
    return std::unique_ptr<kDrawing>(workbook ? choose(*workbook) : nullptr);
}

} // namespace

CCorvaneDoc* LoadDocumentFile(const std::string& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return nullptr;
    CCorvaneDoc* document = LoadFrom(file);
    if (document)
        file.Close();
    else
        file.Abort();
    return document;
}

CCorvaneDoc* LoadDocumentFromMemory(HGLOBAL block)
{
    if (!block)
        return nullptr;
    CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, kMemoryGrowBytes);
    // The file reads a copy: the block is neither freed nor kept.
    file.SetHandle(block, true);
    return LoadFrom(file);
}

std::unique_ptr<kDrawing> LoadFirstDrawing(const std::string& path)
{
    return TakeDrawing(path, [](kWrkBk& workbook) { return workbook.RemoveDrawingAt(0); });
}

std::unique_ptr<kDrawing> LoadNamedDrawing(const std::string& path, const std::string& name)
{
    return TakeDrawing(path, [&name](kWrkBk& workbook) { return workbook.RemoveDrawing(name); });
}

bool ReadIconLibraryTexts(const std::string& libraryPath, std::vector<std::string>& texts)
{
    std::unique_ptr<kDrawing> drawing = LoadFirstDrawing(libraryPath);
    auto* icons = drawing ? dynamic_cast<kIconLayer*>(drawing->FindLayer(kIconLibraryLayer)) : nullptr;
    if (!icons)
        return false;
    icons->GetIconTexts(texts);
    return true;
}

void InstallDocumentReaders()
{
    kSettings::SetIconLibraryReader(ReadIconLibraryTexts);
    kCmdSelectTemplate::SetTemplateLoader(LoadFirstDrawing);
}
