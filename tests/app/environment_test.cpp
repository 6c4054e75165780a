/*
 * Drives PrepareEnvironment over temporary program, disc and Windows folders with a file-backed
 * Registry. Every dialog and installer callback is scripted, and every call is recorded. The tests
 * check how the program and data folders come from the product key or a command-line override, and
 * that the control is copied into the system folder once. They also check that the Flash class
 * registration is written at each run, and how the Flash and PDF-reader checks ask, start
 * installers, wait or end the process. DataFolderArgument is checked apart, over plain argument
 * lists.
 */
#include "app/startup/environment.h"
#include "platform/builtin_components.h"
#include "platform/gbk_codec.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace yx {
namespace {

using test::TempDir;

// One recorded startProgram call, so a test can check the installer path, parameters and window
// mode.
struct StartedProgram {
    std::string file;
    std::string parameters;
    ShowCommand show;
};

// A start-up in temporary folders, with every dialog answer scripted and every call recorded.
class EnvironmentTest : public ::testing::Test
{
protected:
    // Lays out prog, disc and win/system under the temporary root and points setup at them, so
    // every path the start-up touches lies inside root. askFlash passes its 1-based question
    // number to flashAnswer, letting a test change the answer or the registry per question.
    EnvironmentTest()
    {
        std::filesystem::create_directories(root.path() / "prog");
        std::filesystem::create_directories(root.path() / "disc");
        std::filesystem::create_directories(root.path() / "win" / "system");
        setup.programFile = root.file("prog/yunxiu");
        setup.windowsDir = root.file("win");
        setup.systemDir = root.file("win/system");
        setup.callbacks.startProgram = [this](const std::string &file, const std::string &parameters, ShowCommand show) {
            started.push_back({file, parameters, show});
            return true;
        };
        setup.callbacks.askFlash = [this](const std::string &text, const std::string &caption) {
            flashQuestions.push_back(text + "|" + caption);
            return flashAnswer(static_cast<int>(flashQuestions.size()));
        };
        setup.callbacks.askAcrobat = [this](const std::string &text, const std::string &caption) {
            acrobatQuestions.push_back(text + "|" + caption);
            return acrobatAnswer;
        };
        // The second wait creates the reader key. A loop that waits until the key exists therefore
        // ends after exactly two waits, which OkStartsTheInstallerAndWaitsForItsKey expects.
        setup.callbacks.waitForInstaller = [this](const std::string &text) {
            installerWaits.push_back(text);
            if (installerWaits.size() == 2)
                registry.CreateKey(RegistryHive::LocalMachine, kAcrobatReaderKey);
        };
    }

    // Creates the product key under LocalMachine and writes each name and data pair into it.
    void SetProduct(const std::vector<std::pair<std::string, std::string>> &values)
    {
        RegistryKey key = registry.CreateKey(RegistryHive::LocalMachine, kProductKey);
        for (const auto &[name, data] : values)
            key.WriteString(name, data);
    }

    // The state of a machine where the platform layer has run: both components registered.
    void RegisterComponents() { RegisterBuiltInComponents(registry); }

    // Each call runs the whole start-up again against the same registry, setup and values. The
    // copy-once and rewritten-registration tests rely on this.
    EnvironmentOutcome Run() { return PrepareEnvironment(setup, values); }

    // Reads the default value of a sub-key of the Flash class key. The tests rely on '<missing>'
    // staying when the key has no default value, to tell created but empty keys apart.
    std::string DefaultValue(const std::string &subKey)
    {
        RegistryKey key = registry.OpenKey(RegistryHive::ClassesRoot, std::string(kFlashClassKey) + subKey);
        std::string value = "<missing>";
        key.ReadString("", value);
        return value;
    }

    TempDir root;
    // registry is built from root's path and setup from registry. Members are initialised in
    // declaration order, so these three must stay in this order.
    Registry registry{root.file("registry.json")};
    EnvironmentSetup setup{registry};
    ProcessValues values;

