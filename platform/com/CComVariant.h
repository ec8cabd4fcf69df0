#pragma once
// A VARIANT that owns what it holds: copies duplicate it, moves hand it on, destruction and
// Clear free its strings and arrays and release its objects. Hand-overs to code that takes
// a plain VARIANT go through Detach (the receiver owns the value then).
#include "ComApi.h"
#include "VARIANT.h"

#include <string>

class CORVANE_COM_API CComVariant
{
public:
    CComVariant() = default;
    // Takes ownership of value (a value built by VariantFrom..., or one a call handed over).
    explicit CComVariant(VARIANT&& value);
    CComVariant(const CComVariant& other);
    CComVariant(CComVariant&& other) noexcept;
    CComVariant& operator=(const CComVariant& other);
    CComVariant& operator=(CComVariant&& other) noexcept;
    ~CComVariant();

    // A deep copy of a value someone else owns.
    static CComVariant Copy(const VARIANT& value);

    const VARIANT& Get() const { return m_value; }
    VARTYPE Type() const { return m_value.vt; }
    // The value cleared, to be filled by a call that writes into a VARIANT it is given.
    VARIANT* Receive();
    // Gives the value away (the caller owns it now) and is left empty.
    VARIANT Detach();
    // Gives the value away into target, whose old value is freed first.
    void MoveTo(VARIANT* target);
    void Clear();

    // The value as text; empty when it does not convert.
    std::string Text() const;

private:
    VARIANT m_value;
};
