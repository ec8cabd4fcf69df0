/*
 * Puts pens, brushes, fonts and bitmaps into the context's state and counts how many selections
 * hold each one. SelectObject finds the slot by the object's type, and SetCurrent swaps the
 * contents through Adopt and Release, which keep the count and the bitmap's holder in step. An
 * object orphaned while selected stays in the table until its last selection ends. In a memory
 * context a new bitmap also becomes the back end's drawing target. Wrapper supplies the class
 * object for a handle, making one if no fitting owner exists.
 */
#include "DeviceContext.h"
#include "CBitmap.h"
#include "CBrush.h"
#include "CFont.h"
#include "CPen.h"
#include "CRgn.h"
#include "GdiCallText.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"
#include <utility>

// Selection: which objects a context holds, and how long they live while it holds them.

using GdiCallText::Describe;

// Counts one selection for each object in the state. Every Hold needs a Drop of the same objects,
// or their counts never return to zero.
void DeviceContext::Hold(const DCState& state)
{
    Adopt(state.pen);
    Adopt(state.brush);
    Adopt(state.font);
    Adopt(state.bitmap);
}

void DeviceContext::Drop(const DCState& state)
{
    Release(state.pen);
    Release(state.brush);
    Release(state.font);
    Release(state.bitmap);
}

void DeviceContext::Adopt(const std::shared_ptr<GdiObjectData>& object)
{
    if (!object)
        return;
    ++object->selections;
    // Notes which context has the bitmap, so SelectObject can refuse it elsewhere. Stock bitmaps
    // are shared and have no holder.
    if (object->type == OBJ_BITMAP && !object->stock)
        object->bitmapHolder = this;
}

void DeviceContext::Release(const std::shared_ptr<GdiObjectData>& object)
{
    if (!object)
        return;
    --object->selections;
    // Other selections remain, so the holder and the object itself must stay.
    if (object->selections > 0)
        return;
    if (object->type == OBJ_BITMAP && object->bitmapHolder == this)
        object->bitmapHolder = nullptr;
    // A wrapper went away while the object was selected: it goes now.
    if (object->orphan)
        GdiObjectTable::Remove(object->handle);
}

void DeviceContext::SetCurrent(std::shared_ptr<GdiObjectData>& slot, std::shared_ptr<GdiObjectData> object)
{
    // The new object is counted before the old one is released. If both are the same, the count
    // goes 1, 2, 1 and never reaches zero, which would remove an orphan still in use. The local
    // pointer keeps the old object alive until Release is done.
    Adopt(object);
    std::shared_ptr<GdiObjectData> previous = std::move(slot);
    slot = std::move(object);
    Release(previous);
}

// The back end gets a pointer into the selected bitmap's data, so this must follow each change of
// the bitmap slot.
void DeviceContext::RetargetBitmap()
{
    if (!m_memoryDC)
        return;
    // The shared 1 x 1 default bitmap is never drawn into.
    GdiObjectData* bitmap = m_state.bitmap.get();
    m_backEnd->SetTarget(bitmap && !bitmap->stock ? &bitmap->bits : nullptr);
}

bool DeviceContext::SelectedBitmapIsMonochrome() const
{
    return m_memoryDC && m_state.bitmap && m_state.bitmap->bitsPixel == 1;
}

// --- objects -------------------------------------------------------------------------

