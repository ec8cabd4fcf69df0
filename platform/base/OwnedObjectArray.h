#pragma once
// The class library's object-array record for objects an array owns: the count, then
// every object as a polymorphic reference. Loading reads aside and replaces the array only
// once every object was read; a null reference or an object of another kind is a damaged
// record (an owner has no holes and no strangers).
#include "CArchive.h"
#include "CException.h"
#include <memory>
#include <vector>

template <class T>
void SerializeOwnedObjects(CArchive& ar, std::vector<std::unique_ptr<T>>& objects, const CRuntimeClass* kind)
{
    // The least a stored reference takes: its 16-bit tag.
    constexpr size_t kMinReferenceBytes = 2;
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(objects.size()));
        for (const auto& object : objects)
            ar.WriteObject(object.get());
        return;
    }
    const DWORD count = ar.ReadCount();
    ar.CheckCount(count, kMinReferenceBytes);
    std::vector<std::unique_ptr<T>> read;
    read.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<T> object(static_cast<T*>(ar.ReadOwnedObject(kind)));
        if (!object)
            ar.Throw(CArchiveException::badIndex);
        read.push_back(std::move(object));
    }
    objects = std::move(read);
}
