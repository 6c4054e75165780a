/*
 * Returns one static SettingsState, built on first call and shared by every caller.
 */
#include "app/startup/settings_state.h"

namespace yx {

SettingsState &Settings()
{
    static SettingsState state;
    return state;
}

} // namespace yx
