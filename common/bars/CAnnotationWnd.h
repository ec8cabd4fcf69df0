#pragma once
// The window of the style sheet's "Annotation" page: the target's attribute lines
// ("name=value"), shown and stored as they stand at every keystroke.
#include "CStylePageWnd.h"

class CAnnotationPage;

class CAnnotationWnd : public CStylePageWnd
{
public:
    enum : UINT { kTextId = 1065 };

    explicit CAnnotationWnd(CAnnotationPage& page, QWidget* parent = nullptr);

    bool OnInitDialog() override;

private:
    void OnChange();

    std::string m_strText;
};
