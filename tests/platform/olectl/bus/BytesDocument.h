/*
 * Holds a document as raw bytes and serves them through an item that keeps only a plain pointer
 * back to it, so each save writes what the document holds at that moment.
 */
#pragma once
// A document whose native data is its bytes (the first of them 'D'), with an item of a
// fixed extent that draws a rectangle: enough of a server for an embedded object.
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "platform/gdi/CDC.h"
#include "platform/oleserver/COleServerDoc.h"
#include "platform/oleserver/COleServerItem.h"

#include <vector>

class BytesDocument : public COleServerDoc
{
public:
    bool OnNewEmbedding() override
    {
        bytes = {'D', 'n', 'e', 'w'};
        return true;
    }
    bool OnOpenEmbedding(CFile& stream, std::string& error) override
    {
        // Read into a local first: a refused stream leaves the bytes held before untouched.
        std::vector<BYTE> read(static_cast<size_t>(stream.GetLength()));
        if (!read.empty())
            stream.Read(read.data(), static_cast<UINT>(read.size()));
        // The empty test must come first, as read[0] needs an element; {} and "Xnot" are both
        // refused.
        if (read.empty() || read[0] != 'D') {
            error = "not a document";
            return false;
        }
        bytes = std::move(read);
        return true;
    }
    std::vector<BYTE> bytes;

protected:
    COleServerItem* OnGetEmbeddedItem() override;
};

class BytesDocumentItem : public COleServerItem
{
public:
    explicit BytesDocumentItem(BytesDocument* doc) : COleServerItem(doc), m_doc(doc) {}
    void Serialize(CArchive& ar) override
    {
        // Only storing acts here; loading goes through OnOpenEmbedding.
        if (ar.IsStoring() && !m_doc->bytes.empty())
            ar.Write(m_doc->bytes.data(), static_cast<UINT>(m_doc->bytes.size()));
    }
    bool OnGetExtent(DVASPECT aspect, SIZE& size) override
    {
        if (aspect != DVASPECT_CONTENT)
            return false;
        size = SIZE{2540, 1270};
        return true;
    }
    // 300 by 150 keeps the extent's 2:1 shape.
    bool OnDraw(CDC* dc, SIZE&) override { return dc->Rectangle(0, 0, 300, 150) != 0; }

private:
    BytesDocument* m_doc;
};

// Defined after BytesDocumentItem, which must be complete for new; inline allows inclusion in
// several sources.
inline COleServerItem* BytesDocument::OnGetEmbeddedItem()
{
    return new BytesDocumentItem(this);
}
