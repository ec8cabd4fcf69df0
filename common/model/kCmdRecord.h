#pragma once
// A named shape command from a property bar: a verb with three texts and four numbers,
// built on the sender's stack and handed to a shape's ExecuteCommand. Senders upper-case
// the verb and the first text and leave the numbers cleared but for what the verb needs.
// Verbs are compared with case. The third number is carried as the font record itself.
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

    kIntContext* GetContext() const { return m_pContext; }
    void SetContext(kIntContext* context) { m_pContext = context; }
    const std::string& GetVerb() const { return m_strVerb; }
    const std::string& GetArg1() const { return m_strArg1; }
    const std::string& GetArg2() const { return m_strArg2; }
    const std::string& GetArg3() const { return m_strArg3; }

    // The window the command comes from; the step runs in it.
    kIntContext* m_pContext;
    std::string m_strVerb;
    // The first text upper case (e.g. "HORZ", "VERT"); the second as typed (the new text
    // of "SETTEXT"); the third as typed.
    std::string m_strArg1;
    std::string m_strArg2;
    std::string m_strArg3;
    std::int32_t m_nValue1 = 0;
    std::int32_t m_nValue2 = 0;
    // The font of "FONT" in the third number's place, carried as a copy of the record
    // itself rather than as an address (which a 32-bit number cannot hold on every
    // platform).
    std::optional<kFontRec> m_font;
    std::int32_t m_nValue4 = 0;
};