    std::vector<StartedProgram> started;
    std::vector<std::string> flashQuestions;
    std::vector<std::string> acrobatQuestions;
    std::vector<std::string> installerWaits;
    // Both answers default to Abort, so a test that reaches a question without setting an answer
    // ends the process.
    std::function<EnvironmentAnswer(int)> flashAnswer = [](int) { return EnvironmentAnswer::Abort; };
    EnvironmentAnswer acrobatAnswer = EnvironmentAnswer::Abort;
};

// Without the product key both folders are the program's own folder with a trailing slash, and
// tempDir is TEMP under the Windows folder.
TEST_F(EnvironmentTest, WithoutTheProductKeyBothFoldersAreTheProgramsFolder)
{
    RegisterComponents();
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_EQ(values.programDir, root.dir() + "prog/");
    EXPECT_EQ(values.dataDir, root.dir() + "prog/");
    EXPECT_EQ(values.tempDir, root.dir() + "win/TEMP/");
    EXPECT_FALSE(values.pageImagesEnabled);
    // Opening without create leaves the key absent.
    EXPECT_FALSE(registry.KeyExists(RegistryHive::LocalMachine, kProductKey));
}

TEST_F(EnvironmentTest, TheProductKeyGivesTheFolders)
{
    RegisterComponents();
    SetProduct({{"AppPath", "/opt/yunxiu"}, {"ScrPath", "/media/cdrom"}});
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_EQ(values.programDir, "/opt/yunxiu/");
    EXPECT_EQ(values.dataDir, "/media/cdrom/");
}

// With AppPath alone, the missing ScrPath still gets the trailing slash and becomes '/'.
TEST_F(EnvironmentTest, MissingValuesUnderTheProductKeyGiveJustASlash)
{
    RegisterComponents();
    SetProduct({{"AppPath", "/opt/yunxiu"}});
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_EQ(values.programDir, "/opt/yunxiu/");
    EXPECT_EQ(values.dataDir, "/");
}

// The override is taken as a folder and ends in a slash, while the program folder still comes from
// AppPath.
TEST_F(EnvironmentTest, ADataFolderFromTheCommandLineWinsOverTheRegistry)
{
    RegisterComponents();
    SetProduct({{"AppPath", "/opt/yunxiu"}, {"ScrPath", "/media/cdrom"}});
    setup.dataDirOverride = root.file("disc");
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_EQ(values.programDir, "/opt/yunxiu/");
    EXPECT_EQ(values.dataDir, root.dir() + "disc/");
}

// The first run copies the disc's control, including its embedded zero byte, into the system
// folder. The second run finds the copy there and leaves it, so the first content stays. With the
// control present no Flash question or installer follows.
TEST_F(EnvironmentTest, TheControlIsCopiedFromTheDataFolderOnlyOnce)
{
    RegisterComponents();
    setup.dataDirOverride = root.file("disc");
    root.write("disc/MLFlash.OCX", std::string("first\0copy", 10));
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_EQ(root.read("win/system/MLFlash.OCX"), root.read("disc/MLFlash.OCX"));

    root.write("disc/MLFlash.OCX", std::string("second"));
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    const auto copy = root.read("win/system/MLFlash.OCX");
    EXPECT_EQ(std::string(copy.begin(), copy.end()), std::string("first\0copy", 10));
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(flashQuestions.empty());
}

// With no control on the disc nothing is copied or asked, yet InprocServer32 still names the
// system-folder path.
TEST_F(EnvironmentTest, AMissingControlOnTheDiscIsNotReported)
{
    RegisterComponents();
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_FALSE(std::filesystem::exists(root.file("win/system/MLFlash.OCX")));
    EXPECT_TRUE(flashQuestions.empty());
    EXPECT_EQ(DefaultValue("\\InprocServer32"), root.dir() + "win/system/MLFlash.OCX");
}

// With no control in the system folder and no Flash key, the program folder's Install6.exe starts
// once, hidden, with /Q. Each Ok checks the key again. The script creates the key at the third
// answer, so exactly three questions are asked.
TEST_F(EnvironmentTest, WithoutTheFlashKeyTheInstallerRunsAndOkAsksAgainUntilItIsThere)
{
    flashAnswer = [this](int question) {
        if (question == 3) // the installer has finished by the third question
            registry.CreateKey(RegistryHive::LocalMachine, kFlashInstalledKey);
        return EnvironmentAnswer::Ok;
    };
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].file, root.dir() + "prog/Install6.exe");
    EXPECT_EQ(started[0].parameters, "/Q");
    EXPECT_EQ(started[0].show, ShowCommand::Hidden);
    ASSERT_EQ(flashQuestions.size(), 3u);
    EXPECT_EQ(flashQuestions[0],
              Gbk("Windows系统中缺少“Flash Player ActiveX Control”或版本太低，本系统试图加载Flash Player驱动。"
                  "请点击按钮“确认”，否则将无法进入本系统！|测试Flash Player驱动"));
    EXPECT_EQ(values.tempDir, root.dir() + "win/TEMP/");
}

// The default Abort at the first question ends the process before any class key is written.
TEST_F(EnvironmentTest, AbortAtTheFlashQuestionEndsTheProcessBeforeRegistering)
{
    ASSERT_EQ(Run(), EnvironmentOutcome::EndProcess);
    EXPECT_EQ(flashQuestions.size(), 1u);
    EXPECT_FALSE(registry.KeyExists(RegistryHive::ClassesRoot, kFlashClassKey));
}

