#pragma once
// The factory of the control class of one edition. It registers the class with the
// edition's identifiers; an edition made for web pages first records the class in the
// categories "Controls that are safely scriptable" and "Controls safely initializable from
// persistent data". Unregistering removes the class only: the category descriptions stay
// for the other controls that name them.
#include "CControlEdition.h"
#include "platform/com/CClassFactory.h"

class CControlClassFactory : public CClassFactory
{
public:
    CControlClassFactory(CComModule& module, const CControlEdition& edition, Creator create);

    // Registering: the categories (their failures ignored), then the class, whose result
    // is the update's.
    HRESULT UpdateRegistry(bool registering) override;

    static constexpr const char* kScriptableText = "Controls that are safely scriptable";
    static constexpr const char* kInitializableText = "Controls safely initializable from persistent data";

private:
    const CControlEdition& m_edition;
};
