/*
 * Wires a bar's list and edit field for a street name into one callback, and pushes the model's
 * name back into them. SetUp fetches the "Street" names from the context and decides from them
 * which control stays visible; both remain connected, and either may be null if its id is not
 * found. Show writes to both, so it works whichever was kept.
 */
#include "CStreetNameFields.h"

#include "common/application/kTemplateLists.h"
#include "common/context/kIntContext.h"
#include "platform/ui/CDialogTemplate.h"

#include <QComboBox>
#include <QLineEdit>
#include <vector>

void CStreetNameFields::SetUp(QWidget& bar, UINT listId, UINT fieldId, kIntContext* context,
                              std::function<void(const std::string&)> changed)
{
    m_pList = qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(bar, listId));
    m_pField = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(bar, fieldId));
    std::vector<std::string> names;
    if (context && context->GetTemplateLists())
        context->GetTemplateLists()->GetNameList("Street", names);
    if (m_pList && m_pField) {
        if (names.empty()) {
            // The field takes over the list's position and width but keeps its own height.
            m_pField->setGeometry(m_pList->x(), m_pList->y(), m_pList->width(), m_pField->height());
            m_pList->hide();
        } else {
            for (const std::string& name : names)
                m_pList->addItem(QString::fromStdString(name));
            m_pField->hide();
        }
    }
    // The bar is the connection's context object, so the callback stops when the bar is destroyed.
    if (m_pField)
        QObject::connect(m_pField, &QLineEdit::textChanged, &bar,
                         [changed](const QString& text) { changed(text.toStdString()); });
    if (m_pList) {
        QComboBox* list = m_pList;
        QObject::connect(list, &QComboBox::activated, &bar, [changed, list](int index) {
            if (index >= 0)
                changed(list->itemText(index).toStdString());
        });
        // Choosing an item in an editable list also changes its edit text, so the callback can
        // receive one choice twice and must bear the repeat.
        QObject::connect(list, &QComboBox::editTextChanged, &bar,
                         [changed](const QString& text) { changed(text.toStdString()); });
    }
}

void CStreetNameFields::Show(const std::string& oneLine)
{
    const QString name = QString::fromStdString(oneLine);
    // setText emits textChanged and moves the cursor to the end. Skipping equal text keeps a name
    // the user is typing from being reported again when it comes back through here.
    if (m_pField && m_pField->text() != name)
        m_pField->setText(name);
    if (m_pList && m_pList->isEditable() && m_pList->currentText() != name)
        m_pList->setEditText(name);
}
