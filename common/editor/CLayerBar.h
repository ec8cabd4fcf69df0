#pragma once
// The one-line bar along the top of a drawing view: the label "Layers:" and one pushed-in
// button per layer of the drawing, the current one pressed. Built from dialog template
// 204; the list fills the width right of the label in equal columns.
#include "platform/base/WinTypes.h"
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class CButtonListBox;

class CLayerBar : public QWidget
{
public:
    enum : UINT { IDD = 204, kLabelId = 202, kListId = 1043 };
    // The control-bar id the view gives the bar.
    static constexpr UINT kBarId = 59393;

    explicit CLayerBar(QWidget* parent = nullptr);

    // The names in order, the index selected when it lies inside the list.
    void FillLayers(const std::vector<std::string>& names, int selected);
    // The selected layer's name; empty when none is selected.
    std::string GetSelectedLayer() const;
    // The bar's height from its template.
    static int TemplateHeight();

    CButtonListBox* GetList() const { return m_pList; }
    // Called when the user picks another layer.
    std::function<void()> onSelChange;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The list from 4 pixels right of the label to the bar's right edge, as many whole
    // pixels per column as the layers share, one row.
    void LayoutList();
    void ShowFirstColumn();

    CButtonListBox* m_pList = nullptr;
};
