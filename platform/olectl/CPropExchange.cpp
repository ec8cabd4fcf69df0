/*
 * Runs one list of property calls in five modes, so the same code loads, saves or resets a
 * control. The numeric and Bool methods pass through Scalar, which picks the stream, the bag or
 * the default by mode; String has its own switch because its length varies. Stream values carry no
 * names or types, so a load depends on the same calls in the same order as the save, with
 * ExchangeVersion first. The first failed read sets m_failed, and stream reads are refused from
 * then on.
 */
#include "CPropExchange.h"

#include <cstring>

CPropExchange::CPropExchange(Mode mode, std::vector<std::uint8_t>* stream, CPropertyBag* bag)
    : m_mode(mode), m_stream(stream), m_bag(bag)
{
    if ((mode == Mode::LoadStream || mode == Mode::SaveStream) && !stream)
        m_failed = true;
    if ((mode == Mode::LoadBag || mode == Mode::SaveBag) && !bag)
        m_failed = true;
}

// The check subtracts because m_position never passes the size, so the difference cannot wrap.
// With 10 bytes and position 8, a read of 4 finds 2 left and fails without moving. The failure
// lasts, so a later, smaller read cannot pick up bytes that belong to another value.
bool CPropExchange::ReadBytes(void* out, std::size_t count)
{
    if (m_failed || !m_stream || m_stream->size() - m_position < count) {
        m_failed = true;
        return false;
    }
    std::memcpy(out, m_stream->data() + m_position, count);
    m_position += count;
    return true;
}

void CPropExchange::WriteBytes(const void* data, std::size_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_stream->insert(m_stream->end(), bytes, bytes + count);
}

// Converting lets the bag hold a value in another type, such as text for a number. The bag's own
// value is not altered; the result goes into out.
bool CPropExchange::ReadBag(const char* name, VARTYPE type, CComVariant& out)
{
    const VARIANT* value = m_bag->Read(name);
    return value && SUCCEEDED(VariantChangeType(out.Receive(), value, 0, type));
}

template <class T>
void CPropExchange::Scalar(const char* name, T& value, T defaultValue, VARTYPE type)
{
    switch (m_mode) {
    case Mode::Reset: value = defaultValue; break;
    // A failed read leaves value as it was, not at its default, so the caller has to ask Failed()
    // before relying on what was loaded.
    case Mode::LoadStream: {
        T read{};
        if (ReadBytes(&read, sizeof read))
            value = read;
        break;
    }
    case Mode::SaveStream: WriteBytes(&value, sizeof value); break;
    case Mode::LoadBag: {
        // A property the bag does not hold takes its default.
        CComVariant read;
        if (!ReadBag(name, type, read)) {
            value = defaultValue;
            break;
        }
        // VT_BOOL holds true as -1, which becomes TRUE here. An unsigned value comes back through
        // the cast: an lVal of -1 gives 0xFFFFFFFF.
        const VARIANT& v = read.Get();
        if (type == VT_I2)
            value = static_cast<T>(v.iVal);
        else if (type == VT_I4)
            value = static_cast<T>(v.lVal);
        else if (type == VT_R4)
            value = static_cast<T>(v.fltVal);
        else if (type == VT_BOOL)
            value = static_cast<T>(v.boolVal ? TRUE : FALSE);
        break;
    }
    case Mode::SaveBag: {
        VARIANT v;
        if (type == VT_I2)
            v = VariantFromI2(static_cast<std::int16_t>(value));
        else if (type == VT_I4)
            v = VariantFromI4(static_cast<std::int32_t>(value));
        else if (type == VT_R4)
            v = VariantFromR4(static_cast<float>(value));
        else if (type == VT_BOOL)
            v = VariantFromBool(value != 0);
        m_bag->Write(name, v);
        break;
    }
    }
}

void CPropExchange::ExchangeVersion(DWORD version)
{
    switch (m_mode) {
    case Mode::LoadStream: {
        DWORD read = 0;
        if (ReadBytes(&read, sizeof read)) {
            // The high word is the major version. For a control at 0x00010000, a stream at
            // 0x00010005 loads, as 1 is not above 1, and one at 0x00020000 fails.
            m_version = read;
            // Newer major versions hold what this control cannot read.
            if ((read >> 16) > (version >> 16))
                m_failed = true;
        }
        break;
    }
    case Mode::SaveStream: WriteBytes(&version, sizeof version); m_version = version; break;
    // No version is kept in a bag, so a bag load reports the control's own.
    default: m_version = version; break;
    }
}

void CPropExchange::Short(const char* name, std::int16_t& value, std::int16_t defaultValue)
{
    Scalar(name, value, defaultValue, VT_I2);
}

void CPropExchange::Long(const char* name, std::int32_t& value, std::int32_t defaultValue)
{
    Scalar(name, value, defaultValue, VT_I4);
}

void CPropExchange::ULong(const char* name, std::uint32_t& value, std::uint32_t defaultValue)
{
    Scalar(name, value, defaultValue, VT_I4);
}

void CPropExchange::Float(const char* name, float& value, float defaultValue)
{
    Scalar(name, value, defaultValue, VT_R4);
}

void CPropExchange::Bool(const char* name, BOOL& value, BOOL defaultValue)
{
    Scalar(name, value, defaultValue, VT_BOOL);
}

void CPropExchange::String(const char* name, std::string& value, const std::string& defaultValue)
{
    switch (m_mode) {
    case Mode::Reset: value = defaultValue; break;
    case Mode::LoadStream: {
        std::uint32_t length = 0;
        if (!ReadBytes(&length, sizeof length))
            break;
        // Tested before the string is allocated, so a damaged length cannot ask for gigabytes;
        // exactly 65536 bytes still passes.
        if (length > kMaxStringBytes) {
            m_failed = true;
            break;
        }
        // Read into a temporary, so a stream that ends inside the text leaves value unchanged.
        std::string read(length, '\0');
        if (ReadBytes(read.data(), length))
            value = read;
        break;
    }
    case Mode::SaveStream: {
        const auto length = static_cast<std::uint32_t>(value.size());
        WriteBytes(&length, sizeof length);
        WriteBytes(value.data(), value.size());
        break;
    }
    case Mode::LoadBag: {
        CComVariant read;
        if (ReadBag(name, VT_BSTR, read)) {
            value = read.Text();
        } else {
            value = defaultValue;
        }
        break;
    }
    case Mode::SaveBag: {
        m_bag->Write(name, CComVariant(VariantFromString(value)).Get());
        break;
    }
    }
}
