#pragma once
// The editor frame's tests: a view of the frame's left pane that is only its edit window
// (the desktop program's view adds the layer bar), over a document whose drawing has the
// layers "Streets", "Symbols" and "Field Measurements".
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kTemplateLists.h"
#include "common/context/kIntContext.h"
#include "common/editor/CEditorView.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/streets/kStrtLayer.h"
#include "common/model/kWrkBk.h"

#include <QResizeEvent>
#include <functional>
#include <string>
#include <vector>

class PaneEditorView : public CEditorView
{
public:
    // The edit window is made with the frame's environment.
    PaneEditorView(kEnvironment& environment, CCorvaneDoc* document) : m_pDocument(document), m_editor(environment)
    {
        m_bEditor = m_editor.Create(nullptr, "Drawing", 0, QRect(0, 0, 300, 200), this, kDrawingEditWnd::kWindowId);
    }

    CCorvaneDoc* GetDocument() const override { return m_pDocument; }
    kDrawing* GetCurrentDrawing() override
    {
        kWrkBk* book = m_pDocument->GetWrkBk();
        if (!book)
            return nullptr;
        if (m_name.empty()) {
            kDrawing* first = book->GetDrawingAt(0);
            if (first)
                m_name = first->GetName();
            return first;
        }
        return book->FindDrawing(m_name);
    }
    kDrawingEditWnd* GetEditorWnd() override { return m_bEditor ? &m_editor : nullptr; }
    kDrawing* SelectDrawing(const std::string& name) override
    {
        m_name.clear();
        kWrkBk* book = m_pDocument->GetWrkBk();
        kDrawing* drawing = !book ? nullptr : name.empty() ? book->GetDrawingAt(0) : book->FindDrawing(name);
        m_editor.SetDrawing(drawing, &m_lists);
        if (!drawing)
            return nullptr;
        m_name = drawing->GetName();
        // The bar host of whichever frame holds the view (the class has no meta-object of
        // its own for findChild to tell it by).
        for (QWidget* child : window()->findChildren<QWidget*>()) {
            if (auto* host = dynamic_cast<CPropertyBarHost*>(child)) {
                host->Attach(m_pDocument, m_name, m_editor.GetContext());
                break;
            }
        }
        SelectLayer(drawing->GetCurrentLayerName());
        return drawing;
    }
    void SetPalettePane(EditorFrameCore*, QWidget* pane) override { m_pPane = pane; }

    // The layer current in the edit window; the hook is the view's palette change.
    void SelectLayer(const std::string& layer)
    {
        m_editor.SetCurrentLayer(layer);
        if (onLayerChange)
            onLayerChange(layer);
    }

    QWidget* m_pPane = nullptr;
    std::function<void(const std::string&)> onLayerChange;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        CEditorView::resizeEvent(event);
        m_editor.setGeometry(QRect(QPoint(0, 0), event->size()));
    }

private:
    CCorvaneDoc* m_pDocument;
    std::string m_name;
    kTemplateLists m_lists{kEnvironment::Module().Settings()};
    kDrawingEditWnd m_editor;
    bool m_bEditor = false;
};

// A drawing "Drawing" of 1 in = 20 ft with the three layers, the streets layer current.
inline kDrawing* MakeSceneDrawing(CCorvaneDoc& document)
{
    kEnvironment& environment = *document.GetEnvironment();
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24), environment);
    drawing->AddLayer(new kStrtLayer("Streets", drawing->GetScale(), drawing->Environment().Settings()));
    drawing->AddLayerByName("Symbols");
    drawing->AddLayerByName("Field Measurements");
    document.GetWrkBk()->AddDrawing(drawing);
    kIntContext detached(environment);
    drawing->SetCurrentLayerByName("Streets", detached);
    return drawing;
}
