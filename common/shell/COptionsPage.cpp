#include "COptionsPage.h"
#include "CQvProperty.h"
#include "common/application/LengthTexts.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/application/MeasurementFields.h"
#include "common/bars/CUpDownSpin.h"
#include "common/context/kIntContext.h"
#include "common/model/kDrawing.h"
#include "platform/services/DialogResource.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <string>

// Tells the page when a watched edit gains or loses the focus.
class COptionsPage::FocusWatch : public QObject
{
public:
    FocusWatch(COptionsPage& page, UINT editId) : QObject(&page), m_page(page), m_nEditId(editId) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_page.OnFocusIn(m_nEditId);
        else if (event->type() == QEvent::FocusOut)
            m_page.OnFocusOut(m_nEditId, static_cast<QFocusEvent*>(event)->reason());
        return QObject::eventFilter(watched, event);
    }

private:
    COptionsPage& m_page;
    UINT m_nEditId;
};

COptionsPage::COptionsPage(UINT templateId, QWidget* parent) : QWidget(parent), m_nTemplateId(templateId)
{
    if (const DialogResource* dialog = FindDialogResource(templateId)) {
        CDialogTemplate::Create(*dialog, *this);
        m_strCaption = dialog->caption;
    }
    // The notes wrap in their boxes.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        label->setWordWrap(true);
}

COptionsPage::~COptionsPage()
{
    // The fields go after this part of the page: their last focus loss is not watched.
    for (Watched& watched : m_watched) {
        if (QLineEdit* edit = Edit(watched.editId))
            edit->removeEventFilter(watched.watch);
        delete watched.watch;
    }
}

kEnvironment& COptionsPage::Environment() const
{
    // A page lives in its sheet, which is set before the page is shown.
    return m_pSheet->Environment();
}

std::string COptionsPage::InsertProductName(const std::string& text)
{
    std::string out = text;
    for (size_t at = out.find("%1%"); at != std::string::npos; at = out.find("%1%", at + std::char_traits<char>::length(kProductName))) {
        out.replace(at, 3, kProductName);
    }
    return out;
}

void COptionsPage::EnsureInitialised()
{
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    OnInitDialog();
}

void COptionsPage::showEvent(QShowEvent* event)
{
    EnsureInitialised();
    QWidget::showEvent(event);
}

void COptionsPage::RestoreFocus()
{
    if (m_nPending)
        FocusField(m_nPending);
}

void COptionsPage::OnInitDialog()
{
    UpdateData(false);
    // Each up-down control steps its field: range 0 to 2 at position 1, one step a click.
    for (const MeasureField& field : m_fields) {
        const UINT editId = field.editId;
        CUpDownSpin::Replace(*this, field.spinId, [this, editId](int change) { OnMeasureSpin(editId, change); });
    }
    if (auto* product = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(*this, kProductTextId)))
        product->setText(QString::fromStdString(InsertProductName(product->text().toStdString())));
    for (QCheckBox* box : findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
        if (box->text().contains(QStringLiteral("%1%")))
            box->setText(QString::fromStdString(InsertProductName(box->text().toStdString())));
    }
}

void COptionsPage::UpdateData(bool save)
{
    CDataExchange exchange(*this, save);
    DoDataExchange(exchange);
}

bool COptionsPage::OnKillActive()
{
    if (!m_bInitialised)
        return true;
    if (!CheckPendingField())
        return false;
    UpdateData(true);
    return true;
}

void COptionsPage::OnOK()
{
    if (m_pSheet)
        m_pSheet->SaveSettings();
}

QLineEdit* COptionsPage::Edit(UINT id) const
{
    return qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(*this, id));
}

void COptionsPage::FocusField(UINT id)
{
    if (QLineEdit* edit = Edit(id)) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

void COptionsPage::AddMeasureField(const MeasureField& field)
{
    m_fields.push_back(field);
    const UINT editId = field.editId;
    WatchFocusLoss(editId, [this, editId] { return OnMeasureKillFocus(editId); });
}

void COptionsPage::WatchFocusLoss(UINT editId, std::function<bool()> check)
{
    if (QLineEdit* edit = Edit(editId)) {
        auto* watch = new FocusWatch(*this, editId);
        edit->installEventFilter(watch);
        m_watched.push_back({editId, std::move(check), watch});
    }
}

const COptionsPage::MeasureField* COptionsPage::FindField(UINT editId) const
{
    for (const MeasureField& field : m_fields) {
        if (field.editId == editId)
            return &field;
    }
    return nullptr;
}

void COptionsPage::OnFocusIn(UINT editId)
{
    m_nPending = editId;
}

void COptionsPage::OnFocusOut(UINT editId, Qt::FocusReason reason)
{
    // The focus went to a message box, a popup or another program: the field still has
    // it as far as the page is concerned. A page being hidden or a sheet closing leaves
    // the field to be checked when the page is left.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || m_nChecking)
        return;
    QLineEdit* edit = Edit(editId);
    if (!edit || !edit->isVisible() || (m_pSheet && m_pSheet->IsClosing()))
        return;
    // Cancel drops whatever the page holds: nothing to check.
    if (m_pSheet && m_pSheet->IsCancelButton(QApplication::focusWidget()))
        return;
    if (m_nPending == editId)
        m_nPending = 0;
    RunCheck(editId);
}

bool COptionsPage::RunCheck(UINT editId)
{
    for (const Watched& watched : m_watched) {
        if (watched.editId != editId)
            continue;
        m_nChecking = editId;
        const bool accepted = watched.check();
        m_nChecking = 0;
        if (accepted)
            m_nRefused = 0;
        return accepted;
    }
    return true;
}

bool COptionsPage::CheckPendingField()
{
    const UINT editId = m_nPending;
    if (!editId)
        return true;
    QLineEdit* edit = Edit(editId);
    // Told once already about the very text it still holds.
    if (edit && m_nRefused == editId && edit->text().toStdString() == m_strRefused) {
        FocusField(editId);
        return false;
    }
    m_nPending = 0;
    return RunCheck(editId);
}

void COptionsPage::Refuse(UINT editId, const std::function<void()>& tell)
{
    m_nRefused = editId;
    QLineEdit* edit = Edit(editId);
    m_strRefused = edit ? edit->text().toStdString() : std::string();
    tell();
    FocusField(editId);
    m_nPending = editId;
}

void COptionsPage::OnMeasureSpin(UINT editId, int change)
{
    const MeasureField* field = FindField(editId);
    if (!field)
        return;
    UpdateData(true);
    *field->member = StepMeasurementText(*field->member, change, field->smallUnits, field->stepMin, field->stepMax);
    UpdateData(false);
}

bool COptionsPage::OnMeasureKillFocus(UINT editId)
{
    const MeasureField* field = FindField(editId);
    if (!field)
        return true;
    UpdateData(true);
    int unit = 0;
    double value = 0.0;
    // A bare number is in the field's own unit.
    ReadTypedLength(*field->member, UserLengthUnit(Environment().Settings(), field->smallUnits), unit, value);
    // A sign typed with it does not count: the fields hold sizes.
    value = std::fabs(value);
    if (IsUnitAllowed(unit, field->smallUnits)) {
        *field->member = ClampFormatMeasurement(unit, value, field->typedMin, field->typedMax);
        UpdateData(false);
        return true;
    }
    const bool small = field->smallUnits;
    Refuse(editId, [this, small] {
        Environment().Messages().MessageBox(small ? kSmallUnitsMessage : kLargeUnitsMessage, kIncorrectFormatCaption,
                                            MB_OK | MB_ICONINFORMATION);
    });
    return false;
}
