/*
 * Draws the selection picture of a palette symbol part by part in DrawOverlay; the record is the
 * base symbol's behind one version byte. A part whose style has no text gets a blue frame around
 * its bounds. A part with laid-out text gets a yellow plate fitted to the text block, is drawn
 * again on top, and the plate is then inverted.
 */
#include "kIcon.h"
#include "kCfWrap.h"
#include "common/context/Sdc.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/styles/TextLayout.h"
#include "common/styles/ksText.h"

IMPLEMENT_SERIAL(kIcon, kRSymb, 1)

void kIcon::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    kRSymb::Serialize(ar);
}

void kIcon::DrawOverlay(Sdc& dc)
{
    for (const auto& part : PlacedParts().GetMembers()) {
        SRect bounds;
        part->GetBounds(bounds);
        const ksText* text = part->GetStyle().FindText();
        if (!text) {
            kCfWrap box(bounds);
            box.GetStyle().SetNoFill();
            box.GetStyle().SetLineColor(0xFF0000);
            box.GetStyle().SetLineWidth(2);
            box.Draw(dc);
            continue;
        }
        if (!text->Layout() || text->Layout()->lines.empty())
            continue;
        const SSize block = text->Layout()->extent;
        // Half the spare width: bounds 100 wide with a 60-wide block give 20 on each side. A block
        // wider than the bounds makes this negative and widens the mark.
        const int grow = ((bounds.right - bounds.left) - block.dx) / 2;
        SRect mark(bounds.left + grow, bounds.top, bounds.right - grow, bounds.top - block.dy);
        mark.Inflate(2, 0);
        kCfWrap box(mark);
        box.GetStyle().SetFill(0x00FFFF, 1);
        box.GetStyle().SetLineColor(0x00FFFF);
        box.GetStyle().SetLineWidth(0);
        box.Draw(dc);
        part->Draw(dc);
        dc.InvertRect(SRect(mark.left, mark.top, mark.right + 1, mark.bottom - 1));
    }
}
