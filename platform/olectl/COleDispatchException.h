#pragma once
// What InvokeHelper, GetProperty and SetProperty throw when the control's Invoke fails:
// the status code (the exception's own code for an automation exception) and the text. It is
// an automation exception itself, so one passing on through a dispatch member (the
// automation object forwarding the control's error) reaches that member's caller unchanged.
#include "platform/com/CAutomationException.h"

#include <string>

class COleDispatchException : public CAutomationException
{
public:
    COleDispatchException(HRESULT code, const std::string& description, std::uint32_t helpContext = 0)
        : CAutomationException(code, description, helpContext)
    {
    }
};
