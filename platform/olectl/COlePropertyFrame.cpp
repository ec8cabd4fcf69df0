/*
 * Shows property pages as tabs of a dialog and passes OK and Apply on to them. The constructor
 * makes each page and hands it to AddPage, which connects it to the object, has it build its
 * window and stores both. Tab, m_pages and m_windows share one index, which ApplyAll uses to bring
 * a refusing page to the front. The pages keep ownership of their windows, so the destructor has
 * to separate them from the dialog before Qt deletes its children.
 */
#include "COlePropertyFrame.h"
#include "CStockColorPage.h"

#include "platform/com/ComActivation.h"
#include "platform/ui/CBlockingUi.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

COlePropertyFrame::COlePropertyFrame(QWidget* parent, const std::string& caption, IDispatch* object,
                                     const std::vector<CLSID>& pages)
    : QDialog(parent), m_tabs(new QTabWidget(this))
{
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    layout->addWidget(buttons);
    // The accept override runs here although the base is named, since the call through the member
    // pointer is virtual.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { ApplyAll(); });
    for (const CLSID& clsid : pages) {
        // The system's own pages first; the others are classes of their modules.
        CComPtr<IPropertyPage> page = CComPtr<IPropertyPage>::Attach(CreateStockPropertyPage(clsid));
        // A page that cannot be made takes no index: of A, B and C with B failing, C becomes tab
        // 1.
        if (!page && FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, page.Receive())))
            continue;
        AddPage(page.Get(), object);
    }
}

bool COlePropertyFrame::AddPage(IPropertyPage* page, IDispatch* object)
{
    IDispatch* objects[] = {object};
    // The object is set before the window is made because a page such as COlePropertyPage fills
    // its fields while creating it. Without an object the count is 0.
    page->SetObjects(object ? 1 : 0, objects);
    QWidget* window = nullptr;
    std::string title;
    page->GetCaption(&title);
    if (FAILED(page->CreatePageWindow(m_tabs, &window)) || !window) {
        page->SetObjects(0, nullptr);
        return false;
    }
    // A page laid out from a template keeps its size: the frame grows to the largest.
    if (!window->layout())
        window->setMinimumSize(window->size());
    m_tabs->addTab(window, QString::fromStdString(title));
    m_pages.emplace_back(page);
    m_windows.push_back(window);
    return true;
}

COlePropertyFrame::~COlePropertyFrame()
{
    // The pages own their windows: take them out of the tabs before the pages go.
    while (m_tabs->count())
        m_tabs->removeTab(0);
    for (QWidget* window : m_windows)
        window->setParent(nullptr);
    for (const CComPtr<IPropertyPage>& page : m_pages)
        page->SetObjects(0, nullptr);
}

QWidget* COlePropertyFrame::GetPageWindow(int index) const
{
    return index >= 0 && index < static_cast<int>(m_windows.size()) ? m_windows[static_cast<std::size_t>(index)] : nullptr;
}

// Pages apply in tab order, and only S_FALSE stops the run. If the second of three refuses, the
// first has already been applied and the third is not asked.
bool COlePropertyFrame::ApplyAll()
{
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->Apply() == S_FALSE) {
            m_tabs->setCurrentIndex(static_cast<int>(i));
            return false;
        }
    }
    return true;
}

void COlePropertyFrame::accept()
{
    if (ApplyAll())
        QDialog::accept();
}

int COlePropertyFrame::Run() { return BlockingUi().DoModal(*this); }

int OleCreatePropertyFrame(QWidget* parent, const std::string& caption, IDispatch* object,
                           const std::vector<CLSID>& pages)
{
    // The frame lives on the stack, so its pages have let go of the object by the time the caller
    // gets the result.
    COlePropertyFrame frame(parent, caption, object, pages);
    return frame.Run();
}
