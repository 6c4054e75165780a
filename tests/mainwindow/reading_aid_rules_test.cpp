// The plain rules behind the reading aids: the entries and captions of the back and forward
// drop-down lists, the text zoom steps and their bounds, the typed percentage, the ruled-table
// step arithmetic, unruled-table and picture steps, and the zoom menu enabling.
#include "mainwindow/history_menu.h"
#include "mainwindow/zoom_rules.h"
#include "platform/gbk_codec.h"

#include <QTest>

#include <optional>
#include <string>
#include <vector>

using namespace yx;

// This declaration lets std::vector<int> serve as a QTest column type and be read back with
// QFETCH.
Q_DECLARE_METATYPE(std::vector<int>)

class ReadingAidRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void backEntries_data();
    void backEntries();
    void forwardEntries_data();
    void forwardEntries();
    void captions_data();
    void captions();
    void textZoomSteps_data();
    void textZoomSteps();
    void repeatedStepsStopExactlyAtTheBounds();
    void typedPercentages_data();
    void typedPercentages();
    void percentTexts_data();
    void percentTexts();
    void ruledTableSteps_data();
    void ruledTableSteps();
    void ruledTableCommands_data();
    void ruledTableCommands();
    void itemZoomCommands_data();
    void itemZoomCommands();
    void menuEnabling_data();
    void menuEnabling();
};

namespace {

// Range lists every integer from 'from' to 'to', both ends included, counting down when from is
// greater. Range(14, 5) is the ten values 14, 13, down to 5.
std::vector<int> Range(int from, int to)
{
    std::vector<int> values;
    // The direction is chosen once from the two ends: both the stop test and the step flip
    // together.
    for (int v = from; from <= to ? v <= to : v >= to; v += from <= to ? 1 : -1)
        values.push_back(v);
    return values;
}

} // namespace

// Back entries are the history indices before current, nearest first, with at most ten. An empty
// history (-1, 0) and the first entry both give an empty list.
void ReadingAidRulesTest::backEntries_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<std::vector<int>>("entries");
    QTest::newRow("nothing shown") << -1 << 0 << std::vector<int>{};
    QTest::newRow("at the first entry") << 0 << 4 << std::vector<int>{};
    QTest::newRow("third of four") << 2 << 4 << std::vector<int>{1, 0};
    // Current 15 has fifteen earlier entries, and only 14 down to 5 are kept.
    QTest::newRow("after 15 earlier entries: the nearest 10") << 15 << 16 << Range(14, 5);
    QTest::newRow("exactly 10 earlier") << 10 << 11 << Range(9, 0);
    // A current index of 9 is past the three entries, so all three are listed, counting down from
    // the last.
    QTest::newRow("index past the end counts from the last") << 9 << 3 << std::vector<int>{2, 1, 0};
}

void ReadingAidRulesTest::backEntries()
{
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(std::vector<int>, entries);
    // QCOMPARE of two std::vector<int> values uses the vector's own ==, so both order and length
    // must match.
    QCOMPARE(BackMenuEntries(current, count), entries);
}

// Forward entries are the indices after current, nearest first, with at most ten. A current of -1
// lies before the first entry, so every entry counts as ahead.
void ReadingAidRulesTest::forwardEntries_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<std::vector<int>>("entries");
    QTest::newRow("nothing shown") << -1 << 0 << std::vector<int>{};
    QTest::newRow("at the last entry") << 3 << 4 << std::vector<int>{};
    QTest::newRow("first of four") << 0 << 4 << std::vector<int>{1, 2, 3};
    // Fifteen entries follow index 0, and only 1 to 10 are listed.
    QTest::newRow("15 later entries: the nearest 10") << 0 << 16 << Range(1, 10);
    QTest::newRow("before the first") << -1 << 3 << std::vector<int>{0, 1, 2};
}

void ReadingAidRulesTest::forwardEntries()
{
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(std::vector<int>, entries);
    QCOMPARE(ForwardMenuEntries(current, count), entries);
}

