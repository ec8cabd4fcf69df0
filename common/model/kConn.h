#pragma once
// Where something sits relative to a line, as a stored object: the base keeps a 16-bit
// value of its own that only its own record carries.
#include "platform/base/CObject.h"
#include "platform/base/WinTypes.h"

class kConn : public CObject
{
    DECLARE_SERIAL(kConn)
public:
    static constexpr BYTE kVersion = 1;

    // The value starts at 0 (a stored record never holds an indeterminate value).
    kConn() = default;
    ~kConn() override = default;

    // Version 1, then the value as int16.
    void Serialize(CArchive& ar) override;

    short m_nValue = 0;

protected:
    // The value is not copied: the copy's starts at 0.
    kConn(const kConn&) : CObject() {}
};
