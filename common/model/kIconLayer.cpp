/*
 * Keeps a set of icons in step with a list of drawing files and lets the user drag them out.
 * MakeIconForFile loads a file, renders its first drawing to a bitmap, turns that into an icon and
 * notes the path and time stamp in its attributes. SyncWithFiles later reads those same attributes
 * to decide which icons stay, are rebuilt or go, so the two methods must agree on their names.
 * Mouse input and overlays are handed to IconLayerInput, which calls back here when a drag starts
 * or an icon is chosen.
 */
#include "kIconLayer.h"
#include "CCorvaneDoc.h"
#include "DocumentFiles.h"
#include "IconLayerInput.h"
#include "kCmdGroup.h"
#include "kDrawing.h"
#include "kSymbolServices.h"
#include "kToolShapeServices.h"
#include "kWrkBk.h"
#include "common/application/FileServices.h"
#include "common/application/PathMacros.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "platform/base/CArchive.h"
#include "platform/gdi/CDC.h"
#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(kIconLayer, kLayer, 1)

namespace {

// The picture of a template: margin, background and frame.
constexpr int kPictureMargin = 3;
constexpr COLORREF kPictureBackground = 0xFFFFFF;
constexpr COLORREF kPictureBorder = 0xC0C0C0;

} // namespace

kIconLayer::kIconLayer() = default;

kIconLayer::kIconLayer(const std::string& name) : kLayer(name) {}

void kIconLayer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion;
    } else {
        // The byte has to be taken from the archive even though its value changes nothing, or the
        // layer record after it would be read one byte off.
        BYTE version = 0;
        ar >> version;
    }
    kLayer::Serialize(ar);
}

kShape* kIconLayer::Clone() const
{
    return new kIconLayer(*this);
}

void kIconLayer::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    // The first callback starts a drag, the second handles a chosen icon. An icon that yields no
    // pattern command leaves the prompt as it was.
    IconLayerInput::OnMouseEvent(
        *this, event, group.Environment(), [this](kIntContext& context, kShape& icon) { StartIconDrag(context, icon); },
        [](kIntContext& context, kShape& icon) {
            std::string text;
            if (IconLayerInput::PatternCommandText(icon, text))
                context.m_strPrompt = text;
        });
}

int kIconLayer::DrawOverlayIfVisible(Sdc& dc, const SRect& clip)
{
    // The clip goes by address because both overlay methods share one routine, where null stands
    // for no clipping.
    return IconLayerInput::DrawOverlay(*this, dc, &clip);
}

void kIconLayer::DrawOverlay(Sdc& dc)
{
    IconLayerInput::DrawOverlay(*this, dc, nullptr);
}

void kIconLayer::StartIconDrag(kIntContext& context, kShape& icon)
{
    // "File" wins over "Cmd": an icon with both drags its file, and the return below keeps it from
    // falling back to the command when the file cannot be read.
    const std::string file = icon.GetAttribute("File");
    if (!file.empty()) {
        IconLayerInput::RequestDrawingDrag(context, ReadFileToGlobalMemory(ExpandPathMacros(file, context.Environment().Settings().Profile())));
        return;
    }
    const std::string cmd = icon.GetAttribute("Cmd");
    if (!cmd.empty()) {
        IconLayerInput::RequestToolDrag(context, cmd, icon.GetAttribute("SubCmd"), icon.GetAttribute("DragCursor"),
                                        icon.GetAttribute("S1"), icon.GetAttribute("S2"));
    }
}

