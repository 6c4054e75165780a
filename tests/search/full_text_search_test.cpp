// The full-text evaluator over MAIN.DIC: phrase positions, field filters, characters missing
// from the dictionary, term combination, and damaged dictionaries.
#include "platform/gbk_codec.h"
#include "search/dictionary.h"
#include "search/full_text_search.h"
#include "search/term_parsers.h"
#include "tests/support/dic_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

using namespace yx;
using yx::test::DicWriter;

namespace {

// Texts are converted with Gbk before being written to the dictionary.
struct Article {
    const char *title; // UTF-8
    const char *body;
};

// The vector index is the article number written to the dictionary.
const std::vector<Article> kArticles = {
    {"静夜思", "床前明月光疑是地上霜"},  // 0
    {"明月", "海上生明月天涯共此时"},      // 1: 明月 in the title and the body
    {"山居", "空山新雨后天气晚来秋明星月"}, // 2: 明星月
    {"月明", "明日复明日"},                // 3: 明 and 月 never adjacent in that order
    {"明月山", "无"},                       // 4: 明月 only in the title
};

// Writes each article's title and body as separate dictionary fields and opens the file before
// each test; a failed Open stops the test.
class FullTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DicWriter writer;
        for (std::size_t a = 0; a < kArticles.size(); ++a) {
            writer.AddText(static_cast<std::int32_t>(a), test::kDicTitle, Gbk(kArticles[a].title));
            writer.AddText(static_cast<std::int32_t>(a), test::kDicBody, Gbk(kArticles[a].body));
        }
        dir.write("MAIN.DIC", writer.Bytes());
        ASSERT_EQ(TDictionary::Open(dir.file("MAIN.DIC"), dictionary), TDictionary::TOpen::Ok);
    }

    // Returns the indices of the set entries, so an empty vector means no hits. Each call expects
    // Done.
    std::vector<int> Search(const char *text, int kind = ckBody, bool includeTitles = true)
    {
        // Kind, whether titles count, and the article count, in that order; later tests add a
        // scope pointer as a fourth member.
        TFullTextOptions options{kind, includeTitles, static_cast<std::int32_t>(kArticles.size())};
        TArticleVector v;
        EXPECT_EQ(EvaluateFullText(*dictionary, ParseStrTerms(Gbk(text)), options, stop, v), TEvalStatus::Done);
        std::vector<int> hits;
        for (std::size_t a = 0; a < v.size(); ++a)
            if (v[a])
                hits.push_back(static_cast<int>(a));
        return hits;
    }

    test::TempDir dir;
    std::unique_ptr<TDictionary> dictionary;
    // Never set here, so no evaluation in this fixture is asked to stop.
    TStopFlag stop{false};
};

} // namespace

TEST_F(FullTextTest, PhrasesAndFields)
{
    struct Case {
        const char *text;
        int kind;
        bool titles;
        std::vector<int> hits;
    };
    // Combined terms work on article sets: 明月 gives {0, 1, 4} and 山 gives {2, 4} (空山 and the title
    // 明月山), so OR gives {0, 1, 2, 4}, AND gives {4} and AND NOT gives {0, 1}. In 明？月 the missing
    // 2-byte character makes 月 sit 4 bytes after 明, which only 明星月 satisfies.
    const Case cases[] = {
        {"明月", ckBody, true, {0, 1, 4}},
        {"明月", ckBody, false, {0, 1}},     // 4 has it only in its title
        {"明月", ckTitle, false, {1, 4}},     // the title box finds it whatever the tick box says
        {"明月", ckTitle, true, {1, 4}},
        {"月明", ckBody, false, {}},           // the characters exist but never in this order
        {"月明", ckBody, true, {3}},
        {"明日复", ckBody, true, {3}},
        {"明", ckBody, false, {0, 1, 2, 3}},
        {"明？月", ckBody, true, {2}},        // "？" is not in the dictionary: it only keeps its bytes
        {"？明", ckBody, true, {}},           // a missing first character matches nothing
        {"明月+山", ckBody, true, {0, 1, 2, 4}},
        {"明月*山", ckBody, true, {4}},
        {"明月-山", ckBody, true, {0, 1}},
        {"-明月", ckBody, true, {}},          // empty first term matches nothing
        {"", ckBody, true, {}},
        {"光疑", ckBody, true, {0}},
        {"静夜思床", ckBody, true, {}},       // title and body are different fields
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind) + (c.titles ? " +titles" : ""));
        EXPECT_EQ(Search(c.text, c.kind, c.titles), c.hits);
    }
}

