/*
 * Maps the numeric code carried by a matrix exception to a fixed English text.
 */
#include "MatrixEx.h"

std::string MatrixEx::GetErrorMessage() const
{
    switch (m_nError) {
    case noMemory: return "Can't allocate memory for matrix";
    case incompatible: return "Operation involves incompatible matrices";
    case badIndex: return "Out-of-range index for matrix";
    case singular: return "Can't invert singular matrix";
    case tooBig: return "Requested matrix too big";
    case zeroDimension: return "Matrix row and column must be > 0";
    case divideByZero: return "Matrix division by zero";
    // The constructor takes a plain int, so a value outside the enum can arrive here.
    default: return "Unknown matrix exception";
    }
}
