#pragma once
// Named values, as a container keeps a control's properties in a page or a form: names
// compare without case; each value is owned by the bag.
#include "platform/com/CComVariant.h"

#include <string>
#include <utility>
#include <vector>

class CPropertyBag
{
public:
    // A copy of value under name (replacing what was there).
    void Write(const std::string& name, const VARIANT& value);
    // The value of name; null when the bag has none.
    const VARIANT* Read(const std::string& name) const;
    const std::vector<std::pair<std::string, CComVariant>>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::pair<std::string, CComVariant>> m_entries;
};
