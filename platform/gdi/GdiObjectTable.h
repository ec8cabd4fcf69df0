#pragma once
// The process-wide table of drawing objects by handle value, with the stock objects.
// Everything runs on the user-interface thread; the table is not locked.
#include "GdiHandles.h"
#include <cstddef>
#include <memory>

class GdiObjectData;

class GdiObjectTable
{
public:
    // A blank object to fill in and Add (the storage of one removed lately when there is).
    static std::shared_ptr<GdiObjectData> NewObject();
    // Enters a new object and gives it a fresh handle value (never 0, never in use).
    static HGDIOBJ Add(std::shared_ptr<GdiObjectData> object);
    // The live object of the handle, or null for 0, a deleted or an unknown handle.
    static std::shared_ptr<GdiObjectData> Find(HGDIOBJ handle);
    // Removes the handle; the object lives on while contexts still hold it.
    static void Remove(HGDIOBJ handle);
    // The stock object of the index (WHITE_BRUSH ... DEFAULT_GUI_FONT); 0 for others.
    static HGDIOBJ Stock(int index);
    // Live non-stock objects: lets tests see that nothing is left behind.
    static std::size_t LiveObjects();
};
