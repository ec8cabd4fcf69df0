#pragma once
// The record of a wrapper figure: only the figure it holds, written as a polymorphic
// object. A wrapper without a figure has no record: writing one is refused rather than
// leaving a file that cannot be read back, and reading a null reference (or a figure of
// another kind) is a damaged record. A failed read keeps the figure held so far.
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include <memory>

template <class Figure>
void SerializeHeldFigure(CArchive& ar, std::unique_ptr<Figure>& held, const CRuntimeClass* kind)
{
    if (ar.IsStoring()) {
        if (!held)
            ar.Throw(CArchiveException::genericException);
        ar.WriteObject(held.get());
        return;
    }
    std::unique_ptr<CObject> read(ar.ReadOwnedObject(kind));
    if (!read)
        ar.Throw(CArchiveException::badIndex);
    held.reset(static_cast<Figure*>(read.release()));
}
