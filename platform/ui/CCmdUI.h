#pragma once
// The state a command target gives a command during an update pass: enabled, check mark
// (0 none, 1 checked, 2 indeterminate), radio mark and a replacement for the item's text.
#include <optional>
#include <string>

class CCmdUI
{
public:
    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(int check = 1)
    {
        m_nCheck = check;
        m_bCheckSet = true;
    }
    void SetRadio(bool on = true) { m_bRadio = on; }
    void SetText(const std::string& text) { m_text = text; }

    bool IsEnabled() const { return m_bEnabled; }
    int GetCheck() const { return m_nCheck; }
    // Whether the target set the check mark at all (a mark it leaves alone stays as shown).
    bool HasCheck() const { return m_bCheckSet; }
    bool IsRadio() const { return m_bRadio; }
    const std::optional<std::string>& GetText() const { return m_text; }

private:
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bCheckSet = false;
    bool m_bRadio = false;
    std::optional<std::string> m_text;
};
