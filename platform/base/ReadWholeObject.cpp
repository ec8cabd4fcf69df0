#include "ReadWholeObject.h"
#include "CArchive.h"
#include <memory>

CObject* ReadWholeObject(CArchive& ar, const CRuntimeClass* expected)
{
    std::unique_ptr<CObject> root(ar.ReadOwnedObject(expected));
    // No writer puts anything after the root: a reader that stopped there would take a
    // part of the data (or nothing, for a null root) for the whole.
    CheckReadWhole(ar);
    return root.release();
}

void CheckReadWhole(const CArchive& ar)
{
    if (!ar.IsLoading() || ar.Remaining() != 0)
        ar.Throw(CArchiveException::genericException);
}
