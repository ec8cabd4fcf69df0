#pragma once
// Command texts: a prompt shown when a drawing that carries it is clicked in a window
// that does not edit, and a second text kept and copied with it.
#include "kBaseStyle.h"
#include <string>

class ksCmd : public kBaseStyle
{
    DECLARE_SERIAL(ksCmd)
public:
    ksCmd() = default;

    // Version 1, the two texts, then the plain link record.
    void Serialize(CArchive& ar) override;

    ksCmd* FindCmd() override { return this; }
    void CopyTo(kBaseStyle& target) const override;

    std::string m_strPrompt;
    std::string m_strSecond;
};
