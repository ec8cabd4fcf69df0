#pragma once
// The base of the pattern and line-style lists: a margin around what each item shows.
#include "OwnerDrawCombo.h"

class CStyleCombo : public OwnerDrawCombo
{
public:
    explicit CStyleCombo(QWidget* parent = nullptr);

    // Takes the place of the parent's combo box of the id (see OwnerDrawCombo).
    bool Attach(UINT id, QWidget* parent, int margin);

    int m_nMargin = 2;
};
