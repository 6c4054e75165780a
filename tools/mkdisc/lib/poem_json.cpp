/*
 * Reads the poem JSON with a hand-written recursive-descent reader that keeps one view of the text
 * and one position in it. Poems expects an array of objects, and Poem keeps four members. String
 * decodes each string and its escapes to UTF-8. SkipValue steps over any other value, nested to a
 * bounded depth. Every helper moves the same position forward, and any error throws TJsonError
 * carrying that position, which the caller turns into a line number.
 */
#include "tools/mkdisc/lib/poem_json.h"

#include "tools/mkdisc/lib/gbk_table.h"

#include <cctype>

namespace yx::mkdisc {

namespace {

// Bounds the recursion of SkipValue, so a deeply nested skipped value throws instead of exhausting
// the stack.
constexpr int kMaxDepth = 64;

class TReader
{
public:
    explicit TReader(std::string_view text) : m_text(text) {}

    std::vector<TJsonPoem> Poems()
    {
        std::vector<TJsonPoem> poems;
        Expect('[');
        // Taking ']' right after '[' accepts "[]" as no poems. A trailing comma such as "[{…},]"
        // makes Poem fail at ']', because it expects '{'.
        if (!Take(']')) {
            do {
                poems.push_back(Poem());
            } while (Take(','));
            Expect(']');
        }
        // Skipping whitespace first lets a final newline through, while any other byte after the
        // array fails.
        Space();
        if (m_pos != m_text.size())
            Fail("text after the end of the array");
        return poems;
    }

private:
    // The offset is wherever the reader stopped, which may equal the text size when the input ends
    // early.
    [[noreturn]] void Fail(const std::string &message) const { throw TJsonError(m_pos, message); }

    void Space()
    {
        while (m_pos < m_text.size() &&
               (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    // Skips whitespace first, so callers never skip it themselves, and consumes the character only
    // when it matches.
    bool Take(char c)
    {
        Space();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void Expect(char c)
    {
        if (!Take(c))
            Fail(std::string("expected '") + c + "'");
    }
    // Skips whitespace and rejects the end of the text without consuming anything, so callers can
    // branch on the returned character without bounds checks.
    char Peek()
    {
        Space();
        if (m_pos >= m_text.size())
            Fail("unexpected end");
        return m_text[m_pos];
    }

    // Reads exactly four hex digits of either case, so "00e9" gives 0xE9. The length is checked
    // before any digit is read.
    unsigned Hex4()
    {
        if (m_pos + 4 > m_text.size())
            Fail("short \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<unsigned>(c - 'A' + 10);
            else
                Fail("bad \\u escape");
        }
        return v;
    }

    std::string String()
    {
        Expect('"');
        std::string out;
        while (true) {
            // Copy the plain run in one go.
            std::size_t end = m_pos;
            // A run stops at a quote, a backslash or a raw byte below 0x20. Bytes from 0x80 up are
            // copied as they are, so UTF-8 passes through unchanged.
            while (end < m_text.size() && m_text[end] != '"' && m_text[end] != '\\' &&
                   static_cast<unsigned char>(m_text[end]) >= 0x20)
                ++end;
            out.append(m_text.substr(m_pos, end - m_pos));
            m_pos = end;
            if (m_pos >= m_text.size())
                Fail("unterminated string");
            const char c = m_text[m_pos++];
            if (c == '"')
                return out;
            // The run stopped on a raw control byte, which JSON does not allow inside a string.
            if (c != '\\')
                Fail("control character in a string");
            if (m_pos >= m_text.size())
                Fail("unterminated string");
            const char e = m_text[m_pos++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                char32_t cp = Hex4();
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (m_pos + 2 > m_text.size() || m_text[m_pos] != '\\' || m_text[m_pos + 1] != 'u')
                        Fail("lone surrogate");
                    m_pos += 2;
                    const char32_t low = Hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        Fail("lone surrogate");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    Fail("lone surrogate");
                }
                out += Utf8Of(cp);
                break;
            }
            default: Fail("bad escape");
            }
        }
    }

    // Skips any value, nested to a bounded depth.
    void SkipValue(int depth)
    {
        // Depth counts levels below the array or object member being skipped, and each nested
        // array or object adds one.
        if (depth > kMaxDepth)
            Fail("nested too deep");
        const char c = Peek();
        if (c == '"') {
            String();
        } else if (c == '[') {
            ++m_pos;
            if (!Take(']')) {
                do
                    SkipValue(depth + 1);
                while (Take(','));
                Expect(']');
            }
        } else if (c == '{') {
            ++m_pos;
            if (!Take('}')) {
                do {
                    String();
                    Expect(':');
                    SkipValue(depth + 1);
                } while (Take(','));
                Expect('}');
            }
        } else {
            // A literal or a number is taken as the run of letters, digits, '-', '+' and '.'. An
            // empty run means no value starts here.
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) ||
                                             m_text[m_pos] == '-' || m_text[m_pos] == '+' || m_text[m_pos] == '.'))
                ++m_pos;
            if (m_pos == start)
                Fail("unexpected character");
        }
    }

    // Reads "paragraphs". Elements that are not strings are skipped and left out of the result.
    std::vector<std::string> Strings()
    {
        std::vector<std::string> out;
        Expect('[');
        if (!Take(']')) {
            do {
                if (Peek() == '"')
                    out.push_back(String());
                else
                    SkipValue(1);
            } while (Take(','));
            Expect(']');
        }
        return out;
    }

    TJsonPoem Poem()
    {
        TJsonPoem poem;
        Expect('{');
        if (Take('}'))
            return poem;
        do {
            const std::string key = String();
            Expect(':');
            // A member is kept only when its value has the expected type, so a null or numeric
            // "title" is skipped and the field stays empty. When a key appears twice, the later
            // value wins.
            const char c = Peek();
            if (key == "author" && c == '"')
                poem.author = String();
            else if (key == "title" && c == '"')
                poem.title = String();
            else if (key == "rhythmic" && c == '"')
                poem.rhythmic = String();
            else if (key == "paragraphs" && c == '[')
                poem.paragraphs = Strings();
            else
                SkipValue(1);
        } while (Take(','));
        Expect('}');
        return poem;
    }

    // Only a view is held, so the caller's text must outlive the reader. ParsePoemJson uses the
    // reader within a single call.
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

std::vector<TJsonPoem> ParsePoemJson(std::string_view text)
{
    return TReader(text).Poems();
}

} // namespace yx::mkdisc