TEST_F(FullTextTest, SecondCharacterMustFollowAtTheFirstsPositionPlusItsWidth)
{
    // 明 at offset 0 and 月 at offset 4 (not 2) in the same field do not make 明月.
    DicWriter writer;
    const std::string ming = Gbk("明"), yue = Gbk("月");
    // Packs the two GBK bytes of a character with the first byte low, the key this dictionary
    // writer uses.
    auto code = [](const std::string &c) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(c[0]) + 256u * static_cast<unsigned char>(c[1]));
    };
    // A position word carries the field tag in its top byte and the byte offset in its low bits.
    const std::uint32_t body = std::uint32_t{'~'} << 24, title = std::uint32_t{'v'} << 24;
    // Article 0 fails because 月 is 4 bytes after 明, not 2. Article 1 (offsets 6 and 8) matches.
    // Article 2 has the right offsets but in two fields.
    writer.AddPosition(code(ming), 0, body | 0);
    writer.AddPosition(code(yue), 0, body | 4);
    writer.AddPosition(code(ming), 1, body | 6);
    writer.AddPosition(code(yue), 1, body | 8);
    writer.AddPosition(code(ming), 2, title | 0); // same offsets, different fields
    writer.AddPosition(code(yue), 2, body | 2);
    dir.write("X.DIC", writer.Bytes());
    std::unique_ptr<TDictionary> d;
    ASSERT_EQ(TDictionary::Open(dir.file("X.DIC"), d), TDictionary::TOpen::Ok);
    TArticleVector w(3, 0);
    // The term is passed as raw GBK bytes, so the expected vector is {0, 1, 0}.
    ASSERT_EQ(MatchTerm(*d, ming + yue, {ckBody, true, 3}, stop, w), TEvalStatus::Done);
    EXPECT_EQ(w, (TArticleVector{0, 1, 0}));
}

// A missing or empty file is Unavailable. A 1-byte file, a zero entry count, or an announced count
// larger than the bytes hold is Corrupt: "\x02\0" followed by 10 bytes holds only one 10-byte
// entry. A failed Open leaves the pointer null.
TEST_F(FullTextTest, UnavailableAndCorruptDictionaries)
{
    std::unique_ptr<TDictionary> d;
    EXPECT_EQ(TDictionary::Open(dir.file("NONE.DIC"), d), TDictionary::TOpen::Unavailable);
    dir.write("EMPTY.DIC", std::string());
    EXPECT_EQ(TDictionary::Open(dir.file("EMPTY.DIC"), d), TDictionary::TOpen::Unavailable);
    dir.write("ONE.DIC", std::string("\x01", 1));
    EXPECT_EQ(TDictionary::Open(dir.file("ONE.DIC"), d), TDictionary::TOpen::Corrupt);
    dir.write("ZERO.DIC", std::string("\0\0", 2));
    EXPECT_EQ(TDictionary::Open(dir.file("ZERO.DIC"), d), TDictionary::TOpen::Corrupt);
    dir.write("SHORT.DIC", std::string("\x02\0" "abcdefghij", 12)); // two entries announced, one there
    EXPECT_EQ(TDictionary::Open(dir.file("SHORT.DIC"), d), TDictionary::TOpen::Corrupt);
    EXPECT_EQ(d, nullptr);
}

