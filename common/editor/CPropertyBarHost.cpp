/*
 * Both window messages lead to FollowSelection, which compares the bar and path the selection
 * wants with those in place, then keeps, removes or replaces the bar. CreateBar and DestroyBar
 * change m_bar and m_barId together, so id 0 goes with having no bar. Create has to run before
 * there is a prompt line and Attach before a drawing can be found; until then the message handlers
 * simply return. Commands are passed to the current bar alone, and only when it is a command
 * target.
 */
#include "CPropertyBarHost.h"
#include "CBarConstructors.h"
#include "kToolMsgsWnd.h"
#include "common/application/kEnvironment.h"
#include "common/context/kIntContext.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "platform/ui/CDialogTemplate.h"
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>

CPropertyBarHost::CPropertyBarHost() = default;

CPropertyBarHost::~CPropertyBarHost() = default;

bool CPropertyBarHost::Create(QWidget* parent, UINT templateId, UINT controlId)
{
    setParent(parent);
    setObjectName(QStringLiteral("bar%1").arg(controlId));
    if (!CDialogTemplate::Create(templateId, *this))
        return false;
    m_promptLine = new kToolMsgsWnd(kPromptPointSize, this);
    m_promptLine->setObjectName(QStringLiteral("bar%1").arg(kPromptLineId));
    m_promptLine->setGeometry(rect());
    m_promptLine->hide();
    return true;
}

void CPropertyBarHost::Attach(CCorvaneDoc* document, const std::string& drawingName, kIntContext* context)
{
    m_pDocument = document;
    m_drawingName = drawingName;
    m_pContext = context;
}

// The drawing is looked up by name on each call instead of being held as a pointer between
// messages, so callers must check for null each time.
kDrawing* CPropertyBarHost::FindDrawing() const
{
    if (!m_pDocument || !m_pDocument->GetWrkBk())
        return nullptr;
    return m_pDocument->GetWrkBk()->FindDrawing(m_drawingName);
}

bool CPropertyBarHost::FollowSelection()
{
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return false;
    kIndexPath path;
    int wanted = 0;
    // Without a usable selection, wanted stays 0 and whatever was left in path is dropped, so a
    // bar in place is destroyed below.
    if (drawing->AddIdTo(path)) {
        if (kShape* shape = drawing->FindByPath(path, 0, static_cast<int>(path.size())))
            wanted = shape->PropertyBarId();
    } else {
        path.clear();
    }
    bool kept = false;
    if (m_bar) {
        // The id alone is not enough: two shapes can want the same bar id, and the path tells them
        // apart, so moving the selection between them builds a new bar.
        kept = wanted == m_barId && path == m_path;
        if (!kept)
            DestroyBar();
    }
    if (!kept && wanted != 0)
        CreateBar(wanted, path);
    // True means the drawing was found, not that a bar exists. If CreateBar gave up, m_bar is
    // still null and the next update tries again.
    return true;
}

void CPropertyBarHost::CreateBar(int barId, const kIndexPath& path)
{
    kDrawing* drawing = FindDrawing();
    if (!drawing || !m_pContext || !m_pDocument)
        return;
    const CBarConstructors* constructors = m_pContext->Environment().Find<CBarConstructors>();
    const CBarConstructors::BarConstructor* construct = constructors ? constructors->Find(barId) : nullptr;
    if (!construct)
        return;
    QWidget* bar = (*construct)(m_pDocument, drawing->GetName(), path, m_pContext, this);
    if (!bar)
        return;
    m_bar = bar;
    // A widget given a new parent is hidden by Qt, so the show() further down is needed.
    m_bar->setParent(this);
    // The font is derived once from the host's font and reused for later bars.
    if (!m_barFont) {
        QFont font = this->font();
        font.setWeight(QFont::Normal);
        m_barFont = font;
    }
    // The bar's own controls take the normal-weight font, not their descendants.
    for (QObject* child : m_bar->children()) {
        if (auto* control = qobject_cast<QWidget*>(child))
            control->setFont(*m_barFont);
    }
    PlaceBar();
    m_bar->show();
    m_barId = barId;
    m_path = path;
    setFocus();
}

void CPropertyBarHost::DestroyBar()
{
    if (m_bar) {
        QWidget* bar = m_bar;
        // Cleared before the widget is touched, so code that runs because of the hiding already
        // sees no bar.
        m_bar = nullptr;
        // The bar may be the sender of the message that replaces it: it goes once control
        // is back in the event loop.
        bar->hide();
        bar->setParent(nullptr);
        bar->deleteLater();
    }
    // m_path keeps its old value; FollowSelection compares it only while m_bar is set.
    m_barId = 0;
}

void CPropertyBarHost::PlaceBar()
{
    // A bar 30 high in a host 40 high goes to y = 5. One 50 high would give -5, so it is held at 0
    // and loses its bottom edge instead of its top.
    if (m_bar)
        m_bar->move(0, std::max(0, (height() - m_bar->height()) / 2));
}

LRESULT CPropertyBarHost::OnIdleUpdate()
{
    if (!FollowSelection())
        return 0;
    if (m_bar) {
        SendWndMessage(m_bar, kMsgIdleUpdate, 0, 0);
        if (m_promptLine)
            m_promptLine->hide();
        return 0;
    }
    std::string hint;
    kDrawing* drawing = FindDrawing();
    if (m_promptLine) {
        if (drawing && drawing->GetHintText(hint) && !hint.empty()) {
            m_promptLine->SetText(hint);
            m_promptLine->raise();
            m_promptLine->show();
        } else {
            m_promptLine->hide();
        }
    }
    return 0;
}

LRESULT CPropertyBarHost::OnDrawingChanged()
{
    if (FollowSelection() && m_bar)
        SendWndMessage(m_bar, kMsgDrawingChanged, 0, 0);
    return 0;
}

LRESULT CPropertyBarHost::OnWndMessage(UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case kMsgIdleUpdate:
        return OnIdleUpdate();
    case kMsgDrawingChanged:
        return OnDrawingChanged();
    default:
        return 0;
    }
}

bool CPropertyBarHost::OnCmdMsg(UINT id)
{
    // The cast gives null both for no bar and for a bar that is not a command target; either way
    // the command counts as not handled.
    if (auto* target = dynamic_cast<CCmdTarget*>(m_bar))
        return target->OnCmdMsg(id);
    return false;
}

bool CPropertyBarHost::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    if (auto* target = dynamic_cast<CCmdTarget*>(m_bar))
        return target->OnUpdateCmdUI(id, ui);
    return false;
}

void CPropertyBarHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceBar();
    if (m_promptLine)
        m_promptLine->setGeometry(0, 0, event->size().width(), event->size().height());
}