// HistoryCaption works on GBK bytes. A title of up to 100 bytes is kept as it is. A longer one is
// cut to at most 100 bytes and gets "...", and the cut never splits a double-byte character.
void ReadingAidRulesTest::captions_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("caption");
    const QByteArray hundred(100, 'a');
    QTest::newRow("short") << QByteArray(Gbk("静夜思").c_str()) << QByteArray(Gbk("静夜思").c_str());
    // 100 bytes is still within the limit, so no dots are added.
    QTest::newRow("exactly 100 bytes") << hundred << hundred;
    // One byte over the limit is already enough for the cut.
    QTest::newRow("120 bytes") << QByteArray(120, 'a') << hundred + "...";
    QTest::newRow("101 bytes") << hundred + "b" << hundred + "...";
    // 60 double-byte characters: byte 100 ends the 50th.
    const QByteArray sixty = QByteArray::fromStdString(Gbk(QString(60, QChar(0x6587)).toStdString()));
    // Sixty copies of one Chinese character, at two GBK bytes each, give 120 bytes. The cut at 100
    // then falls exactly between characters.
    QCOMPARE(sixty.size(), 120);
    QTest::newRow("60 Chinese characters") << sixty << sixty.left(100) + "...";
    // One ASCII letter first: byte 100 would be the first half of the 50th character.
    QTest::newRow("cut would split a character") << "a" + sixty << "a" + sixty.left(98) + "...";
    // An empty title stays empty and gets no dots.
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void ReadingAidRulesTest::captions()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, caption);
    // The caption is built from and compared as raw bytes, not decoded text.
    QCOMPARE(QByteArray::fromStdString(HistoryCaption(title.toStdString())), caption);
}

void ReadingAidRulesTest::textZoomSteps_data()
{
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<double>("result");
    QTest::newRow("enlarge 1.0") << true << 1.0 << true << 1.1;
    QTest::newRow("enlarge 3.9") << true << 3.9 << true << 4.0;
    QTest::newRow("enlarge at 4.0") << true << 4.0 << false << 4.0;
    QTest::newRow("enlarge a drifted 3.9999999999999996") << true << 3.9999999999999996 << false << 3.9999999999999996;
    QTest::newRow("enlarge a typed 1.25") << true << 1.25 << true << 1.35;
    QTest::newRow("shrink 1.0") << false << 1.0 << true << 0.9;
    QTest::newRow("shrink 0.3") << false << 0.3 << true << 0.2;
    QTest::newRow("shrink at 0.2") << false << 0.2 << false << 0.2;
    // 0.20000000000000015 is treated as 0.2 and is not shrunk to about 0.1.
    QTest::newRow("shrink a drifted 0.20000000000000015") << false << 0.20000000000000015 << false << 0.20000000000000015;
}

void ReadingAidRulesTest::textZoomSteps()
{
    QFETCH(bool, enlarge);
    QFETCH(double, zoom);
    QFETCH(bool, changed);
    QFETCH(double, result);
    // Both directions return a TZoomChange, so one row layout serves both.
    const TZoomChange change = enlarge ? EnlargeTextZoom(zoom) : ShrinkTextZoom(zoom);
    QCOMPARE(change.changed, changed);
    // QCOMPARE on doubles is a fuzzy comparison, so 1.1 matches a result that is off in the last
    // bits.
    QCOMPARE(change.value, result);
}

