/*
 * Hands a VARIANT over by copying its bytes and then calling VariantInit on the source, which
 * frees nothing, so one side alone is left to clear the value. Copies run through VariantCopy,
 * which duplicates strings and arrays and frees the target's old value itself. Move assignment and
 * MoveTo clear their target by hand first.
 */
#include "CComVariant.h"

#include <utility>

CComVariant::CComVariant(VARIANT&& value) : m_value(value) { VariantInit(&value); }

CComVariant::CComVariant(const CComVariant& other) { VariantCopy(&m_value, &other.m_value); }

CComVariant::CComVariant(CComVariant&& other) noexcept : m_value(other.m_value) { VariantInit(&other.m_value); }

CComVariant& CComVariant::operator=(const CComVariant& other)
{
    if (this != &other)
        VariantCopy(&m_value, &other.m_value);
    return *this;
}

CComVariant& CComVariant::operator=(CComVariant&& other) noexcept
{
    // Without this test a self-move would clear the value and then copy the emptied bytes back.
    if (this != &other) {
        VariantClear(&m_value);
        m_value = other.m_value;
        VariantInit(&other.m_value);
    }
    return *this;
}

CComVariant::~CComVariant() { VariantClear(&m_value); }

CComVariant CComVariant::Copy(const VARIANT& value)
{
    CComVariant copy;
    VariantCopy(&copy.m_value, &value);
    return copy;
}

VARIANT* CComVariant::Receive()
{
    VariantClear(&m_value);
    return &m_value;
}

VARIANT CComVariant::Detach()
{
    VARIANT value = m_value;
    VariantInit(&m_value);
    return value;
}

void CComVariant::MoveTo(VARIANT* target)
{
    if (!target || target == &m_value)
        return;
    VariantClear(target);
    *target = Detach();
}

void CComVariant::Clear() { VariantClear(&m_value); }

std::string CComVariant::Text() const
{
    if (m_value.vt == VT_BSTR)
        return Utf8FromBstr(m_value.bstrVal);
    // Converts into a temporary, so the held value keeps its type; the temporary frees the
    // converted string.
    CComVariant text;
    if (FAILED(VariantChangeType(text.Receive(), &m_value, 0, VT_BSTR)))
        return {};
    return Utf8FromBstr(text.m_value.bstrVal);
}