HGDIOBJ DeviceContext::SelectObject(HGDIOBJ handle)
{
    std::shared_ptr<GdiObjectData> object = GdiObjectTable::Find(handle);
    Trace([&] { return "SelectObject(" + Describe(object.get()) + ")"; });
    if (!object)
        return HGDIOBJ{};
    std::shared_ptr<GdiObjectData>* slot = nullptr;
    switch (object->type) {
    case OBJ_PEN:
        slot = &m_state.pen;
        break;
    case OBJ_BRUSH:
        slot = &m_state.brush;
        break;
    case OBJ_FONT:
        slot = &m_state.font;
        break;
    case OBJ_BITMAP:
        // Bitmaps go into memory contexts alone, and a bitmap that is not stock into one context
        // at a time. Selecting it again where it already is remains allowed.
        if (!m_memoryDC || (!object->stock && object->bitmapHolder && object->bitmapHolder != this))
            return HGDIOBJ{};
        slot = &m_state.bitmap;
        break;
    default:
        return HGDIOBJ{};
    }
    // Read before the swap, which overwrites the slot and may remove an orphaned previous object
    // from the table.
    const HGDIOBJ previous = *slot ? (*slot)->handle : HGDIOBJ{};
    SetCurrent(*slot, std::move(object));
    if (slot == &m_state.bitmap)
        RetargetBitmap();
    return previous;
}

HGDIOBJ DeviceContext::SelectStockObject(int index)
{
    const HGDIOBJ stock = GdiObjectTable::Stock(index);
    // Traced here just on failure, as SelectObject writes its own line otherwise.
    if (!stock) {
        Trace("SelectStockObject(%d)", index);
        return HGDIOBJ{};
    }
    return SelectObject(stock);
}

HGDIOBJ DeviceContext::GetCurrentObject(int type) const
{
    const std::shared_ptr<GdiObjectData>* slot = nullptr;
    switch (type) {
    case OBJ_PEN:
        slot = &m_state.pen;
        break;
    case OBJ_BRUSH:
        slot = &m_state.brush;
        break;
    case OBJ_FONT:
        slot = &m_state.font;
        break;
    case OBJ_BITMAP:
        slot = &m_state.bitmap;
        break;
    default:
        return HGDIOBJ{};
    }
    return *slot ? (*slot)->handle : HGDIOBJ{};
}

// Prefers the object that owns the handle, provided it is of the class asked for. Otherwise the
// context keeps one temporary wrapper per handle and owns it: callers must not delete it.
CGdiObject* DeviceContext::Wrapper(HGDIOBJ handle, int type)
{
    if (!handle)
        return nullptr;
    const CRuntimeClass* wanted = RUNTIME_CLASS(CGdiObject);
    switch (type) {
    case OBJ_PEN:
        wanted = RUNTIME_CLASS(CPen);
        break;
    case OBJ_BRUSH:
        wanted = RUNTIME_CLASS(CBrush);
        break;
    case OBJ_FONT:
        wanted = RUNTIME_CLASS(CFont);
        break;
    case OBJ_BITMAP:
        wanted = RUNTIME_CLASS(CBitmap);
        break;
    case OBJ_REGION:
        wanted = RUNTIME_CLASS(CRgn);
        break;
    default:
        break;
    }
    std::shared_ptr<GdiObjectData> object = GdiObjectTable::Find(handle);
    if (object && object->owner && object->owner->IsKindOf(wanted))
        return object->owner;
    std::unique_ptr<CGdiObject>& temporary = m_temporaries[handle.value];
    // A cached wrapper of the wrong class is replaced, which destroys it; pointers to it from
    // earlier calls end there.
    if (!temporary || !temporary->IsKindOf(wanted)) {
        switch (type) {
        case OBJ_PEN:
            temporary = std::make_unique<CPen>();
            break;
        case OBJ_BRUSH:
            temporary = std::make_unique<CBrush>();
            break;
        case OBJ_FONT:
            temporary = std::make_unique<CFont>();
            break;
        case OBJ_BITMAP:
            temporary = std::make_unique<CBitmap>();
            break;
        case OBJ_REGION:
            temporary = std::make_unique<CRgn>();
            break;
        default:
            temporary = std::make_unique<CGdiObject>();
            break;
        }
        temporary->m_temporary = true;
    }
    // Set on each call, so a reused wrapper names this handle again even if it was changed in
    // between.
    temporary->m_hObject = handle;
    return temporary.get();
}

