#pragma once
// Test stand-in for what blocks: answers each request at once from the answers the test
// queued (then with cancel: 0, IDCANCEL, false, no drop) and records every request. It is
// installed while it lives.
#include "CBlockingUi.h"
#include "platform/services/CMenu.h"
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ScriptedBlockingUi : public CBlockingUi
{
public:
    ScriptedBlockingUi();
    ~ScriptedBlockingUi() override;
    ScriptedBlockingUi(const ScriptedBlockingUi&) = delete;
    ScriptedBlockingUi& operator=(const ScriptedBlockingUi&) = delete;

    UINT TrackPopupMenu(const CMenu& menu, const QPoint& screenPoint, QWidget* owner) override;
    // Recorded among the menus as its items' ids and texts.
    UINT TrackMenu(QMenu& menu, const QPoint& screenPoint) override;
    int DoModal(QDialog& dialog) override;
    bool GetFileName(bool open, const std::string& filter, std::string& path, QWidget* parent) override;
    bool ChooseColor(COLORREF& color, QWidget* parent) override;
    bool PrintDialog(QPrinter& printer, QWidget* parent) override;
    bool PageSetupDialog(QPrinter& printer, QWidget* parent) override;
    int DoDragDrop(QMimeData* data, int allowedEffects, QWidget* source, HCURSOR dragCursor = nullptr) override;

    struct ShownMenu
    {
        CMenu menu;
        QPoint screenPoint;
    };
    struct Drag
    {
        std::vector<std::string> formats;
        int allowedEffects = 0;
        HCURSOR cursor = nullptr;
    };

    // Answers, taken from the front; choosing an item the menu greys chooses nothing.
    std::deque<UINT> menuChoices;
    // Each gets the open dialog (to fill its fields) and returns its closing code.
    std::deque<std::function<int(QDialog&)>> dialogs;
    // Answers that stay, for every dialog of the title; taken before the queue.
    std::map<std::string, std::function<int(QDialog&)>> standingDialogs;
    std::deque<std::string> fileNames; // an empty name cancels
    std::deque<COLORREF> colors;
    std::deque<bool> printAnswers;
    std::deque<int> dropEffects;
    // Each carries a drag's data to where the test lets it fall and returns the effect;
    // taken before dropEffects.
    std::deque<std::function<int(const QMimeData&)>> drops;

    // Requests.
    std::vector<ShownMenu> menus;
    std::vector<std::string> dialogTitles;
    std::vector<std::string> fileFilters;
    std::vector<Drag> drags;
    int printDialogs = 0;
    int pageSetupDialogs = 0;

private:
    CBlockingUi* m_previous;
};
