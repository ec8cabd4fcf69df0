#include "CAutomationException.h"

#include <utility>

CAutomationException::CAutomationException(HRESULT scode, std::string description, std::uint32_t helpContext)
    : m_scode(scode), m_description(std::move(description)), m_helpContext(helpContext)
{
}

CAutomationException::~CAutomationException() = default;

void ThrowError(HRESULT code, const std::string& description, std::uint32_t helpContext)
{
    const HRESULT scode = (code >= 0 && code < 0x10000) ? CustomControlError(static_cast<std::uint32_t>(code)) : code;
    throw CAutomationException(scode, description, helpContext);
}
