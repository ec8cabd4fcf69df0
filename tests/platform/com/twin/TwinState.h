#pragma once
// A library two modules each carry a static copy of: its count lives in an inline
// variable, the kind of data a process would otherwise share between the copies.
struct TwinState
{
    static inline int count = 0;
};

int TwinBump();
