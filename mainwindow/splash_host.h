#pragma once
// What the main window asks of the splash form that stays behind it for the whole run.

namespace yx {

class TSplashHost
{
public:
    virtual ~TSplashHost() = default;

    // Starts the splash form's 10 ms start timer, which then shows the main window.
    virtual void EnableStartMainTimer() = 0;
    virtual void ShowSplash() = 0;
    virtual void HideSplash() = 0;
};

} // namespace yx
