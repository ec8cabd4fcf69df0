#pragma once
// A scale at which a print job's drawing fits a grid of pages, and how the job names it.
#include <string>

struct kPrintTileOption
{
    int m_nScale = 0;
    int m_nAcross = 0;
    int m_nDown = 0;
    std::string m_strLabel;
};
