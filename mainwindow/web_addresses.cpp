/*
 * Looks up a tool-strip command by exact, case-sensitive comparison with the two upper-case
 * command names, returning the matching address.
 */
#include "mainwindow/web_addresses.h"

#include <cstring>

namespace yx {

const char *ToolStripAddress(const char *upperCaseCommand)
{
    if (std::strcmp(upperCaseCommand, kMakerCommand) == 0)
        return kMakerWebAddress;
    if (std::strcmp(upperCaseCommand, kPartnerCommand) == 0)
        return kPartnerWebAddress;
    return nullptr;
}

} // namespace yx
