#pragma once
// The server item of the drawing document: what another application embeds when it holds
// one of our drawings. It stores the whole document in the container's storage, sizes and
// draws the first drawing's picture by the "Server" print rectangle, and opens the drawing
// in the program's own window for every activation (never in place).
#include "platform/gdi/MetafileHandles.h"
#include "platform/oleserver/COleServerItem.h"

class CCorvaneDoc;

class CQvDrawSrvrItem : public COleServerItem
{
public:
    // The picture's side (HIMETRIC) when the document has nothing to show: 3 in.
    static constexpr LONG kEmptyExtent = 7620;

    explicit CQvDrawSrvrItem(CCorvaneDoc* document);

    CCorvaneDoc* GetDocument() const { return m_pDocument; }

    // The embedded item writes (or reads) the whole document in the drawing file format;
    // a linked item stores nothing.
    void Serialize(CArchive& ar) override;
    // The primary verb (0) and show (-1) open (-2); then the library's handling.
    bool OnDoVerb(LONG verb) override;
    // The content aspect: the rendered picture's extent, else 3 in x 3 in; other aspects
    // go to the library.
    bool OnGetExtent(DVASPECT aspect, SIZE& size) override;
    // Plays the rendered picture into the context; nothing drawn when there is none.
    bool OnDraw(CDC* dc, SIZE& size) override;
    // The first drawing rendered as a metafile picture of the "Server" print rectangle;
    // false (the picture cleared) without a drawing or when rendering fails. The caller
    // deletes the metafile.
    bool RenderMetafile(METAFILEPICT& picture);

private:
    CCorvaneDoc* m_pDocument; // not owned
};
