#pragma once
// The class library's side of an embedded object in its server: the item stands for its
// document in a container's document. It writes itself into the container's storage,
// says how large its picture is, draws it, and carries out the verbs the container
// sends. A server derives its item from this class; the embedding object of
// platform/olectl offers it to containers.
#include "platform/base/CObject.h"
#include "platform/base/WinTypes.h"
#include <vector>

class CArchive;
class CDC;
class COleServerDoc;

// What of an object a container shows.
enum DVASPECT : DWORD { DVASPECT_CONTENT = 1, DVASPECT_THUMBNAIL = 2, DVASPECT_ICON = 4, DVASPECT_DOCPRINT = 8 };

// The verbs a container sends (positive numbers are the server's own verbs).
constexpr LONG OLEIVERB_PRIMARY = 0;
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_OPEN = -2;
constexpr LONG OLEIVERB_HIDE = -3;
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
constexpr LONG OLEIVERB_DISCARDUNDOSTATE = -6;

class COleServerItem : public CObject
{
public:
    // Pictures are recorded at this resolution of their extent.
    static constexpr int kPictureDpi = 300;
    static constexpr int kHimetricPerInch = 2540;

    explicit COleServerItem(COleServerDoc* document);
    ~COleServerItem() override;

    COleServerDoc* GetDocument() const { return m_pDocument; }
    // A linked item stands for a part of its document; the document's embedded item is
    // not linked.
    bool IsLinkedItem() const;

    // The item's native data in the container's storage: nothing here.
    void Serialize(CArchive& ar) override;

    // The verbs an item serves: open, show, the primary verb, hide and the two activation
    // verbs. A container's other verbs (the server has none of its own, and no undo state
    // in a container's window) are refused before they reach the item.
    static bool IsServedVerb(LONG verb);
    // Carries out a verb: open (-2) opens the document in the server's own window; the
    // primary verb (0), show (-1) and the activation verbs (-4, -5) show it (this server
    // edits in no container's window); hide (-3) hides it. False when the verb is not
    // served or the window could not be opened.
    virtual bool OnDoVerb(LONG verb);
    virtual bool OnOpen();
    virtual bool OnShow();
    virtual bool OnHide();

    // The picture's size in HIMETRIC units (0.01 mm) for the aspect; false: none here.
    virtual bool OnGetExtent(DVASPECT aspect, SIZE& size);
    // Draws the picture: the context's device has kPictureDpi pixels an inch of the
    // extent, the picture filling (0, 0) to the extent in those pixels. size: the size
    // drawn, in HIMETRIC units.
    virtual bool OnDraw(CDC* dc, SIZE& size) = 0;

    // Serialize into a stream of bytes; false (stream empty) when the archive failed.
    bool SaveEmbedding(std::vector<BYTE>& stream);
    // The picture of the aspect as an enhanced metafile whose frame is the extent; false
    // when the item has no extent for the aspect or the picture cannot be made.
    bool GetEnhMetafileData(DVASPECT aspect, std::vector<BYTE>& emf);

private:
    COleServerDoc* m_pDocument; // not owned
};
