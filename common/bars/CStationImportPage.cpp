/*
 * Loads a raw point file chosen by the user into m_line. OnImportLtiRaw does all the work when the
 * button is clicked: it asks for the file, clears the points, imports, and then reports success or
 * the importer's error text.
 */
#include "CStationImportPage.h"
#include "CStationPointsPage.h"
#include "common/application/kEnvironment.h"
#include "common/model/kStationLn.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CDialogTemplate.h"
#include <QAbstractButton>
#include <QLabel>

CStationImportPage::CStationImportPage(kStationLn& line, const kScale& scale, CStationPointsPage* pointsPage,
                                       const kEnvironment& environment, QWidget* parent)
    : CStationSheetPage(kTemplateId, environment, parent), m_line(line), m_scale(scale), m_pPointsPage(pointsPage)
{
    for (QLabel* label : findChildren<QLabel*>())
        label->setWordWrap(true);
    if (auto* button = qobject_cast<QAbstractButton*>(CDialogTemplate::GetDlgItem(*this, kImportId)))
        connect(button, &QAbstractButton::clicked, this, [this] { OnImportLtiRaw(); });
}

void CStationImportPage::OnImportLtiRaw()
{
    std::string path;
    // Cancelling, or an empty path, returns before the points are touched.
    if (!BlockingUi().GetFileName(true, kFilter, path, this) || path.empty())
        return;
    // The file's points replace the table, even when it holds none.
    m_line.RemoveAllPoints();
    std::string error;
    if (m_line.ImportLtiRaw(path, m_scale, error)) {
        // The grid keeps its own cell texts, so it has to be refilled after m_line changes. The
        // page pointer may be null.
        if (m_pPointsPage)
            m_pPointsPage->RefreshGrid();
        Environment().MessageBox(kDoneMessage, MB_OK);
    } else {
        Environment().MessageBox(error, MB_OK);
    }
}
