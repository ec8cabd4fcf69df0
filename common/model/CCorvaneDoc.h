#pragma once
// The document: one workbook, the drawing file it is read from and written to, and the
// load and save entry points every deliverable uses. As a server document it stands in a
// container's document through its embedded item (the drawing server's side).
#include "platform/base/CObject.h"
#include "platform/base/FileStamp.h"
#include "platform/oleserver/COleServerDoc.h"
#include <memory>
#include <string>

class CArchive;
class CFile;
class kEnvironment;
class kWrkBk;

class CCorvaneDoc : public CObject, public COleServerDoc
{
    DECLARE_SERIAL(CCorvaneDoc)
public:
    // No workbook until one is read, made or asked for. The drawings it reads or makes
    // live in the environment (not owned; it outlives the document).
    explicit CCorvaneDoc(kEnvironment& environment);
    // Takes the workbook (a dropped or dragged drawing file turned into a document).
    CCorvaneDoc(kEnvironment& environment, kWrkBk* workbook);
    // Deletes the workbook with every drawing.
    ~CCorvaneDoc() override;
    CCorvaneDoc(const CCorvaneDoc&) = delete;
    CCorvaneDoc& operator=(const CCorvaneDoc&) = delete;

    // The workbook, made empty (no drawing) on first use; null only when it cannot be
    // made.
    kWrkBk* GetWrkBk();
    // Hands the workbook (null when none was read or made) to the caller; the document
    // has none after.
    kWrkBk* DetachWrkBk() { return m_pWrkBk.release(); }
    // A new workbook holding the default drawing replaces the workbook (the previous one
    // is deleted with it; a document without an environment makes no drawing). Always 1.
    int CreateDefaultContents();
    // The new-document processing: contents deleted, not modified, then the default
    // contents.
    bool OnNewDocument();
    // Deletes the workbook.
    void DeleteContents();

    // The document header (version 6, "QVD" and the signature), then the workbook
    // object. Loading a later version or a wrong signature replaces the contents by the
    // default contents and reads no further. A workbook is taken only when it was read
    // whole and ends the data (a null workbook or one followed by more bytes raises the
    // archive's exception): a read that fails leaves the document as it was. The
    // drawings read live in the document's environment; a document without one reads
    // none (the archive's exception).
    void Serialize(CArchive& ar) override;
    // 1 when Serialize completed, 0 when it raised a library exception (or ran out of
    // memory), which is swallowed.
    int SerializeGuarded(CArchive& ar);

    // Writes the document to the path: 1 saved, 0 failed. The archive is written to a
    // new file beside the target, which replaces the target only when the whole
    // archive reached the disk; on any failure the target is as it was and the new file
    // is gone. Nothing is shown. *saved, when given, takes the stamp of the file written;
    // *failure, when given, takes the file and the system's reason of a failure.
    int SaveToPath(const std::string& path, FileStamp* saved = nullptr, std::string* failure = nullptr);
    // The same save to a name no file has: 1 saved, 0 failed, -1 when another file took
    // the name first (it stays as it was).
    int SaveToNewPath(const std::string& path, std::string* failure = nullptr);
    // Reads the document from the start of the open file: 1 loaded, 0 failed. A file
    // from a later release or not a drawing (header check) is not read and the error
    // text becomes string 88 or 95. A read that fails says why: string 95 for damaged
    // data, the system's text for a file that cannot be read, "Out of memory." when
    // memory ran out.
    int LoadFromFile(CFile& file, std::string& error);
    // The same read of a file whose header the caller has checked and found readable
    // (the document template's): from the start of the file, without checking again.
    int LoadCheckedFile(CFile& file, std::string& error);

    // COleServerDoc: the new contents of a new embedding, and the document read from a
    // container's stream through the checked reader (LoadFromFile).
    bool OnNewEmbedding() override { return OnNewDocument(); }
    bool OnOpenEmbedding(CFile& stream, std::string& error) override;

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // The stamp of the document's file as this document last opened or saved it (no
    // file until then). Saving over a file whose stamp is no longer this one would
    // overwrite what another program wrote.
    const FileStamp& GetFileStamp() const { return m_fileStamp; }
    void SetFileStamp(const FileStamp& stamp) { m_fileStamp = stamp; }
    // Whether the file at the path is there and is not the one this document last
    // opened or saved: another program wrote it since.
    bool IsFileChangedElsewhere(const std::string& path) const;
    // The environment its drawings live in; null only in a document made by its class
    // name.
    kEnvironment* GetEnvironment() const { return m_pEnvironment; }

protected:
    // A new CQvDrawSrvrItem of the document.
    COleServerItem* OnGetEmbeddedItem() override;

private:
    // Made by its class name: no environment, so no drawing is read or made in it.
    CCorvaneDoc();

    int Save(const std::string& path, bool replace, FileStamp* saved, std::string* failure);

    // The guarded run; *error, when given, tells why it failed.
    int SerializeGuarded(CArchive& ar, std::string* error);
    void StoreHeader(CArchive& ar);
    // False when the version or the signature refuses the file.
    bool LoadHeader(CArchive& ar);

    kEnvironment* m_pEnvironment = nullptr;
    std::unique_ptr<kWrkBk> m_pWrkBk;
    bool m_bModified = false;
    FileStamp m_fileStamp;
};
