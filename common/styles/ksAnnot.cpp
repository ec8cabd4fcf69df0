#include "ksAnnot.h"

#include "common/application/LengthTexts.h"
#include "common/application/OptionText.h"
#include "platform/base/CArchive.h"
#include <string_view>
#include <vector>

IMPLEMENT_SERIAL(ksAnnot, kBaseStyle, 1)

namespace {

constexpr const char* kEntryEnds = ";\r\n";
constexpr BYTE kAnnotVersion = 1;

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && UpperCaseAscii(a) == UpperCaseAscii(b);
}

// Replaces every occurrence, left to right; whether any was found.
bool ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    bool replaced = false;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
        replaced = true;
    }
    return replaced;
}

// Separators left doubled or at the ends by a removed or replaced entry.
void CleanSeparators(std::string& text)
{
    for (bool again = true; again;) {
        again = false;
        again |= ReplaceAll(text, ";;", ";");
        again |= ReplaceAll(text, "\r\n;", "\r\n");
        again |= ReplaceAll(text, "\r\n\r\n", "\r\n");
        again |= ReplaceAll(text, ";\r\n", "\r\n");
    }
    const std::size_t first = text.find_first_not_of(kEntryEnds);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(kEntryEnds) + 1);
    text.erase(0, first);
}

} // namespace

ksAnnot::ksAnnot() = default;

ksAnnot::~ksAnnot() = default;

void ksAnnot::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kAnnotVersion << m_strText;
    } else {
        BYTE version = 0;
        ar >> version >> m_strText;
    }
    kBaseStyle::Serialize(ar);
}

void ksAnnot::CopyTo(kBaseStyle& target) const
{
    target.GetOrAddAnnot()->SetText(m_strText);
    kBaseStyle::CopyTo(target);
}

std::string ksAnnot::GetAttribute(const std::string& name) const
{
    // Whole entry names only: a value that spells "File=x" never answers for File.
    return GetOptionValue(m_strText, name, std::string());
}

void ksAnnot::SetAttribute(const std::string& name, const std::string& value)
{
    // A value ends at the first separator when read back; what follows one would turn
    // into entries of other attributes, so it is not stored.
    const std::string stored = value.substr(0, value.find_first_of(kEntryEnds));

    // The entries this update touches are found by their whole names, in any case, with
    // the same rule the look-up uses for where a name ends (a merged list's leading "+"
    // aside), so that every entry a look-up in any case could answer from is updated.
    std::string result;
    bool found = false;
    std::size_t start = 0;
    while (start <= m_strText.size()) {
        std::size_t end = m_strText.find_first_of(kEntryEnds, start);
        if (end == std::string::npos)
            end = m_strText.size();
        const std::string_view entry(m_strText.data() + start, end - start);
        const std::size_t equals = entry.find('=');
        std::string_view entryName = entry.substr(0, equals == std::string_view::npos ? 0 : equals);
        if (start == 0 && entryName.starts_with('+'))
            entryName.remove_prefix(1);
        if (equals != std::string_view::npos && EqualNoCase(entryName, name)) {
            found = true;
            if (!stored.empty())
                result += name + "=" + stored;
        } else {
            result += entry;
        }
        if (end < m_strText.size())
            result += m_strText[end];
        start = end + 1;
    }

    if (found) {
        m_strText = std::move(result);
    } else if (!stored.empty()) {
        if (!m_strText.empty())
            m_strText += "\r\n";
        m_strText += name + "=" + stored;
    }
    CleanSeparators(m_strText);
}

// --- shape accessors ------------------------------------------------------------------

std::string ksAnnot::GetAttributeText(const kBaseStyle& chain)
{
    const ksAnnot* annot = chain.FindAnnot();
    return annot ? annot->m_strText : std::string();
}

void ksAnnot::SetAttributeText(kBaseStyle& chain, const std::string& text)
{
    if (text.empty())
        chain.RemoveStyleOfClass(RUNTIME_CLASS(ksAnnot));
    else
        chain.GetOrAddAnnot()->SetText(text);
}

std::string ksAnnot::GetAttribute(const kBaseStyle& chain, const std::string& name)
{
    const ksAnnot* annot = chain.FindAnnot();
    if (!annot)
        return std::string();
    std::string value = annot->GetAttribute(name);
    // These values hold several lines, written with "~" since a line break ends a value.
    if (name == "SymbolText" || name == "ToolMsg")
        ReplaceAll(value, "~", "\r\n");
    return value;
}

void ksAnnot::SetAttribute(kBaseStyle& chain, const std::string& name, const std::string& value)
{
    const std::string stored = EqualNoCase(value, "true") ? std::string("TRUE") : value;
    if (ksAnnot* annot = chain.FindAnnot())
        annot->SetAttribute(name, stored);
    else if (!stored.empty())
        chain.GetOrAddAnnot()->SetAttribute(name, stored);
}
