// Numbers in text that read and print the same under every locale. Qt sets the C
// library's locale from the environment when the application starts, and under a
// language that writes a decimal comma strtod stops at "12.0"'s point and %g prints
// "-45,2": whatever the program reads or prints of its own goes through these instead.
#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace vx46r::text {

// The whole of t as a finite decimal number (a leading + allowed, no spaces); false for
// anything else, a number past a double's range included.
inline bool read_number(std::string_view t, double &out)
{
    if (t.size() > 1 && t[0] == '+' && t[1] != '-' && t[1] != '+')
        t.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// The whole of t as a hexadecimal number with its 0x, within an unsigned long.
inline bool read_hex(std::string_view t, unsigned long &out)
{
    if (t.size() < 3 || t[0] != '0' || (t[1] != 'x' && t[1] != 'X'))
        return false;
    unsigned long v = 0;
    const auto [end, ec] = std::from_chars(t.data() + 2, t.data() + t.size(), v, 16);
    if (ec != std::errc() || end != t.data() + t.size())
        return false;
    out = v;
    return true;
}

// v with at most `digits` significant digits, as printf's %g does in the C locale.
inline std::string number_text(double v, int digits = 15)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// The shortest text that reads back as v exactly: two values that differ never print
// alike, as 11.9 and 11.90000000000001 would at 15 digits.
inline std::string exact_text(double v)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace vx46r::text
