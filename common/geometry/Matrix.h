#pragma once
#include "platform/base/WinTypes.h"
#include <memory>
#include <iosfwd>

class CArchive;
class SPoint;

// A small dense matrix of doubles, row-major. Transforms are 3 x 3 in the row-vector
// convention: the point is the row (x, y, 1) on the left. Failures throw MatrixEx.
class Matrix
{
public:
    // 1 x 1.
    Matrix();
    Matrix(UINT rowCount, UINT colCount);
    Matrix(const Matrix& other);
    Matrix(Matrix&& other) noexcept;
    ~Matrix();
    Matrix& operator=(const Matrix& other);
    Matrix& operator=(Matrix&& other) noexcept;

    // 1 x 1 holding 0.0.
    void InitZero();
    // Releases the old block first; a zero dimension or an overflowing size throws and
    // leaves no block.
    void SetSize(UINT rowCount, UINT colCount);

    // Identity with the bottom row (point.x, point.y, 1).
    void SetTranslation(const SPoint& point);
    // Counter-clockwise by angle radians (y up) about the centre.
    void SetRotation(double angle, const SPoint& centre);
    // y becomes -y.
    void SetMirrorX();

    static Matrix Multiply(const Matrix& left, const Matrix& right);
    Matrix operator*=(const Matrix& other);

    void Serialize(CArchive& ar);

    UINT Rows() const { return rows; }
    UINT Cols() const { return cols; }
    int Count() const { return count; }
    // Checked element access; out of range throws MatrixEx badIndex.
    double& At(UINT row, UINT col);
    double At(UINT row, UINT col) const;
    double GetElement(int index) const;

private:
    void Allocate();
    void ZeroAll();

    std::unique_ptr<double[]> m_pData;
    UINT rows = 0;
    UINT cols = 0;
    int count = 0;
};

// How a failed test comparison prints one.
// Rows between brackets, elements with enough digits to tell apart two that differ.
void PrintTo(const Matrix& matrix, std::ostream* out);
