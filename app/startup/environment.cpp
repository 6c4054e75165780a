/*
 * Runs before any window and fills the process values in a fixed order: folders, copy and install
 * of the start-screen control, its class registration, then the PDF-reader check. The first step
 * that reports false makes PrepareEnvironment return EndProcess. Later steps build paths from the
 * folders FixFolders set, so it must run first. Registry access goes through setup.registry, and
 * dialogs and program starts go through setup.callbacks, so no step needs a GUI.
 * SystemEnvironmentSetup builds the setup for a real run, and DataFolderArgument turns a command
 * line into a data folder.
 */
#include "app/startup/environment.h"

#include "platform/builtin_components.h"
#include "platform/gbk_codec.h"
#include "platform/program_file.h"
#include "platform/special_folders.h"
#include "store/block_coding.h"
#include "store/buffer_stream.h"

#include <cstdlib>
#include <filesystem>

namespace yx {

namespace {

constexpr const char *kFlashControlFile = "MLFlash.OCX";
constexpr const char *kFlashInstaller = "Install6.exe";
constexpr const char *kAcrobatInstaller = "ARCHS.EXE";
constexpr const char *kPageImagesValue = "PageImages";

std::string FlashMissingText()
{
    return Gbk("Windows系统中缺少“Flash Player ActiveX Control”或版本太低，本系统试图加载Flash Player驱动。"
               "请点击按钮“确认”，否则将无法进入本系统！");
}

std::string AcrobatMissingText()
{
    return Gbk("Windows系统中缺少“Acrobat Reader”阅读器或版本太低！\r\n"
               "本光盘中含有版式内容，如需要阅读版式内容，\r\n"
               "则必须先安装Acrobat Reader 4.0(或以上) 阅读器(简称版式阅读器)。\r\n"
               "点击按钮“确认”:开始安装版式阅读器；\r\n"
               "        “终止”:退出本系统，不继续运行；\r\n"
               "        “忽略”:不阅读版式内容，进入本系统。");
}

std::string AcrobatInstallingText()
{
    return Gbk("正在安装版式阅读器，等待安装完毕后点击“确认”按钮！");
}

bool FileExists(const std::string &fileName)
{
    std::error_code ec;
    // The error_code overload makes an unreadable path count as missing instead of throwing.
    return std::filesystem::exists(fileName, ec);
}

std::string WithSlash(std::string folder)
{
    // An empty folder becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

bool StartProgram(const EnvironmentCallbacks &callbacks, const std::string &file, const std::string &parameters,
                  ShowCommand show)
{
    // An empty starter counts as a failed start; every caller here ignores the result.
    return callbacks.startProgram && callbacks.startProgram(file, parameters, show);
}

// Step 1: the folders from the product key, or the program's own folder.
void FixFolders(const EnvironmentSetup &setup, ProcessValues &values)
{
    // Starts from the edition default, which the registry value and then the environment switch
    // may replace.
    values.pageImagesEnabled = kEditionPageImages;
    if (RegistryKey product = setup.registry.OpenKey(RegistryHive::LocalMachine, kProductKey)) {
        std::string appPath;
        std::string scrPath;
        product.ReadString("AppPath", appPath);
        product.ReadString("ScrPath", scrPath);
        // The folders are whatever the reads leave in the strings, plus '/': AppPath "C:/Yx" gives
        // "C:/Yx/".
        values.programDir = appPath + '/';
        values.dataDir = scrPath + '/';
        std::string pageImages;
        // Only a value that is present changes the default; any text other than "1" switches page
        // images off.
        if (product.ReadString(kPageImagesValue, pageImages))
            values.pageImagesEnabled = pageImages == "1";
    } else {
        values.dataDir = FolderOf(setup.programFile);
        values.programDir = values.dataDir;
    }
    // The command-line folder replaces only the data folder; programDir keeps its registry or
    // program-folder value.
    if (!setup.dataDirOverride.empty())
        values.dataDir = WithSlash(setup.dataDirOverride);
    // Applied last, so the environment variable wins over both the edition default and the
    // registry.
    if (setup.pageImagesSwitch)
        values.pageImagesEnabled = *setup.pageImagesSwitch;
}

// Step 2: copy the start-screen control into the system folder and, when it is not installed,
// run its installer and wait for its key. False when the user chose Abort.
bool EnsureFlashControl(const EnvironmentSetup &setup, const ProcessValues &values)
{
    const std::string systemCopy = setup.systemDir + '/' + kFlashControlFile;
    // Once the copy exists, the step ends before the installed-key check, so the installer is not
    // started.
    if (FileExists(systemCopy))
        return true;

    // The control is copied from the data folder; an empty result skips the copy and goes on to
    // the key check.
    const ByteArray control = LoadFileBytes(values.dataDir + kFlashControlFile, bcNone);
    if (!control.empty())
        TBufferStream(1, control).SaveToFile(systemCopy, bcNone); // a failed copy is not reported

    if (setup.registry.KeyExists(RegistryHive::LocalMachine, kFlashInstalledKey))
        return true;
    // Starts the installer hidden and does not wait; the loop below polls the key instead.
    StartProgram(setup.callbacks, values.dataDir + kFlashInstaller, "/Q", ShowCommand::Hidden);
    // After each answer the key is checked again. OK and a closed dialog (None) both lead to
    // another check; only Abort or a missing callback gives up.
    while (!setup.registry.KeyExists(RegistryHive::LocalMachine, kFlashInstalledKey)) {
        if (!setup.callbacks.askFlash)
            return false;
        if (setup.callbacks.askFlash(FlashMissingText(), Gbk("测试Flash Player驱动")) == EnvironmentAnswer::Abort)
            return false;
    }
    return true;
}

// Step 3: the class registration of the start-screen control, written at every start.
void RegisterFlashClass(const EnvironmentSetup &setup)
{
    // Each row names a subkey of the class key; rows with set false are only created and get no
    // value.
    struct Row {
        const char *subKey;
        bool set;
        std::string value;
    };
    const std::string controlFile = setup.systemDir + '/' + kFlashControlFile;
    const Row rows[] = {
        {"", true, "Shockwave Flash Object"},
        {"ProgID", true, "ShockwaveFlash.ShockwaveFlash.1"},
        {"VersionIndependentProgID", true, "ShockwaveFlash.ShockwaveFlash"},
        {"InprocServer32", true, controlFile},
        {"Control", false, {}},
        {"Programmable", false, {}},
        {"ToolboxBitmap32", true, controlFile},
        {"MiscStatus", true, "0"},
        {"MiscStatus\\1", true, "131473"},
        {"TypeLib", true, "{D27CDB6B-AE6D-11cf-96B8-444553540000}"},
        {"Version", true, "1.0"},
        {"EnableFullPage", false, {}},
        {"EnableFullPage\\.SPL", false, {}},
        {"EnableFullPage\\.SWF", false, {}},
        {"Implemented Categories", false, {}},
        {"Implemented Categories\\{7DD95802-9882-11CF-9FA9-00AA006C42C4}", false, {}},
        {"Implemented Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}", false, {}},
    };
    for (const Row &row : rows) {
        // The empty subKey stands for the class key itself; "MiscStatus\\1" gives kFlashClassKey +
        // "\\MiscStatus\\1".
        std::string path = kFlashClassKey;
        if (*row.subKey)
            path += std::string("\\") + row.subKey;
        RegistryKey key = setup.registry.CreateKey(RegistryHive::ClassesRoot, path);
        if (!key || !row.set)
            continue; // a key that cannot be opened is skipped
        key.WriteString("", row.value);
        // Only the in-process server row also gets the threading model.
        if (std::string_view(row.subKey) == "InprocServer32")
            key.WriteString("ThreadingModel", "Apartment");
    }
}

// Step 4: the PDF reader, only asked for while page images are offered. False on Abort.
bool EnsurePdfReader(const EnvironmentSetup &setup, ProcessValues &values)
{
    // With page images off, the reader is neither checked nor offered.
    if (!values.pageImagesEnabled)
        return true;
    if (setup.registry.KeyExists(RegistryHive::LocalMachine, kAcrobatReaderKey))
        return true;

    // A missing callback answers Ignore, which switches page images off for this run.
    const EnvironmentAnswer answer = setup.callbacks.askAcrobat
                                         ? setup.callbacks.askAcrobat(AcrobatMissingText(), Gbk("墨澜数字书库"))
                                         : EnvironmentAnswer::Ignore;
    switch (answer) {
    case EnvironmentAnswer::Ok: {
        const std::string installer = values.dataDir + kAcrobatInstaller;
        // Without an installer in the data folder the run goes on and page images stay enabled.
        if (!FileExists(installer))
            return true;
        StartProgram(setup.callbacks, installer, "", ShowCommand::Normal);
        // Each dismissed message box leads to another key check. Without the callback the wait
        // ends after one check, even if the reader is still missing.
        while (!setup.registry.KeyExists(RegistryHive::LocalMachine, kAcrobatReaderKey)) {
            if (!setup.callbacks.waitForInstaller)
                break;
            setup.callbacks.waitForInstaller(AcrobatInstallingText());
        }
        return true;
    }
    case EnvironmentAnswer::Abort:
        return false;
    case EnvironmentAnswer::Ignore:
        // Turning page images off here keeps the rest of the run from offering them.
        values.pageImagesEnabled = false;
        return true;
    // A closed dialog keeps page images on and goes on; the question is not asked again.
    case EnvironmentAnswer::None:
        return true;
    }
    return true;
}

std::optional<bool> PageImagesFromEnvironment()
{
    // Unset or empty leaves the choice to the registry or default; any other value but "0"
    // switches on, so "yes" gives true.
    const char *value = std::getenv("YUNXIU_PAGE_IMAGES");
    if (!value || !*value)
        return std::nullopt;
    return std::string_view(value) != "0";
}

} // namespace

EnvironmentOutcome PrepareEnvironment(const EnvironmentSetup &setup, ProcessValues &values)
{
    FixFolders(setup, values);
    if (!EnsureFlashControl(setup, values))
        return EnvironmentOutcome::EndProcess;
    RegisterFlashClass(setup);
    if (!EnsurePdfReader(setup, values))
        return EnvironmentOutcome::EndProcess;
    // Set only on Continue; windowsDir has no trailing '/', so "/TEMP/" completes the path.
    values.tempDir = setup.windowsDir + "/TEMP/";
    return EnvironmentOutcome::Continue;
}

EnvironmentSetup SystemEnvironmentSetup(const std::string &dataDirOverride, EnvironmentCallbacks callbacks)
{
    // A starter supplied by the caller is kept; ShellExecute fills in only an empty one.
    if (!callbacks.startProgram)
        callbacks.startProgram = ShellExecute;
    EnvironmentSetup setup(SystemRegistry());
    setup.programFile = RunningProgramFile();
    setup.windowsDir = SpecialFolderPath(sfWindows, true);
    setup.systemDir = SpecialFolderPath(sfSystem, true);
    setup.dataDirOverride = dataDirOverride;
    setup.pageImagesSwitch = PageImagesFromEnvironment();
    setup.callbacks = std::move(callbacks);
    return setup;
}

std::string DataFolderArgument(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments) {
        // Empty arguments and options are skipped; only the first remaining argument counts.
        if (argument.empty() || argument.front() == '-')
            continue;
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::absolute(argument, ec);
        // If the absolute path cannot be formed, the argument is used as given.
        if (ec)
            folder = argument;
        // With current folder "/mnt", "data/./x" gives "/mnt/data/x/".
        return WithSlash(folder.lexically_normal().string());
    }
    return {};
}

} // namespace yx
