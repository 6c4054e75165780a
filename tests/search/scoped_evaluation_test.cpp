// Conditions merged by AND or AND NOT are evaluated only over the current hits. On a generated
// data folder of a few thousand articles, every condition list of a table must leave the same
// hits as evaluating every condition over all articles, from several starting sets; and each
// evaluator given a scope must agree with its unrestricted result inside the scope and give 0
// outside it.
#include "platform/gbk_codec.h"
#include "search/dictionary.h"
#include "search/full_text_search.h"
#include "search/search_worker.h"
#include "search/term_parsers.h"
#include "search/value_index_search.h"
#include "store/block_coding.h"
#include "store/data_tree.h"
#include "tests/search/tree_nodes.h"
#include "tests/support/dic_writer.h"
#include "tests/support/disc_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace yx;
using test::AddNode;
using test::ValueRecord;

namespace {

// The generated data set has 4000 articles, numbered 0 to 3999, spread over 100 authors.
constexpr std::int32_t kArticles = 4000;
constexpr std::int32_t kAuthors = 100;

// The year goes in the high 16 bits and the issue in the low bits, so values order by year and
// then issue. For example, Issue(2001, 1) is 2001 * 65536 + 1 = 131137537.
constexpr std::int32_t Issue(int year, int issue) { return year * 65536 + issue; }

// Characters of the generated texts (UTF-8) with their weights: a few very common ones, some
// of middling frequency and two rare ones, so that merges run both from the postings and from
// the scope, with and without skip tables.
const std::vector<std::pair<const char *, int>> kCharacters = {
    {"山", 30}, {"水", 25}, {"明", 20}, {"月", 20}, {"花", 12}, {"风", 10},
    {"秋", 6},  {"雨", 5},  {"江", 4},  {"潭", 1},  {"鹤", 1},
};

// Parses the box text as the full-text parser would, so the first term is always an AND term.
TSearchCondition Text(TLogic logic, int kind, const char *text)
{
    return {logic, ParseStrTerms(Gbk(text)), static_cast<std::uint8_t>(kind)};
}

// Terms as given, where the parser would always start with an AND term.
TSearchCondition Terms(TLogic logic, int kind, std::vector<std::pair<TLogic, const char *>> terms)
{
    TStrSearchList list;
    for (const auto &[termLogic, text] : terms)
        list.push_back({termLogic, Gbk(text)});
    return {logic, std::move(list), static_cast<std::uint8_t>(kind)};
}

// Each author term carries a list of author indices and no text.
TSearchCondition Authors(TLogic logic, std::vector<std::pair<TLogic, std::vector<std::int32_t>>> terms)
{
    TListSearchList list;
    for (auto &[termLogic, indices] : terms)
        list.push_back({termLogic, "", std::move(indices)});
    return {logic, std::move(list), ckAuthor};
}

// Each issue term is a low-to-high range of Issue values.
TSearchCondition Issues(TLogic logic, std::vector<TNumSearch> terms) { return {logic, std::move(terms), ckIssue}; }

TSearchCondition Sections(TLogic logic, std::vector<std::pair<TLogic, std::vector<const TDataTreeNode *>>> terms)
{
    TTreeSearchList list;
    for (auto &[termLogic, nodes] : terms)
        list.push_back({termLogic, "", std::move(nodes)});
    return {logic, std::move(list), ckSection};
}

// Lists the non-zero entries of a hit vector as article numbers, so that a failed comparison
// prints readable sets.
std::vector<int> Numbers(const TArticleVector &v)
{
    std::vector<int> out;
    for (std::size_t a = 0; a < v.size(); ++a)
        if (v[a])
            out.push_back(static_cast<int>(a));
    return out;
}

class ScopedEvaluationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed seed generates the same texts and author assignments on every run.
        std::mt19937 random(20240611);
        std::vector<int> weights;
        for (const auto &c : kCharacters)
            weights.push_back(c.second);
        // Picks a character index with probability weight / 134. For example, 山 comes up in about
        // 22% of the picks, and 潭 or 鹤 in under 1% each.
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        auto randomText = [&](int low, int high) {
            std::string text;
            // The length is drawn uniformly from low to high, both ends included.
            const int length = std::uniform_int_distribution<int>(low, high)(random);
            for (int i = 0; i < length; ++i)
                text += kCharacters[static_cast<std::size_t>(pick(random))].first;
            return Gbk(text);
        };

