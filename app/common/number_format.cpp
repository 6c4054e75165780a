/*
 * Converts integers, cardinals and reals to digit strings in bases 2 to 36, and parses them back.
 * Formatting first builds the whole digit body (Digits, or WholeDigits for the integer part of a
 * real) and then hands it to Fit, which left-pads it with the fill byte or replaces it with
 * asterisks. Parsing goes through NumberScanner, which trims the text to the length, upper-cases
 * it, passes over skip bytes and then yields one valid digit at a time, so each parser only
 * decides how to combine the digits. RoundHalfUp and CompareInt stand alone.
 */
#include "app/common/number_format.h"

#include <cmath>
#include <limits>

namespace yx {

namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kRealChunkDigits = 8; // the integer part of a real is converted 8 digits at a time

// Because of this fallback, Digits never indexes past the 36 digit characters and never divides by
// 0 or loops forever on base 1.
int EffectiveBase(int base)
{
    return base >= 2 && base <= 36 ? base : 10;
}

// Digits of magnitude in base, most significant first.
std::string Digits(std::uint64_t magnitude, int base)
{
    const auto b = static_cast<std::uint64_t>(base);
    std::string reversed;
    // A do-while, so a magnitude of 0 still yields "0".
    do {
        reversed.push_back(kDigits[magnitude % b]);
        magnitude /= b;
    } while (magnitude != 0);
    return {reversed.rbegin(), reversed.rend()};
}

std::string Stars(int width)
{
    return width > 0 ? std::string(static_cast<std::size_t>(width), '*') : std::string();
}

// body is the complete number (sign included); fit it into width or give asterisks.
std::string Fit(const std::string &body, int width, char fill)
{
    // Examples: Fit("-5", 4, '0') gives "00-5", and Fit("123", 2, ' ') gives "**".
    if (width == 0)
        return body;
    if (width < static_cast<int>(body.size()))
        return Stars(width);
    return std::string(static_cast<std::size_t>(width) - body.size(), fill) + body;
}

std::uint64_t Magnitude(std::int64_t value)
{
    // Unsigned negation keeps INT64_MIN well defined.
    return value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
}

// Integer digits of a non-negative whole double, converted a chunk of 8 digits at a time so any
// finite magnitude works.
std::string WholeDigits(double whole, int base)
{
    // Base 10 gives a chunk of 1e8, small enough that every remainder converts exactly through
    // uint64.
    const double chunk = std::pow(static_cast<double>(base), kRealChunkDigits);
    std::string out;
    while (whole >= chunk) {
        const double low = std::fmod(whole, chunk);
        std::string part = Digits(static_cast<std::uint64_t>(low), base);
        // Lower chunks are zero-padded to 8 digits: 1234500000067 splits into low 67, written as
        // "00000067", and whole 12345, giving "1234500000067".
        out.insert(0, std::string(kRealChunkDigits - part.size(), '0') + part);
        // Subtracting low first makes the division land on a whole number before floor.
        whole = std::floor((whole - low) / chunk);
    }
    return Digits(static_cast<std::uint64_t>(whole), base) + out;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // 99 exceeds every base, so any other byte ends the number in Digit.
    return 99;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The parsing steps shared by the three parsers.
class NumberScanner
{
public:
    NumberScanner(std::string_view text, int length, char skip, int base)
        : m_base(EffectiveBase(base))
    {
        if (length > 0 && static_cast<std::size_t>(length) < text.size())
            text = text.substr(0, static_cast<std::size_t>(length));
        m_text.reserve(text.size());
        for (const char c : text)
            m_text.push_back(Upper(c));
        // The skip byte is upper-cased like the text, so a letter skip byte matches either case.
        const char skipped = Upper(skip);
        // Example: with skip '7', the text "77" stops at the second '7', which is then read as a
        // digit, giving 7 rather than 0.
        while (m_pos + 1 < m_text.size() && m_text[m_pos] == skipped)
            ++m_pos;
    }

    // Consumes an optional sign; true when it was '-'.
    bool Sign()
    {
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
            return m_text[m_pos++] == '-';
        return false;
    }

    bool Point()
    {
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Next digit valid in the base, consumed; -1 when there is none.
    int Digit()
    {
        if (m_pos >= m_text.size())
            return -1;
        const int d = DigitValue(m_text[m_pos]);
        // Letters at or above the base and every non-digit (value 99) stop the scan without being
        // consumed.
        if (d >= m_base)
            return -1;
        ++m_pos;
        return d;
    }

    int Base() const { return m_base; }

    std::uint64_t WholeNumber()
    {
        std::uint64_t n = 0;
        for (int d = Digit(); d >= 0; d = Digit())
            n = n * static_cast<std::uint64_t>(m_base) + static_cast<std::uint64_t>(d); // wraps
        return n;
    }

private:
    std::string m_text;
    std::size_t m_pos = 0;
    int m_base;
};

} // namespace

std::int64_t RoundHalfUp(double x)
{
    if (std::isnan(x))
        return 0;
    // Example: 2.5 gives 3 and -2.5 gives floor(-2.0) = -2, so halves always round toward positive
    // infinity.
    const double r = std::floor(x + 0.5);
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (r >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (r < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

int CompareInt(std::int64_t a, std::int64_t b)
{
    // A 0/1/2 result rather than a negative/zero/positive one.
    return a < b ? 0 : (a == b ? 1 : 2);
}

std::string FormatInteger(std::int64_t value, int width, char fill, int base)
{
    // Digits come from the unsigned magnitude, so INT64_MIN still prints all of its digits.
    std::string body = Digits(Magnitude(value), EffectiveBase(base));
    if (value < 0)
        body.insert(0, 1, '-');
    return Fit(body, width, fill);
}

std::string FormatCardinal(std::uint64_t value, int width, char fill, int base)
{
    return Fit(Digits(value, EffectiveBase(base)), width, fill);
}

std::string FormatReal(double value, int width, int decimals, char fill, int base)
{
    // Non-finite values cannot go through floor and the uint64 conversions below.
    if (!std::isfinite(value))
        return Stars(width == 0 ? 1 : width);
    const int b = EffectiveBase(base);
    if (decimals < 0)
        decimals = 0;
    // Half a unit of the last place, so truncating below rounds half-up.
    double magnitude = std::fabs(value) + 0.5 * std::pow(static_cast<double>(b), -decimals);
    // Example: 1.25 at 1 decimal becomes 1.25 + 0.05 = 1.3, so whole is 1 and the first fraction
    // digit is 3, giving "1.3".
    const double whole = std::floor(magnitude);
    double fraction = magnitude - whole;

    std::string integerPart = WholeDigits(whole, b);
    if (value < 0)
        integerPart.insert(0, 1, '-');
    // Only the sign and integer digits are checked against width here; the fraction is shortened
    // below instead.
    if (width != 0 && width < static_cast<int>(integerPart.size()))
        return Stars(width);
    if (width != 0) {
        // Example: "-12" in width 6 leaves room 6 - 3 - 1 = 2, so 4 decimals become 2; a room of 0
        // or less drops the point entirely.
        const int room = width - static_cast<int>(integerPart.size()) - 1; // after the point
        if (decimals > room)
            decimals = room > 0 ? room : 0;
    }

    std::string body = integerPart;
    if (decimals > 0) {
        body.push_back('.');
        for (int i = 0; i < decimals; ++i) {
            fraction *= b;
            const double digit = std::floor(fraction);
            // Clamped because accumulated floating-point error could push floor outside 0..b-1.
            const int d = digit < 0 ? 0 : (digit >= b ? b - 1 : static_cast<int>(digit));
            body.push_back(kDigits[d]);
            fraction -= digit;
        }
    }
    return Fit(body, width, fill);
}

std::int64_t ParseInteger(std::string_view text, int length, char skip, int base)
{
    NumberScanner scan(text, length, skip, base);
    const bool negative = scan.Sign();
    const std::uint64_t n = scan.WholeNumber();
    // The negation is done in unsigned arithmetic before the cast, so "-9223372036854775808" gives
    // INT64_MIN without signed overflow.
    return static_cast<std::int64_t>(negative ? ~n + 1 : n);
}

std::uint64_t ParseCardinal(std::string_view text, int length, char skip, int base)
{
    NumberScanner scan(text, length, skip, base);
    return scan.WholeNumber();
}

double ParseReal(std::string_view text, int length, char skip, int base)
{
    NumberScanner scan(text, length, skip, base);
    const bool negative = scan.Sign();
    // The base is kept as a double so the accumulation below stays in floating point.
    const double b = scan.Base();
    double value = 0;
    for (int d = scan.Digit(); d >= 0; d = scan.Digit())
        value = value * b + d;
    if (scan.Point()) {
        // Numerator and scale kept apart: one division at the end loses less precision.
        double numerator = 0;
        double scale = 1;
        for (int d = scan.Digit(); d >= 0; d = scan.Digit()) {
            // Past 1e300, further fraction digits are still consumed but ignored, which keeps
            // scale finite; example: ".25" gives numerator 25 and scale 100, so 0.25.
            if (scale < 1e300) {
                numerator = numerator * b + d;
                scale *= b;
            }
        }
        value += numerator / scale;
    }
    return negative ? -value : value;
}

} // namespace yx
