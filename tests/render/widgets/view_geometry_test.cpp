// The viewer's scrolling arithmetic, its key table and description titles, without a window.
#include "render/widgets/scroll_keys.h"
#include "render/widgets/text_title.h"
#include "render/widgets/view_geometry.h"
#include "tests/render/widgets/viewor_fixture.h"

#include <QObject>
#include <QTest>

using namespace yx;

class TViewGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void steps_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("small");
        QTest::addColumn<int>("large");
        // The small step is a twentieth of the view, truncated, and the large step is the view
        // less one small step.
        QTest::newRow("300") << 300 << 15 << 285;
        // 419 / 20 = 20.95 truncates to 20, and 419 - 20 = 399.
        QTest::newRow("419 truncates") << 419 << 20 << 399;
        // A view under 20 gets no small step, and its large step is the whole view.
        QTest::newRow("19") << 19 << 0 << 19;
        QTest::newRow("0") << 0 << 0 << 0;
    }
    void steps()
    {
        QFETCH(int, view);
        QFETCH(int, small);
        QFETCH(int, large);
        QCOMPARE(SmallChange(view), small);
        QCOMPARE(LargeChange(view), large);
    }

    void vertRangeReachesTheMiddle()
    {
        // The range stops half a view short of the content's end. 301 / 2 truncates to 150, the
        // same as 300 / 2.
        QCOMPARE(VertRange(0, 5000, 300), 5000 - 150);
        QCOMPARE(VertRange(0, 5000, 301), 5000 - 150);
        // The lead-in counts on top of the content height.
        QCOMPARE(VertRange(280, 5280, 300), 280 + 5280 - 150);
    }

    void bandHeight_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("band");
        // Without tiles the band is 1800, six views of 300.
        QTest::newRow("colour") << 300 << false << 0 << 1800;
        // With tiles, 1500 / 70 = 21, plus one, gives 22 tiles, so the band is 1540 high.
        QTest::newRow("tiles of 70") << 300 << true << 70 << (1500 / 70 + 1) * 70;
        // 1500 / 100 = 15, plus one, gives 16 tiles of 100.
        QTest::newRow("tiles of 100") << 300 << true << 100 << 1600;
        // A single tile taller than that gives the tile's own height.
        QTest::newRow("tile taller than the band") << 300 << true << 4000 << 4000;
        // A tile height of 0 falls back to the untiled 1800.
        QTest::newRow("empty picture") << 300 << true << 0 << 1800;
    }
    void bandHeight()
    {
        QFETCH(int, view);
        QFETCH(bool, tiled);
        QFETCH(int, tile);
        QFETCH(int, band);
        QCOMPARE(BandHeight(view, tiled, tile), band);
    }

    void bandSizeIsLimitedButCoversTheView()
    {
        const TBandSize normal = LimitBandSize(400, 300, 400, 1800, 0);
        QCOMPARE(normal.width, 400);
        QCOMPARE(normal.height, 1800);
        // A band 200000 wide must shrink to fit the kMaxBandPixels area, yet still cover the 400 x
        // 300 view.
        const TBandSize wide = LimitBandSize(400, 300, 200000, 1800, 0);
        QVERIFY(std::int64_t{wide.width} * wide.height <= kMaxBandPixels);
        QVERIFY(wide.width >= 400);
        QVERIFY(wide.height >= 300);
        // When a tiled band is limited, its height stays a multiple of the 70 tile.
        const TBandSize tiled = LimitBandSize(400, 300, 30000, 1540, 70);
        QCOMPARE(tiled.height % 70, 0);
        QVERIFY(tiled.height >= 300);
        // Zero sizes still give a 1 x 1 band.
        const TBandSize empty = LimitBandSize(0, 0, 0, 0, 0);
        QCOMPARE(empty.width, 1);
        QCOMPARE(empty.height, 1);
    }

    void bandMoves_data()
    {
        QTest::addColumn<int>("origin");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<int>("newOrigin");
        // Band 1800 high, view 300 high.
        QTest::newRow("inside at the top") << 0 << 0 << false << 0;
        // The band covers 0 to 1800, and the view 1500 to 1800 still lies inside it.
        QTest::newRow("inside, view ends at the band's end") << 0 << 1500 << false << 0;
        // Scrolling down past the band puts the band's top at the view's top.
        QTest::newRow("one pixel past the end") << 0 << 1501 << true << 1501;
        // Scrolling up above the band puts its bottom at the view's bottom: 1500 + 300 - 1800 = 0.
        QTest::newRow("above the band") << 1501 << 1500 << true << 1500 + 300 - 1800;
        // From far above at scroll 0 the same rule gives a negative origin of -1500.
        QTest::newRow("far above") << 5000 << 0 << true << 300 - 1800;
    }
    void bandMoves()
    {
        QFETCH(int, origin);
        QFETCH(int, scroll);
        QFETCH(bool, moves);
        QFETCH(int, newOrigin);
        const std::optional<int> moved = MovedBandOrigin(origin, 1800, scroll, 300);
        QCOMPARE(moved.has_value(), moves);
        if (moves)
            QCOMPARE(*moved, newOrigin);
    }

    void relayoutPosition_data()
    {
        QTest::addColumn<int>("oldPosition");
        QTest::addColumn<int>("oldRange");
        QTest::addColumn<int>("newRange");
        QTest::addColumn<int>("position");
        // The position keeps its fraction of the range: 1000 / 4000 x 6000 = 1500.
        QTest::newRow("same fraction") << 1000 << 4000 << 6000 << 1500;
        // 1 / 2000 x 3000 = 1.5 rounds up to 2.
        QTest::newRow("half up") << 1 << 2000 << 3000 << 2;
        QTest::newRow("hidden before") << 0 << 1 << 6000 << 0;
        // A new range of 302, with a control of 300, gives 0.
        QTest::newRow("new range within the control") << 1000 << 4000 << 302 << 0;
        // 303 keeps the fraction: 1000 / 4000 x 303 = 75.75, rounded to 76.
        QTest::newRow("new range just above") << 1000 << 4000 << 303 << 76;
    }
    void relayoutPosition()
    {
        QFETCH(int, oldPosition);
        QFETCH(int, oldRange);
        QFETCH(int, newRange);
        QFETCH(int, position);
        QCOMPARE(RelayoutPosition(oldPosition, oldRange, newRange, 300), position);
    }

    void scrollStepAndInterval()
    {
        for (int v = kMinScrollStep; v <= kMaxScrollStep; ++v) {
            // The interval falls by 10 ms for each step from 120, and the reverse call recovers
            // the step exactly.
            QCOMPARE(TimerIntervalForStep(v), 120 - 10 * v);
            QCOMPARE(ScrollStepForInterval(TimerIntervalForStep(v)), v);
        }
        QCOMPARE(TimerIntervalForStep(5), 70);
        // Out of range speeds are kept to the bar's range (no zero or negative interval).
        QCOMPARE(TimerIntervalForStep(12), 10);
        // The 10 above is the formula at step 11, and 110 is the formula at step 1.
        QCOMPARE(TimerIntervalForStep(-3), 110);
    }

    void wheel()
    {
        // A wheel notch of 120 moves 30 pixels the opposite way. A delta of -3 gives 0, so small
        // deltas move nothing.
        QCOMPARE(WheelMovement(120), -30);
        QCOMPARE(WheelMovement(-120), 30);
        QCOMPARE(WheelMovement(-3), 0);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<bool>("release");
        QTest::addColumn<int>("action");
        using A = TScrollKeyAction;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << false << false << int(A::pageUp);
        // Keypad digits stand for the navigation keys printed on them.
        QTest::newRow("pad 9") << int(Qt::Key_9) << true << false << int(A::pageUp);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << false << false << int(A::pageDown);
        QTest::newRow("pad 3") << int(Qt::Key_3) << true << false << int(A::pageDown);
        QTest::newRow("End") << int(Qt::Key_End) << false << false << int(A::toEnd);
        QTest::newRow("pad 1") << int(Qt::Key_1) << true << false << int(A::toEnd);
        QTest::newRow("Home") << int(Qt::Key_Home) << false << false << int(A::toStart);
        QTest::newRow("pad 7") << int(Qt::Key_7) << true << false << int(A::toStart);
        QTest::newRow("pad 2") << int(Qt::Key_2) << true << false << int(A::lineDown);
        QTest::newRow("pad 8") << int(Qt::Key_8) << true << false << int(A::lineUp);
        QTest::newRow("pad 4") << int(Qt::Key_4) << true << false << int(A::lineLeft);
        QTest::newRow("pad 6") << int(Qt::Key_6) << true << false << int(A::lineRight);
        // Digits count only when the keypad flag is set.
        QTest::newRow("digit 2 off the pad") << int(Qt::Key_2) << false << false << int(A::none);
        // Arrow keys act only on release, through KeyUpAction, and give none when pressed.
        QTest::newRow("Down pressed") << int(Qt::Key_Down) << false << false << int(A::none);
        QTest::newRow("Down released") << int(Qt::Key_Down) << false << true << int(A::lineDown);
        QTest::newRow("Up released") << int(Qt::Key_Up) << false << true << int(A::lineUp);
        QTest::newRow("Left released") << int(Qt::Key_Left) << false << true << int(A::lineLeft);
        QTest::newRow("Right released") << int(Qt::Key_Right) << false << true << int(A::lineRight);
        // Page keys act only when pressed.
        QTest::newRow("Page Down released") << int(Qt::Key_PageDown) << false << true << int(A::none);
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(bool, release);
        QFETCH(int, action);
        const TScrollKeyAction got = release ? KeyUpAction(key) : KeyDownAction(key, keypad);
        QCOMPARE(int(got), action);
    }

    void titledText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no title") << QByteArray("abc") << QByteArray() << QByteArray("abc");
        QTest::newRow("title") << QByteArray(yx::Gbk("w标题w正文").c_str()) << QByteArray(yx::Gbk("标题").c_str())
                               << QByteArray(yx::Gbk("正文").c_str());
        // 0xB0 0x77 is one character whose second byte is the letter's code.
        QTest::newRow("trail byte") << QByteArray("w\xB0\x77w rest") << QByteArray("\xB0\x77") << QByteArray(" rest");
        // Without a closing w there is no title, but the opening w is still dropped from the body.
        QTest::newRow("unclosed") << QByteArray("wabc") << QByteArray() << QByteArray("abc");
        // An empty title between two w's leaves the title empty and the body after them.
        QTest::newRow("empty title") << QByteArray("wwtext") << QByteArray() << QByteArray("text");
        // A lone w leaves both parts empty.
        QTest::newRow("just w") << QByteArray("w") << QByteArray() << QByteArray();
    }
    // The split works on bytes, so a two-byte character must be stepped over whole for its second
    // byte not to be taken as the closing w.
    void titledText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, body);
        const TTitledText split = SplitTitledText(text.toStdString());
        QCOMPARE(QByteArray::fromStdString(split.title), title);
        QCOMPARE(QByteArray::fromStdString(split.body), body);
    }
};

int main(int argc, char **argv)
{
    return yx::test::RunViewerTest<TViewGeometryTest>(argc, argv);
}

#include "view_geometry_test.moc"