        test::DicWriter dic;
        std::vector<IntegerArray> byAuthor(kAuthors);
        std::map<std::int32_t, IntegerArray> byIssue;
        IntegerArray tang, song, prose;
        for (std::int32_t a = 0; a < kArticles; ++a) {
            dic.AddText(a, test::kDicTitle, randomText(1, 4));
            dic.AddText(a, test::kDicBody, randomText(4, 24));
            // The first half in runs by author, as a collected edition is; the rest scattered.
            const std::int32_t author = a < kArticles / 2 ? a / 40 % kAuthors
                                                          : std::uniform_int_distribution<std::int32_t>(0, kAuthors - 1)(random);
            byAuthor[static_cast<std::size_t>(author)].push_back(a);
            // For example, article 1234 goes into Issue(2001, 1234 % 24 + 1) = Issue(2001, 11).
            // The years run from 2000 to 2003 and the issues from 1 to 24.
            byIssue[Issue(2000 + a / 1000, a % 24 + 1)].push_back(a);
            (a % 3 == 0 ? tang : a % 3 == 1 ? song : prose).push_back(a);
        }
        dir.write("MAIN.DIC", dic.Bytes());

        std::vector<ValueRecord> authorRecords;
        for (std::int32_t i = 0; i < kAuthors; ++i)
            authorRecords.emplace_back(i, byAuthor[static_cast<std::size_t>(i)]);
        WriteValueList("ZUOZHE.SI", authorRecords);
        std::vector<ValueRecord> issueRecords;
        // std::map iterates in key order, so the issue records are written in ascending Issue
        // value.
        for (const auto &[value, list] : byIssue)
            issueRecords.emplace_back(value, list);
        WriteValueList("QIHAO.SI", issueRecords);

        // The tree places tang and song under the inner poems node, and prose directly under the
        // root.
        root->kind = tkRoot;
        poems = AddNode(*root, "诗歌", tkInner);
        tangNode = AddNode(*poems, "唐诗", tkLeaf, tang);
        songNode = AddNode(*poems, "宋诗", tkLeaf, song);
        proseNode = AddNode(*root, "散文", tkLeaf, prose);

