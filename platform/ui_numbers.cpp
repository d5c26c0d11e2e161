// Numbers as the boxes and table cells show them, as a user types them and as an
// arrow steps them, worked in decimal: a box shows and takes the decimal a user reads
// and types, never the binary neighbour of it, and a step adds exactly its increment.
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui_internal.h"

namespace vx46r::ui {

namespace {

// sign · digits · 10^exponent; no leading zeros in digits, "" for zero.
struct decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

void trim(decimal &d)
{
    const std::size_t first = d.digits.find_first_not_of('0');
    d.digits.erase(0, first == std::string::npos ? d.digits.size() : first);
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// One sign at most, then digits with at most one decimal mark ("." or ","), at least
// one digit; `at` ends after them. There are no group separators: a comma is the
// decimal mark many users type.
bool read_number(std::string_view s, std::size_t &at, decimal &d)
{
    d = decimal{};
    if (at < s.size() && (s[at] == '-' || s[at] == '+'))
        d.negative = s[at++] == '-';
    bool mark = false;
    int fraction_digits = 0;
    for (; at < s.size() && (is_digit(s[at]) || s[at] == '.' || s[at] == ','); ++at) {
        if (!is_digit(s[at])) {
            if (mark)
                return false;
            mark = true;
            continue;
        }
        d.digits += s[at];
        fraction_digits += mark ? 1 : 0;
    }
    d.exponent = -fraction_digits;
    return !d.digits.empty();
}

// A number as a user types it, and nothing else: no exponent, no second sign.
bool read_decimal(std::string_view s, decimal &d)
{
    std::size_t at = 0;
    if (!read_number(s, at, d) || at != s.size())
        return false;
    trim(d);
    return true;
}

// The shortest decimal that reads back as v: the number the program wrote, as written.
decimal decimal_of(double v)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific).ptr;
    const std::string_view s(text, std::size_t(end - text));
    std::size_t at = 0;
    decimal d;
    read_number(s, at, d);
    // Then "e+XX" or "e-XX".
    const std::size_t digits_at = at + 1 + (s[at + 1] == '+' ? 1 : 0);
    int exponent = 0;
    std::from_chars(s.data() + digits_at, s.data() + s.size(), exponent);
    d.exponent += exponent;
    trim(d);
    return d;
}

// Rounded to `places` decimals, half away from zero, as a user rounds the digits read.
decimal rounded(decimal d, int places)
{
    const int drop = -places - d.exponent;
    if (d.digits.empty() || drop <= 0)
        return d;
    if (drop > int(d.digits.size()))
        d.digits.insert(0, std::size_t(drop) - d.digits.size(), '0');
    const bool up = d.digits[d.digits.size() - std::size_t(drop)] >= '5';
    d.digits.resize(d.digits.size() - std::size_t(drop));
    d.exponent = -places;
    if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9')
            d.digits[--i] = '0';
        if (i == 0)
            d.digits.insert(0, 1, '1');
        else
            ++d.digits[i - 1];
    }
    trim(d);
    return d;
}

// Exactly `places` decimals; d has none beyond them.
QString fixed_text(const decimal &d, int places)
{
    std::string n = d.digits.empty() ? std::string("0") : d.digits + std::string(std::size_t(d.exponent + places), '0');
    if (int(n.size()) <= places)
        n.insert(0, std::size_t(places + 1) - n.size(), '0');
    if (places > 0)
        n.insert(n.size() - std::size_t(places), 1, '.');
    if (d.negative)
        n.insert(0, 1, '-');
    return QString::fromStdString(n);
}

double to_double(const decimal &d)
{
    if (d.digits.empty())
        return 0.0;
    const std::string text = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
    double v = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), v).ec == std::errc::result_out_of_range) {
        const bool huge = int(d.digits.size()) + d.exponent > 0;
        v = huge ? HUGE_VAL : 0.0;
        v = d.negative ? -v : v;
    }
    return v;
}

// Magnitudes of equal length, a >= b for the difference.
std::string added(const std::string &a, const std::string &b)
{
    std::string out(a.size() + 1, '0');
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const int s = (a[i] - '0') + (b[i] - '0') + carry;
        out[i + 1] = char('0' + s % 10);
        carry = s / 10;
    }
    out[0] = char('0' + carry);
    return out;
}

std::string subtracted(const std::string &a, const std::string &b)
{
    std::string out(a.size(), '0');
    int borrow = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        int s = (a[i] - '0') - (b[i] - '0') - borrow;
        borrow = s < 0;
        out[i] = char('0' + (s + 10) % 10);
    }
    return out;
}

decimal sum(decimal a, decimal b)
{
    const int exponent = std::min(a.exponent, b.exponent);
    a.digits.append(std::size_t(a.exponent - exponent), '0');
    b.digits.append(std::size_t(b.exponent - exponent), '0');
    const std::size_t width = std::max(a.digits.size(), b.digits.size());
    a.digits.insert(0, width - a.digits.size(), '0');
    b.digits.insert(0, width - b.digits.size(), '0');
    decimal out;
    out.exponent = exponent;
    if (a.negative == b.negative) {
        out.negative = a.negative;
        out.digits = added(a.digits, b.digits);
    } else {
        const bool a_larger = a.digits >= b.digits;
        out.negative = a_larger ? a.negative : b.negative;
        out.digits = a_larger ? subtracted(a.digits, b.digits) : subtracted(b.digits, a.digits);
    }
    trim(out);
    return out;
}

decimal times(decimal d, int n)
{
    if (n < 0)
        d.negative = !d.negative;
    const std::uint64_t factor = std::uint64_t(std::abs(static_cast<long long>(n)));
    std::string out;
    std::uint64_t carry = 0;
    for (std::size_t i = d.digits.size(); i-- > 0;) {
        const std::uint64_t p = std::uint64_t(d.digits[i] - '0') * factor + carry;
        out.insert(out.begin(), char('0' + p % 10));
        carry = p / 10;
    }
    for (; carry > 0; carry /= 10)
        out.insert(out.begin(), char('0' + carry % 10));
    d.digits = out;
    trim(d);
    return d;
}

int places_of(const control_state &c) { return std::clamp(c.precision, 0, 15); }

}  // namespace

QString shown_text(const control_state &c, double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    return fixed_text(rounded(decimal_of(v), places_of(c)), places_of(c));
}

double shown_number(const control_state &c, double v)
{
    if (!std::isfinite(v))
        return v;
    return to_double(rounded(decimal_of(v), places_of(c)));
}

bool typed_number(const control_state &c, const QString &text, double &v)
{
    // The minus sign the panels print (U+2212) is a minus.
    QString t = text.trimmed();
    t.replace(QChar(0x2212), '-');
    decimal d;
    if (!read_decimal(t.toStdString(), d))
        return false;
    const double typed = to_double(rounded(d, places_of(c)));
    if (!std::isfinite(typed))
        return false;
    v = typed;
    return true;
}

double stepped_number(double v, double increment, int steps)
{
    if (!std::isfinite(v) || !std::isfinite(increment))
        return v + increment * steps;
    return to_double(sum(decimal_of(v), times(decimal_of(increment), steps)));
}

}  // namespace vx46r::ui
