#pragma once
// Named values, as a container keeps a control's properties in a page or a form: names
// compare without case; each value is a VARIANT the bag owns.
#include "platform/com/VARIANT.h"

#include <string>
#include <utility>
#include <vector>

class CPropertyBag
{
public:
    CPropertyBag() = default;
    ~CPropertyBag();
    CPropertyBag(const CPropertyBag& other);
    CPropertyBag& operator=(const CPropertyBag& other);

    // A copy of value under name (replacing what was there).
    void Write(const std::string& name, const VARIANT& value);
    // The value of name; null when the bag has none.
    const VARIANT* Read(const std::string& name) const;
    const std::vector<std::pair<std::string, VARIANT>>& Entries() const { return m_entries; }
    void Clear();

private:
    std::vector<std::pair<std::string, VARIANT>> m_entries;
};
