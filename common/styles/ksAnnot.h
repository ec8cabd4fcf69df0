#pragma once
// The named attributes of a shape ("Class", "Label", "File", "IPFC", the symbols' hidden
// text commands, ...) as one text of name=value entries separated by ";" or line breaks,
// edited whole by the user. Only the first attribute link of a chain counts.
#include "kBaseStyle.h"
#include <string>

class ksAnnot : public kBaseStyle
{
    DECLARE_SERIAL(ksAnnot)
public:
    ksAnnot();
    ~ksAnnot() override;

    // Version 1, the attribute text, then the plain link record.
    void Serialize(CArchive& ar) override;

    ksAnnot* FindAnnot() override { return this; }
    const ksAnnot* FindAnnot() const override { return this; }
    // The target's attribute link gets the whole text.
    void CopyTo(kBaseStyle& target) const override;

    const std::string& GetText() const { return m_strText; }
    void SetText(const std::string& text) { m_strText = text; }

    // The value of the first entry named exactly so (case counts); empty when none.
    std::string GetAttribute(const std::string& name) const;
    // Every entry whose name is this one in any case gets the value, written with the
    // name as passed; an empty value removes them. A new name is appended on a line of
    // its own. Separators left doubled or at the ends are cleaned away.
    void SetAttribute(const std::string& name, const std::string& value);

    // --- what every shape does with its attributes ------------------------------------
    // The first attribute link's whole text; empty without one.
    static std::string GetAttributeText(const kBaseStyle& chain);
    // A non-empty text replaces the whole attribute text (a link is inserted behind the
    // head when missing); an empty one removes the first attribute link.
    static void SetAttributeText(kBaseStyle& chain, const std::string& text);
    // The attribute; for "SymbolText" and "ToolMsg" every "~" stands for a line break.
    static std::string GetAttribute(const kBaseStyle& chain, const std::string& name);
    // "true" in any case is stored as "TRUE"; without an attribute link only a non-empty
    // value makes one.
    static void SetAttribute(kBaseStyle& chain, const std::string& name, const std::string& value);

private:
    std::string m_strText;
};
