/*
 * Builds the message texts for a failed file operation, giving the file by its native path.
 */
#include "FileFailureText.h"

#include "CException.h"
#include "CFile.h"

#include <cstring>

std::string FileFailureText(const std::string& path, const CFileException& reason)
{
    // Only a positive system number is looked up; zero or a negative one falls back to the
    // exception's own message.
    const std::string why = reason.m_lOsError > 0 ? std::strerror(static_cast<int>(reason.m_lOsError))
                                                  : reason.GetErrorMessage();
    return CFile::NativePath(path) + ": " + why;
}

std::string FileFailureText(const std::string& text, const std::string& path, const CFileException& reason)
{
    return text + "\n" + FileFailureText(path, reason);
}

std::string NamingFile(const std::string& text, const std::string& path)
{
    const std::string native = CFile::NativePath(path);
    // The search is for the native spelling, so a text holding the path in another form still gets
    // the extra line.
    return text.find(native) == std::string::npos ? text + "\n" + native : text;
}
