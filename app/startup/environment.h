#pragma once
// The start of every run, before any window: fixes the folders every file path is built from,
// makes sure the start-screen control is copied and registered and, in editions with page images,
// that the PDF reader is present. The dialogs it may show and the installers it may start come in
// as callbacks, so it runs (and is tested) without a GUI.
//
// Page images: this edition does not offer them (kEditionPageImages). They are switched on without
// rebuilding by the value "PageImages" = "1" under the product key in the registry, or by the
// environment variable YUNXIU_PAGE_IMAGES=1 (which wins over the registry; =0 switches them off).
#include "app/common/process_values.h"
#include "platform/registry.h"
#include "platform/shell_execute.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace yx {

inline constexpr bool kEditionPageImages = false;

inline constexpr const char *kProductKey = "SOFTWARE\\墨澜公司\\墨澜书库_年鉴类光盘";
inline constexpr const char *kFlashClassKey = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";

// None: the dialog was closed without one of its buttons; the question then has no effect (the
// start-screen question is asked again).
enum class EnvironmentAnswer { None, Ok, Abort, Ignore };

// Texts and captions are GBK. A callback left empty answers for a user who cannot be asked: Abort
// to the start-screen question, Ignore to the PDF-reader question; an empty installer wait ends
// the wait. An empty startProgram starts nothing.
struct EnvironmentCallbacks {
    // Warning with the buttons OK and Abort.
    std::function<EnvironmentAnswer(const std::string &text, const std::string &caption)> askFlash;
    // Warning with the buttons OK, Abort and Ignore.
    std::function<EnvironmentAnswer(const std::string &text, const std::string &caption)> askAcrobat;
    // The standard message box (OK only), shown while an installer runs.
    std::function<void(const std::string &text)> waitForInstaller;
    // Starts a program without waiting for it (ShellExecute in a real run).
    std::function<bool(const std::string &file, const std::string &parameters, ShowCommand show)> startProgram;
};

struct EnvironmentSetup {
    explicit EnvironmentSetup(Registry registryFile) : registry(std::move(registryFile)) {}

    Registry registry;
    std::string programFile;     // the running program; its folder is the fallback for both folders
    std::string windowsDir;      // no trailing '/'
    std::string systemDir;       // no trailing '/'
    std::string dataDirOverride; // a data folder named on the command line; empty: none
    std::optional<bool> pageImagesSwitch; // from YUNXIU_PAGE_IMAGES; wins over the registry
    EnvironmentCallbacks callbacks;
};

enum class EnvironmentOutcome { Continue, EndProcess };

// Fills values (folders ending in '/') and checks the components. EndProcess when the user chose
// Abort: the caller ends the process at once, writing nothing.
EnvironmentOutcome PrepareEnvironment(const EnvironmentSetup &setup, ProcessValues &values);

// The setup of a real run: the system registry, this program file, the platform layer's folders,
// YUNXIU_PAGE_IMAGES, and ShellExecute as the program starter.
EnvironmentSetup SystemEnvironmentSetup(const std::string &dataDirOverride, EnvironmentCallbacks callbacks);

// The data folder named on a command line (arguments without the program name): the first
// argument that is not an option. Absolute and ending in '/'; "" when there is none.
std::string DataFolderArgument(const std::vector<std::string> &arguments);

} // namespace yx
