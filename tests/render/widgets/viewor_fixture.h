#pragma once
// What the viewer tests share: a data set written for them (a long article of numbered one-line
// paragraphs, an article with a picture and a ruled table, a short one and one wider than the
// view), opened as the program's own with default settings, and the test program's main.
#include "app/common/process_values.h"
#include "app/startup/settings_state.h"
#include "platform/gbk_codec.h"
#include "platform/widgets/font_substitutions.h"
#include "render/render_state.h"
#include "render/widgets/viewor.h"
#include "store/data_set.h"
#include "tests/render/table_program_writer.h"
#include "tests/support/disc_writer.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

namespace yx::test {

enum ViewerArticle : std::int32_t {
    kLongArticle = 0,
    kPictureArticle = 1,
    kShortArticle = 2,
    kWideArticle = 3,
};

inline constexpr int kLongParagraphs = 300;
inline constexpr int kPictureWidth = 120;
inline constexpr int kPictureHeight = 80;

// Paragraph n (from 1) of the long article: short enough to stay on one line.
inline std::string LongParagraph(int n)
{
    return Gbk("第") + std::to_string(n) + Gbk("段：春眠不觉晓。");
}

inline DiscContent ViewerDisc()
{
    DiscContent disc;
    ArticleContent longArticle;
    longArticle.title = Gbk("长文");
    longArticle.authors = {0};
    for (int n = 1; n <= kLongParagraphs; ++n)
        longArticle.body += LongParagraph(n) + "\n";

    ArticleContent pictureArticle;
    pictureArticle.title = Gbk("图表");
    pictureArticle.body = Gbk("图前的段落") + "\n\x0c" "1\x0c" + Gbk("图后的段落") + "\n\x09" "2\x09" +
                          Gbk("表后的段落") + "\n";

    ArticleContent shortArticle;
    shortArticle.title = Gbk("短文");
    shortArticle.body = Gbk("只有一段。") + "\n";

    ArticleContent wideArticle;
    wideArticle.title = Gbk("宽表");
    wideArticle.body = "\x0b" + std::string(150, 'x') + "\n" + std::string(150, 'y') + "\x0b";

    disc.articles = {longArticle, pictureArticle, shortArticle, wideArticle};
    disc.authors = {Gbk("作者甲")};
    TreeEntry node;
    node.kind = 3;
    node.level = 1;
    node.caption = Gbk("全部");
    node.list1 = {0, 1, 2, 3};
    disc.sectionTree = {node};
    disc.dateTree = {node};

    IllustrationContent picture;
    picture.type = 3;
    picture.bytes = MakeBmp(TestPicture(kPictureWidth, kPictureHeight), 24, false);
    TableProgramWriter table(6, 2);
    table.Op(toTableStart).Row(2, 3, 2).Text("ab").Op(toCell).Text("cd").Op(toCell).Op(toTableEnd);
    IllustrationContent ruled;
    ruled.type = 1;
    ruled.bytes.assign(table.bytes.begin(), table.bytes.end());
    disc.illustrations = {picture, ruled};
    return disc;
}

// Writes the disc into dir, points the program's folders at it, resets the settings and the
// rendering state and opens the data set.
inline bool OpenViewerDisc(const TempDir &dir)
{
    WriteDisc(ViewerDisc(), dir.dir());
    ProcessValues &folders = Process();
    folders.programDir = dir.dir();
    folders.dataDir = dir.dir();
    folders.tempDir = dir.dir();
    folders.pageImagesEnabled = false;
    Settings().currentSettings = SettingsBlock{};
    ApplyDefaultSettings(Settings().currentSettings, dir.dir());
    RenderState() = TRenderState{};
    Messages messages;
    return OpenDataSet(messages);
}

// A viewer of the given size, shown.
inline std::unique_ptr<TViewor> ShownViewer(int width = 400, int height = 300)
{
    auto viewer = std::make_unique<TViewor>();
    viewer->resize(width, height);
    viewer->show();
    if (!QTest::qWaitForWindowExposed(viewer.get()))
        return nullptr;
    return viewer;
}

inline void SendWheel(QWidget &widget, int delta)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

inline void SendMouse(QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                      Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Presses at from, drags through to and releases there.
inline void Drag(QWidget &widget, QPoint from, QPoint to)
{
    SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        SendMouse(widget, QEvent::MouseMove, at, Qt::LeftButton);
    }
    SendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
}

// The lines of a copy buffer (each ends in CR LF).
inline std::vector<std::string> CopiedLines(const std::string &buffer)
{
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p < buffer.size()) {
        const std::size_t end = buffer.find("\r\n", p);
        if (end == std::string::npos) {
            lines.push_back(buffer.substr(p));
            break;
        }
        lines.push_back(buffer.substr(p, end - p));
        p = end + 2;
    }
    return lines;
}

template <typename TestObject>
int RunViewerTest(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InstallFontSubstitutions();
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace yx::test
