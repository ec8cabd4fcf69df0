#pragma once
// The internet edition's general property page: the standard page under the edition's
// class identifier.
#include "CQvdrawXPropPage.h"

class CQvdrawIXPropPage : public CQvdrawXPropPage
{
public:
    using CQvdrawXPropPage::CQvdrawXPropPage;
};
