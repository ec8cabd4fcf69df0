#pragma once
// A page of the shape style sheet. It edits the style chain of the shape at its path
// in its drawing (the drawing itself for an empty path); neither is owned.
#include "common/geometry/kIndexPath.h"
#include "platform/base/WinTypes.h"

class kDrawing;

class StylePage
{
public:
    virtual ~StylePage() = default;
    StylePage(const StylePage&) = delete;
    StylePage& operator=(const StylePage&) = delete;

    UINT GetDialogId() const { return m_nIDTemplate; }

    kDrawing* m_pDrawing;
    kIndexPath m_path;
    // The last constructor argument; every caller passes 0.
    int m_nReserved;

protected:
    StylePage(UINT dialogId, kDrawing* drawing, const kIndexPath& path, int reserved)
        : m_pDrawing(drawing), m_path(path), m_nReserved(reserved), m_nIDTemplate(dialogId)
    {
    }

private:
    UINT m_nIDTemplate;
};
