/*
 * Builds a sheet page from its dialog template and keeps the caption; an id without a template
 * leaves both empty.
 */
#include "CStationSheetPage.h"
#include "platform/services/DialogResource.h"
#include "platform/ui/CDialogTemplate.h"

CStationSheetPage::CStationSheetPage(UINT templateId, const kEnvironment& environment, QWidget* parent)
    : QWidget(parent), m_environment(environment)
{
    if (const DialogResource* dialog = FindDialogResource(templateId)) {
        CDialogTemplate::Create(*dialog, *this);
        m_strCaption = dialog->caption;
    }
}
