#include "SystemContent.h"
#include "DrawingTemplates.h"
#include "MeasurementToolSets.h"
#include "PaletteLabels.h"
#include "ShippedProfile.h"
#include "StreetToolSets.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "content/symbols/SymbolSets.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/CProfile.h"
#include "platform/profile/ProfileFolders.h"
#include <functional>

namespace {

// The shipped profile in use, with settings of its own, while the content is written:
// whatever the writers read comes from it (its defaults, as a fresh installation has).
class ShippedProfileInUse
{
public:
    ShippedProfileInUse(kEnvironment& base, const std::string& path)
        : m_settings(CProfile(path)), m_environment(&base)
    {
        m_settings.UseOnlyTheProfileSet();
        m_environment.SetSettings(&m_settings);
        m_environment.EnterModule();
    }
    ShippedProfileInUse(const ShippedProfileInUse&) = delete;
    kSettings& Settings() { return m_settings; }
    // What the content's drawings are made with: the given environment with the settings
    // above.
    kEnvironment& Environment() { return m_environment; }
    ShippedProfileInUse& operator=(const ShippedProfileInUse&) = delete;

private:
    kSettings m_settings;
    // The module's while the content is written: over the one given, with the settings
    // above.
    kEnvironment m_environment;
};

// The symbol sets, and the "Symbols" and "DVSymbols" groups that list them.
bool WriteSymbolGroups(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile)
{
    std::vector<SymbolProfileEntry> entries;
    std::string error;
    if (!WriteSymbolSets(environment, systemFolder, entries, error))
        return false;
    for (const SymbolProfileEntry& entry : entries)
        profile.Add({entry.section, entry.key, entry.value});
    return true;
}

} // namespace

bool WriteSystemContent(kEnvironment& environment, const std::string& systemFolder, std::string& error)
{
    if (!CreateFolder(systemFolder)) {
        error = "cannot make the folder " + systemFolder;
        return false;
    }
    const std::string profilePath = systemFolder + "\\" + DeliverableProfileFileName(Deliverable::DesktopProgram);
    ShippedProfile profile;
    if (!profile.Write(profilePath)) {
        error = "cannot write " + profilePath;
        return false;
    }
    {
        ShippedProfileInUse inUse(environment, profilePath);
        const struct
        {
            const char* what;
            bool (*write)(kEnvironment&, const std::string&, ShippedProfile&);
        } writers[] = {
            {"the drawing templates", WriteDrawingTemplates},
            {"the street tool sets", WriteStreetToolSets},
            {"the symbol sets", WriteSymbolGroups},
            {"the label file", WriteLabelFile},
            {"the measurement tool sets", WriteMeasurementToolSets},
            {"the palette captions", WritePaletteHeaders},
        };
        for (const auto& writer : writers) {
            if (!writer.write(inUse.Environment(), systemFolder, profile)) {
                error = std::string("cannot write ") + writer.what;
                return false;
            }
        }
    }
    // Written again last: the settings store probes the file it reads from. The controls
    // ship the same lists under their own profile names.
    for (Deliverable kind : {Deliverable::DesktopProgram, Deliverable::Control, Deliverable::InternetControl}) {
        const std::string path = systemFolder + "\\" + DeliverableProfileFileName(kind);
        if (!profile.Write(path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}
