#pragma once
// Values between the script engine and VARIANTs: numbers become a long when whole and in
// range, else a double; strings BSTRs; booleans, null and undefined their counterparts;
// an ArrayBuffer or an array of byte values a byte array; a wrapped object its IDispatch.
#include "platform/com/CComVariant.h"

#include <QByteArray>
#include <QJSValue>
#include <functional>
#include <optional>

class QJSEngine;

// Wraps an object for the script (the host's object around it); takes its own reference.
using WrapDispatch = std::function<QJSValue(IDispatch*)>;

// An object a script passed, as the host sees it: the object behind one of the host's own
// wrappers, else the bytes of an ArrayBuffer or of a plain array of byte values, else
// neither (an object with no VARIANT form).
struct ScriptObject
{
    IDispatch* dispatch = nullptr;
    std::optional<QByteArray> bytes;
};
using InspectObject = std::function<ScriptObject(const QJSValue&)>;

// False when the value has no VARIANT form (a function, a plain object, a symbol). An
// object is looked at only through inspect: nothing of it is read or called here.
bool ToVariant(const QJSValue& value, CComVariant& out, const InspectObject& inspect);
QJSValue FromVariant(QJSEngine& engine, const VARIANT& value, const WrapDispatch& wrap);
