/*
 * Keeps one list of pointers to the live seams: the constructor adds, the destructor removes, and
 * MissingFor searches in that order.
 */
#include "CSeam.h"
#include <algorithm>

namespace {

std::vector<const CSeam*>& Registry()
{
    // Built by the first seam's constructor, whichever file that is in, and therefore destroyed
    // after the static seams that still use it.
    static std::vector<const CSeam*> seams;
    return seams;
}

} // namespace

CSeam::CSeam(const char* name, Reach reach, std::initializer_list<UINT> commands, AtDefaultTest atDefault)
    : m_name(name), m_reach(reach), m_commands(commands), m_atDefault(atDefault)
{
    Registry().push_back(this);
}

CSeam::~CSeam()
{
    std::vector<const CSeam*>& seams = Registry();
    seams.erase(std::remove(seams.begin(), seams.end(), this), seams.end());
}

const std::vector<const CSeam*>& CSeam::All()
{
    return Registry();
}

const CSeam* CSeam::MissingFor(UINT command, const IServiceScope& scope)
{
    for (const CSeam* seam : Registry()) {
        const std::vector<UINT>& commands = seam->m_commands;
        // The command is matched first, so the default test runs only for seams it reaches.
        if (std::find(commands.begin(), commands.end(), command) != commands.end() && seam->IsAtDefault(scope))
            return seam;
    }
    return nullptr;
}
