#pragma once
// What InvokeHelper, GetProperty and SetProperty throw when the control's Invoke fails:
// the status code (the exception's own code for an automation exception) and the text.
#include "platform/com/HResult.h"

#include <stdexcept>
#include <string>

class COleDispatchException : public std::runtime_error
{
public:
    COleDispatchException(HRESULT code, const std::string& description, std::uint32_t helpContext = 0)
        : std::runtime_error(description), m_code(code), m_helpContext(helpContext)
    {
    }

    HRESULT GetCode() const { return m_code; }
    std::string GetDescription() const { return what(); }
    std::uint32_t GetHelpContext() const { return m_helpContext; }

private:
    HRESULT m_code;
    std::uint32_t m_helpContext;
};
