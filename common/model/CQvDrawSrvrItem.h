#pragma once
// The server item of the desktop program: what another application embeds when it
// holds one of our drawings. Made with its document when the document is asked for its
// embedded item.

class CCorvaneDoc;

class CQvDrawSrvrItem
{
public:
    explicit CQvDrawSrvrItem(CCorvaneDoc* document) : m_pDocument(document) {}

    CCorvaneDoc* GetDocument() const { return m_pDocument; }

private:
    CCorvaneDoc* m_pDocument; // not owned
};
