#pragma once
// Data no writer of drawing files produces: a compressed body that does not inflate to
// exactly its stated size or is not all read, or stored sizes that cannot be true.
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
