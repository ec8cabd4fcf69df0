#pragma once
// The factory of the print property page, one class that both editions of the control
// register. While the other edition's control is registered, unregistering this edition
// leaves the page registered, served by the other edition's module.
#include "CControlEdition.h"
#include "platform/com/CClassFactory.h"

class CPrintPageFactory : public CClassFactory
{
public:
    CPrintPageFactory(CComModule& module, const CControlEdition& edition, Creator create);

    HRESULT UpdateRegistry(bool registering) override;

private:
    const CControlEdition& m_edition;
};