// Each case damages only the postings, so Open still succeeds and the damage shows up only when a
// condition reads them. Each case must end as NoEffect rather than a partial result.
TEST_F(FullTextTest, DamagedPostingsEndTheConditionWithoutEffect)
{
    DicWriter writer;
    writer.AddText(0, '~', "ab");
    writer.AddText(1, '~', "ab");
    const std::vector<std::uint8_t> good = writer.Bytes();
    // Entry layout: code (2), offset (4), length (4) from byte 2; "a" is entry 0, "b" entry 1.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> copy = good;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            copy[at + i] = bytes[i];
        return copy;
    };
    // The header is a 2-byte count followed by 10-byte entries from byte 2. Entry 0's offset is at
    // byte 4 and its length at byte 8; entry 1's length is at 12+6=18. aData reads only the low
    // two bytes of entry 0's offset, the start of a's first block, which holds a 4-byte article
    // then a 4-byte position count.
    const std::size_t aOffset = 2 + 2, aLength = 2 + 6, bLength = 12 + 6;
    const std::size_t aData = good[aOffset] | (good[aOffset + 1] << 8);
    struct Case {
        const char *name;
        std::vector<std::uint8_t> bytes;
    };
    // "ab" per article gives each character one position, so a's blocks are 8+4=12 bytes and two
    // articles make 24. A length of 14 leaves only 2 bytes of the second block's 8-byte head.
    const std::vector<Case> cases = {
        {"offset past the end", patched(aOffset, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"length past the end", patched(aLength, {0xFF, 0xFF, 0x00, 0x00})},
        {"length of the second character past the end", patched(bLength, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"article beyond the article count", patched(aData, {0x09, 0x00, 0x00, 0x00})},
        {"negative article", patched(aData, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"position count past the block", patched(aData + 4, {0xFF, 0xFF, 0xFF, 0x3F})},
        {"length cutting a block head", patched(aLength, {0x0E, 0x00, 0x00, 0x00})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("BAD.DIC", c.bytes);
        std::unique_ptr<TDictionary> d;
        ASSERT_EQ(TDictionary::Open(dir.file("BAD.DIC"), d), TDictionary::TOpen::Ok);
        TArticleVector v;
        EXPECT_EQ(EvaluateFullText(*d, ParseStrTerms("ab"), {ckBody, true, 2}, stop, v), TEvalStatus::NoEffect);
        // Restricted to one article, damage elsewhere in the postings still ends the condition.
        const TArticleVector scope{0, 1};
        // A scope is passed, yet damaged postings still make the whole condition NoEffect.
        EXPECT_EQ(EvaluateFullText(*d, ParseStrTerms("ab"), {ckBody, true, 2, &scope}, stop, v), TEvalStatus::NoEffect);
    }
    // The undamaged file finds both.
    dir.write("GOOD.DIC", good);
    std::unique_ptr<TDictionary> d;
    ASSERT_EQ(TDictionary::Open(dir.file("GOOD.DIC"), d), TDictionary::TOpen::Ok);
    TArticleVector v;
    EXPECT_EQ(EvaluateFullText(*d, ParseStrTerms("ab"), {ckBody, true, 2}, stop, v), TEvalStatus::Done);
    EXPECT_EQ(v, (TArticleVector{1, 1}));
}

namespace {

// A dictionary in arbitrary block order, the same postings as writer's, blocks shuffled.
std::vector<std::uint8_t> ShuffledBlocks(const std::vector<std::uint8_t> &bytes, std::mt19937 &random)
{
    std::vector<std::uint8_t> out = bytes;
    // Little-endian 16-bit entry count, as in the header the damaged-postings test patches.
    const std::size_t entries = bytes[0] | (bytes[1] << 8);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16
            | std::uint32_t{bytes[at + 3]} << 24;
    };
    for (std::size_t e = 0; e < entries; ++e) {
        // Each entry is 10 bytes: a 2-byte code, then a 4-byte offset at +2 and a 4-byte length at
        // +6.
        const std::size_t offset = u32(2 + 10 * e + 2), length = u32(2 + 10 * e + 6);
        std::vector<std::vector<std::uint8_t>> blocks;
        for (std::size_t p = offset; p < offset + length;) {
            // A block is a 4-byte article, a 4-byte position count and then that many 4-byte
            // positions.
            const std::size_t size = 8 + 4 * u32(p + 4);
            blocks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(p),
                                bytes.begin() + static_cast<std::ptrdiff_t>(p + size));
            p += size;
        }
        // Blocks move only inside their own character's range, so each entry's offset and length
        // stay valid while the article order within it changes.
        std::shuffle(blocks.begin(), blocks.end(), random);
        std::size_t at = offset;
        for (const auto &b : blocks) {
            std::copy(b.begin(), b.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
            at += b.size();
        }
    }
    return out;
}

} // namespace

TEST_F(FullTextTest, BlocksInAnyArticleOrderGiveTheSameResult)
{
    std::mt19937 random(7);
    const std::string alphabet = "abcd";
    DicWriter writer;
    // Each article has a single field: a%3 == 0 gets 'v' (a title to the scan below), the others
    // '~' (a body).
    const int articles = 300;
    std::vector<std::string> texts;
    for (int a = 0; a < articles; ++a) {
        std::string text;
        for (int i = 0; i < 12; ++i)
            text += alphabet[random() % alphabet.size()];
        writer.AddText(a, a % 3 ? '~' : 'v', text);
        texts.push_back(text);
    }
    // A plain scan: characters outside the alphabet are not in the dictionary and match anything.
    auto scan = [&](const std::string &term, int kind) {
        TArticleVector v(articles, 0);
        for (int a = 0; a < articles; ++a) {
            const bool body = a % 3 != 0;
            if (kind == ckBody ? !body : body)
                continue;
            const std::string &t = texts[static_cast<std::size_t>(a)];
            // Stops at the first matching start, so each article is set at most once.
            for (std::size_t i = 0; i < t.size() && !v[static_cast<std::size_t>(a)]; ++i) {
                bool match = t[i] == term[0];
                for (std::size_t j = 1; match && j < term.size(); ++j)
                    match = alphabet.find(term[j]) == std::string::npos || (i + j < t.size() && t[i + j] == term[j]);
                v[static_cast<std::size_t>(a)] = match;
            }
        }
        return v;
    };
    const std::vector<std::uint8_t> ordered = writer.Bytes();
    dir.write("ORDERED.DIC", ordered);
    dir.write("SHUFFLED.DIC", ShuffledBlocks(ordered, random));
    std::unique_ptr<TDictionary> a, b;
    ASSERT_EQ(TDictionary::Open(dir.file("ORDERED.DIC"), a), TDictionary::TOpen::Ok);
    ASSERT_EQ(TDictionary::Open(dir.file("SHUFFLED.DIC"), b), TDictionary::TOpen::Ok);
    for (const char *term : {"a", "ab", "abc", "dcba", "aaa", "bxd", "a-b", "ab+cd", "abcd*dd"}) {
        for (int kind : {ckBody, ckTitle}) {
            SCOPED_TRACE(term);
            TArticleVector va, vb;
            const TFullTextOptions options{kind, false, articles};
            EXPECT_EQ(EvaluateFullText(*a, ParseStrTerms(term), options, stop, va), TEvalStatus::Done);
            EXPECT_EQ(EvaluateFullText(*b, ParseStrTerms(term), options, stop, vb), TEvalStatus::Done);
            EXPECT_EQ(va, vb);
            // Combined terms have no scan; for them only the two block orders are compared.
            if (std::string(term).find_first_of("+-*") == std::string::npos) {
                EXPECT_EQ(va, scan(term, kind));
            }
            // Restricted to a scope, either block order gives the same vector within it and 0
            // outside it.
            TArticleVector scope(articles, 0);
            for (int x = 0; x < articles; ++x)
                scope[static_cast<std::size_t>(x)] = x % 7 == 0 || (x >= 100 && x < 130);
            TArticleVector expected = va;
            // A scoped search must equal the unscoped result ANDed with the scope.
            Combine(expected, scope, llAnd);
            TFullTextOptions scoped = options;
            scoped.scope = &scope;
            TArticleVector sa, sb;
            EXPECT_EQ(EvaluateFullText(*a, ParseStrTerms(term), scoped, stop, sa), TEvalStatus::Done);
            EXPECT_EQ(EvaluateFullText(*b, ParseStrTerms(term), scoped, stop, sb), TEvalStatus::Done);
            EXPECT_EQ(sa, expected);
            EXPECT_EQ(sb, expected);
        }
    }
}

namespace {

// Texts over a skewed alphabet, so that a term's characters have postings of very different
// lengths and the merge jumps far over the common ones.
struct SkewedDisc {
    // a makes up 8 of 20 draws and e only 1, so postings of a are far longer than those of e.
    static constexpr const char *kAlphabet = "aaaaaaaabbbbbbcccdde"; // e rare; f only in titles
    std::vector<std::string> titles, bodies;

    // Every article with a%7 == 3 has an empty title and every one with a%11 == 5 an empty body.
    // Titles are 3 to 6 characters, each one f with chance 1 in 50; bodies are 0 to 29 characters.
    explicit SkewedDisc(int articles, std::mt19937 &random)
    {
        auto draw = [&](std::size_t length, bool title) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i)
                text += title && random() % 50 == 0 ? 'f' : kAlphabet[random() % 20];
            return text;
        };
        for (int a = 0; a < articles; ++a) {
            titles.push_back(a % 7 == 3 ? std::string() : draw(3 + random() % 4, true));
            bodies.push_back(a % 11 == 5 ? std::string() : draw(random() % 30, false));
        }
    }

    std::vector<std::uint8_t> Bytes() const
    {
        DicWriter writer;
        for (std::size_t a = 0; a < titles.size(); ++a) {
            writer.AddText(static_cast<std::int32_t>(a), test::kDicTitle, titles[a]);
            writer.AddText(static_cast<std::int32_t>(a), test::kDicBody, bodies[a]);
        }
        return writer.Bytes();
    }

    // The term as one run in one accepted field; characters that occur nowhere ('x') only keep
    // their place.
    TArticleVector Scan(const std::string &term, int kind, bool includeTitles) const
    {
        // ckBody accepts the body, plus titles only when includeTitles is set. Any other kind
        // accepts titles only. Each field is scanned alone, so a run never crosses from body to
        // title.
        TArticleVector v(titles.size(), 0);
        for (std::size_t a = 0; a < titles.size(); ++a) {
            const bool bodyAccepted = kind == ckBody;
            const bool titleAccepted = kind != ckBody || includeTitles;
            for (const auto &[text, accepted] : {std::pair{&bodies[a], bodyAccepted}, {&titles[a], titleAccepted}}) {
                if (!accepted)
                    continue;
                for (std::size_t i = 0; i < text->size() && !v[a]; ++i) {
                    bool match = (*text)[i] == term[0];
                    for (std::size_t j = 1; match && j < term.size(); ++j)
                        match = term[j] == 'x' || (i + j < text->size() && (*text)[i + j] == term[j]);
                    v[a] = match;
                }
            }
        }
        return v;
    }
};

} // namespace

