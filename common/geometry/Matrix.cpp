/*
 * Stores, multiplies and archives row-major matrices of doubles, and builds the 3 x 3 transforms
 * that SPoint::Transform can apply. The builders first call SetSize, which drops the old block and
 * allocates a new one, and then write their elements through the checked At. In a usable matrix
 * the sizes and the block agree: count is rows * cols, and element (r, c) sits at r * cols + c.
 * Failures leave as MatrixEx, except that records which don't fit the stored form are reported
 * through the archive.
 */
#include "Matrix.h"
#include "ArchiveVersion.h"
#include "MatrixEx.h"
#include "SPoint.h"
#include "platform/base/CArchive.h"
#include <climits>
#include <cmath>
#include <new>
#include <ostream>

namespace {
constexpr BYTE kMatrixVersion = 1;
// Rows, columns and count each go into the archive as a 16-bit WORD, so none may exceed this.
constexpr UINT kMaxStoredWord = 0xFFFF;
} // namespace

Matrix::Matrix()
{
    SetSize(1, 1);
}

Matrix::Matrix(UINT rowCount, UINT colCount)
{
    SetSize(rowCount, colCount);
}

Matrix::Matrix(const Matrix& other)
{
    *this = other;
}

Matrix::Matrix(Matrix&& other) noexcept
    : m_pData(std::move(other.m_pData)), rows(other.rows), cols(other.cols), count(other.count)
{
    // Moving leaves the source with a null block, so its sizes drop to zero to match; At and
    // GetElement on it then throw badIndex.
    other.rows = other.cols = 0;
    other.count = 0;
}

Matrix::~Matrix() = default;

Matrix& Matrix::operator=(const Matrix& other)
{
    if (this == &other)
        return *this;
    // The copy is built aside, so a failed allocation throws before the target has changed.
    std::unique_ptr<double[]> block;
    if (other.count > 0) {
        block.reset(new (std::nothrow) double[static_cast<size_t>(other.count)]);
        if (!block)
            throw MatrixEx(MatrixEx::noMemory);
        for (int i = 0; i < other.count; ++i)
            block[i] = other.m_pData[i];
    }
    m_pData = std::move(block);
    rows = other.rows;
    cols = other.cols;
    count = other.count;
    return *this;
}

Matrix& Matrix::operator=(Matrix&& other) noexcept
{
    // Without this test a self-move would zero the sizes of the matrix it is meant to keep.
    if (this != &other) {
        m_pData = std::move(other.m_pData);
        rows = other.rows;
        cols = other.cols;
        count = other.count;
        other.rows = other.cols = 0;
        other.count = 0;
    }
    return *this;
}

void Matrix::InitZero()
{
    SetSize(1, 1);
    m_pData[0] = 0.0;
}

void Matrix::SetSize(UINT rowCount, UINT colCount)
{
    m_pData.reset();
    rows = rowCount;
    cols = colCount;
    // The product in 64 bits: a wrapped 32-bit product can pass for a small matrix
    // and let element indexes run past the block.
    const unsigned long long product = static_cast<unsigned long long>(rowCount) * colCount;
    // 65536 x 65536 gives 4294967296, which would wrap to 0 in 32 bits; here it stays above
    // INT_MAX, so count becomes 0 and tooBig is thrown below.
    count = product > static_cast<unsigned long long>(INT_MAX) ? 0 : static_cast<int>(product);
    if (rowCount == 0 || colCount == 0)
        throw MatrixEx(MatrixEx::zeroDimension);
    if (product > static_cast<unsigned long long>(INT_MAX))
        throw MatrixEx(MatrixEx::tooBig);
    Allocate();
}

void Matrix::Allocate()
{
    // Zero-filled although nothing relies on it: an unset element is never read as garbage.
    m_pData.reset(new (std::nothrow) double[static_cast<size_t>(count)]());
    if (!m_pData)
        throw MatrixEx(MatrixEx::noMemory);
}

void Matrix::ZeroAll()
{
    for (int i = 0; i < count; ++i)
        m_pData[i] = 0.0;
}

void Matrix::SetTranslation(const SPoint& point)
{
    SetSize(3, 3);
    ZeroAll();
    At(0, 0) = 1.0;
    At(1, 1) = 1.0;
    // The point is a row ending in 1, so the bottom row is added once to the result and acts as
    // the shift.
    At(2, 0) = point.x;
    At(2, 1) = point.y;
    At(2, 2) = 1.0;
}

