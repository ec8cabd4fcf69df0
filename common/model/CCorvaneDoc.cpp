/*
 * Turns a document into a signed header followed by one workbook object, and back. Both directions
 * meet in Serialize: Save runs it on an archive over a replacement file, while LoadFromFile checks
 * the header first and then reaches it through LoadCheckedFile and SerializeGuarded. Save and
 * SerializeGuarded turn the library's exceptions into a result code and a text. One owning pointer
 * holds the workbook, and loading swaps it only after a complete read or when the header is
 * refused.
 */
#include "CCorvaneDoc.h"
#include "CQvDrawSrvrItem.h"
#include "kDrawing.h"
#include "kWrkBk.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "platform/base/CReplacementFile.h"
#include "platform/base/ReadWholeObject.h"
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

IMPLEMENT_SERIAL(CCorvaneDoc, CObject, 1)

CCorvaneDoc::CCorvaneDoc() = default;

namespace {

// A new workbook, null when there is no memory for one.
kWrkBk* NewWorkbook()
{
    try {
        return new kWrkBk;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

CCorvaneDoc::CCorvaneDoc(kEnvironment& environment) : m_pEnvironment(&environment) {}

CCorvaneDoc::CCorvaneDoc(kEnvironment& environment, kWrkBk* workbook)
    : m_pEnvironment(&environment), m_pWrkBk(workbook)
{
}

CCorvaneDoc::~CCorvaneDoc() = default;

kWrkBk* CCorvaneDoc::GetWrkBk()
{
    if (!m_pWrkBk)
        m_pWrkBk.reset(NewWorkbook());
    return m_pWrkBk.get();
}

int CCorvaneDoc::CreateDefaultContents()
{
    m_pWrkBk.reset(NewWorkbook());
    // The workbook is null here when memory ran out, so it is tested before a drawing is added;
    // the result is 1 even then.
    if (m_pWrkBk && m_pEnvironment)
        m_pWrkBk->AddDrawing(kDrawing::CreateDefault(*m_pEnvironment));
    return 1;
}

bool CCorvaneDoc::OnNewDocument()
{
    // Frees the old workbook before the new one is built. CreateDefaultContents alone would hold
    // both for a moment, since reset deletes the old one only after its argument has been made.
    DeleteContents();
    SetModifiedFlag(false);
    CreateDefaultContents();
    return true;
}

void CCorvaneDoc::DeleteContents()
{
    m_pWrkBk.reset();
}

void CCorvaneDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreHeader(ar);
        // GetWrkBk makes an empty workbook when there is none, so a document without contents is
        // not stored as the null object that loading refuses, unless memory runs out.
        ar.WriteObject(GetWrkBk());
        return;
    }
    // The drawings read live in this document's environment.
    ar.m_pReaderContext = m_pEnvironment;
    if (!LoadHeader(ar)) {
        // Read without the header check: what cannot be read is replaced by a new
        // drawing.
        DeleteContents();
        // A refused header raises nothing: this branch returns normally, so SerializeGuarded
        // answers 1 with the default contents in place.
        CreateDefaultContents();
        return;
    }
    // Read aside: the document keeps what it has until the whole file is read. A file is
    // its workbook and nothing more: a null workbook with bytes behind it is damaged, not
    // an empty drawing.
    std::unique_ptr<kWrkBk> workbook(static_cast<kWrkBk*>(ReadWholeObject(ar, RUNTIME_CLASS(kWrkBk))));
    m_pWrkBk = std::move(workbook);
}

void CCorvaneDoc::StoreHeader(CArchive& ar)
{
    using namespace DrawingFileHeader;
    // The version goes first because LoadHeader decides from that byte alone whether to read on.
    // The order and widths of the fields must match there.
    ar << kVersion;
    ar.Write(kLetters, sizeof kLetters);
    ar << kSignatureWord << kSignatureHalf1 << kSignatureHalf2;
}

bool CCorvaneDoc::LoadHeader(CArchive& ar)
{
    using namespace DrawingFileHeader;
    BYTE version = 0;
    ar >> version;
    // With version 6 current, a 7 is refused after one byte, and the unsigned version is accepted
    // after one byte with the workbook next. Other versions must carry the whole signature.
    if (version > kVersion)
        return false;
    if (version == kUnsignedVersion)
        return true;
    char letters[sizeof kLetters] = {};
    std::int32_t word = 0;
    std::int16_t half1 = 0;
    std::int16_t half2 = 0;
    ar.ReadExact(letters, sizeof letters);
    ar >> word >> half1 >> half2;
    return std::memcmp(letters, kLetters, sizeof letters) == 0 && word == kSignatureWord &&
           half1 == kSignatureHalf1 && half2 == kSignatureHalf2;
}

int CCorvaneDoc::SerializeGuarded(CArchive& ar)
{
    return SerializeGuarded(ar, nullptr);
}

int CCorvaneDoc::SerializeGuarded(CArchive& ar, std::string* error)
{
    std::string reason;
    // Handlers are tried in order, so the two specific exceptions stand before their base
    // CException; otherwise their own texts would be lost to the damaged-file text.
    try {
        Serialize(ar);
        return 1;
    } catch (const CFileException& e) {
        reason = e.GetErrorMessage();
    } catch (const CMemoryException& e) {
        reason = e.GetErrorMessage();
    } catch (const CException&) {
        // Tags, counts, classes or packed data no writer makes: the file is damaged.
        reason = DrawingFileHeaderMessage(kDrawingFileNotADrawing);
    } catch (const std::bad_alloc&) {
        reason = CMemoryException().GetErrorMessage();
    }
    if (error)
        *error = std::move(reason);
    return 0;
}

int CCorvaneDoc::SaveToPath(const std::string& path, FileStamp* saved, std::string* failure)
{
    return Save(path, true, saved, failure);
}

int CCorvaneDoc::SaveToNewPath(const std::string& path, std::string* failure)
{
    return Save(path, false, nullptr, failure);
}

int CCorvaneDoc::Save(const std::string& path, bool replace, FileStamp* saved, std::string* failure)
{
    // Declared outside the lambda because its error, failure text and stamp are read after the
    // lambda has returned.
    CReplacementFile file;
    std::string reason;
    const bool written = [&] {
        if (!file.OpenReplacement(path))
            return false;
        try {
            CArchive ar(&file, CArchive::store);
            Serialize(ar);
            // Closing inside the try flushes the last buffered bytes where a write error is still
            // caught, and before the commit below.
            ar.Close();
        } catch (const CFileException&) {
            return false;
        } catch (const CException& e) {
            // Not the disk's doing: a record that could not be written says why.
            reason = file.GetTargetPath() + ": " + e.GetErrorMessage();
            return false;
        } catch (const std::bad_alloc&) {
            reason = file.GetTargetPath() + ": " + CMemoryException().GetErrorMessage();
            return false;
        }
        return replace ? file.Commit() : file.CommitNew();
    }();
    if (!written) {
        if (failure)
            *failure = reason.empty() ? file.GetFailureText() : reason;
        // Only SaveToNewPath can get -1; a failed SaveToPath gives 0 whatever the error.
        return !replace && file.GetError() == EEXIST ? -1 : 0;
    }
    // Neither m_fileStamp nor the modified flag changes here; the caller passes the stamp on
    // through SetFileStamp.
    if (saved)
        *saved = file.GetCommittedStamp();
    return 1;
}

bool CCorvaneDoc::IsFileChangedElsewhere(const std::string& path) const
{
    if (!m_fileStamp.Exists())
        return false;
    const FileStamp now = FileStamp::Of(path);
    // A file that has disappeared does not count as changed.
    return now.Exists() && now != m_fileStamp;
}

int CCorvaneDoc::LoadFromFile(CFile& file, std::string& error)
{
    error.clear();
    const int header = [&file] {
        try {
            file.SeekToBegin();
        } catch (const CFileException&) {
            return static_cast<int>(kDrawingFileNotADrawing);
        }
        return CheckDrawingFileHeader(file);
    }();
    if (header != kDrawingFileReadable) {
        error = DrawingFileHeaderMessage(header);
        return 0;
    }
    return LoadCheckedFile(file, error);
}

int CCorvaneDoc::LoadCheckedFile(CFile& file, std::string& error)
{
    error.clear();
    try {
        // Serialize reads the header itself, so the position must return to the first byte after
        // an earlier check has moved it.
        file.SeekToBegin();
    } catch (const CFileException&) {
        error = DrawingFileHeaderMessage(kDrawingFileNotADrawing);
        return 0;
    }
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = nullptr;
    const int loaded = SerializeGuarded(ar, &error);
    ar.Close();
    return loaded;
}

bool CCorvaneDoc::OnOpenEmbedding(CFile& stream, std::string& error)
{
    if (!LoadFromFile(stream, error))
        return false;
    // Reached only after a successful load; a failed one leaves the flag as it was.
    SetModifiedFlag(false);
    return true;
}

COleServerItem* CCorvaneDoc::OnGetEmbeddedItem()
{
    return new CQvDrawSrvrItem(this);
}
