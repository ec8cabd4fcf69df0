/*
 * Creates a dialog's single control from a template and initial data built in code, and binds a
 * wrapper to it. The constructor runs the chain: the container makes the item from
 * ControlInitialisation's bytes, and DoDataExchange attaches the wrapper only if that succeeded.
 * Otherwise GetControlResult passes on the container's reason. DestroyWindow undoes this in
 * reverse order, and the destructor calls it too.
 */
#include "CControlHostDlg.h"

#include "platform/olectl/COleControlContainer.h"
#include "platform/olectl/CPropExchange.h"


namespace {

// The control's persisted stream version: low word 1, high word 2.
constexpr DWORD kControlVersion = 0x20001;
// The item's window style: child, visible, tab stop.
constexpr DWORD kItemStyle = 0x50010000;

} // namespace

CControlHostDlg::CControlHostDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QVD Host"));
    m_container = std::make_unique<COleControlContainer>(*this);
    if (m_container->CreateFromTemplate(IDD, {{IDC_QVDRAWX, ControlInitialisation()}}))
        DoDataExchange();
}

CControlHostDlg::~CControlHostDlg()
{
    DestroyWindow();
}

void CControlHostDlg::DoDataExchange()
{
    m_control.Attach(m_container->FindSite(IDC_QVDRAWX));
}

HRESULT CControlHostDlg::GetControlResult() const
{
    if (m_control.HasControl())
        return S_OK;
    // After DestroyWindow there is no container left to ask, hence E_FAIL.
    return m_container ? m_container->GetCreationResult(IDC_QVDRAWX) : E_FAIL;
}

void CControlHostDlg::DestroyWindow()
{
    // The wrapper lets go before its site is destroyed, so it is not left bound to a site that is
    // gone. The test on m_container lets the destructor run this again after an explicit call.
    m_control.Detach();
    if (m_container)
        m_container->DestroySite(IDC_QVDRAWX);
    m_container.reset();
}

void CControlHostDlg::SetForegroundWindow()
{
    // Asks the window system to bring the dialog's application forward; the dialog itself
    // stays hidden, so nothing of it shows and it never takes the focus.
    raise();
    activateWindow();
}

DialogResource CControlHostDlg::Template()
{
    DialogResource dialog;
    dialog.id = IDD;
    dialog.x = 0;
    dialog.y = 0;
    dialog.cx = 137;
    dialog.cy = 91;
    dialog.fontSize = 8;
    dialog.fontFace = "MS Sans Serif";
    dialog.caption = "QVD Host";
    DialogItemResource item;
    item.id = IDC_QVDRAWX;
    item.kind = "CONTROL";
    // The item leaves 7 units free on each side: 7 + 123 + 7 gives the dialog's width of 137, and
    // 7 + 77 + 7 its height of 91.
    item.x = 7;
    item.y = 7;
    item.cx = 123;
    item.cy = 77;
    item.style = kItemStyle;
    item.windowClass = CQvdrawX::kClsid;
    dialog.items.push_back(item);
    return dialog;
}

std::vector<std::uint8_t> CControlHostDlg::ControlInitialisation()
{
    std::vector<std::uint8_t> stream;
    CPropExchange exchange(CPropExchange::Mode::SaveStream, &stream, nullptr);
    std::int32_t extentX = 6509, extentY = 4075;
    std::uint32_t backColor = 0xFFFFFF;
    BOOL maximize = TRUE, templates = TRUE;
    std::int16_t left = 10, right = 780, top = 10, bottom = 580;
    float printLeft = 1.0f, printTop = 1.0f, printRight = 7.5f, printBottom = 10.0f, margin = 0.2f;
    exchange.ExchangeVersion(kControlVersion);
    // Each variable is passed as both value and default, so the stream describes a control at its
    // defaults, and changing a number above changes both together.
    exchange.Long("_ExtentX", extentX, extentX);
    exchange.Long("_ExtentY", extentY, extentY);
    exchange.ULong("BackColor", backColor, backColor);
    exchange.Bool("MaximizeEditorWindow", maximize, maximize);
    exchange.Short("EditorWindowLeft", left, left);
    exchange.Short("EditorWindowRight", right, right);
    exchange.Short("EditorWindowTop", top, top);
    exchange.Short("EditorWindowBottom", bottom, bottom);
    exchange.Float("PrintRectangleLeft", printLeft, printLeft);
    exchange.Float("PrintRectangleTop", printTop, printTop);
    exchange.Float("PrintRectangleRight", printRight, printRight);
    exchange.Float("PrintRectangleBottom", printBottom, printBottom);
    exchange.Float("PrintRectangleMargin", margin, margin);
    exchange.Bool("ShowDrawingTemplates", templates, templates);
    return stream;
}
