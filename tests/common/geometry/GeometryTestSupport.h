#pragma once
// Small helpers shared by the tests of the geometry and the layers above.
#include "tests/platform/base/ArchiveTestSupport.h"
#include <cstring>
#include <functional>
#include <string>

// The little-endian bytes of a value as the archive writes it.
template <class T>
Bytes LeBytes(T value)
{
    Bytes b(sizeof value);
    std::memcpy(b.data(), &value, sizeof value);
    return b;
}

// The code an action fails with (its exception's field), -1 when it does not fail.
template <class E>
int FailureCode(const std::function<void()>& action, int E::*code)
{
    try {
        action();
    } catch (const E& e) {
        return e.*code;
    }
    return -1;
}

inline int ArchiveCauseOf(const std::function<void()>& action)
{
    return FailureCode(action, &CArchiveException::m_cause);
}
