#pragma once
// The street name fields of the street bar and the street name bar: a list of the names
// offered for streets with an edit field of its own, or, when no names are offered, a
// plain field in the list's place; exactly one shows. A street name of several lines
// shows in one line with "~" for each line break.
#include "platform/base/WinTypes.h"

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QWidget;
class kIntContext;

class CStreetNameFields
{
public:
    // The bar's list and field of the ids; the handler gets the text typed or chosen, in
    // one-line form, at every change.
    void SetUp(QWidget& bar, UINT listId, UINT fieldId, kIntContext* context,
               std::function<void(const std::string&)> changed);
    // Both fields show the name (one-line form), each only when its text differs.
    void Show(const std::string& oneLine);

    QComboBox* List() const { return m_pList; }
    QLineEdit* Field() const { return m_pField; }

private:
    QComboBox* m_pList = nullptr;
    QLineEdit* m_pField = nullptr;
};
