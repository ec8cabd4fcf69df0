#pragma once
// What the street tests share: streets built by the full constructor at the figure tests'
// scale (24 units a foot), the kinds and patterns of their cross-sections, and a settings
// store of the test's own.
#include "tests/support/common/application/TestEnvironment.h"
#include "platform/profile/AppProfile.h"
#include "StripeTestSupport.h"

#include "SettingsWorld.h"
#include "common/application/kSettings.h"
#include "common/streets/kSCDiv.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kSCName.h"
#include "common/streets/kSCShldr.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kStrt.h"

#include <memory>
#include <string>
#include <vector>

// The settings the test writes, in temporary folders, in an environment of the test's own;
// the program's store comes back afterwards.
class OwnSettings
{
public:
    OwnSettings() { m_environment.SetSettings(&m_settings); }
    OwnSettings(const OwnSettings&) = delete;
    OwnSettings& operator=(const OwnSettings&) = delete;

    void Set(const std::string& key, const std::string& value)
    {
        m_settings.WriteString("StreetDefaults", key, value);
    }
    void SetIn(const std::string& section, const std::string& key, const std::string& value)
    {
        m_settings.WriteString(section, key, value);
    }
    kSettings& Store() { return m_settings; }

private:
    SettingsWorld m_world;
    kSettings m_settings{m_world.Profile()};
    TestEnvironment m_environment;
};

// A letter for each component: S stripe, H shoulder, L lane, B bike lane, D divider,
// N name label; a stripe adds its first segment's type (S1, S2, ...).
inline std::string Kinds(const kStCompList& list)
{
    std::string out;
    for (const auto& member : list.GetMembers()) {
        if (!out.empty())
            out += ' ';
        if (const auto* stripe = dynamic_cast<const kSCStrp*>(member.get())) {
            out += 'S';
            if (!stripe->Stripe().Patterns().IsEmpty())
                out += std::to_string(stripe->Stripe().Patterns()[0].type);
        } else if (const auto* lane = dynamic_cast<const kSCLane*>(member.get())) {
            out += lane->IsBikeLane() ? 'B' : 'L';
        } else if (dynamic_cast<const kSCShldr*>(member.get())) {
            out += 'H';
        } else if (const auto* divider = dynamic_cast<const kSCDiv*>(member.get())) {
            out += 'D' + std::to_string(divider->DividerType());
        } else if (dynamic_cast<const kSCName*>(member.get())) {
            out += 'N';
        } else {
            out += '?';
        }
    }
    return out;
}

inline std::vector<int> Ids(const kStCompList& list)
{
    std::vector<int> ids;
    for (const auto& member : list.GetMembers())
        ids.push_back(member->GetId());
    return ids;
}

// The member at the index in list order.
template <class T = kShape>
T* MemberAt(const kStCompList& list, size_t index)
{
    auto it = list.GetMembers().begin();
    std::advance(it, static_cast<long>(index));
    return dynamic_cast<T*>(it->get());
}

// A street along the x axis from (0, 0) to (1000, 0), its stripes' lengths from the store.
inline std::unique_ptr<kStrt> StraightStreet(kSettings& settings, int lanes, int laneWidth, int shoulders,
                                             int shoulderWidth)
{
    return std::make_unique<kStrt>(SPoint(0, 0), SPoint(1000, 0), kFigureScale, settings, lanes, laneWidth, shoulders,
                                   shoulderWidth);
}
