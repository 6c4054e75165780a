// What the viewer shows and reports: articles and descriptions, events in order, history, item
// pictures, note clicks with the hand cursor, block selection into CopyBuffer, read failures.
#include "store/article_reader.h"
#include "store/messages.h"
#include "tests/render/widgets/viewor_fixture.h"

#include <QObject>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace yx;
using namespace yx::test;

namespace {

// A copied line without the first-line indent of its paragraph.
std::string Unindented(const std::string &line)
{
    // find_first_not_of gives npos for an empty or all-space line. The min with size turns that
    // into an empty result, so substr does not throw.
    return line.substr(std::min(line.size(), line.find_first_not_of(' ')));
}

// The paragraph number a copied line of the long article starts with, or -1.
int ParagraphNumber(const std::string &line)
{
    const std::string text = Unindented(line);
    const std::string prefix = Gbk("第");
    // rfind from position 0 can only match at the start, so this is a prefix test.
    if (text.rfind(prefix, 0) != 0)
        return -1;
    // atoi reads the digits after the prefix and stops at the first non-digit. With no digits it
    // gives 0, which callers reject by testing for > 0.
    return std::atoi(text.c_str() + prefix.size());
}

int ItemOfKind(const TSectionList &sections, int kind)
{
    // Returns the first section of that kind, or -1 if none matches.
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i].kind == kind)
            return static_cast<int>(i);
    return -1;
}

// The centre of a hotspot in the viewer's client coordinates.
QPoint ClientCentre(const TViewor &viewer, const THotspot &spot)
{
    // Hotspot rectangles are in band coordinates. Adding the band origin and subtracting the
    // scroll position puts the centre in the viewer's client area.
    const TPoint origin = viewer.BandOrigin();
    const TPoint scroll = viewer.ScrollPosition();
    return {(spot.rect.left + spot.rect.right) / 2 + origin.x - scroll.x,
            (spot.rect.top + spot.rect.bottom) / 2 + origin.y - scroll.y};
}

} // namespace

class TVieworContentTest : public QObject
{
    Q_OBJECT

private:
    // A fresh temporary directory for each test, opened as the viewer's disc in init.
    std::unique_ptr<TempDir> m_dir;

private slots:
    void init()
    {
        m_dir = std::make_unique<TempDir>();
        QVERIFY(OpenViewerDisc(*m_dir));
    }
    void cleanup()
    {
        // DataSet() is shared by every test, so it is emptied before the directory goes, and the
        // next init starts from nothing.
        DataSet() = TDataSet{};
        m_dir.reset();
    }

