#pragma once
// The exchange of a control's persistent properties, written once in the control's
// DoPropExchange and run in every form: loading from or saving to the persisted stream
// (little-endian values in the order exchanged, the version first), loading from or
// saving to a property bag (by name), or resetting every property to its default.
//
// A stream comes from outside (a page's data): reads are bounded, a short or damaged
// stream marks the exchange failed, and the control then keeps nothing of it.
#include "CPropertyBag.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CPropExchange
{
public:
    enum class Mode { LoadStream, SaveStream, LoadBag, SaveBag, Reset };
    static constexpr std::uint32_t kMaxStringBytes = 1u << 16;

    // A stream load reads stream; a stream save appends to it. A bag load reads bag; a
    // bag save writes to it.
    CPropExchange(Mode mode, std::vector<std::uint8_t>* stream, CPropertyBag* bag);

    Mode GetMode() const { return m_mode; }
    bool IsLoading() const { return m_mode == Mode::LoadStream || m_mode == Mode::LoadBag || m_mode == Mode::Reset; }
    bool Failed() const { return m_failed; }
    // The version the stream was written with (or the control's when not loading one).
    DWORD GetVersion() const { return m_version; }

    // The control's version: written first, read back first; a stream of a newer major
    // version fails the load.
    void ExchangeVersion(DWORD version);
    void Short(const char* name, std::int16_t& value, std::int16_t defaultValue);
    void Long(const char* name, std::int32_t& value, std::int32_t defaultValue);
    void ULong(const char* name, std::uint32_t& value, std::uint32_t defaultValue);
    void Float(const char* name, float& value, float defaultValue);
    void Bool(const char* name, BOOL& value, BOOL defaultValue);
    void String(const char* name, std::string& value, const std::string& defaultValue);
    // Whether the stream has been read to its end (a load that left bytes over is damaged).
    bool AtEnd() const { return m_position == (m_stream ? m_stream->size() : 0); }

private:
    bool ReadBytes(void* out, std::size_t count);
    void WriteBytes(const void* data, std::size_t count);
    // Bag forms: the value converted to the type, or false when absent or not convertible.
    bool ReadBag(const char* name, VARTYPE type, CComVariant& out);
    template <class T>
    void Scalar(const char* name, T& value, T defaultValue, VARTYPE type);

    Mode m_mode;
    std::vector<std::uint8_t>* m_stream;
    CPropertyBag* m_bag;
    std::size_t m_position = 0;
    DWORD m_version = 0;
    bool m_failed = false;
};