// Each step's result is fed into the next call until a step is refused, and the accepted steps are
// counted.
void ReadingAidRulesTest::repeatedStepsStopExactlyAtTheBounds()
{
    // Eight 0.1 steps down from 1.0 must land on 0.2 and stop there, not go on to 0.1.
    double zoom = 1.0;
    int steps = 0;
    for (TZoomChange change = ShrinkTextZoom(zoom); change.changed; change = ShrinkTextZoom(zoom)) {
        zoom = change.value;
        ++steps;
    }
    // From 1.0 down to 0.2 is 0.8, which is eight steps. A ninth step would have produced 0.1.
    QCOMPARE(steps, 8);
    QCOMPARE(zoom, 0.2);
    QVERIFY(TextZoomAtBottom(zoom));
    QCOMPARE(ZoomPercentText(zoom), std::string("20%"));
    // And 38 steps up from there reach 4.0 exactly.
    steps = 0;
    for (TZoomChange change = EnlargeTextZoom(zoom); change.changed; change = EnlargeTextZoom(zoom)) {
        zoom = change.value;
        ++steps;
    }
    // From 0.2 up to 4.0 is 3.8, which is 38 steps of 0.1.
    QCOMPARE(steps, 38);
    QCOMPARE(zoom, 4.0);
    QVERIFY(TextZoomAtTop(zoom));
}

// Typed text is a percentage, with an optional % sign and leading spaces allowed, and it is
// divided by 100. 20 is the lowest value accepted, while 19.9 is refused. 200 is accepted, but 250
// and 400 are refused. Text with no digits, letters and negative numbers are refused too.
void ReadingAidRulesTest::typedPercentages_data()
{
    QTest::addColumn<QByteArray>("text");
    // 0 can mark a refused row because no accepted text gives a zoom of 0.
    QTest::addColumn<double>("zoom"); // 0 = refused
    QTest::newRow("20") << QByteArray("20") << 0.2;
    QTest::newRow("20%") << QByteArray("20%") << 0.2;
    QTest::newRow("200%") << QByteArray("200%") << 2.0;
    // Fractions are kept: 125.5% becomes 1.255.
    QTest::newRow("125.5%") << QByteArray("125.5%") << 1.255;
    QTest::newRow("leading spaces") << QByteArray("  150%") << 1.5;
    QTest::newRow("250") << QByteArray("250") << 0.0;
    QTest::newRow("19.9") << QByteArray("19.9") << 0.0;
    QTest::newRow("400%, reachable by the buttons only") << QByteArray("400%") << 0.0;
    QTest::newRow("no digits") << QByteArray("%") << 0.0;
    QTest::newRow("letters") << QByteArray("abc") << 0.0;
    QTest::newRow("negative") << QByteArray("-50") << 0.0;
}

void ReadingAidRulesTest::typedPercentages()
{
    QFETCH(QByteArray, text);
    QFETCH(double, zoom);
    const std::optional<double> typed = TypedTextZoom(text.toStdString());
    // A refused text gives an empty optional, not a zoom of 0.
    if (zoom == 0) {
        QVERIFY(!typed);
    } else {
        QVERIFY(typed);
        QCOMPARE(*typed, zoom);
    }
}

// The percentage is zoom times 100, written without floating noise and with a decimal only when
// one is needed. 1.1 times 100 is 110.00000000000001 and is shown as 110%. 1.255 keeps its .5.
void ReadingAidRulesTest::percentTexts_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.0") << 1.0 << QStringLiteral("100%");
    QTest::newRow("1.1, whose product is 110.00000000000001") << 1.1 << QStringLiteral("110%");
    // Summing 0.1 three times drifts from 1.3, but it still reads 130%.
    QTest::newRow("1.0 + 0.1 + 0.1 + 0.1") << 1.0 + 0.1 + 0.1 + 0.1 << QStringLiteral("130%");
    QTest::newRow("1.255") << 1.255 << QStringLiteral("125.5%");
    QTest::newRow("4.0") << 4.0 << QStringLiteral("400%");
    QTest::newRow("0.2") << 0.2 << QStringLiteral("20%");
}

void ReadingAidRulesTest::percentTexts()
{
    QFETCH(double, zoom);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ZoomPercentText(zoom)), text);
}

