/*
 * Declares the copy services' seam and copies a global block's bytes out, leaving the block itself
 * allocated.
 */
#include "kDrawingCopyServices.h"
#include "common/application/kEnvironment.h"
#include "platform/services/CSeam.h"

namespace {

// Copying, pasting and the drawing's pictures go through them.
const CSeam g_copyServicesSeam("the clipboard and the drawing's renderings", CSeam::kAlways, {}, kEnvironment::Lacks<kDrawingCopyServices>);

} // namespace

std::vector<BYTE> BlockBytes(HGLOBAL block)
{
    std::vector<BYTE> bytes;
    // GlobalSize may exceed the size requested at allocation, so extra bytes can follow the data.
    if (const auto* data = static_cast<const BYTE*>(GlobalLock(block)))
        bytes.assign(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}
