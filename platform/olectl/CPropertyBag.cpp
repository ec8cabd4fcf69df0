/*
 * Keeps property values in a list searched from the front, where a new name goes to the end and a
 * known one keeps its place and first spelling.
 */
#include "CPropertyBag.h"

#include "platform/profile/CProfileFile.h"

void CPropertyBag::Write(const std::string& name, const VARIANT& value)
{
    // Copied before the search, so a value that cannot be copied leaves the old entry untouched.
    CComVariant copy;
    if (FAILED(VariantCopy(copy.Receive(), &value)))
        return;
    for (auto& entry : m_entries) {
        if (CProfileFile::SameName(entry.first, name)) {
            entry.second = std::move(copy);
            return;
        }
    }
    m_entries.emplace_back(name, std::move(copy));
}

// The pointer leads into the bag's own entry, so it must not be kept past the next Write or Clear.
const VARIANT* CPropertyBag::Read(const std::string& name) const
{
    for (const auto& entry : m_entries) {
        if (CProfileFile::SameName(entry.first, name))
            return &entry.second.Get();
    }
    return nullptr;
}
