#pragma once
// The internet edition of the drawing control, for web pages: the same control with the
// edition's identifiers and a dispatch interface without file access, byte arrays or the
// caller's device context.
#include "CQvdrawXCtrl.h"

class CQvdrawIXCtrl : public CQvdrawXCtrl
{
public:
    CQvdrawIXCtrl() : CQvdrawXCtrl(ClassEdition()) {}

    static const CControlEdition& ClassEdition() { return CControlEdition::Internet(); }
};
