#pragma once
// A named shape command from a property bar: a verb with up to three texts and four
// numbers, built on the sender's stack and handed to a shape's ExecuteCommand. Senders
// upper-case the verb and the first text and clear the numbers before filling what the
// verb needs. Verbs are compared with case.
#include "common/context/kFontRec.h"
#include <cstdint>
#include <optional>
#include <string>

class kIntContext;

class kCmdRecord
{
public:
    explicit kCmdRecord(kIntContext* context = nullptr, std::string verb = {})
        : m_pContext(context), m_strVerb(std::move(verb))
    {
    }

    // The window the command comes from; the step runs in it.
    kIntContext* m_pContext;
    std::string m_strVerb;
    // The first text upper case (e.g. "HORZ", "VERT"); the second as typed (the new text
    // of "SETTEXT").
    std::string m_strArg1;
    std::string m_strArg2;
    std::int32_t m_nValue1 = 0;
    std::int32_t m_nValue2 = 0;
    // The font of "FONT", carried as a copy of the record itself rather than as an
    // address in the third number (which cannot hold one on every platform).
    std::optional<kFontRec> m_font;
};
