/*
 * Raises status codes as exceptions, and turns a failed call's EXCEPINFO into an exception that
 * holds its own text.
 */
#include "CAutomationException.h"

#include "ComActivation.h"

#include <utility>

// The base is initialised first, so it copies the text before the member moves it away.
CAutomationException::CAutomationException(HRESULT scode, std::string description, std::uint32_t helpContext)
    : std::runtime_error(description), m_scode(scode), m_description(std::move(description)),
      m_helpContext(helpContext)
{
}

CAutomationException::~CAutomationException() = default;

void ThrowError(HRESULT code, const std::string& description, std::uint32_t helpContext)
{
    // 380 goes through CustomControlError; a negative failure code passes unchanged.
    const HRESULT scode = (code >= 0 && code < 0x10000) ? CustomControlError(static_cast<std::uint32_t>(code)) : code;
    throw CAutomationException(scode, description, helpContext);
}

CAutomationException ExceptionFromInvoke(HRESULT hr, EXCEPINFO& exception)
{
    HRESULT code = hr;
    std::string text = DescribeHResult(hr);
    std::uint32_t help = 0;
    if (hr == DISP_E_EXCEPTION) {
        // A zero scode means the error number is in wCode.
        code = exception.scode ? exception.scode : CustomControlError(exception.wCode);
        text = Utf8FromBstr(exception.bstrDescription);
        help = exception.dwHelpContext;
    }
    // Must follow the copy of the description, whose string is freed here.
    ClearExcepInfo(&exception);
    return CAutomationException(code, text, help);
}