TEST_F(FullTextTest, SkewedPostingsGiveThePlainScansResultEveryTime)
{
    std::mt19937 random(11);
    const int articles = 4000;
    const SkewedDisc disc(articles, random);
    dir.write("SKEWED.DIC", disc.Bytes());
    std::unique_ptr<TDictionary> d;
    ASSERT_EQ(TDictionary::Open(dir.file("SKEWED.DIC"), d), TDictionary::TOpen::Ok);
    std::vector<std::string> terms = {"e", "ee", "ea", "ae", "aaaa", "eae", "abcde", "f", "fa", "af", "faf",
                                      "axe", "exa", "ex", "xe", "dxxd", "aea", "cdcd", "eeee", "ff"};
    const std::string letters = "abcdefx";
    // The first letter is drawn from the first six letters only, so x is never first. Up to four
    // more letters follow, x included.
    for (int i = 0; i < 60; ++i) {
        std::string t(1, letters[random() % 6]); // never x first: a missing first character matches nothing
        for (std::size_t n = random() % 5; n > 0; --n)
            t += letters[random() % letters.size()];
        terms.push_back(t);
    }
    struct Mode {
        int kind;
        bool titles;
    };
    for (const Mode mode : {Mode{ckBody, true}, Mode{ckBody, false}, Mode{ckTitle, false}, Mode{ckSubtitle, true}}) {
        // Twice: the second pass runs on the summaries kept by the first.
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string &term : terms) {
                SCOPED_TRACE(term + " kind " + std::to_string(mode.kind) + (mode.titles ? " +titles" : "")
                             + " pass " + std::to_string(pass));
                TArticleVector w(articles, 0);
                ASSERT_EQ(MatchTerm(*d, term, {mode.kind, mode.titles, articles}, stop, w), TEvalStatus::Done);
                EXPECT_EQ(w, disc.Scan(term, mode.kind, mode.titles));
            }
        }
    }
    // A positive size shows that the first pass kept summaries for the second pass to use.
    EXPECT_GT(d->SummaryBytes(), 0u); // the common characters' skip tables are kept
    TArticleVector none;
    EXPECT_EQ(MatchTerm(*d, "xa", {ckBody, true, articles}, stop, none), TEvalStatus::Done);
    EXPECT_EQ(none, TArticleVector(articles, 0)); // a missing first character matches nothing
}

