#pragma once
// The "Templates" page of the options sheet: the names and folders of up to three drawing
// template collections of the user's own.
#include "COptionsPage.h"

class CTemplatesPage : public COptionsPage
{
public:
    enum : UINT { IDD = 7103 };
    static constexpr int kFolders = 3;
    // The name and folder edits of each row.
    static constexpr UINT kNameIds[kFolders] = {1042, 1044, 1046};
    static constexpr UINT kFolderIds[kFolders] = {1041, 1043, 1045};

    explicit CTemplatesPage(QWidget* parent = nullptr);

    std::string m_strName[kFolders];
    std::string m_strFolder[kFolders];

protected:
    void DoDataExchange(CDataExchange& exchange) override;
};
