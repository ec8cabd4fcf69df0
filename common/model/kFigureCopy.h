#pragma once
// What OK of a closed-figure shape's sheet asks of the closed-figure shapes, which live
// above the shape model: the preview's figure copied into the target (the sheet may have
// changed its corners). The shapes give it in the environment at start-up; without it
// nothing more than the style is taken over.
class kShape;

class kFigureCopy
{
public:
    virtual ~kFigureCopy() = default;
    // Both are closed-figure shapes; the target takes a copy of the preview's figure.
    virtual void CopyFigure(kShape& target, kShape& preview) = 0;
};
