#include "kDrawingCopyServices.h"
#include "platform/services/CSeam.h"

namespace {

kDrawingCopyServices*& Installed()
{
    static kDrawingCopyServices* services = nullptr;
    return services;
}

// Copying, pasting and the drawing's pictures go through them.
const CSeam g_seam("the clipboard and the drawing's renderings", CSeam::kAlways, {}, [] { return Installed() == nullptr; });

} // namespace

kDrawingCopyServices* DrawingCopyServices()
{
    return Installed();
}

kDrawingCopyServices* SetDrawingCopyServices(kDrawingCopyServices* services)
{
    kDrawingCopyServices* previous = Installed();
    Installed() = services;
    return previous;
}

std::vector<BYTE> BlockBytes(HGLOBAL block)
{
    std::vector<BYTE> bytes;
    if (const auto* data = static_cast<const BYTE*>(GlobalLock(block)))
        bytes.assign(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}
