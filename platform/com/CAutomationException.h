#pragma once
// What a member of a dispatch table throws to fail with a status code and a text; the
// table's Invoke turns it into DISP_E_EXCEPTION with an EXCEPINFO for the caller. It is a
// standard exception too (its text is what() says), so code that knows no automation still
// reports it whole.
#include "ComApi.h"
#include "HResult.h"
#include "IDispatch.h"
#include <cstdint>
#include <stdexcept>
#include <string>

class CORVANE_COM_API CAutomationException : public std::runtime_error
{
public:
    CAutomationException(HRESULT scode, std::string description, std::uint32_t helpContext = 0);
    ~CAutomationException() override;

    HRESULT GetCode() const { return m_scode; }
    const std::string& GetDescription() const { return m_description; }
    std::uint32_t GetHelpContext() const { return m_helpContext; }

private:
    HRESULT m_scode;
    std::string m_description;
    std::uint32_t m_helpContext;
};

// A control's error: a status code under 0x10000 becomes the control facility's code.
[[noreturn]] CORVANE_COM_API void ThrowError(HRESULT code, const std::string& description, std::uint32_t helpContext = 0);

// A failed Invoke as an exception: for DISP_E_EXCEPTION the code, text and help context the
// EXCEPINFO carries, else the status code with its description. Frees the EXCEPINFO's texts.
CORVANE_COM_API CAutomationException ExceptionFromInvoke(HRESULT hr, EXCEPINFO& exception);