int kIconLayer::SyncWithFiles(const std::vector<std::string>& files, const SSize& iconSize, const ksText& nameStyle,
                              kEnvironment& environment)
{
    // A working copy: each file matched to an icon is struck out, so what is left at the end has
    // no icon yet.
    std::vector<std::string> pending = files;
    bool changed = false;
    // Ids are gathered first and removed after the loop, since removing a member here would
    // disturb the list being walked.
    std::vector<int> stale;
    for (const auto& member : m_members.GetMembers()) {
        kShape& icon = *member;
        // A shipped cache names its files through the system folder's macro.
        const std::string file = ExpandPathMacros(icon.GetAttribute("File"), environment.Settings().Profile());
        const std::string stamp = icon.GetAttribute("TimeStamp");
        // The match is on the exact expanded path. An icon without a time stamp counts as
        // unlisted, so it is dropped, and its file, still pending, gets a new icon.
        const auto listed = file.empty() || stamp.empty() ? pending.end() : std::find(pending.begin(), pending.end(), file);
        if (listed == pending.end()) {
            stale.push_back(icon.GetId());
            continue;
        }
        // Striking out one entry means a second icon for a file listed once finds no match and
        // goes stale.
        pending.erase(listed);
        std::string current;
        if (!GetFileTimeStamp(file, current)) {
            stale.push_back(icon.GetId());
            continue;
        }
        // Any difference triggers a rebuild, so a file replaced by an older copy is noticed too.
        if (current == stamp)
            continue;
        // The existing member stays in the list and takes its content from this temporary icon,
        // which is freed at the end of the pass.
        std::unique_ptr<kShape> fresh(MakeIconForFile(environment, file, iconSize, nameStyle));
        kSymbolServices* services = environment.Find<kSymbolServices>();
        if (fresh && services)
            services->AssignIcon(icon, *fresh);
        changed = true;
    }
    for (int id : stale) {
        int position = 0;
        delete m_members.RemoveById(id, position);
        changed = true;
    }
    // Each new icon goes to the head, so files A and B end up as B, A before the older icons.
    for (const std::string& file : pending) {
        if (kShape* icon = MakeIconForFile(environment, file, iconSize, nameStyle))
            m_members.AddHead(icon);
        changed = true;
    }
    return changed ? 1 : 0;
}

kShape* kIconLayer::MakeIconForFile(kEnvironment& environment, const std::string& path, const SSize& iconSize,
                                    const ksText& nameStyle)
{
    // The document must stay alive to the end of the method: the workbook and drawing are plain
    // pointers obtained through it.
    std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(environment, path));
    kWrkBk* workbook = document ? document->GetWrkBk() : nullptr;
    kDrawing* drawing = workbook ? workbook->GetDrawingAt(0) : nullptr;
    if (!drawing)
        return nullptr;
    kToolShapeServices* pictures = environment.Find<kToolShapeServices>();
    if (!pictures)
        return nullptr;
    const int side = environment.Settings().GetInt("BaseDrawings", "IconHeight", kDefaultIconHeight);
    // The bitmap block is ours from here on and is freed below whether or not a picture was made
    // from it.
    HGLOBAL dib = drawing->RenderToDib(drawing->GetScale(), environment.Settings(), SSize(side, side), kPictureMargin,
                                       kPictureBackground, kPictureBorder);
    if (!dib)
        return nullptr;
    std::unique_ptr<kShape> picture;
    CDC screen;
    // A null argument gives a memory device context compatible with the screen. The inner block
    // ends the Sdc before the CDC it draws on.
    if (screen.CreateCompatibleDC(nullptr)) {
        Sdc dc(&screen, drawing->GetScale(), environment.Settings());
        dc.SetShortcuts(environment.GetShortcuts());
        dc.SetAppEnv(environment.App().m_env);
        picture.reset(pictures->MakePicture(dib, dc));
    }
    GlobalFree(dib);
    if (!picture)
        return nullptr;
    // Attributes are "Name=value" lines parted by CR LF. An unreadable time leaves "TimeStamp"
    // out, and the next sync then treats the icon as stale.
    std::string attributes = "File=" + path;
    std::string stamp;
    if (GetFileTimeStamp(path, stamp))
        attributes += "\r\nTimeStamp=" + stamp;
    const std::string label = drawing->GetAttribute("IconLabel");
    if (!label.empty())
        attributes += "\r\nLabel=" + label;
    // Set before MakeIcon, because the icon is made from the picture, which is freed on return.
    picture->SetAttributeText(attributes);
    return picture->MakeIcon(environment, iconSize, nameStyle);
}

void kIconLayer::GetIconTexts(std::vector<std::string>& texts) const
{
    for (const auto& icon : m_members.GetMembers()) {
        std::string text = icon->GetAttributeText();
        if (!text.empty())
            texts.push_back(std::move(text));
    }
}
