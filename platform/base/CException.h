#pragma once
// The exceptions the engine throws: running out of memory, damaged or short archive data,
// and failed file operations, each with the text a message box shows for it.
#include "WinTypes.h"
#include <exception>
#include <string>

// Root of the exceptions the engine throws. Thrown and caught by value.
class CException : public std::exception
{
public:
    ~CException() override = default;
    // The text a message box would show for this failure.
    virtual std::string GetErrorMessage() const = 0;
    const char* what() const noexcept override;

private:
    mutable std::string m_what;
};

class CMemoryException : public CException
{
public:
    std::string GetErrorMessage() const override { return "Out of memory."; }
};

class CArchiveException : public CException
{
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
        bufferFull = 8,
    };

    explicit CArchiveException(int cause = none, std::string fileName = {})
        : m_cause(cause), m_strFileName(std::move(fileName))
    {
    }
    std::string GetErrorMessage() const override;

    int m_cause;
    std::string m_strFileName;
};

class CFileException : public CException
{
public:
    // The causes in the numbering of the original class library (0 to 14).
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG osError = -1, std::string fileName = {})
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName))
    {
    }
    std::string GetErrorMessage() const override;
    // The cause for a C library errno value.
    static int ErrnoToCause(int err);

    int m_cause;
    LONG m_lOsError;
    std::string m_strFileName;
};
