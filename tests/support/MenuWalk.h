#pragma once
// Walks every command of a window's menu bar as a user would choose it. An enabled item
// must change something a user can see (the test says what it looks at); a greyed one must
// be greyed by its command's rule, which must hold in the state the walk is in. After each
// item the test puts back what it changed, so that every item meets the same window.
#include "platform/ui/CCommandRouter.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

struct MenuWalk
{
    struct Rule
    {
        const char* why;
        std::function<bool()> holds;
    };
    // What a user can see, by name: "drawing" -> its bytes, "windows" -> their layout...
    using Sight = std::map<std::string, std::string>;

    std::map<UINT, Rule> rules;
    // Walked by the test itself (they close the window).
    std::set<UINT> skipped;
    // What an item needs before it can show its effect (a zoom to fit needs a zoom first).
    std::map<UINT, std::function<void()>> prepare;
    // Puts the state every item starts from (a selection, the keyboard in the drawing).
    std::function<void()> start;
    std::function<Sight()> look;
    std::function<void(const Sight& before)> putBack;
    // Items that show a state and leave it as it is (the active window's own entry).
    std::function<bool(UINT id, const QAction&)> showsOnly;

    void AddRule(std::initializer_list<UINT> ids, const char* why, std::function<bool()> holds)
    {
        for (UINT id : ids)
            rules.emplace(id, Rule{why, holds});
    }

    // The ids whose items were chosen.
    std::set<UINT> Walk(QMenuBar& bar, CCommandRouter& router) const
    {
        std::vector<std::pair<QAction*, std::string>> items;
        for (QAction* top : bar.actions()) {
            if (top->menu())
                Items(*top->menu(), top->text().toStdString(), items);
        }
        std::set<UINT> chosen;
        for (const auto& [action, name] : items) {
            const UINT id = action->data().toUInt();
            if (skipped.count(id))
                continue;
            SCOPED_TRACE(name + " (" + std::to_string(id) + ")");
            if (start)
                start();
            if (const auto it = prepare.find(id); it != prepare.end())
                it->second();
            router.UpdateActions();
            const auto rule = rules.find(id);
            if (!action->isEnabled()) {
                if (rule == rules.end())
                    ADD_FAILURE() << "greyed without a rule";
                else
                    EXPECT_TRUE(rule->second.holds()) << "greyed although not so: " << rule->second.why;
                continue;
            }
            if (rule != rules.end()) {
                EXPECT_FALSE(rule->second.holds()) << "enabled although " << rule->second.why;
            }
            if (showsOnly && showsOnly(id, *action))
                continue;
            const Sight before = look();
            action->trigger();
            QApplication::processEvents();
            const Sight after = look();
            std::string changed;
            for (const auto& [what, value] : after) {
                const auto was = before.find(what);
                if (was == before.end() || was->second != value)
                    changed += what + " ";
            }
            EXPECT_FALSE(changed.empty()) << "nothing happened";
            chosen.insert(id);
            putBack(before);
        }
        return chosen;
    }

    static void Items(const QMenu& menu, const std::string& path, std::vector<std::pair<QAction*, std::string>>& items)
    {
        for (QAction* action : menu.actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const std::string name = path + " > " + action->text().toStdString();
            if (QMenu* sub = action->menu())
                Items(*sub, name, items);
            else
                items.emplace_back(action, name);
        }
    }
};