    void showArticleReadsAndReports()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        std::vector<std::string> events;
        std::string shownTitle;
        viewer->BeforeDisplay = [&](TViewor &, bool &canDisplay) {
            QVERIFY(canDisplay);
            events.push_back("before");
        };
        viewer->OnBlockChanged = [&](TViewor &) { events.push_back("block"); };
        viewer->AfterDisplay = [&](TViewor &, const TArticleRecord &, TZhaiYaoContent &content) {
            events.push_back("after");
            shownTitle = content.title;
        };
        // A leftover block must be dropped when the new article is shown: both buffers are checked
        // empty at the end.
        RenderState().CopyBuffer = "old";
        RenderState().SelectionBand = {{1, 2}, {3, 4}};
        viewer->ShowArticle(kLongArticle, true, {});
        // BeforeDisplay comes first, then OnBlockChanged for the dropped block, then AfterDisplay.
        QCOMPARE(events, (std::vector<std::string>{"before", "block", "after"}));
        QCOMPARE(shownTitle, Gbk("长文"));
        QVERIFY(viewer->ArticleMode());
        QCOMPARE(viewer->ArticleIndex(), kLongArticle);
        QCOMPARE(viewer->ArticleHeader().items[hiTitle], Gbk("长文"));
        // Each paragraph of the long article is one section.
        QCOMPARE(viewer->Sections().size(), std::size_t{kLongParagraphs});
        QVERIFY(RenderState().CopyBuffer.empty());
        QVERIFY(RenderState().SelectionBand.Empty());
    }

    void refusedDisplayChangesNothing()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kShortArticle, true, {});
        viewer->SetVertPosition(0);
        const TVieworCounters counters = viewer->Counters();
        bool afterCalled = false;
        // Refusing in BeforeDisplay must leave the shown article, History, header and both
        // counters as they were.
        viewer->BeforeDisplay = [](TViewor &, bool &canDisplay) { canDisplay = false; };
        viewer->AfterDisplay = [&](TViewor &, const TArticleRecord &, TZhaiYaoContent &) { afterCalled = true; };
        viewer->ShowArticle(kLongArticle, true, {});
        QVERIFY(!afterCalled);
        QCOMPARE(viewer->ArticleIndex(), kShortArticle);
        // Only the first call passed true, so History holds just that one visit.
        QCOMPARE(viewer->History().size(), std::size_t{1});
        QCOMPARE(viewer->ArticleHeader().items[hiTitle], Gbk("短文"));
        QCOMPARE(viewer->Counters().measures, counters.measures);
        QCOMPARE(viewer->Counters().renders, counters.renders);
    }

    void historyIsALogOfVisits()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->HistoryIndex(), -1);
        TSearchList conditions;
        conditions.Append(llAnd, ckBody, TStrSearchList{{llAnd, Gbk("春眠")}});
        // The second argument true records the visit in History, with the conditions given.
        viewer->ShowArticle(kLongArticle, true, conditions);
        viewer->ShowArticle(kPictureArticle, true, {});
        viewer->ShowArticle(kShortArticle, true, {});
        QCOMPARE(viewer->History().size(), std::size_t{3});
        QCOMPARE(viewer->HistoryIndex(), 2);
        QCOMPARE(viewer->History()[0].title, Gbk("长文"));
        QCOMPARE(viewer->History()[0].articleIndex, kLongArticle);
        QCOMPARE(viewer->History()[0].conditions.size(), std::size_t{1});
        QCOMPARE(viewer->History()[2].title, Gbk("短文"));

        // Back twice to the first entry, shown with its conditions, without a new entry.
        viewer->SetHistoryIndex(0);
        // first refers into History. Showing with false adds no entry, which this reference relies
        // on.
        const HistoryEntry &first = viewer->History()[0];
        viewer->ShowArticle(first.articleIndex, false, first.conditions);
        QCOMPARE(viewer->History().size(), std::size_t{3});
        QCOMPARE(viewer->HistoryIndex(), 0);
        QCOMPARE(viewer->ArticleIndex(), kLongArticle);
        QCOMPARE(viewer->Conditions().size(), std::size_t{1});
        // The hits of the stored conditions are marked.
        QVERIFY(!viewer->Sections()[0].highlights.empty());
        QVERIFY(!viewer->Sections()[0].highlights[0].empty());

        // Opening another article appends at the end.
        viewer->ShowArticle(kWideArticle, true, {});
        // Even from index 0, a new visit is appended after all three entries, and the later ones
        // are not cut off.
        QCOMPARE(viewer->History().size(), std::size_t{4});
        QCOMPARE(viewer->HistoryIndex(), 3);
        QCOMPARE(viewer->History()[3].title, Gbk("宽表"));

        // Out of range indexes are refused.
        viewer->SetHistoryIndex(4);
        // Index 4 equals the size, so it is refused like -1.
        QCOMPARE(viewer->HistoryIndex(), 3);
        viewer->SetHistoryIndex(-1);
        QCOMPARE(viewer->HistoryIndex(), 3);
    }

    void currentArticleAgain()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        int afters = 0;
        viewer->AfterDisplay = [&](TViewor &, const TArticleRecord &, TZhaiYaoContent &) { ++afters; };
        // Nothing shown yet: nothing to show again.
        viewer->ShowArticle(-1, false, {});
        // With no article shown yet, index -1 does nothing and AfterDisplay is not called.
        QCOMPARE(afters, 0);
        TSearchList conditions;
        conditions.Append(llAnd, ckBody, TStrSearchList{{llAnd, Gbk("春眠")}});
        viewer->ShowArticle(kLongArticle, false, conditions);
        Settings().currentSettings.DisplayScale = 2.0;
        // Index -1 shows the current article again, here after a scale change. It keeps the stored
        // conditions even though the list passed is empty.
        viewer->ShowArticle(-1, false, {});
        QCOMPARE(afters, 2);
        QCOMPARE(viewer->ArticleIndex(), kLongArticle);
        QCOMPARE(viewer->Conditions().size(), std::size_t{1});
        QVERIFY(!viewer->Sections()[0].highlights[0].empty());
        // No call passed true, so nothing entered History.
        QVERIFY(viewer->History().empty());
    }

    void showTextKeepsTheTitle()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kShortArticle, false, {});
        RenderState().CopyBuffer = "old";
        // The title between the w's goes to TextTitle, not the article header. Each line becomes
        // one body section, and the trailing newline adds none.
        viewer->ShowText(Gbk("w本栏说明w第一段\n第二段\n"));
        QVERIFY(!viewer->ArticleMode());
        QCOMPARE(viewer->TextTitle(), Gbk("本栏说明"));
        QVERIFY(viewer->ArticleHeader().items[hiTitle].empty());
        QCOMPARE(viewer->Sections().size(), std::size_t{2});
        QCOMPARE(*viewer->Sections()[0].Text(), Gbk("第一段"));
        QCOMPARE(viewer->Sections()[0].styleSet, std::uint8_t{ssBody});
        QVERIFY(RenderState().CopyBuffer.empty());
        // A detailed header setting does not matter for descriptions.
        Settings().currentSettings.DetailedHeader = 1;
        // No header section is added, so one line gives one section.
        viewer->ShowText(Gbk("说明"));
        QCOMPARE(viewer->Sections().size(), std::size_t{1});
    }

    void itemPicture()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kPictureArticle, false, {});
        const int picture = ItemOfKind(viewer->Sections(), ikPictureFirst);
        QVERIFY(picture >= 0);
        const auto bitmap = viewer->ItemPicture(picture);
        QVERIFY(bitmap);
        QCOMPARE(bitmap->width, kPictureWidth);
        QCOMPARE(bitmap->height, kPictureHeight);
        // Item 0 is expected to hold no picture here, so it gives null just as the out-of-range
        // indexes do.
        QVERIFY(!viewer->ItemPicture(0));
        QVERIFY(!viewer->ItemPicture(-1));
        QVERIFY(!viewer->ItemPicture(1000));
    }

    void unreadableArticleGivesTheMessage()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        std::vector<std::string> messages;
        viewer->OnMessage = [&](TViewor &, const std::string &text) { messages.push_back(text); };
        // No article 99 can be read, so OnMessage receives the read-error text once.
        viewer->ShowArticle(99, true, {});
        QCOMPARE(messages, (std::vector<std::string>{Gbk("读数据文件错误！")}));
        QVERIFY(viewer->Sections().empty());
        // With no sections, the vertical scroll bar is hidden.
        QVERIFY(!viewer->VertScrollBar()->isVisibleTo(viewer.get()));
    }

    void handCursorAndNoteClicks()
    {
        auto viewer = ShownViewer(400, 600);
        QVERIFY(viewer);
        viewer->ShowArticle(kPictureArticle, false, {});
        // The picture article shows one picture and one ruled table. Each leaves one hotspot, and
        // its item is that section's index.
        QCOMPARE(RenderState().PictureHotspots.size(), std::size_t{1});
        QCOMPARE(RenderState().TableHotspots.size(), std::size_t{1});
        const THotspot picture = RenderState().PictureHotspots[0];
        const THotspot table = RenderState().TableHotspots[0];
        QCOMPARE(picture.item, ItemOfKind(viewer->Sections(), ikPictureFirst));
        QCOMPARE(table.item, ItemOfKind(viewer->Sections(), ikRuledTable));

        // Without a handler, no hand.
        SendMouse(*viewer, QEvent::MouseMove, ClientCentre(*viewer, picture), Qt::NoButton);
        QCOMPARE(viewer->cursor().shape(), Qt::ArrowCursor);

        std::vector<std::pair<int, bool>> clicks;
        bool scrollingInside = true;
        Qt::CursorShape cursorInside = Qt::ArrowCursor;
        // The handler records the auto-scroll state and the override cursor as they are during the
        // call.
        viewer->OnNoteClick = [&](TViewor &sender, int note, bool tabOrImg) {
            clicks.emplace_back(note, tabOrImg);
            scrollingInside = sender.AutoScroll();
            cursorInside = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        };
        SendMouse(*viewer, QEvent::MouseMove, ClientCentre(*viewer, picture), Qt::NoButton);
        QCOMPARE(viewer->cursor().shape(), Qt::PointingHandCursor);
        SendMouse(*viewer, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
        QCOMPARE(viewer->cursor().shape(), Qt::ArrowCursor);
        SendMouse(*viewer, QEvent::MouseMove, ClientCentre(*viewer, table), Qt::NoButton);
        QCOMPARE(viewer->cursor().shape(), Qt::PointingHandCursor);

        // A click while auto-scrolling pauses the scrolling for the handler only.
        viewer->SetAutoScroll(true);
        // A press and a release at one point make a click. Inside the handler auto-scrolling is
        // off and the override cursor is a wait cursor; afterwards auto-scrolling is on again and
        // no override cursor is left.
        SendMouse(*viewer, QEvent::MouseButtonPress, ClientCentre(*viewer, picture), Qt::LeftButton, Qt::LeftButton);
        SendMouse(*viewer, QEvent::MouseButtonRelease, ClientCentre(*viewer, picture), Qt::NoButton, Qt::LeftButton);
        QVERIFY(!scrollingInside);
        QCOMPARE(cursorInside, Qt::WaitCursor);
        QVERIFY(viewer->AutoScroll());
        QVERIFY(!QApplication::overrideCursor());
        viewer->SetAutoScroll(false);

        SendMouse(*viewer, QEvent::MouseButtonPress, ClientCentre(*viewer, table), Qt::LeftButton, Qt::LeftButton);
        SendMouse(*viewer, QEvent::MouseButtonRelease, ClientCentre(*viewer, table), Qt::NoButton, Qt::LeftButton);
        SendMouse(*viewer, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
        SendMouse(*viewer, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton, Qt::LeftButton);
        // The third click, at (2, 2) off any hotspot, adds nothing. The flag is true for the table
        // only.
        const std::vector<std::pair<int, bool>> expected = {{picture.item, false}, {table.item, true}};
        QCOMPARE(clicks, expected);
    }

    void draggingSelectsABlock()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kLongArticle, false, {});
        int blockChanges = 0;
        viewer->OnBlockChanged = [&](TViewor &) { ++blockChanges; };
        // The drag runs from y 120 to 170 and covers a few lines of the long article.
        Drag(*viewer, QPoint(40, 120), QPoint(200, 170));
        QVERIFY(blockChanges > 0);
        QVERIFY(!RenderState().SelectionBand.Empty());
        const std::vector<std::string> lines = CopiedLines(RenderState().CopyBuffer);
        QVERIFY2(lines.size() >= 2 && lines.size() <= 4, RenderState().CopyBuffer.c_str());
        // Consecutive paragraphs; the middle ones whole.
        const int firstNumber = ParagraphNumber(lines[1]);
        // The first and last copied lines can be cut where the drag started and ended. So the
        // number is read from the second line, and only the lines between the ends are compared
        // whole.
        QVERIFY(firstNumber > 0);
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            QCOMPARE(Unindented(lines[i]), LongParagraph(firstNumber + static_cast<int>(i) - 1));
        // The copied text ends with a CR LF pair.
        QVERIFY(RenderState().CopyBuffer.size() >= 2 && RenderState().CopyBuffer.substr(RenderState().CopyBuffer.size() - 2) == "\r\n");

        // A click clears the block.
        SendMouse(*viewer, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
        // A press and release with no movement clears the block.
        SendMouse(*viewer, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::NoButton, Qt::LeftButton);
        QVERIFY(RenderState().SelectionBand.Empty());
    }

    void dragNearTheBottomEdgeScrolls()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kLongArticle, false, {});
        // The expected positions are counted in the scroll bar's small steps.
        const int small = viewer->VertScrollBar()->singleStep();
        SendMouse(*viewer, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
        SendMouse(*viewer, QEvent::MouseMove, QPoint(100, 200), Qt::LeftButton);
        QCOMPARE(viewer->VertPosition(), 0);
        // At y 200 nothing moved. Near the bottom edge, each move scrolls one small step: at 290,
        // then again at 295.
        SendMouse(*viewer, QEvent::MouseMove, QPoint(100, 290), Qt::LeftButton);
        QCOMPARE(viewer->VertPosition(), small);
        SendMouse(*viewer, QEvent::MouseMove, QPoint(100, 295), Qt::LeftButton);
        QCOMPARE(viewer->VertPosition(), 2 * small);
        // Moving up to y 10, near the top edge, scrolls back one small step.
        SendMouse(*viewer, QEvent::MouseMove, QPoint(100, 10), Qt::LeftButton);
        QCOMPARE(viewer->VertPosition(), small);
        SendMouse(*viewer, QEvent::MouseButtonRelease, QPoint(100, 10), Qt::NoButton, Qt::LeftButton);
        // Releasing ends the drag with the selected text in CopyBuffer.
        QVERIFY(!RenderState().CopyBuffer.empty());
    }

    void blockSurvivesANewBand()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kLongArticle, false, {});
        Drag(*viewer, QPoint(40, 120), QPoint(200, 170));
        const std::string copied = RenderState().CopyBuffer;
        QVERIFY(!copied.empty());
        const int renders = viewer->Counters().renders;
        // Far down (a new band), then back to the top (another one): the block's text stays
        // the same, neither lost nor doubled.
        viewer->SetVertPosition(4000);
        viewer->SetVertPosition(0);
        // Each of the two jumps renders one new band.
        QCOMPARE(viewer->Counters().renders, renders + 2);
        QCOMPARE(RenderState().CopyBuffer, copied);
        // Coming back up places the band with its bottom at the view's bottom: 300 - 1800 = -1500.
        QCOMPARE(viewer->BandOrigin().y, 300 - 1800);
        // The block is still drawn where it was: inverted pixels in the view.
        const QImage shown = viewer->grab(viewer->ViewRect()).toImage();
        bool anyBlack = false;
        // y 145 lies between the drag's rows, 120 and 170, so the block covers it.
        for (int x = 40; x < 200 && !anyBlack; ++x)
            anyBlack = shown.pixelColor(x, 145) == QColor(Qt::black);
        QVERIFY(anyBlack);
    }

    void selectAllCopiesTheWholeDocument()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kLongArticle, false, {});
        // The view is scrolled away from the top, so the copy has to start at the title, well
        // above the view.
        viewer->SetVertPosition(3000);
        int blockChanges = 0;
        viewer->OnBlockChanged = [&](TViewor &) { ++blockChanges; };
        viewer->SelectAll();
        // Selecting all reports exactly one block change.
        QCOMPARE(blockChanges, 1);
        const std::vector<std::string> lines = CopiedLines(RenderState().CopyBuffer);
        const auto paragraphLines = std::count_if(lines.begin(), lines.end(),
                                                  [](const std::string &l) { return ParagraphNumber(l) > 0; });
        // Every paragraph of the article appears in the copy once.
        QCOMPARE(int(paragraphLines), kLongParagraphs);
        QCOMPARE(Unindented(lines.front()), Gbk("长文"));
        QCOMPARE(Unindented(lines.back()), LongParagraph(kLongParagraphs));
    }

    void sharedSelectionRefreshedByMode4()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kLongArticle, false, {});
        // What the main window's "select all" does: the band from (0, 0) to the content's extent.
        RenderState().SelectionBand = {{0, 0}, {viewer->ContentSize().cx, viewer->ContentSize().cy}};
        RenderState().CopyBuffer = "stale";
        // RefreshView(4) rebuilds CopyBuffer from the shared SelectionBand and replaces the stale
        // text.
        viewer->RefreshView(4);
        const std::vector<std::string> lines = CopiedLines(RenderState().CopyBuffer);
        QCOMPARE(Unindented(lines.back()), LongParagraph(kLongParagraphs));
        QCOMPARE(Unindented(lines.front()), Gbk("长文"));
    }

    void anotherViewerLeavesTheBlockAlone()
    {
        auto content = ShownViewer();
        auto list = ShownViewer();
        QVERIFY(content && list);
        content->ShowArticle(kLongArticle, false, {});
        list->ShowText(Gbk("说明的第一段\n说明的第二段\n说明的第三段\n"));
        Drag(*content, QPoint(40, 120), QPoint(200, 170));
        const std::string copied = RenderState().CopyBuffer;
        const TSelectionBand band = RenderState().SelectionBand;
        QVERIFY(!copied.empty());
        // The other viewer renders without the block and does not touch its text.
        list->RefreshView(2);
        list->resize(420, 320);
        // processEvents delivers the resize, so the list lays itself out again before the check.
        QCoreApplication::processEvents();
        QCOMPARE(RenderState().CopyBuffer, copied);
        QVERIFY(RenderState().SelectionBand.anchor == band.anchor && RenderState().SelectionBand.current == band.current);
        // A block dragged in the other viewer takes over: the first one drops its own.
        Drag(*list, QPoint(40, 40), QPoint(150, 80));
        const std::string listCopied = RenderState().CopyBuffer;
        QVERIFY(listCopied.find(Gbk("说明")) != std::string::npos);
        // Scrolling the first viewer far down makes it render a new band, and its old block must
        // not come back into CopyBuffer.
        content->SetVertPosition(4000);
        QCOMPARE(RenderState().CopyBuffer, listCopied);
    }
};

int main(int argc, char **argv)
{
    return yx::test::RunViewerTest<TVieworContentTest>(argc, argv);
}

#include "viewor_content_test.moc"
