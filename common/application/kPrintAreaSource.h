#pragma once
// What template lists ask of the control that owns them: the rectangle the control prints
// into (width, height and margin in inches); true only when width and height are above 0.
class kPrintAreaSource
{
public:
    virtual bool GetPrintArea(float& width, float& height, float& margin) const = 0;

protected:
    ~kPrintAreaSource() = default;
};
