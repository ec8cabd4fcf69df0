#pragma once
// Transforms a shape by a matrix (the flips). The geometry from before the first
// application is kept for every undo.
#include "kCmd.h"
#include "common/geometry/Matrix.h"

class kCmdTransform : public kCmd
{
    DECLARE_DYNAMIC(kCmdTransform)
public:
    // Copies the matrix; throws MatrixEx (no memory) when the copy cannot be had.
    kCmdTransform(kDrawing* root, const kIndexPath& path, const Matrix& matrix, std::string name);

    // 0 when the shape is missing.
    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // Only the geometry comes back.
    bool UndoRestoresWhole() const override;

private:
    Matrix m_matrix;
    kMemento m_geometry;
};