// With no askFlash there is no answer that could make the key appear, so a missing key ends the
// process.
TEST_F(EnvironmentTest, WithNobodyToAskAMissingFlashKeyEndsTheProcessInsteadOfWaitingForever)
{
    setup.callbacks.askFlash = nullptr;
    EXPECT_EQ(Run(), EnvironmentOutcome::EndProcess);
}

// No components are registered here, yet a control already in the system folder skips the Flash
// key check entirely.
TEST_F(EnvironmentTest, AControlAlreadyInTheSystemFolderSkipsTheFlashKeyTest)
{
    root.write("win/system/MLFlash.OCX", std::string("installed"));
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(flashQuestions.empty());
}

// Nine default values, eight empty keys and ThreadingModel Apartment are expected under the class
// key. The ProgID overwritten between runs is back after the next run, so the registration is
// written at every start.
TEST_F(EnvironmentTest, TheClassRegistrationIsWrittenAtEveryStart)
{
    RegisterComponents();
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    const std::string control = root.dir() + "win/system/MLFlash.OCX";
    const std::pair<std::string, std::string> set[] = {
        {"", "Shockwave Flash Object"},
        {"\\ProgID", "ShockwaveFlash.ShockwaveFlash.1"},
        {"\\VersionIndependentProgID", "ShockwaveFlash.ShockwaveFlash"},
        {"\\InprocServer32", control},
        {"\\ToolboxBitmap32", control},
        {"\\MiscStatus", "0"},
        {"\\MiscStatus\\1", "131473"},
        {"\\TypeLib", "{D27CDB6B-AE6D-11cf-96B8-444553540000}"},
        {"\\Version", "1.0"},
    };
    for (const auto &[subKey, value] : set)
        EXPECT_EQ(DefaultValue(subKey), value) << subKey;
    const char *created[] = {"\\Control", "\\Programmable", "\\EnableFullPage", "\\EnableFullPage\\.SPL",
                             "\\EnableFullPage\\.SWF", "\\Implemented Categories",
                             "\\Implemented Categories\\{7DD95802-9882-11CF-9FA9-00AA006C42C4}",
                             "\\Implemented Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}"};
    for (const char *subKey : created) {
        EXPECT_TRUE(registry.KeyExists(RegistryHive::ClassesRoot, std::string(kFlashClassKey) + subKey)) << subKey;
        EXPECT_EQ(DefaultValue(subKey), "<missing>") << subKey;
    }
    std::string threading;
    EXPECT_TRUE(registry.OpenKey(RegistryHive::ClassesRoot, std::string(kFlashClassKey) + "\\InprocServer32")
                    .ReadString("ThreadingModel", threading));
    EXPECT_EQ(threading, "Apartment");

    registry.OpenKey(RegistryHive::ClassesRoot, std::string(kFlashClassKey) + "\\ProgID").WriteString("", "changed");
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_EQ(DefaultValue("\\ProgID"), "ShockwaveFlash.ShockwaveFlash.1");
}

// The registry file would lie under a plain file, so no registry key can be written there. With
// the control present the start-up still continues.
TEST_F(EnvironmentTest, AnUnwritableRegistryIsSkippedSilently)
{
    root.write("blocked", std::string("a file, not a folder"));
    EnvironmentSetup blocked(Registry(root.file("blocked") + "/registry.json"));
    blocked.programFile = setup.programFile;
    blocked.windowsDir = setup.windowsDir;
    blocked.systemDir = setup.systemDir;
    root.write("win/system/MLFlash.OCX", std::string("installed"));
    EXPECT_EQ(PrepareEnvironment(blocked, values), EnvironmentOutcome::Continue);
}

// Page images are turned on by neither the switch nor a PageImages value here, so the reader
// question must never be asked and its key never created.
TEST_F(EnvironmentTest, WithPageImagesOffThePdfReaderIsNeverAskedFor)
{
    // The start-screen control is there, the PDF reader is not.
    registry.CreateKey(RegistryHive::LocalMachine, kFlashInstalledKey);
    setup.callbacks.askAcrobat = [](const std::string &, const std::string &) {
        ADD_FAILURE() << "asked for the PDF reader";
        return EnvironmentAnswer::Abort;
    };
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_FALSE(values.pageImagesEnabled);
    EXPECT_FALSE(registry.KeyExists(RegistryHive::LocalMachine, kAcrobatReaderKey));
}

// Flash is fully present, the data folder is the disc and page images are switched on, so each
// derived test starts at the PDF-reader question.
class PdfReaderTest : public EnvironmentTest
{
protected:
    PdfReaderTest()
    {
        registry.CreateKey(RegistryHive::LocalMachine, kFlashInstalledKey);
        root.write("win/system/MLFlash.OCX", std::string("installed"));
        setup.dataDirOverride = root.file("disc");
        setup.pageImagesSwitch = true;
    }
};