// Only articles 100 to 399, 30300 to 30349 (ab after x) and 39990 to 39999, the last ten, hold ab.
// The other stretches have a alone, b alone, a and b apart, or ba.
TEST_F(FullTextTest, CharactersKeptToStretchesOfArticlesAreJoinedAcrossTheWindowsBetween)
{
    // a and b are equally common, each kept to a few stretches of a long disc: the join jumps
    // over the windows only one of them (or neither) reaches, with their skip tables.
    const int articles = 40000;
    DicWriter writer;
    TArticleVector expected(articles, 0);
    const auto stretch = [&](int from, int to, const char *text, bool hit) {
        for (int a = from; a < to; ++a) {
            writer.AddText(a, test::kDicBody, text);
            expected[static_cast<std::size_t>(a)] = hit;
        }
    };
    stretch(100, 400, "ab", true);
    stretch(5000, 5300, "a", false);
    stretch(14000, 14300, "b", false);
    stretch(21000, 21100, "a b", false);
    stretch(30000, 30300, "ba", false);
    stretch(30300, 30350, "xab", true);
    stretch(39990, 40000, "ab", true);
    dir.write("STRETCH.DIC", writer.Bytes());
    std::unique_ptr<TDictionary> d;
    ASSERT_EQ(TDictionary::Open(dir.file("STRETCH.DIC"), d), TDictionary::TOpen::Ok);
    // The second pass must give the same vector using whatever the first pass kept.
    for (int pass = 0; pass < 2; ++pass) {
        TArticleVector w(articles, 0);
        ASSERT_EQ(MatchTerm(*d, "ab", {ckBody, true, articles}, stop, w), TEvalStatus::Done);
        EXPECT_EQ(w, expected);
    }
}

