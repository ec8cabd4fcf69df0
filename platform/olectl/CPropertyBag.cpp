#include "CPropertyBag.h"

#include "platform/profile/CProfileFile.h"

CPropertyBag::~CPropertyBag() { Clear(); }

CPropertyBag::CPropertyBag(const CPropertyBag& other) { *this = other; }

CPropertyBag& CPropertyBag::operator=(const CPropertyBag& other)
{
    if (this != &other) {
        Clear();
        for (const auto& [name, value] : other.m_entries)
            Write(name, value);
    }
    return *this;
}

void CPropertyBag::Write(const std::string& name, const VARIANT& value)
{
    VARIANT copy;
    if (FAILED(VariantCopy(&copy, &value)))
        return;
    for (auto& entry : m_entries) {
        if (CProfileFile::SameName(entry.first, name)) {
            VariantClear(&entry.second);
            entry.second = copy;
            return;
        }
    }
    m_entries.emplace_back(name, copy);
}

const VARIANT* CPropertyBag::Read(const std::string& name) const
{
    for (const auto& entry : m_entries) {
        if (CProfileFile::SameName(entry.first, name))
            return &entry.second;
    }
    return nullptr;
}

void CPropertyBag::Clear()
{
    for (auto& entry : m_entries)
        VariantClear(&entry.second);
    m_entries.clear();
}
