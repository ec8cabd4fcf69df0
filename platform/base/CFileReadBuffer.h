#pragma once
// Reads an open file from its position through std::istream, a block at a time, so that
// a text file is read line by line without being held whole. A read error ends the
// stream as the end of the file does.
#include "CFile.h"
#include <streambuf>

class CFileReadBuffer : public std::streambuf
{
public:
    explicit CFileReadBuffer(CFile& file) : m_file(file) {}
    CFileReadBuffer(const CFileReadBuffer&) = delete;
    CFileReadBuffer& operator=(const CFileReadBuffer&) = delete;

protected:
    int_type underflow() override;

private:
    CFile& m_file;
    char m_block[4096];
};
