/*
 * Writes an object into a growing memory file and hands over its block; Close precedes Detach so
 * that buffered bytes arrive. A CException gives null.
 */
#include "SaveFigureToGlobal.h"

#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CSharedFile.h"

namespace {

constexpr UINT kGrowBytes = 256;

} // namespace

HGLOBAL SaveFigureToGlobal(const CObject& object)
{
    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, kGrowBytes);
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&object);
        ar.Close();
        return file.Detach();
    } catch (const CException&) {
        return nullptr;
    }
}
