/*
 * Builds a map from fixed names to short strings, so that two snapshots taken around an action can
 * be compared entry by entry. Bulky state, the drawing and the clipboard, is reduced to SHA-1
 * digests, and recorded dialogs and messages to their counts. A null drawing, editor or status bar
 * leaves its entries out of the map. SymbolSelected is a separate query that reads the same
 * selection list as the "selection" entry.
 */
#pragma once
// What a user of a drawing editor can see change, for MenuWalk: the drawing's bytes and its
// tool, the clipboard, the dialogs, file choosers, menus, print dialogs and messages asked
// for, the status bar, the help window's topic and the part of the drawing in view.
#include "MenuWalk.h"
#include "common/editor/CHelpWnd.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>
#include <QStatusBar>
#include <algorithm>
#include <typeinfo>

// Whether a symbol is among the layer's selected members.
inline bool SymbolSelected(kLayer& layer)
{
    // The selection holds ids rather than members, so each symbol's id is looked up in it.
    const auto& selected = layer.Members().Selected();
    for (const auto& member : layer.Members().GetMembers()) {
        if (member->IsSymbol() &&
            std::find(selected.begin(), selected.end(), static_cast<DWORD>(member->GetId())) != selected.end())
            return true;
    }
    return false;
}

inline MenuWalk::Sight EditorSight(kDrawing* drawing, kDrawingEditWnd* editor, const ScriptedBlockingUi& ui,
                                   const MessageRecorder& messages, const QStatusBar* statusBar,
                                   int ownDialogs = 0)
{
    MenuWalk::Sight s;
    if (drawing) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        drawing->Serialize(ar);
        // The archive is closed before the bytes are read, since until then it may still hold
        // buffered output.
        ar.Close();
        const std::vector<BYTE> bytes = file.Bytes();
        s["drawing"] = QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<qsizetype>(bytes.size())),
                                                QCryptographicHash::Sha1)
                           .toHex()
                           .toStdString();
        int tool = 0;
        drawing->GetActiveToolCode(tool);
        s["tool"] = std::to_string(tool);
        if (kLayer* layer = drawing->GetCurrentLayer()) {
            // A tool from a symbol set has no tool code of its own.
            if (const kShape* toolShape = layer->GetTool())
                s["tool"] += std::string(" ") + typeid(*toolShape).name();
            // A layer named Roads with members 4 and 9 selected gives "Roads: 4 9"; with nothing
            // selected it gives "Roads:".
            std::string selection = layer->GetName() + ":";
            for (DWORD id : layer->Members().Selected())
                selection += " " + std::to_string(id);
            s["selection"] = selection;
        }
    }
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // The format's name is hashed with its data, so the same bytes offered under another
        // format count as a change.
        for (const QString& format : data->formats()) {
            hash.addData(format.toUtf8());
            hash.addData(data->data(format));
        }
        s["clipboard"] = hash.result().toHex().toStdString();
    }
    s["dialogs"] = std::to_string(ui.dialogTitles.size() + static_cast<size_t>(ownDialogs));
    s["file choosers"] = std::to_string(ui.fileFilters.size());
    s["menus"] = std::to_string(ui.menus.size());
    s["print dialogs"] = std::to_string(ui.printDialogs) + "/" + std::to_string(ui.pageSetupDialogs);
    s["messages"] = std::to_string(messages.messages.size());
    // isVisibleTo asks whether the bar would show if its parent did, so a window that was never
    // shown does not make the bar "hidden".
    if (statusBar)
        s["status bar"] = statusBar->isVisibleTo(statusBar->parentWidget()) ? "shown" : "hidden";
    if (CHelpWnd* help = CHelpWnd::Current())
        s["help"] = help->Source().toString().toStdString();
    if (editor) {
        // Two opposite corners are converted to drawing coordinates, so a zoom that keeps the top
        // left corner in place still changes the entry.
        SPoint corner(0, 0), far(editor->width(), editor->height());
        editor->GetSdc().DPtoLP(corner);
        editor->GetSdc().DPtoLP(far);
        s["view"] = std::to_string(corner.x) + "," + std::to_string(corner.y) + " " + std::to_string(far.x) + "," +
                    std::to_string(far.y);
    }
    return s;
}