// The same dictionary is searched with counts 6, then 4, then 6 again.
TEST_F(FullTextTest, ASummaryIsCheckedAgainstTheArticleCountOfEachSearch)
{
    // Article 5 is valid for a count of 6 but not of 4: the kept summary must not carry over.
    DicWriter writer;
    writer.AddText(1, test::kDicBody, "ab");
    writer.AddText(5, test::kDicBody, "ab");
    dir.write("COUNT.DIC", writer.Bytes());
    std::unique_ptr<TDictionary> d;
    ASSERT_EQ(TDictionary::Open(dir.file("COUNT.DIC"), d), TDictionary::TOpen::Ok);
    TArticleVector v;
    EXPECT_EQ(EvaluateFullText(*d, ParseStrTerms("ab"), {ckBody, true, 6}, stop, v), TEvalStatus::Done);
    EXPECT_EQ(v, (TArticleVector{0, 1, 0, 0, 0, 1}));
    // With a count of 4, article 5 is out of range, so the condition has no effect, as with a
    // damaged article number.
    EXPECT_EQ(EvaluateFullText(*d, ParseStrTerms("ab"), {ckBody, true, 4}, stop, v), TEvalStatus::NoEffect);
    // The count-4 failure must not spoil the next search: count 6 again finds articles 1 and 5.
    EXPECT_EQ(EvaluateFullText(*d, ParseStrTerms("ab"), {ckBody, true, 6}, stop, v), TEvalStatus::Done);
    EXPECT_EQ(v, (TArticleVector{0, 1, 0, 0, 0, 1}));
}

TEST_F(FullTextTest, AStopDuringTheMergeEndsTheTermAsStopped)
{
    std::mt19937 random(3);
    const SkewedDisc disc(500, random);
    dir.write("STOP.DIC", disc.Bytes());
    std::unique_ptr<TDictionary> d;
    ASSERT_EQ(TDictionary::Open(dir.file("STOP.DIC"), d), TDictionary::TOpen::Ok);
    // Set before the call, so both the two-character merge and the single-character term must
    // report Stopped.
    TStopFlag stopped{true};
    TArticleVector w(500, 0);
    EXPECT_EQ(MatchTerm(*d, "ab", {ckBody, true, 500}, stopped, w), TEvalStatus::Stopped);
    EXPECT_EQ(MatchTerm(*d, "a", {ckBody, true, 500}, stopped, w), TEvalStatus::Stopped);
}
