/*
 * Turns exception causes into readable text, and errno values into file causes. The two
 * GetErrorMessage methods look the cause up in a table and join the file name to the phrase found;
 * what() keeps such a text in the exception so that it can hand out a plain C pointer.
 */
#include "CException.h"
#include <cerrno>
#include <cstring>

const char* CException::what() const noexcept
{
    // Building the text may allocate and so throw, which would end the program in a noexcept
    // function; a literal needs no memory.
    try {
        m_what = GetErrorMessage();
    } catch (...) {
        return "exception";
    }
    // The pointer is into m_what, so it lasts no longer than the exception, and another call to
    // what() may invalidate it.
    return m_what.c_str();
}

std::string CArchiveException::GetErrorMessage() const
{
    // Indexed by m_cause: the order must match the cause values, with bufferFull last.
    static const char* const texts[] = {
        "No error occurred.",
        "An unknown error occurred while accessing",
        "An attempt was made to write to the archive being read:",
        "An attempt was made to access past the end of",
        "An attempt was made to read from the archive being written:",
        "The file has an invalid format:",
        "The file contains an unexpected object:",
        "The file contains an object with an invalid schema:",
        "The archive buffer is full:",
    };
    // A cause outside the table, such as -1, gets the generic text instead of reading past the
    // array.
    std::string text = (m_cause >= 0 && m_cause <= bufferFull) ? texts[m_cause] : texts[genericException];
    if (m_cause != none && !m_strFileName.empty())
        text += " " + m_strFileName + ".";
    return text;
}

std::string CFileException::GetErrorMessage() const
{
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred while accessing",
        "was not found.",
        "contains an incorrect path.",
        "could not be opened because there are too many open files.",
        "Access to the file was denied.",
        "An invalid file handle was associated with",
        "could not be removed because it is the current directory.",
        "could not be created because the directory is full.",
        "Seek failed on",
        "A hardware I/O error was reported while accessing",
        "A sharing violation occurred while accessing",
        "A locking violation occurred while accessing",
        "The disk is full while accessing",
        "An attempt was made to access past the end of",
    };
    const char* text = (m_cause >= 0 && m_cause <= endOfFile) ? texts[m_cause] : texts[genericException];
    if (m_strFileName.empty() || m_cause == none)
        return text;
    // These phrases start with a verb, so the name goes first: "a.dat was not found."
    switch (m_cause) {
    case fileNotFound:
    case badPath:
    case tooManyOpenFiles:
    case removeCurrentDir:
    case directoryFull:
        return m_strFileName + " " + text;
    default:
        return std::string(text) + " " + m_strFileName + ".";
    }
}

int CFileException::ErrnoToCause(int err)
{
    switch (err) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    // An errno value not listed above still yields a cause that has a text.
    default: return genericException;
    }
}
