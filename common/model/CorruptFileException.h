#pragma once
// Data no writer of drawing files produces: a compressed body that does not inflate to
// exactly its stated size, or stored sizes that cannot be true. Loading fails and tells
// the user the file is damaged, where other archive failures fail without a text.
#include "platform/base/CException.h"
#include <string>
#include <utility>

class CorruptFileException : public CArchiveException
{
public:
    explicit CorruptFileException(std::string fileName = {})
        : CArchiveException(genericException, std::move(fileName))
    {
    }
};
