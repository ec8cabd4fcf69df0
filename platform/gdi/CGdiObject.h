#pragma once
// Base of the drawing-object wrappers: holds one handle. Deleting an object that is
// still selected into a device context fails, as on the original platform; a wrapper
// destroyed while its object is selected leaves the object to the context, which lets
// it go when it is deselected.
#include "GdiHandles.h"
#include "platform/base/CObject.h"
#include <memory>

class GdiObjectData;

class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject();
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Takes a live handle; fails when one is attached already or the handle is unknown.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    // Deletes the object: FALSE when nothing is attached or the object is selected into
    // a device context (it stays attached then). Stock objects are only detached.
    BOOL DeleteObject();
    // Copies the object's record (LOGPEN, LOGBRUSH, LOGFONT or BITMAP) into the buffer,
    // at most count bytes; with no buffer, returns the record's size. 0 for no object.
    int GetObject(int count, void* buffer) const;
    // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION; 0 for no object.
    UINT GetObjectType() const;
    // Whether a device context holds the object, as its current one or in a saved state.
    bool IsSelected() const;
    BOOL CreateStockObject(int index);

protected:
    // Enters a newly made object in the table and attaches it; FALSE when a handle is
    // attached already.
    BOOL AttachNew(std::shared_ptr<GdiObjectData> data);
    // The attached object of the type when nothing but this wrapper has a hold on it (this
    // wrapper made it, it is no stock object and no context holds it): a new object may be
    // made in its place under the same handle, which saves removing it from the table and
    // entering another. Null otherwise.
    std::shared_ptr<GdiObjectData> Renewable(int type) const;
    // The attached object, or null.
    std::shared_ptr<GdiObjectData> Data() const;

private:
    friend class DeviceContext;
    // Made by a device context to hand back an object nobody else wraps; never deletes it.
    bool m_temporary = false;
};
