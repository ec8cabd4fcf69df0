#pragma once
#include "platform/base/CException.h"

// Every failure of Matrix. Thrown and caught by value.
class MatrixEx : public CException
{
public:
    enum Code {
        noMemory = 0,
        incompatible = 1,
        badIndex = 2,
        singular = 3,
        tooBig = 4,
        zeroDimension = 5,
        divideByZero = 6,
    };

    explicit MatrixEx(int code) : m_nError(code) {}
    // The text of the code; "Unknown matrix exception" for any other.
    std::string GetErrorMessage() const override;

    int m_nError;
};
