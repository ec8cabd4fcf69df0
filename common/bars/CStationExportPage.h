#pragma once
// "Export": the line copy's point table for other programs, on the clipboard (tab text,
// SYLK and RTF at once) or as an RTF document opened with the desktop's word processor.
#include "CStationSheetPage.h"
#include "common/application/kScale.h"
#include <string>

class kStationLn;

class CStationExportPage : public CStationSheetPage
{
public:
    enum : UINT { kTemplateId = 1542, kCopyId = 57634, kViewId = 1249, kExplanationId = 5140 };
    // The clipboard types of the three forms.
    static constexpr const char* kTextType = "text/plain";
    static constexpr const char* kSylkType = "application/x-openoffice-sylk;windows_formatname=\"Sylk\"";
    static constexpr const char* kRtfType = "text/rtf";
    // Documents QVD1.rtf to QVD9.rtf are tried in turn.
    static constexpr int kDocumentSlots = 9;

    CStationExportPage(kStationLn& line, const kScale& scale, bool metric, const kEnvironment& environment,
                       QWidget* parent = nullptr);

    void OnCopyToClipboard();
    // Writes the first document that no other program holds and opens it; the path
    // written, empty when nothing was.
    std::string OnViewAsDocument();

    // Whether another program holds the file: it locks it, or an office suite's lock
    // file for it lies beside it.
    static bool IsFileHeld(const std::string& path);

private:
    kStationLn& m_line;
    kScale m_scale;
    bool m_bMetric;
};
