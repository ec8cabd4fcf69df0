#pragma once
// A grip drawn as a circle inside the square, with the current pen and brush.
#include "kHandle.h"

class kRoundHandle : public kHandle
{
public:
    using kHandle::kHandle;

    void Draw(Sdc& dc) override;
};
