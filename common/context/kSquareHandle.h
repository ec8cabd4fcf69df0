#pragma once
// A grip drawn as the filled square, with the current pen and brush.
#include "kHandle.h"

class kSquareHandle : public kHandle
{
public:
    using kHandle::kHandle;

    void Draw(Sdc& dc) override;
};