        // The assertions stop the test here if the dictionary cannot be opened or an index is
        // empty.
        ASSERT_EQ(TDictionary::Open(dir.file("MAIN.DIC"), dictionary), TDictionary::TOpen::Ok);
        authorIndex = LoadFileBytes(dir.file("ZUOZHE.SI"), bcDecompress);
        issueIndex = LoadFileBytes(dir.file("QIHAO.SI"), bcDecompress);
        ASSERT_FALSE(authorIndex.empty());
        ASSERT_FALSE(issueIndex.empty());
    }

    void WriteValueList(const std::string &name, const std::vector<ValueRecord> &records)
    {
        // Value lists are written compressed, matching the bcDecompress load in SetUp.
        dir.write(name, CompressBytes(test::EncodeValueList(records)));
    }

    // One condition's vector straight from its evaluator.
    TEvalStatus Evaluate(const TSearchCondition &c, bool includeTitles, const TArticleVector *scope, TArticleVector &v)
    {
        // Authors, issues and sections have their own evaluators over the loaded indexes or the
        // tree. Every other kind goes to the full-text evaluator, which receives the kind and the
        // includeTitles flag. A null scope means all articles.
        switch (c.kind) {
        case ckAuthor: return EvaluateAuthors(authorIndex, std::get<TListSearchList>(c.terms), kArticles, stop, v, scope);
        case ckIssue: return EvaluateNumbers(issueIndex, std::get<TNumSearchList>(c.terms), kArticles, stop, v, scope);
        case ckSection: return EvaluateSections(std::get<TTreeSearchList>(c.terms), kArticles, stop, v, scope);
        default: {
            const TFullTextOptions options{c.kind, includeTitles, kArticles, scope};
            return EvaluateFullText(*dictionary, std::get<TStrSearchList>(c.terms), options, stop, v);
        }
        }
    }

    // Every condition over all articles, merged into the hits by its logic.
    TArticleVector Unrestricted(const std::vector<TSearchCondition> &conditions, bool includeTitles, TArticleVector hits)
    {
        for (const TSearchCondition &c : conditions) {
            TArticleVector v;
            // A condition reporting NoEffect leaves the hits as they are; any other status merges
            // its vector by the condition's logic.
            if (Evaluate(c, includeTitles, nullptr, v) != TEvalStatus::NoEffect)
                Combine(hits, v, c.logic);
        }
        return hits;
    }

    TArticleVector Worker(const std::vector<TSearchCondition> &conditions, bool includeTitles, TArticleVector hits)
    {
        TSearchList list;
        for (const TSearchCondition &c : conditions)
            list.Append(c.logic, c.kind, c.terms);
        const TSearchSetup setup{dir.dir(), kArticles, includeTitles, nullptr};
        // RunSearch starts from the given hits and leaves the final set in the same vector.
        RunSearch(setup, list, hits, stop, {});
        return hits;
    }

    // Starting sets: every article, none, a run, and random sets of several densities.
    std::vector<std::pair<std::string, TArticleVector>> StartingSets()
    {
        std::vector<std::pair<std::string, TArticleVector>> sets;
        sets.emplace_back("every article", TArticleVector(kArticles, 1));
        sets.emplace_back("none", TArticleVector(kArticles, 0));
        TArticleVector run(kArticles, 0);
        // Sets entries 120 through 332, since std::fill stops before 333.
        std::fill(run.begin() + 120, run.begin() + 333, 1);
        sets.emplace_back("articles 120-332", run);
        // A separate fixed seed keeps the random starting sets the same across runs and
        // independent of the data.
        std::mt19937 random(7);
        for (const double density : {0.005, 0.05, 0.3, 0.9}) {
            std::bernoulli_distribution in(density);
            TArticleVector v(kArticles);
            for (auto &x : v)
                x = in(random) ? 1 : 0;
            sets.emplace_back("random " + std::to_string(density), v);
        }
        TArticleVector last(kArticles, 0);
        // Only the final entry is set, to exercise the end of the vector.
        last.back() = 1;
        sets.emplace_back("the last article", last);
        return sets;
    }

    struct Case {
        const char *name;
        std::vector<TSearchCondition> conditions;
    };

    std::vector<Case> Cases()
    {
        // Issues 1 to 24 cover every issue of 2001. The second range runs across years, from 2000
        // issue 5 to 2003 issue 9.
        const TNumSearch year2001{llAnd, Issue(2001, 1), Issue(2001, 24)};
        const TNumSearch issues5to9{llAnd, Issue(2000, 5), Issue(2003, 9)};
        // Terms such as 鬼 and 南 never occur in the generated texts. A leading - gives an empty
        // first term, and 鹤潭鹤 is meant to leave nothing for the conditions after it.
        return {
            {"author AND two characters", {Authors(llAnd, {{llAnd, {3}}}), Text(llAnd, ckBody, "明月")}},
            {"author AND one character", {Authors(llAnd, {{llAnd, {7, 60}}}), Text(llAnd, ckBody, "山")}},
            {"author AND a rare character", {Authors(llAnd, {{llAnd, {55}}}), Text(llAnd, ckBody, "潭")}},
            {"full text first, then author", {Text(llAnd, ckBody, "山水"), Authors(llAnd, {{llAnd, {10}}})}},
            {"three characters after author", {Authors(llAnd, {{llOr, {1}}, {llOr, {70}}}), Text(llAnd, ckBody, "明月山")}},
            {"character absent in second place", {Issues(llAnd, {year2001}), Text(llAnd, ckBody, "明鬼月")}},
            {"AND NOT condition", {Issues(llAnd, {issues5to9}), Text(llAndNot, ckBody, "花")}},
            {"AND NOT phrase condition", {Authors(llAnd, {{llAnd, {20}}}), Text(llAndNot, ckBody, "山水")}},
            {"empty first term", {Text(llAnd, ckBody, "-明月")}},
            {"empty first term after author", {Authors(llAnd, {{llAnd, {4}}}), Text(llAnd, ckBody, "-明月")}},
            {"AND NOT term", {Authors(llAnd, {{llAnd, {30}}}), Text(llAnd, ckBody, "明月-山")}},
            {"operator first", {Issues(llAnd, {year2001}), Text(llAnd, ckBody, "-风*月")}},
            {"first term AND NOT", {Issues(llAnd, {year2001}), Terms(llAnd, ckBody, {{llAndNot, "风"}, {llOr, "潭"}})}},
            {"first term AND NOT, AND NOT condition",
             {Authors(llAnd, {{llAnd, {44}}}), Terms(llAndNot, ckBody, {{llAndNot, "山"}, {llAnd, "水"}})}},
            {"first term AND NOT from every article", {Terms(llAnd, ckBody, {{llAndNot, "明月"}})}},
            {"OR terms", {Authors(llAnd, {{llAnd, {12}}}), Text(llAnd, ckBody, "潭+鹤+秋雨")}},
            {"OR and AND NOT terms", {Sections(llAnd, {{llAnd, {tangNode}}}), Text(llAnd, ckBody, "江+鹤-月*水")}},
            {"OR condition", {Authors(llAnd, {{llAnd, {5}}}), Text(llOr, ckBody, "潭")}},
            {"OR condition then AND", {Text(llAnd, ckBody, "鹤"), Authors(llOr, {{llAnd, {2}}}), Text(llAnd, ckBody, "山")}},
            {"title box", {Authors(llAnd, {{llAnd, {8}}}), Text(llAnd, ckTitle, "明")}},
            {"title box with AND NOT term", {Sections(llAnd, {{llAnd, {songNode}}}), Text(llAnd, ckTitle, "山-水")}},
            {"section AND NOT author", {Sections(llAnd, {{llAnd, {poems}}}), Authors(llAndNot, {{llAnd, {0, 1, 2, 3}}})}},
            {"author first term AND NOT", {Text(llAnd, ckBody, "秋"), Authors(llAnd, {{llAndNot, {9}}})}},
            {"issue first term OR", {Text(llAnd, ckBody, "江"), Issues(llAnd, {{llOr, Issue(2002, 1), Issue(2002, 3)}})}},
            {"section terms AND NOT and OR",
             {Text(llAnd, ckBody, "雨"), Sections(llAnd, {{llAndNot, {tangNode}}, {llOr, {proseNode}}})}},
            {"a chain of conditions",
             {Authors(llAnd, {{llAnd, {40, 41, 42}}}), Text(llAnd, ckBody, "山"), Text(llAnd, ckBody, "明月-花"),
              Sections(llAndNot, {{llAnd, {songNode}}}), Text(llAndNot, ckTitle, "江")}},
            {"nothing left, then more", {Text(llAnd, ckBody, "鹤潭鹤"), Text(llAnd, ckBody, "-山")}},
        };
    }

    test::TempDir dir;
    // Holds the dictionary opened from MAIN.DIC in the temporary folder.
    std::unique_ptr<TDictionary> dictionary;
    ByteArray authorIndex, issueIndex;
    TDataTree root = NewTreeNode();
    TDataTreeNode *poems = nullptr, *tangNode = nullptr, *songNode = nullptr, *proseNode = nullptr;
    // Stays false, so no evaluation is ever asked to stop.
    TStopFlag stop{false};
};

} // namespace

