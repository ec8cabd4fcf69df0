#pragma once
// A document as a server offers it to containers: the item that stands for the whole
// document in a container's document (made on first ask, deleted with the document), the
// document read from or made for a container's storage, and the document shown in the
// server's own window when a verb opens it. How showing reaches the server's window is
// the embedding's business: it installs the handler.
#include <functional>
#include <memory>
#include <string>

class CFile;
class COleServerItem;

class COleServerDoc
{
public:
    COleServerDoc();
    virtual ~COleServerDoc();
    COleServerDoc(const COleServerDoc&) = delete;
    COleServerDoc& operator=(const COleServerDoc&) = delete;

    // The embedded item: OnGetEmbeddedItem's item, asked for once; null when it made none.
    COleServerItem* GetEmbeddedItem();
    // Whether the item is the document's embedded item (made already).
    bool IsEmbeddedItem(const COleServerItem* item) const { return item && item == m_pEmbeddedItem.get(); }

    // A new embedding: the document's new contents; false when they cannot be made.
    virtual bool OnNewEmbedding() = 0;
    // The document read from the container's stream, from its start; false with the
    // reason when it is refused, and the document is then as it was.
    virtual bool OnOpenEmbedding(CFile& stream, std::string& error) = 0;

    // Shows the document in the server's own window (or hides it): what the installed
    // handler answers; false without one.
    using ShowHandler = std::function<bool(bool show)>;
    void SetShowHandler(ShowHandler handler) { m_show = std::move(handler); }
    bool OnShowDocument(bool show);

protected:
    // The document's embedded item, a new object the document owns from then on.
    virtual COleServerItem* OnGetEmbeddedItem() = 0;

private:
    std::unique_ptr<COleServerItem> m_pEmbeddedItem;
    ShowHandler m_show;
};
