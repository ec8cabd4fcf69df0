#pragma once
// Values between the script engine and VARIANTs: numbers become a long when whole and in
// range, else a double; strings BSTRs; booleans, null and undefined their counterparts;
// an ArrayBuffer or an array of byte values a byte array; a wrapped object its IDispatch.
#include "platform/com/CComVariant.h"

#include <QJSValue>
#include <functional>

class QJSEngine;

// Wraps an object for the script (the host's proxy around it); takes its own reference.
using WrapDispatch = std::function<QJSValue(IDispatch*)>;

// The object behind a value the host wrapped; null for any other value.
using UnwrapDispatch = std::function<IDispatch*(const QJSValue&)>;

// False when the value has no VARIANT form (a function, a plain object).
bool ToVariant(const QJSValue& value, CComVariant& out, const UnwrapDispatch& unwrap);
QJSValue FromVariant(QJSEngine& engine, const VARIANT& value, const WrapDispatch& wrap);
