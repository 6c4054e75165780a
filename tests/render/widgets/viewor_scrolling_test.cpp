// The viewer's scrolling: bar ranges and steps, the render band (copied while the view stays
// inside it, rendered again when it leaves), relayout, keys, wheel, background and lead-in band,
// and the auto-scroll timer.
#include "render/widgets/view_geometry.h"
#include "tests/render/widgets/viewor_fixture.h"

#include <QObject>
#include <QPainter>
#include <QTest>
#include <QTimer>

using namespace yx;
using namespace yx::test;

// Each slot runs against a fresh data set: init writes and opens the disc in a new temporary
// directory and cleanup tears both down, so no test sees positions, settings or bands left by
// another.
class TVieworScrollingTest : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary directory the disc is written into, for the length of one test.
    std::unique_ptr<TempDir> m_dir;

    // A 400 by 300 viewer already showing the 300-paragraph article, or null if the window was
    // never exposed, which is why every caller checks it with QVERIFY.
    std::unique_ptr<TViewor> LongViewer()
    {
        auto viewer = ShownViewer();
        if (viewer)
            viewer->ShowArticle(kLongArticle, true, {});
        return viewer;
    }

    // The view as painted must be the band's pixels at (scroll - origin).
    static void CheckPaintCopiesBand(TViewor &viewer)
    {
        // Both images are converted to RGB32 because QImage equality also compares formats, and
        // the grab and the band need not share one.
        const QImage shown = viewer.grab(viewer.ViewRect()).toImage().convertToFormat(QImage::Format_RGB32);
        const TPoint origin = viewer.BandOrigin();
        const TPoint scroll = viewer.ScrollPosition();
        // The band is in document coordinates starting at its origin, so with origin (0, 0) and
        // scroll (0, 1500) the view is the band's rows 1500 to 1799.
        const QImage expected =
            viewer.RenderBand().copy(QRect(QPoint(scroll.x - origin.x, scroll.y - origin.y), viewer.ViewRect().size()));
        QCOMPARE(shown.size(), expected.size());
        QVERIFY(shown == expected.convertToFormat(QImage::Format_RGB32));
    }