// The step is the whole number N that zoom times the magnitude of ruled gives, with float error
// absorbed. 1.3 times 2/1.3 comes out as 2 even if the product is not exactly 2.0. A negative
// ruled value marks fixed width, and its magnitude is used: 2.0 times 1.5 gives 3.
void ReadingAidRulesTest::ruledTableSteps_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("ruled");
    QTest::addColumn<int>("step");
    QTest::newRow("1.3 x 1.0") << 1.3 << 1.0 << 1;
    QTest::newRow("1.3 x 2/1.3 counts as 2") << 1.3 << 2 / 1.3 << 2;
    QTest::newRow("1.1 x 3/1.1 counts as 3") << 1.1 << 3 / 1.1 << 3;
    QTest::newRow("fixed width uses the magnitude") << 2.0 << -1.5 << 3;
    // 0.5 times 1.0 gives a step of 0, not 1.
    QTest::newRow("below one") << 0.5 << 1.0 << 0;
}

void ReadingAidRulesTest::ruledTableSteps()
{
    QFETCH(double, zoom);
    QFETCH(double, ruled);
    QFETCH(int, step);
    // RuledTableStep takes the zoom and the ruled factor, in that order.
    QCOMPARE(RuledTableStep(zoom, ruled), step);
}

// The ruled table scale is zoom times ruled, and the commands keep it at a whole N. Enlarge moves
// to N+1 and sets ruled to (N+1)/zoom. A negative (fixed) ruled value first turns positive. The
// limits tested are N = 99 at the top, and at the bottom N = 1 or ruled 0.2. A zoom of 0 is
// refused.
void ReadingAidRulesTest::ruledTableCommands_data()
{
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("ruled");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<double>("newRuled");
    QTest::addColumn<int>("newStep");
    QTest::newRow("enlarge Z 1.3, T 1.0") << true << 1.3 << 1.0 << 1 << true << 2 / 1.3 << 2;
    // -1.0 at zoom 1.3 with N 1 becomes the normal 2/1.3, which is N 2: leaving fixed width and
    // stepping happen in one command.
    QTest::newRow("enlarge leaves fixed width first") << true << 1.3 << -1.0 << 1 << true << 2 / 1.3 << 2;
    QTest::newRow("enlarge at 99") << true << 1.0 << 99.0 << 99 << false << 99.0 << 99;
    // At the top, leaving fixed width is still a change: -99 becomes 99, and N stays 99.
    QTest::newRow("enlarge at -99 only leaves fixed width") << true << 1.0 << -99.0 << 99 << true << 99.0 << 99;
    QTest::newRow("enlarge with a zero zoom") << true << 0.0 << 1.0 << 0 << false << 1.0 << 0;
    QTest::newRow("shrink refused at N = 1") << false << 1.3 << 1.0 << 1 << false << 1.0 << 1;
    QTest::newRow("shrink N 2 to 1") << false << 1.3 << 2 / 1.3 << 2 << true << 1 / 1.3 << 1;
    // N is 2 here, but ruled 0.2 is the lower bound, so the shrink is refused.
    QTest::newRow("shrink refused at T 0.2") << false << 10.0 << 0.2 << 2 << false << 0.2 << 2;
    // -3.0 at zoom 1.0 (N 3) becomes 2.0, so the command leaves fixed width and shrinks to N 2.
    QTest::newRow("shrink leaves fixed width first") << false << 1.0 << -3.0 << 3 << true << 2.0 << 2;
}

void ReadingAidRulesTest::ruledTableCommands()
{
    QFETCH(bool, enlarge);
    QFETCH(double, zoom);
    QFETCH(double, ruled);
    QFETCH(int, step);
    QFETCH(bool, changed);
    QFETCH(double, newRuled);
    QFETCH(int, newStep);
    const TRuledZoomChange change = enlarge ? EnlargeRuledTables(zoom, ruled, step) : ShrinkRuledTables(zoom, ruled, step);
    QCOMPARE(change.changed, changed);
    QCOMPARE(change.ruled, newRuled);
    QCOMPARE(change.step, newStep);
    // For each accepted change, the new ruled value must give back the reported step through
    // RuledTableStep. The zoom > 0 guard keeps zero-zoom rows out of that check.
    if (changed && change.ruled == newRuled && zoom > 0)
        QCOMPARE(RuledTableStep(zoom, change.ruled), change.step);
}

