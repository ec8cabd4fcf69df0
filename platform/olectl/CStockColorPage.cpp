/*
 * Builds and runs the page on which a control's stock colours are edited. CreatePageWindow reads
 * the colours of the first object into m_properties and builds the widgets; a pick in any of them
 * goes through Choose, which records it, and ShowProperty, which brings all widgets into line with
 * the record. Apply then writes the recorded changes to every object the page was given. m_current
 * is the index of the property shown, or -1 when there is none, and m_showing marks the time when
 * the page itself is setting the widgets. SetObjects has to come before CreatePageWindow, since
 * the properties are read only there.
 */
#include "CStockColorPage.h"

#include "COleControl.h"
#include "DispatchProperties.h"
#include "platform/com/CComVariant.h"
#include "platform/ui/CBlockingUi.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>

namespace {

// The stock colour properties a control may have, by name and dispatch identifier.
struct StockColor
{
    const char* name;
    DISPID id;
};
constexpr StockColor kStockColors[] = {
    {"BackColor", -501}, {"ForeColor", -513}, {"BorderColor", -503}, {"FillColor", -510}};

constexpr int kSwatchSize = 22;
constexpr int kSystemColorCount = 25;

// A COLORREF has red in its lowest byte, then green, then blue: 0x000080 gives (128, 0, 0), a dark
// red.
QColor ToQColor(COLORREF color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QIcon SwatchIcon(COLORREF color, int size)
{
    QPixmap picture(size, size);
    picture.fill(ToQColor(color));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // The outline falls one pixel beyond the rectangle's width and height, hence size - 1: at size
    // 16 it covers pixels 0 to 15.
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(picture);
}

// A system colour has the flag as its top byte and an index below 25 in its lowest. Index 24
// passes; 25 does not, so it never selects a row that the list lacks.
bool IsSystemColor(OLE_COLOR color)
{
    return (color & 0xFF000000u) == kSystemColorFlag && (color & 0xFFu) < kSystemColorCount;
}

} // namespace

// The position in this list is also the swatch's button id, so the click handler and ShowProperty
// find the colour by it.
const std::vector<CStockColorPage::NamedColor>& CStockColorPage::StandardColors()
{
    static const std::vector<NamedColor> colors = {
        {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
        {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
        {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
        {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
    };
    return colors;
}

// The order is the system colour index, and the System Color box shows each name one row lower,
// after "(none)". Moving a name would make it pick another colour.
const std::vector<std::string>& CStockColorPage::SystemColorNames()
{
    static const std::vector<std::string> names = {
        "Scroll Bars",       "Desktop",          "Active Title Bar",   "Inactive Title Bar",
        "Menu Bar",          "Window Background", "Window Frame",      "Menu Text",
        "Window Text",       "Active Title Bar Text", "Active Border", "Inactive Border",
        "Application Workspace", "Highlight",    "Highlighted Text",   "Button Face",
        "Button Shadow",     "Disabled Text",    "Button Text",        "Inactive Title Bar Text",
        "Button Highlight",  "Button Dark Shadow", "Button Light Shadow", "ToolTip Text",
        "ToolTip",
    };
    return names;
}

CStockColorPage::CStockColorPage() = default;

CStockColorPage::~CStockColorPage()
{
    // Destroys the widgets, and with them the connections whose handlers capture this, while the
    // page's own members still exist.
    m_window.reset();
}

HRESULT CStockColorPage::GetCaption(std::string* caption)
{
    if (!caption)
        return E_POINTER;
    *caption = "Colors";
    return S_OK;
}

HRESULT CStockColorPage::CreatePageWindow(QWidget* parent, QWidget** window)
{
    if (!window)
        return E_POINTER;
    // The colour properties the first object has, each as it is now.
    m_properties.clear();
    if (!Objects().empty()) {
        IDispatch* object = Objects().front();
        for (const StockColor& stock : kStockColors) {
            // The name has to lead to the stock identifier itself; a property that only shares the
            // name is left off the page.
            if (DispatchIdOfName(object, stock.name) != stock.id)
                continue;
            CComVariant value;
            // Read as a signed 32-bit value; the cast below restores the unsigned colour, top byte
            // included.
            if (!GetDispatchProperty(object, stock.id, VT_I4, *value.Receive()))
                continue;
            m_properties.push_back({stock.name, stock.id, static_cast<OLE_COLOR>(value.Get().lVal), false});
        }
    }

    m_window = std::make_unique<QWidget>(parent);
    m_window->setObjectName(QStringLiteral("StockColorPage"));
    auto* layout = new QGridLayout(m_window.get());

    auto* nameLabel = new QLabel(QStringLiteral("Property Name:"), m_window.get());
    m_pNames = new QComboBox(m_window.get());
    m_pNames->setObjectName(QStringLiteral("PropertyName"));
    // Filled before currentIndexChanged is connected: the first item added becomes current and
    // would otherwise call ShowProperty while the swatches do not yet exist.
    for (const Property& property : m_properties)
        m_pNames->addItem(QString::fromStdString(property.name));
    nameLabel->setBuddy(m_pNames);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(m_pNames, 1, 0);

    auto* systemLabel = new QLabel(QStringLiteral("System Color:"), m_window.get());
    m_pSystem = new QComboBox(m_window.get());
    m_pSystem->setObjectName(QStringLiteral("SystemColor"));
    m_pSystem->addItem(QStringLiteral("(none)"));
    for (const std::string& name : SystemColorNames())
        m_pSystem->addItem(QString::fromStdString(name));
    systemLabel->setBuddy(m_pSystem);
    layout->addWidget(systemLabel, 2, 0);
    layout->addWidget(m_pSystem, 3, 0);

    m_pSample = new QLabel(m_window.get());
    m_pSample->setObjectName(QStringLiteral("Sample"));
    m_pSample->setMinimumSize(96, 40);
    m_pSample->setFrameStyle(QFrame::Box | QFrame::Plain);
    layout->addWidget(new QLabel(QStringLiteral("Sample:"), m_window.get()), 4, 0);
    layout->addWidget(m_pSample, 5, 0);

    auto* grid = new QGroupBox(QStringLiteral("Standard Colors"), m_window.get());
    auto* swatches = new QGridLayout(grid);
    swatches->setSpacing(3);
    m_pGrid = new QButtonGroup(m_window.get());
    // An exclusive group would not let its last checked button be cleared, but ShowProperty must
    // leave all swatches clear for a colour that is not among the sixteen.
    m_pGrid->setExclusive(false);
    const auto& colors = StandardColors();
    for (int i = 0; i < int(colors.size()); ++i) {
        auto* swatch = new QToolButton(grid);
        swatch->setObjectName(QString::fromLatin1(colors[std::size_t(i)].name));
        swatch->setToolTip(swatch->objectName());
        swatch->setIcon(SwatchIcon(colors[std::size_t(i)].color, kSwatchSize - 6));
        swatch->setIconSize(QSize(kSwatchSize - 6, kSwatchSize - 6));
        swatch->setFixedSize(kSwatchSize, kSwatchSize);
        swatch->setCheckable(true);
        swatch->setAutoRaise(false);
        m_pGrid->addButton(swatch, i);
        // Four swatches to a row: Red, at index 9, lands in row 2, column 1.
        swatches->addWidget(swatch, i / 4, i % 4);
    }
    layout->addWidget(grid, 0, 1, 5, 1);
    auto* custom = new QPushButton(QStringLiteral("Edit Custom Color..."), m_window.get());
    custom->setObjectName(QStringLiteral("EditCustomColor"));
    layout->addWidget(custom, 5, 1);
    // The empty column 2 and row 6 take the spare room, so the controls stay together at the top
    // left.
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(6, 1);

    // With no colour property to edit, the page still opens, but its inputs are disabled.
    const bool any = !m_properties.empty();
    for (QWidget* control : std::initializer_list<QWidget*>{m_pNames, m_pSystem, grid, custom})
        control->setEnabled(any);

    QObject::connect(m_pNames, &QComboBox::currentIndexChanged, m_window.get(), [this](int index) { ShowProperty(index); });
    QObject::connect(m_pGrid, &QButtonGroup::idClicked, m_window.get(),
                     [this](int id) { Choose(StandardColors()[std::size_t(id)].color); });
    // The activated signal comes from the user's choice and not from setCurrentIndex. Row 0,
    // "(none)", chooses nothing; row 1 stands for system colour 0.
    QObject::connect(m_pSystem, &QComboBox::activated, m_window.get(), [this](int row) {
        if (row > 0)
            Choose(kSystemColorFlag | static_cast<OLE_COLOR>(row - 1));
    });
    QObject::connect(custom, &QPushButton::clicked, m_window.get(), [this] {
        // The dialog works on a plain colour, so a system colour is translated first. The mask
        // clears the top byte of the result, so what is chosen here is never taken for a system
        // colour.
        COLORREF color = COleControl::TranslateColor(GetShownColor());
        if (BlockingUi().ChooseColor(color, m_window.get()))
            Choose(color & 0x00FFFFFFu);
    });

    m_current = -1;
    // The first property is shown by an explicit call, since no signal was connected when the list
    // was filled. With -1 the call returns at once and m_current stays -1, which makes Choose do
    // nothing.
    ShowProperty(any ? 0 : -1);
    *window = m_window.get();
    return S_OK;
}

OLE_COLOR CStockColorPage::GetShownColor() const
{
    return m_current >= 0 ? m_properties[std::size_t(m_current)].color : 0;
}

void CStockColorPage::ShowProperty(int index)
{
    if (index < 0 || index >= int(m_properties.size()))
        return;
    m_current = index;
    const OLE_COLOR color = GetShownColor();
    // While this is set, Choose ignores calls, so setting the widgets cannot be recorded as a
    // pick.
    m_showing = true;
    // System colours are ruled out first, because their low bits are an index: system colour 0
    // would otherwise check the Black swatch.
    for (QAbstractButton* swatch : m_pGrid->buttons())
        swatch->setChecked(!IsSystemColor(color) &&
                           StandardColors()[std::size_t(m_pGrid->id(swatch))].color == (color & 0x00FFFFFFu));
    // One row is added for "(none)": system colour 5 selects row 6, and a plain colour selects row
    // 0.
    m_pSystem->setCurrentIndex(IsSystemColor(color) ? int(color & 0xFFu) + 1 : 0);
    m_showing = false;
    const QColor shown = ToQColor(COleControl::TranslateColor(color));
    m_pSample->setStyleSheet(QStringLiteral("background-color: %1;").arg(shown.name()));
}

void CStockColorPage::Choose(OLE_COLOR color)
{
    if (m_showing || m_current < 0)
        return;
    Property& property = m_properties[std::size_t(m_current)];
    // Picking the colour already held does not mark the property, so Apply has nothing to write
    // for it.
    if (property.color != color) {
        property.color = color;
        property.changed = true;
    }
    // Needed even when the colour is the same: the click has already toggled the swatch, and this
    // sets its check mark back.
    ShowProperty(m_current);
}

// Goes on after a refusal, so one object cannot keep the others from getting the colour; a single
// refusal is enough for E_FAIL.
HRESULT CStockColorPage::Apply()
{
    HRESULT hr = S_OK;
    for (Property& property : m_properties) {
        if (!property.changed)
            continue;
        const VARIANT value = VariantFromI4(static_cast<std::int32_t>(property.color));
        for (IDispatch* object : Objects()) {
            if (!PutDispatchProperty(object, property.id, value))
                hr = E_FAIL;
        }
        property.changed = false;
    }
    return hr;
}

// The new page carries its first reference, which the caller takes over and must release.
IPropertyPage* CreateStockPropertyPage(const CLSID& clsid)
{
    if (clsid == GUID::FromText(CStockColorPage::kClsid))
        return new CStockColorPage;
    return nullptr;
}