private slots:
    // Runs before every test slot; a failed open stops the test there.
    void init()
    {
        m_dir = std::make_unique<TempDir>();
        QVERIFY(OpenViewerDisc(*m_dir));
    }
    void cleanup()
    {
        // The data set is reset before the directory is removed, so the next init opens its own
        // copy.
        DataSet() = TDataSet{};
        m_dir.reset();
    }

    void longArticleBars()
    {
        auto viewer = LongViewer();
        QVERIFY(viewer);
        QScrollBar &vert = *viewer->VertScrollBar();
        QVERIFY(vert.isVisibleTo(viewer.get()));
        QVERIFY(!viewer->HorzScrollBar()->isVisibleTo(viewer.get()));
        const int viewHeight = 300;
        QCOMPARE(viewer->ViewRect().height(), viewHeight);
        QCOMPARE(viewer->ViewRect().width(), 400 - vert.width());
        QCOMPARE(vert.minimum(), 0);
        // The bar stops half a view short of the content's end: at the maximum the view shows the
        // last 150 pixels of content above 150 pixels of empty space.
        QCOMPARE(vert.maximum(), viewer->ContentSize().cy - viewHeight / 2);
        // Steps follow the view height: 300 / 20 gives a line step of 15 and a page step of 285,
        // so one page keeps 15 pixels of the previous view in sight.
        QCOMPARE(vert.singleStep(), viewHeight / 20);
        QCOMPARE(vert.pageStep(), viewHeight - viewHeight / 20);
        QCOMPARE(vert.value(), 0);
        // The band is six view heights, 1800 pixels, so the first band covers scroll positions 0
        // to 1500 before the view leaves it.
        QCOMPARE(viewer->RenderBand().height(), 6 * viewHeight);
        QVERIFY(viewer->ContentSize().cy > 6 * viewHeight);
        QCOMPARE(viewer->BandOrigin(), (TPoint{0, 0}));
        // A narrow document: no horizontal bar, the band as wide as the client area.
        QCOMPARE(viewer->RenderBand().width(), 400);
    }

    void scrollingInsideTheBandOnlyCopies()
    {
        auto viewer = LongViewer();
        QVERIFY(viewer);
        const TVieworCounters before = viewer->Counters();
        // Both positions stay inside the first band, so the viewer only copies pixels: neither the
        // render nor the measure counter moves.
        viewer->SetVertPosition(1000);
        viewer->SetVertPosition(1500); // the view ends exactly at the band's end
        QCOMPARE(viewer->Counters().renders, before.renders);
        QCOMPARE(viewer->Counters().measures, before.measures);
        QCOMPARE(viewer->BandOrigin(), (TPoint{0, 0}));
        QCOMPARE(viewer->ScrollPosition(), (TPoint{0, 1500}));
        CheckPaintCopiesBand(*viewer);
    }

    void leavingTheBandRendersANewOne()
    {
        auto viewer = LongViewer();
        QVERIFY(viewer);
        const int renders = viewer->Counters().renders;
        const int measures = viewer->Counters().measures;
        // Below the band: the new band starts at the scroll position.
        viewer->SetVertPosition(1501);
        QCOMPARE(viewer->Counters().renders, renders + 1);
        // 1501 puts the view's bottom one pixel past the band's end at 1800, so a second band is
        // rendered starting exactly at 1501.
        QCOMPARE(viewer->BandOrigin().y, 1501);
        CheckPaintCopiesBand(*viewer);
        // The view now ends at 2300, inside the band 1501 to 3301, so no render is counted.
        viewer->SetVertPosition(2000);
        QCOMPARE(viewer->Counters().renders, renders + 1);
        // Above the band: the new band ends at the bottom of the view.
        viewer->SetVertPosition(1400);
        QCOMPARE(viewer->Counters().renders, renders + 2);
        // The band is laid so its end meets the view's bottom at 1700, giving an origin of -100,
        // above the top of the document.
        QCOMPARE(viewer->BandOrigin().y, 1400 + 300 - 1800);
        CheckPaintCopiesBand(*viewer);
        // Moving the band only renders again; the layout is not measured a second time.
        QCOMPARE(viewer->Counters().measures, measures);
    }

    void relayoutKeepsTheRelativePosition()
    {
        auto viewer = LongViewer();
        QVERIFY(viewer);
        viewer->SetVertPosition(2500);
        // The range is read before the scale change so the position can be checked as the same
        // fraction of the old and new ranges.
        const int oldRange = viewer->VertScrollBar()->maximum();
        Settings().currentSettings.DisplayScale = 1.5;
        viewer->Relayout();
        const int newRange = viewer->VertScrollBar()->maximum();
        QVERIFY(newRange > oldRange);
        // The position scales with the range and rounds to the nearest pixel: if the range grew
        // from 10000 to 15000, 2500 would become 3750.
        const int expected = static_cast<int>(std::floor(2500.0 * newRange / oldRange + 0.5));
        QCOMPARE(viewer->VertPosition(), expected);
        QCOMPARE(viewer->ScrollPosition().y, expected);
        // The band covers the view where the reader now is.
        QVERIFY(viewer->BandOrigin().y <= expected);
        QVERIFY(viewer->BandOrigin().y + viewer->RenderBand().height() >= expected + viewer->ViewRect().height());
        CheckPaintCopiesBand(*viewer);
    }

    void relayoutOfAShortDocumentGoesToTheTop()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kShortArticle, false, {});
        // The short article fits in the view, so there is no vertical bar and the relayout has no
        // position to carry over.
        QVERIFY(!viewer->VertScrollBar()->isVisibleTo(viewer.get()));
        viewer->Relayout();
        QCOMPARE(viewer->VertPosition(), 0);
    }

    void wheelMovesByAQuarterOfTheDelta()
    {
        auto viewer = LongViewer();
        QVERIFY(viewer);
        viewer->SetVertPosition(100);
        // A wheel delta of -120 scrolls down by a quarter of it, 30 pixels, taking 100 to 130.
        SendWheel(*viewer, -120);
        QCOMPARE(viewer->VertPosition(), 130);
        // Positive deltas scroll up: 240 moves 60 pixels, from 130 to 70.
        SendWheel(*viewer, 240);
        QCOMPARE(viewer->VertPosition(), 70);
        // 1200 would move 300 pixels up; the position stops at 0 instead of going negative.
        SendWheel(*viewer, 1200);
        QCOMPARE(viewer->VertPosition(), 0);
        // Over the bar itself the wheel moves by the same rule.
        SendWheel(*viewer->VertScrollBar(), -120);
        QCOMPARE(viewer->VertPosition(), 30);
    }

    void wheelMovesTheHorizontalBarWhenAlone()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kWideArticle, false, {});
        QVERIFY(viewer->HorzScrollBar()->isVisibleTo(viewer.get()));
        QVERIFY(!viewer->VertScrollBar()->isVisibleTo(viewer.get()));
        SendWheel(*viewer, -120);
        // With only a horizontal bar the wheel turns that bar by the same quarter-delta rule, 0 to
        // 30.
        QCOMPARE(viewer->HorzScrollBar()->value(), 30);
    }

    void wideDocumentBars()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kWideArticle, false, {});
        QScrollBar &horz = *viewer->HorzScrollBar();
        QVERIFY(viewer->ContentSize().cx > 400);
        // Unlike the vertical range, the horizontal range runs to the full content width with no
        // half-view allowance.
        QCOMPARE(horz.maximum(), viewer->ContentSize().cx);
        // With no vertical bar the view is 400 wide, so the same twentieths rule gives a line step
        // of 20 and a page step of 380.
        QCOMPARE(horz.singleStep(), 20);
        QCOMPARE(horz.pageStep(), 380);
        QCOMPARE(viewer->ViewRect().height(), 300 - horz.height());
        // The band takes the whole content width, so horizontal scrolling never needs a new
        // render.
        QCOMPARE(viewer->RenderBand().width(), viewer->ContentSize().cx);
        const int renders = viewer->Counters().renders;
        horz.setValue(200);
        QCOMPARE(viewer->ScrollPosition().x, 200);
        QCOMPARE(viewer->Counters().renders, renders);
        CheckPaintCopiesBand(*viewer);
    }

    void pageAndPadKeysActOnPress()
    {
        auto viewer = LongViewer();
        QVERIFY(viewer);
        QScrollBar &vert = *viewer->VertScrollBar();
        const int large = vert.pageStep();
        const int small = vert.singleStep();
        // Page keys act on the key press; PageDown adds one page step.
        QTest::keyPress(viewer.get(), Qt::Key_PageDown);
        QCOMPARE(vert.value(), large);
        // Keypad 3 pages down, 9 pages up, 2 moves one line down and 8 one line up, each mirroring
        // the main keys.
        QTest::keyPress(viewer.get(), Qt::Key_3, Qt::KeypadModifier);
        QCOMPARE(vert.value(), 2 * large);
        QTest::keyPress(viewer.get(), Qt::Key_9, Qt::KeypadModifier);
        QCOMPARE(vert.value(), large);
        QTest::keyPress(viewer.get(), Qt::Key_2, Qt::KeypadModifier);
        QCOMPARE(vert.value(), large + small);
        QTest::keyPress(viewer.get(), Qt::Key_8, Qt::KeypadModifier);
        QCOMPARE(vert.value(), large);
        // End jumps to the maximum, and a further PageDown stays clamped there.
        QTest::keyPress(viewer.get(), Qt::Key_End);
        QCOMPARE(vert.value(), vert.maximum());
        QTest::keyPress(viewer.get(), Qt::Key_PageDown);
        QCOMPARE(vert.value(), vert.maximum());
        // Keypad 7 acts as Home and keypad 1 as End, while PageUp at the top stays at 0.
        QTest::keyPress(viewer.get(), Qt::Key_7, Qt::KeypadModifier);
        QCOMPARE(vert.value(), 0);
        QTest::keyPress(viewer.get(), Qt::Key_PageUp);
        QCOMPARE(vert.value(), 0);
        QTest::keyPress(viewer.get(), Qt::Key_1, Qt::KeypadModifier);
        QCOMPARE(vert.value(), vert.maximum());
        QTest::keyPress(viewer.get(), Qt::Key_Home);
        QCOMPARE(vert.value(), 0);
    }

    void arrowsActOnRelease()
    {
        auto viewer = LongViewer();
        QVERIFY(viewer);
        QScrollBar &vert = *viewer->VertScrollBar();
        const int small = vert.singleStep();
        // Unlike the page keys, arrows do nothing on the press and move one line step on the
        // release.
        QTest::keyPress(viewer.get(), Qt::Key_Down);
        QCOMPARE(vert.value(), 0);
        QTest::keyRelease(viewer.get(), Qt::Key_Down);
        QCOMPARE(vert.value(), small);
        QTest::keyClick(viewer.get(), Qt::Key_Down);
        QCOMPARE(vert.value(), 2 * small);
        QTest::keyClick(viewer.get(), Qt::Key_Up);
        QCOMPARE(vert.value(), small);
    }

    void shiftStatesAreIgnored()
    {
        auto viewer = LongViewer();
        QVERIFY(viewer);
        // Each modifier is tried with a page key, an arrow and a keypad page key; none of them
        // moves the view.
        for (const Qt::KeyboardModifier shift : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            QTest::keyClick(viewer.get(), Qt::Key_PageDown, shift);
            QTest::keyClick(viewer.get(), Qt::Key_Down, shift);
            QTest::keyClick(viewer.get(), Qt::Key_3, shift | Qt::KeypadModifier);
        }
        QCOMPARE(viewer->VertPosition(), 0);
    }

    void horizontalKeys()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kWideArticle, false, {});
        QScrollBar &horz = *viewer->HorzScrollBar();
        // Keypad 6 and the Right arrow move one horizontal step of 20, keypad 4 and Left move
        // back.
        QTest::keyPress(viewer.get(), Qt::Key_6, Qt::KeypadModifier);
        QCOMPARE(horz.value(), 20);
        QTest::keyClick(viewer.get(), Qt::Key_Right);
        QCOMPARE(horz.value(), 40);
        QTest::keyClick(viewer.get(), Qt::Key_Left);
        QCOMPARE(horz.value(), 20);
        QTest::keyPress(viewer.get(), Qt::Key_4, Qt::KeypadModifier);
        QCOMPARE(horz.value(), 0);
        // Vertical keys do nothing without a vertical bar.
        QTest::keyPress(viewer.get(), Qt::Key_PageDown);
        QCOMPARE(viewer->VertPosition(), 0);
    }

    void keysWithoutABarAreLeftToTheParent()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kShortArticle, false, {});
        // The short article shows no bar, so the key press must stay unaccepted and travel on to
        // the parent widget.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(viewer.get(), &press);
        // QKeyEvent starts out accepted, so isAccepted() being false here means the viewer called
        // ignore() on it.
        QVERIFY(!press.isAccepted());
        auto longViewer = LongViewer();
        QKeyEvent handled(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(longViewer.get(), &handled);
        QVERIFY(handled.isAccepted());
    }

    void autoScrollTimer()
    {
        auto viewer = LongViewer();
        QVERIFY(viewer);
        // The auto-scroll timer is found as the viewer's QTimer child rather than through a
        // getter.
        auto *timer = viewer->findChild<QTimer *>();
        QVERIFY(timer);
        QVERIFY(!viewer->AutoScroll());
        viewer->SetScrollStep(5);
        // The interval is 120 minus ten times the step: 5 gives 70, 11 gives 10 and 1 gives 110.
        QCOMPARE(timer->interval(), 70);
        QCOMPARE(viewer->ScrollStep(), 5);
        viewer->SetScrollStep(11);
        QCOMPARE(timer->interval(), 10);
        QCOMPARE(viewer->ScrollStep(), 11);
        viewer->SetScrollStep(1);
        QCOMPARE(timer->interval(), 110);
        viewer->SetAutoScroll(true);
        QVERIFY(viewer->AutoScroll());
        QVERIFY(timer->isActive());
        viewer->SetAutoScroll(false);
        QVERIFY(!timer->isActive());

        viewer->SetScrollStep(5);
        int nextArticle = 0;
        viewer->OnNextArticle = [&](TViewor &) { ++nextArticle; };
        // Each tick scrolls down by the step, so two ticks at step 5 take 0 to 10 without reaching
        // the end.
        viewer->ScrollTick();
        viewer->ScrollTick();
        QCOMPARE(viewer->VertPosition(), 10);
        QCOMPARE(nextArticle, 0);
        // At the end OnNextArticle fires on every tick and the position stays.
        const int range = viewer->VertScrollBar()->maximum();
        viewer->SetVertPosition(range - 3);
        // Three pixels from the end, a step of 5 is clamped to the range, and reaching the end on
        // that tick does not fire OnNextArticle.
        viewer->ScrollTick();
        QCOMPARE(viewer->VertPosition(), range);
        // Each tick made at the end fires the callback once, so two ticks leave the count at 2.
        viewer->ScrollTick();
        viewer->ScrollTick();
        QCOMPARE(nextArticle, 2);
        QCOMPARE(viewer->VertPosition(), range);
    }

    void autoScrollOnAShortArticleGoesOn()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->ShowArticle(kShortArticle, false, {});
        int nextArticle = 0;
        viewer->OnNextArticle = [&](TViewor &) { ++nextArticle; };
        // Without a vertical bar the view is already at its end, so the first tick asks for the
        // next article.
        viewer->ScrollTick();
        QCOMPARE(nextArticle, 1);
    }

    void tiledBackgroundBand()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        QImage tile(50, 70, QImage::Format_RGB32);
        tile.fill(QColor(10, 200, 30));
        // A 5 by 5 red mark in the tile's corner shows where each copy of the tile begins.
        QPainter(&tile).fillRect(0, 0, 5, 5, QColor(250, 0, 0));
        viewer->SetBackPicture(tile);
        viewer->ShowArticle(kLongArticle, false, {});
        // With a picture background the band is a whole number of tiles at least five view heights
        // tall: 1500 / 70 is 21, plus one makes 22 tiles, 1540 pixels.
        QCOMPARE(viewer->RenderBand().height(), (5 * 300 / 70 + 1) * 70);
        // Tiled from the band's corner.
        QCOMPARE(viewer->RenderBand().pixelColor(1, 70 + 1), QColor(250, 0, 0));
        // Red at (1, 71) and (51, 1) shows a second tile starting 70 pixels down and 50 across.
        QCOMPARE(viewer->RenderBand().pixelColor(50 + 1, 1), QColor(250, 0, 0));
        QCOMPARE(viewer->RenderBand().pixelColor(5, 5), QColor(10, 200, 30));
        // Back to a colour: six view heights again.
        viewer->SetBackColor(MakeColor(1, 2, 3));
        // The colour takes effect on the relayout, which brings the band back to 1800 pixels
        // filled with that colour.
        viewer->Relayout();
        QCOMPARE(viewer->RenderBand().height(), 1800);
        QCOMPARE(viewer->RenderBand().pixelColor(1, 1), QColor(1, 2, 3));
    }

    void leadInBandWithWallpaper()
    {
        // The wallpaper file is written into the directory the program folders point at, where the
        // lead-in band looks for it.
        m_dir->write("WALLPAPER.BMP", MakeBmp(TestPicture(40, 20), 24, false));
        // A lead-in of 300 adds 300 pixels of band above the article, which lengthens the scroll
        // range by the same amount.
        RenderState().AutoScrollLeadIn = 300;
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->SetBackColor(clWhite);
        viewer->ShowArticle(kLongArticle, false, {});
        const int contentHeight = viewer->ContentSize().cy;
        QCOMPARE(viewer->VertScrollBar()->maximum(), 300 + contentHeight - 150);
        // The wallpaper spans the view width at its own height, centred in the lead-in band.
        const QImage &band = viewer->RenderBand();
        // The 20-pixel-high wallpaper centred in the 300-pixel lead-in starts at row 140, so rows
        // 150 and its edges are picture while 138 and 162 are background.
        const int top = (300 - 20) / 2;
        QVERIFY(band.pixelColor(2, top + 10) != QColor(Qt::white));
        QVERIFY(band.pixelColor(viewer->ViewRect().width() - 3, top + 10) != QColor(Qt::white));
        QCOMPARE(band.pixelColor(2, top - 2), QColor(Qt::white));
        QCOMPARE(band.pixelColor(2, top + 22), QColor(Qt::white));
        RenderState().AutoScrollLeadIn = 0;
    }

    void missingWallpaperIsSkipped()
    {
        RenderState().AutoScrollLeadIn = 300;
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->SetBackColor(clWhite);
        viewer->ShowArticle(kLongArticle, false, {});
        // With no wallpaper file the lead-in is filled with the background colour only, white even
        // at its centre.
        QCOMPARE(viewer->RenderBand().pixelColor(200, 150), QColor(Qt::white));
        RenderState().AutoScrollLeadIn = 0;
    }

    void resizeMeasuresAgain()
    {
        auto viewer = LongViewer();
        QVERIFY(viewer);
        const int measures = viewer->Counters().measures;
        // A taller view gives no horizontal bar, so the view becomes 400 high, the band 6 × 400 =
        // 2400 and the line step 400 / 20 = 20.
        viewer->resize(600, 400);
        // Lets any pending resize and layout events be handled before the counters and sizes are
        // read.
        QCoreApplication::processEvents();
        QVERIFY(viewer->Counters().measures > measures);
        QCOMPARE(viewer->ViewRect().height(), 400);
        QCOMPARE(viewer->RenderBand().height(), 2400);
        QCOMPARE(viewer->VertScrollBar()->singleStep(), 20);
        CheckPaintCopiesBand(*viewer);
    }

    void emptyViewerShowsItsBackground()
    {
        auto viewer = ShownViewer();
        QVERIFY(viewer);
        viewer->SetBackColor(MakeColor(0, 0, 255));
        // No article has been shown, so the refresh must paint the blue background across the
        // whole widget.
        viewer->RefreshView(0);
        const QImage shown = viewer->grab().toImage();
        QCOMPARE(shown.pixelColor(200, 150), QColor(0, 0, 255));
    }
};

// Runs every slot of the scrolling test through the shared runner, which selects the offscreen
// platform when no display is set.
int main(int argc, char **argv)
{
    return yx::test::RunViewerTest<TVieworScrollingTest>(argc, argv);
}

#include "viewor_scrolling_test.moc"