// Item zoom moves by 0.1 between 0.2 and 99. A negative factor marks fixed width, and each command
// works from its magnitude and returns a positive value: -1.0 enlarges to 1.1 and -0.5 shrinks to
// 0.4.
void ReadingAidRulesTest::itemZoomCommands_data()
{
    QTest::addColumn<bool>("enlarge");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<double>("result");
    QTest::newRow("enlarge 1.0") << true << 1.0 << true << 1.1;
    QTest::newRow("enlarge fixed width -1.0") << true << -1.0 << true << 1.1;
    QTest::newRow("enlarge at 99") << true << 99.0 << false << 99.0;
    // At -99 there is no room to grow, so the only change is the sign.
    QTest::newRow("enlarge at -99 only turns positive") << true << -99.0 << true << 99.0;
    QTest::newRow("shrink 1.0") << false << 1.0 << true << 0.9;
    QTest::newRow("shrink at 0.2") << false << 0.2 << false << 0.2;
    QTest::newRow("shrink fixed width -0.5") << false << -0.5 << true << 0.4;
}

void ReadingAidRulesTest::itemZoomCommands()
{
    QFETCH(bool, enlarge);
    QFETCH(double, factor);
    QFETCH(bool, changed);
    QFETCH(double, result);
    const TZoomChange change = enlarge ? EnlargeItemZoom(factor) : ShrinkItemZoom(factor);
    QCOMPARE(change.changed, changed);
    QCOMPARE(change.value, result);
}

// The eight items cover ruled tables (enlarge, shrink, fixed), unruled tables (enlarge, shrink)
// and pictures (enlarge, shrink, fixed). At the defaults only the ruled shrink is off, because
// zoom 1.0 times ruled 1.0 is N = 1.
void ReadingAidRulesTest::menuEnabling_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("ruled");
    QTest::addColumn<double>("unruled");
    QTest::addColumn<double>("picture");
    QTest::addColumn<QString>("enabled"); // the eight items in menu order, 1 = enabled
    QTest::newRow("defaults at 1.0") << 1.0 << 1.0 << 1.0 << 1.0 << QStringLiteral("10111111");
    QTest::newRow("N = 2 allows the ruled shrink") << 1.3 << 2 / 1.3 << 1.0 << 1.0 << QStringLiteral("11111111");
    // With ruled -1 at zoom 2, N is 2, so the ruled shrink is on. Both fixed items are off because
    // those factors are already negative.
    QTest::newRow("fixed widths") << 2.0 << -1.0 << 1.0 << -1.0 << QStringLiteral("11011110");
    QTest::newRow("negative unruled factor cannot shrink") << 1.0 << 1.0 << -1.0 << 1.0 << QStringLiteral("10110111");
    // Ruled and unruled enlarge are off at 99. Picture -99 has both enlarge and fixed off.
    QTest::newRow("upper bounds") << 1.0 << 99.0 << 99.0 << -99.0 << QStringLiteral("01101010");
    // Each shrink is off at 0.2. For ruled tables this holds even though zoom 10 makes N 2.
    QTest::newRow("lower bounds") << 10.0 << 0.2 << 0.2 << 0.2 << QStringLiteral("10110101");
}

void ReadingAidRulesTest::menuEnabling()
{
    QFETCH(double, zoom);
    QFETCH(double, ruled);
    QFETCH(double, unruled);
    QFETCH(double, picture);
    QFETCH(QString, enabled);
    const TZoomMenuEnabling on = ZoomMenuEnabling(zoom, ruled, unruled, picture);
    // The array order must match the order of the expected string.
    const bool items[] = {on.ruledEnlarge, on.ruledShrink, on.ruledFixed, on.unruledEnlarge,
                          on.unruledShrink, on.pictureEnlarge, on.pictureShrink, on.pictureFixed};
    QString actual;
    for (const bool item : items)
        actual += item ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(actual, enabled);
}

QTEST_MAIN(ReadingAidRulesTest)
#include "reading_aid_rules_test.moc"
