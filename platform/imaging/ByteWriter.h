#pragma once
// Little- and big-endian numbers appended to a byte buffer, for the file encoders.
#include "platform/base/WinTypes.h"
#include <vector>

class ByteWriter
{
public:
    std::vector<BYTE>& Bytes() { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }
    void Byte(unsigned v) { m_bytes.push_back(static_cast<BYTE>(v)); }
    void Word(unsigned v)
    {
        Byte(v & 0xFF);
        Byte((v >> 8) & 0xFF);
    }
    void Dword(DWORD v)
    {
        Word(v & 0xFFFF);
        Word(v >> 16);
    }
    void Fill(size_t count, BYTE v = 0) { m_bytes.insert(m_bytes.end(), count, v); }
    void Append(const BYTE* data, size_t count) { m_bytes.insert(m_bytes.end(), data, data + count); }
    // Puts a 32-bit value over four bytes already written.
    void PutDword(size_t at, DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = static_cast<BYTE>(v >> (8 * i));
    }

private:
    std::vector<BYTE> m_bytes;
};