TEST_F(ScopedEvaluationTest, WorkerLeavesTheHitsOfTheUnrestrictedEvaluation)
{
    const auto starts = StartingSets();
    int nonEmpty = 0;
    // The 27 cases, two title settings and eight starting sets give 432 comparisons.
    for (const Case &c : Cases()) {
        for (const bool includeTitles : {true, false}) {
            for (const auto &[startName, start] : starts) {
                SCOPED_TRACE(std::string(c.name) + ", from " + startName + (includeTitles ? ", titles" : ""));
                const TArticleVector expected = Unrestricted(c.conditions, includeTitles, start);
                EXPECT_EQ(Numbers(Worker(c.conditions, includeTitles, start)), Numbers(expected));
                // Counts the comparisons whose expected set is non-empty.
                nonEmpty += !Numbers(expected).empty();
            }
        }
    }
    // The table must find something, or it compares empty sets only.
    EXPECT_GT(nonEmpty, 100);
}

TEST_F(ScopedEvaluationTest, EvaluatorsAreExactInsideTheScopeAndZeroOutside)
{
    const auto scopes = StartingSets();
    for (const Case &c : Cases()) {
        for (const TSearchCondition &condition : c.conditions) {
            TArticleVector all;
            // Every condition in the table must evaluate to Done over all articles; a NoEffect
            // here would make the scoped check meaningless.
            ASSERT_EQ(Evaluate(condition, true, nullptr, all), TEvalStatus::Done) << c.name;
            for (const auto &[scopeName, scope] : scopes) {
                SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(condition.kind) + ", scope " + scopeName);
                TArticleVector within;
                ASSERT_EQ(Evaluate(condition, true, &scope, within), TEvalStatus::Done);
                TArticleVector expected = all;
                // The expected scoped result is the unrestricted vector ANDed with the scope.
                Combine(expected, scope, llAnd);
                EXPECT_EQ(Numbers(within), Numbers(expected));
            }
        }
    }
}

