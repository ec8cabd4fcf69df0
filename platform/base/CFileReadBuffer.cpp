/*
 * Refills the stream's characters from the file once they are used up, so the file's own position
 * can run up to 4096 bytes ahead of the reader.
 */
#include "CFileReadBuffer.h"

CFileReadBuffer::int_type CFileReadBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    UINT got = 0;
    try {
        got = m_file.Read(m_block, sizeof m_block);
    } catch (const CException&) {
        got = 0;
    }
    if (got == 0)
        return traits_type::eof();
    setg(m_block, m_block, m_block + got);
    return traits_type::to_int_type(*gptr());
}