// Ignore turns page images off, but start-up continues; tempDir is still set.
TEST_F(PdfReaderTest, IgnoreSwitchesPageImagesOff)
{
    acrobatAnswer = EnvironmentAnswer::Ignore;
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_FALSE(values.pageImagesEnabled);
    ASSERT_EQ(acrobatQuestions.size(), 1u);
    EXPECT_EQ(acrobatQuestions[0],
              Gbk("Windows系统中缺少“Acrobat Reader”阅读器或版本太低！\r\n本光盘中含有版式内容，如需要阅读版式内容，\r\n"
                  "则必须先安装Acrobat Reader 4.0(或以上) 阅读器(简称版式阅读器)。\r\n点击按钮“确认”:开始安装版式阅读器；\r\n"
                  "        “终止”:退出本系统，不继续运行；\r\n        “忽略”:不阅读版式内容，进入本系统。|墨澜数字书库"));
    EXPECT_EQ(values.tempDir, root.dir() + "win/TEMP/");
}

TEST_F(PdfReaderTest, AbortEndsTheProcess)
{
    acrobatAnswer = EnvironmentAnswer::Abort;
    EXPECT_EQ(Run(), EnvironmentOutcome::EndProcess);
}

// Ok starts the disc's ARCHS.EXE shown normally with no parameters, then waits until the reader
// key exists. The fixture creates the key on the second wait, so page images stay on.
TEST_F(PdfReaderTest, OkStartsTheInstallerAndWaitsForItsKey)
{
    acrobatAnswer = EnvironmentAnswer::Ok;
    root.write("disc/ARCHS.EXE", std::string("installer"));
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].file, root.dir() + "disc/ARCHS.EXE");
    EXPECT_EQ(started[0].parameters, "");
    EXPECT_EQ(started[0].show, ShowCommand::Normal);
    ASSERT_EQ(installerWaits.size(), 2u);
    EXPECT_EQ(installerWaits[0], Gbk("正在安装版式阅读器，等待安装完毕后点击“确认”按钮！"));
    EXPECT_TRUE(values.pageImagesEnabled);
}

// Without ARCHS.EXE on the disc, Ok starts nothing and waits for nothing, yet page images stay on.
TEST_F(PdfReaderTest, OkWithoutAnInstallerGoesOnWithPageImages)
{
    acrobatAnswer = EnvironmentAnswer::Ok;
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(installerWaits.empty());
    EXPECT_TRUE(values.pageImagesEnabled);
}

// None, from a closed question, starts nothing even with an installer present and leaves page
// images on.
TEST_F(PdfReaderTest, ClosingTheQuestionWithoutAnAnswerChangesNothing)
{
    acrobatAnswer = EnvironmentAnswer::None;
    root.write("disc/ARCHS.EXE", std::string("installer"));
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_EQ(acrobatQuestions.size(), 1u);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(values.pageImagesEnabled);
}

TEST_F(PdfReaderTest, APresentReaderAsksNothing)
{
    registry.CreateKey(RegistryHive::LocalMachine, kAcrobatReaderKey);
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_TRUE(acrobatQuestions.empty());
    EXPECT_TRUE(values.pageImagesEnabled);
}

// PageImages '1' under the product key turns page images on. Setting pageImagesSwitch to false
// then turns them off at the next run, so the switch decides over the registry value.
TEST_F(EnvironmentTest, PageImagesAreSwitchedOnByTheRegistryAndTheEnvironmentWins)
{
    RegisterComponents();
    SetProduct({{"AppPath", root.file("prog")}, {"ScrPath", root.file("disc")}, {"PageImages", "1"}});
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_TRUE(values.pageImagesEnabled);

    setup.pageImagesSwitch = false;
    ASSERT_EQ(Run(), EnvironmentOutcome::Continue);
    EXPECT_FALSE(values.pageImagesEnabled);
}

// Skips '-' options and takes the first other argument, folds './' and '../' lexically, makes a
// relative path absolute from the current folder and ends it with a slash. Only options and empty
// arguments give an empty string.
TEST(DataFolderArgument, TakesTheFirstArgumentThatIsNotAnOption)
{
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"-reverse", ""}, ""},
        {{"/media/disc"}, "/media/disc/"},
        {{"/media/disc/"}, "/media/disc/"},
        {{"--verbose", "/a/./b/../c", "/second"}, "/a/c/"},
        {{"disc"}, cwd + "/disc/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataFolderArgument(c.arguments), c.expected) << testing::PrintToString(c.arguments);
}

} // namespace
} // namespace yx