void Matrix::SetRotation(double angle, const SPoint& centre)
{
    SetSize(3, 3);
    ZeroAll();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double cx = centre.x;
    const double cy = centre.y;
    At(0, 0) = c;
    At(0, 1) = s;
    At(1, 0) = -s;
    At(1, 1) = c;
    // The bottom row combines moving the centre to the origin, turning, and moving back. A quarter
    // turn about (10, 0) has c = 0 and s = 1, so the row is (10, -10, 1), and (20, 0) goes to (0 +
    // 10, 20 - 10) = (10, 10).
    At(2, 0) = s * cy + cx * (1.0 - c);
    At(2, 1) = (1.0 - c) * cy - s * cx;
    At(2, 2) = 1.0;
}

void Matrix::SetMirrorX()
{
    SetSize(3, 3);
    ZeroAll();
    At(0, 0) = 1.0;
    At(1, 1) = -1.0;
    At(2, 2) = 1.0;
}

// The columns of left must equal the rows of right; the result has the rows of left and the
// columns of right. It is built in a separate matrix, so operator*= can pass its own target as
// left.
Matrix Matrix::Multiply(const Matrix& left, const Matrix& right)
{
    if (left.cols != right.rows)
        throw MatrixEx(MatrixEx::incompatible);
    Matrix product(left.rows, right.cols);
    for (UINT r = 0; r < product.rows; ++r) {
        for (UINT c = 0; c < product.cols; ++c) {
            double sum = 0.0;
            for (UINT i = 0; i < left.cols; ++i)
                sum += left.m_pData[static_cast<size_t>(r) * left.cols + i] *
                       right.m_pData[static_cast<size_t>(i) * right.cols + c];
            product.m_pData[static_cast<size_t>(r) * product.cols + c] = sum;
        }
    }
    return product;
}

Matrix Matrix::operator*=(const Matrix& other)
{
    *this = Multiply(*this, other);
    return *this;
}

double& Matrix::At(UINT row, UINT col)
{
    // The block is tested as well, because a failed allocation in SetSize leaves the new
    // dimensions set with no block behind them.
    if (row >= rows || col >= cols || !m_pData)
        throw MatrixEx(MatrixEx::badIndex);
    return m_pData[static_cast<size_t>(row) * cols + col];
}

double Matrix::At(UINT row, UINT col) const
{
    // The cast only reuses the checks of the other overload; the element is returned by value, so
    // nothing is modified.
    return const_cast<Matrix*>(this)->At(row, col);
}

// The index runs through the block row by row: in a 2 x 3 matrix, index 4 is row 1, column 1.
double Matrix::GetElement(int index) const
{
    if (index < 0 || index >= count || !m_pData)
        throw MatrixEx(MatrixEx::badIndex);
    return m_pData[index];
}

// Both branches must keep the same order: version, rows, columns, count, elements. A 256 x 256
// matrix can't be stored, since its count of 65536 is over the limit although each dimension fits.
void Matrix::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The record holds 16-bit sizes; a larger matrix would be written corrupt.
        if (rows > kMaxStoredWord || cols > kMaxStoredWord || count > static_cast<int>(kMaxStoredWord))
            ar.Throw(CArchiveException::genericException);
        ArchiveVersion(ar, kMatrixVersion);
        ar << static_cast<WORD>(rows) << static_cast<WORD>(cols) << static_cast<WORD>(count);
        for (int i = 0; i < count; ++i)
            ar << m_pData[i];
        return;
    }

    ArchiveVersion(ar, kMatrixVersion);
    WORD storedRows = 0, storedCols = 0, storedCount = 0;
    ar >> storedRows >> storedCols >> storedCount;
    // A count that disagrees with the dimensions would let element indexes leave the block.
    if (static_cast<unsigned long long>(storedRows) * storedCols != storedCount)
        ar.Throw(CArchiveException::badIndex);
    ar.CheckCount(storedCount, sizeof(double));
    // Elements are read into a local block, so an exception while reading leaves the matrix with
    // its old sizes and contents.
    std::unique_ptr<double[]> block;
    if (storedCount != 0) {
        block.reset(new (std::nothrow) double[storedCount]);
        if (!block)
            throw MatrixEx(MatrixEx::noMemory);
        for (WORD i = 0; i < storedCount; ++i)
            ar >> block[i];
    }
    rows = storedRows;
    cols = storedCols;
    count = storedCount;
    if (block)
        m_pData = std::move(block);
}

void PrintTo(const Matrix& matrix, std::ostream* out)
{
    const std::streamsize precision = out->precision(15);
    *out << "Matrix " << matrix.Rows() << "x" << matrix.Cols() << " [";
    for (UINT row = 0; row < matrix.Rows(); ++row) {
        *out << (row ? "; " : "");
        for (UINT col = 0; col < matrix.Cols(); ++col)
            *out << (col ? " " : "") << matrix.At(row, col);
    }
    *out << "]";
    out->precision(precision);
}
