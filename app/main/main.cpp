// The reader's entry: environment, application object, single instance, then the two forms.
#include "app/dialogs/app_title.h"
#include "app/common/process_values.h"
#include "app/dialogs/message_form.h"
#include "app/splash_form.h"
#include "app/startup/environment.h"
#include "mainwindow/main_form.h"
#include "platform/font_config.h"
#include "platform/gbk_codec.h"
#include "platform/program_file.h"
#include "platform/single_instance.h"
#include "platform/widgets/font_substitutions.h"
#include "store/shared_bitmap.h"

#include <QApplication>

#include <string>
#include <vector>

namespace {

yx::EnvironmentAnswer AnswerOf(int modalResult)
{
    switch (modalResult) {
    case yx::mrOk:
        return yx::EnvironmentAnswer::Ok;
    case yx::mrAbort:
        return yx::EnvironmentAnswer::Abort;
    case yx::mrIgnore:
        return yx::EnvironmentAnswer::Ignore;
    default:
        return yx::EnvironmentAnswer::None;
    }
}

yx::EnvironmentCallbacks StartupDialogs()
{
    yx::EnvironmentCallbacks dialogs;
    dialogs.askFlash = [](const std::string &text, const std::string &caption) {
        return AnswerOf(yx::MessageDialog(yx::FromGbk(text), yx::FromGbk(caption), yx::mtWarning, 0,
                                          yx::Buttons({yx::mbOK, yx::mbAbort})));
    };
    dialogs.askAcrobat = [](const std::string &text, const std::string &caption) {
        return AnswerOf(yx::MessageDialog(yx::FromGbk(text), yx::FromGbk(caption), yx::mtWarning, 0,
                                          yx::Buttons({yx::mbOK, yx::mbAbort, yx::mbIgnore})));
    };
    dialogs.waitForInstaller = [](const std::string &text) { yx::ShowMessageBox(yx::FromGbk(text)); };
    return dialogs;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fontconfig reads its configuration once, when the first font is looked up.
    yx::UseShippedFontConfig(yx::FolderOf(yx::RunningProgramFile()));

    // The environment checks may need to ask the user, so the application object comes first;
    // it also takes its own options (-platform, -display, ...) out of the command line.
    QApplication app(argc, argv);
    yx::InstallFontSubstitutions();

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const yx::EnvironmentSetup setup =
        yx::SystemEnvironmentSetup(yx::DataFolderArgument(arguments), StartupDialogs());
    if (yx::PrepareEnvironment(setup, yx::Process()) == yx::EnvironmentOutcome::EndProcess)
        return 0;
    yx::SharedBitmap(); // the page-image bitmap, made here once for the whole run

    QApplication::setApplicationName(yx::ApplicationTitle());

    // A second launch ends here, quietly: no window, no message.
    yx::SingleInstanceLock instance(yx::ApplicationTitle());
    if (!instance.TryAcquire())
        return 0;

    yx::TfrmSplash splash;
    yx::TfrmMain mainForm(splash);
    splash.SetMainForm(&mainForm);
    splash.ShowMaximisedOnBlack();
    const int result = QApplication::exec();
    splash.SetMainForm(nullptr);
    return result;
}