TEST_F(ScopedEvaluationTest, SingleTermsFromTheWholeDictionaryAgree)
{
    // Every character and every adjacent pair over sparse and dense scopes: both ways of
    // merging (driven by the scope, driven by the postings) are taken somewhere here.
    std::vector<std::string> terms;
    // Eleven single characters plus all 121 ordered pairs give 132 terms, including doubled pairs
    // such as 山山.
    for (const auto &a : kCharacters) {
        terms.push_back(a.first);
        for (const auto &b : kCharacters)
            terms.push_back(std::string(a.first) + b.first);
    }
    const auto scopes = StartingSets();
    for (const std::string &term : terms) {
        TArticleVector all;
        // Titles are excluded and the scope is left at its default; the copy below only adds a
        // scope.
        const TFullTextOptions options{ckBody, false, kArticles};
        ASSERT_EQ(MatchTerm(*dictionary, Gbk(term), options, stop, all), TEvalStatus::Done);
        for (const auto &[scopeName, scope] : scopes) {
            TFullTextOptions scoped = options;
            scoped.scope = &scope;
            TArticleVector within;
            ASSERT_EQ(MatchTerm(*dictionary, Gbk(term), scoped, stop, within), TEvalStatus::Done);
            TArticleVector expected = all;
            Combine(expected, scope, llAnd);
            EXPECT_EQ(Numbers(within), Numbers(expected)) << term << ", scope " << scopeName;
        }
    }
}

TEST_F(ScopedEvaluationTest, AShorterScopeVectorLeavesTheRestOut)
{
    // Entries past the end of the scope vector are outside it.
    const TArticleVector scope(kArticles / 2, 1);
    TArticleVector all, within;
    // The leading - leaves an empty first term followed by AND NOT 山, so the result is every
    // article without 山. That gives many hits past the 2000-entry scope, where zeros must appear.
    const TStrSearchList terms = ParseStrTerms(Gbk("-山"));
    ASSERT_EQ(EvaluateFullText(*dictionary, terms, {ckBody, true, kArticles}, stop, all), TEvalStatus::Done);
    ASSERT_EQ(EvaluateFullText(*dictionary, terms, {ckBody, true, kArticles, &scope}, stop, within), TEvalStatus::Done);
    // The scoped result still has one entry per article; it is not cut to the scope's length.
    ASSERT_EQ(within.size(), all.size());
    for (std::size_t a = 0; a < all.size(); ++a)
        EXPECT_EQ(within[a], a < scope.size() ? all[a] : 0) << a;
}
