// Entry-by-entry AND, OR, AND NOT and inversion of article vectors of any length.
#include "search/article_vector.h"

#include <gtest/gtest.h>

using namespace yx;

TEST(ArticleVector, CombineAndInvertEveryEntry)
{
    // Lengths 0 and around multiples of 8 and 64, so empty vectors and vectors whose last entries
    // fall past a whole multiple are both checked.
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 17u, 64u, 67u}) {
        SCOPED_TRACE(n);
        TArticleVector a(n), b(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Patterns with periods 5 and 4 give all four pairs of bits. For example, i=1 gives
            // a=1 (10%5=0) and b=1 (4%4=0), while i=2 gives a=0 (17%5=2) and b=0 (7%4=3).
            a[i] = static_cast<std::uint8_t>((i * 7 + 3) % 5 < 2);
            b[i] = static_cast<std::uint8_t>((i * 3 + 1) % 4 < 2);
        }
        for (TLogic logic : {llAnd, llOr, llAndNot, llArea}) {
            TArticleVector c = a;
            Combine(c, b, logic);
            for (std::size_t i = 0; i < n; ++i) {
                // Every logic other than OR and AND NOT, llArea included, is expected to give the
                // entry-wise AND.
                const int expected = logic == llOr ? (a[i] | b[i]) : logic == llAndNot ? (a[i] & !b[i]) : (a[i] & b[i]);
                ASSERT_EQ(c[i], expected) << "logic " << int(logic) << " at " << i;
            }
        }
        TArticleVector inverted = a;
        Invert(inverted);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(inverted[i], 1 - a[i]);
    }
}
