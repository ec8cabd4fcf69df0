/*
 * Ties a wrapper to an object kept in GdiObjectTable. The wrapper stores only the handle and looks
 * the data up on each use, so it can find that the object has been deleted through another
 * wrapper. The data itself carries the shared state: which wrapper owns it, how many selections
 * hold it, and whether it is a stock object or an orphan. Deletion and reuse in place are decided
 * from these.
 */
#include "CGdiObject.h"
#include "BITMAP.h"
#include "GdiDefs.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"
#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

CGdiObject::CGdiObject() = default;

CGdiObject::~CGdiObject()
{
    if (!m_hObject || m_temporary)
        return;
    // Looked up before DeleteObject, which clears the handle when it succeeds. If it fails and
    // there is data, the object is still selected.
    std::shared_ptr<GdiObjectData> data = Data();
    if (DeleteObject() || !data)
        return;
    // Still selected somewhere: the contexts keep it until they let it go.
    if (data->owner == this)
        data->owner = nullptr;
    data->orphan = true;
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (m_hObject)
        return FALSE;
    std::shared_ptr<GdiObjectData> data = GdiObjectTable::Find(handle);
    if (!data)
        return FALSE;
    // The first wrapper to attach becomes the owner; later ones share the handle without owning
    // it.
    if (!data->owner)
        data->owner = this;
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    const HGDIOBJ handle = m_hObject;
    // Only the owner gives up ownership. The object stays in the table, so the returned handle can
    // be attached elsewhere.
    if (std::shared_ptr<GdiObjectData> data = Data(); data && data->owner == this)
        data->owner = nullptr;
    m_hObject = HGDIOBJ{};
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    std::shared_ptr<GdiObjectData> data = Data();
    if (!data) {
        // Deleted through another wrapper of the same handle.
        m_hObject = HGDIOBJ{};
        return FALSE;
    }
    // Reported as success although the object stays in the table for its other users.
    if (data->stock) {
        Detach();
        return TRUE;
    }
    if (data->selections > 0)
        return FALSE;
    data->owner = nullptr;
    data.reset(); // the table may keep the storage for the next object
    GdiObjectTable::Remove(m_hObject);
    m_hObject = HGDIOBJ{};
    return TRUE;
}

namespace {

int CopyRecord(const void* record, int size, int count, void* buffer)
{
    if (!buffer)
        return size;
    // A negative count copies nothing and a large one stops at the record's end: 100 asked of a
    // 60-byte record gives 60.
    const int n = std::clamp(count, 0, size);
    std::memcpy(buffer, record, static_cast<std::size_t>(n));
    return n;
}

} // namespace

int CGdiObject::GetObject(int count, void* buffer) const
{
    std::shared_ptr<GdiObjectData> data = Data();
    if (!data)
        return 0;
    switch (data->type) {
    case OBJ_PEN:
        return CopyRecord(&data->pen, sizeof(LOGPEN), count, buffer);
    case OBJ_BRUSH:
        return CopyRecord(&data->brush, sizeof(LOGBRUSH), count, buffer);
    case OBJ_FONT:
        return CopyRecord(&data->font, sizeof(LOGFONT), count, buffer);
    case OBJ_BITMAP: {
        BITMAP bm;
        bm.bmWidth = data->bits.width();
        bm.bmHeight = data->bits.height();
        bm.bmBitsPixel = static_cast<WORD>(data->bitsPixel);
        // Rows are padded to whole 16-bit words: 5 pixels of 24 bits are 120 bits, (120 + 15) / 16
        // = 8 words, so 16 bytes.
        bm.bmWidthBytes = ((bm.bmWidth * data->bitsPixel + 15) / 16) * 2;
        return CopyRecord(&bm, sizeof(BITMAP), count, buffer);
    }
    default:
        return 0;
    }
}

UINT CGdiObject::GetObjectType() const
{
    std::shared_ptr<GdiObjectData> data = Data();
    return data ? static_cast<UINT>(data->type) : 0;
}

bool CGdiObject::IsSelected() const
{
    std::shared_ptr<GdiObjectData> data = Data();
    return data && data->selections > 0;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    if (m_hObject)
        return FALSE;
    const HGDIOBJ handle = GdiObjectTable::Stock(index);
    if (!handle)
        return FALSE;
    // No owner is set, unlike in Attach, since a stock object is shared.
    m_hObject = handle;
    return TRUE;
}

BOOL CGdiObject::AttachNew(std::shared_ptr<GdiObjectData> data)
{
    if (m_hObject)
        return FALSE;
    // Must come before the move on the next line, which leaves data empty.
    data->owner = this;
    m_hObject = GdiObjectTable::Add(std::move(data));
    return TRUE;
}

std::shared_ptr<GdiObjectData> CGdiObject::Renewable(int type) const
{
    std::shared_ptr<GdiObjectData> data = Data();
    // Each condition rules out someone else who would see the object change under the same handle:
    // another wrapper, a context it is selected into, or the users of a stock object.
    if (!data || data->type != type || data->stock || data->selections > 0 || data->orphan || data->owner != this)
        return nullptr;
    return data;
}

std::shared_ptr<GdiObjectData> CGdiObject::Data() const
{
    return m_hObject ? GdiObjectTable::Find(m_hObject) : nullptr;
}
