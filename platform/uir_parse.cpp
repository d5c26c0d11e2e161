/*
 * Turns the text of a resource file into a document of panels, controls, menus and template
 * tables, or throws parse_error with file and line at the first thing it refuses. The text is
 * first cut into lines of tokens; a parser then walks those lines with one shared position, each
 * nested block reading on until its closing brace. Numbers are held against a table of ranges as
 * soon as their text is final: at once for plain controls, after substitution and overrides for
 * controls that come from a template. Rules that span panels, such as unique names and one kind
 * per callback, are checked last, over the finished document. The functions at the end answer
 * questions about a parsed document.
 */
#include "uir_parse.h"

#include "c_numbers.h"

#include "userint.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <climits>
#include <fstream>
#include <set>
#include <sstream>

namespace vx46r::uir {

namespace {

// One piece of a line. A key=value is a single token, so no blank may stand on either side of the
// '='.
struct token {
    enum kind_t { word, string, pair, open, close } kind;
    std::string text;  // word or string text, or the key of a pair
    // Filled for pairs only. It keeps whether the value was quoted, because a quoted number is
    // refused later.
    value val;         // the value of a pair
};

// tokenize drops lines that yield no tokens, so the parser reads tokens[0] and tokens.back()
// without testing for an empty list.
struct line_tokens {
    int line = 0;
    std::vector<token> tokens;
};

// Being noreturn, it can end a branch with no return after it, and callers may use values that are
// set only when the test before it passed.
[[noreturn]] void fail(const std::string &file, int line, const std::string &what)
{
    throw parse_error(file + ":" + std::to_string(line) + ": " + what);
}

// Braces count as word characters. An unquoted value can therefore hold a placeholder such as {n},
// but a block brace is recognised only when it stands apart: "Name{" is one word.
bool is_word_char(char c)
{
    return c != ' ' && c != '\t' && c != '\r' && c != '=' && c != '"' && c != '#';
}

// Reads a "..." string starting at s[i] == '"'; "" inside stands for one quote.
std::string read_string(const std::string &s, size_t &i, const std::string &file, int line)
{
    std::string out;
    ++i;
    while (true) {
        // The text handed in is a single line, so a string cannot run on to the next one.
        if (i >= s.size())
            fail(file, line, "unterminated string");
        if (s[i] == '"') {
            // A doubled quote has to be looked for before the closing one: "a""b" reads as a"b,
            // not as two strings.
            if (i + 1 < s.size() && s[i + 1] == '"') {
                out += '"';
                i += 2;
                continue;
            }
            // Steps past the closing quote, so the caller goes on with the character after it.
            ++i;
            return out;
        }
        out += s[i++];
    }
}

// Line numbers count every physical line from 1, blank and comment lines too, so that messages
// match what an editor shows.
std::vector<line_tokens> tokenize(const std::string &text, const std::string &file)
{
    std::vector<line_tokens> lines;
    std::istringstream in(text);
    std::string s;
    int line_no = 0;
    while (std::getline(in, s)) {
        ++line_no;
        line_tokens lt;
        lt.line = line_no;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            // getline leaves the '\r' of a CRLF line ending in place; skipping it as a blank lets
            // such files parse like any other.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                // A '#' inside quotes does not get here, since read_string has consumed it.
                // Unquoted, it also ends the word before it, so a value cannot contain one.
                break;
            } else if (c == '"') {
                lt.tokens.push_back({token::string, read_string(s, i, file, line_no), {}});
            } else if (c == '=') {
                // Reached when '=' starts a token, as in "width =20", where the blank has already
                // ended the word.
                fail(file, line_no, "'=' without a key");
            } else {
                size_t start = i;
                while (i < s.size() && is_word_char(s[i]))
                    ++i;
                std::string w = s.substr(start, i - start);
                if (i < s.size() && s[i] == '=') {
                    ++i;
                    value v;
                    if (i < s.size() && s[i] == '"') {
                        v.text = read_string(s, i, file, line_no);
                        v.quoted = true;
                    } else {
                        size_t vs = i;
                        while (i < s.size() && is_word_char(s[i]))
                            ++i;
                        v.text = s.substr(vs, i - vs);
                        // An empty value has to be written as key="". A bare "key=" is an error.
                        if (v.text.empty())
                            fail(file, line_no, "no value after '" + w + "='");
                    }
                    lt.tokens.push_back({token::pair, w, v});
                } else if (w == "{") {
                    // Only an unquoted brace becomes an open or close token. A quoted "{" is a
                    // string and opens no block.
                    lt.tokens.push_back({token::open, w, {}});
                } else if (w == "}") {
                    lt.tokens.push_back({token::close, w, {}});
                } else {
                    lt.tokens.push_back({token::word, w, {}});
                }
            }
        }
        if (!lt.tokens.empty())
            lines.push_back(std::move(lt));
    }
    return lines;
}

// The casts to unsigned char are needed because isalpha and isalnum are undefined for negative
// values, which bytes above 127 are where char is signed.
bool is_identifier(const std::string &s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// Non-finite values and values past what a double holds exactly as an int are
// refused here, so no later conversion sees them.
bool parse_number(const std::string &t, double &out)
{
    // The hex form is tried first, so whatever read_hex accepts does not reach the decimal reader.
    unsigned long hex = 0;
    if (text::read_hex(t, hex)) {
        out = static_cast<double>(hex);
        return true;
    }
    return text::read_number(t, out);
}

// Accepted for every control kind. parse_control and the 'set' lines of an instance join them with
// the kind's own keys.
const std::set<std::string> common_keys = {"id", "left", "top", "width", "height", "label", "callback",
                                           "dimmed", "visible", "color", "text_color", "tip"};

// Doubles as the list of known kinds: parse_control refuses a kind that is missing here, which is
// why parse_instance can use at() on it. A new key that holds a number also needs a row in
// number_rules, otherwise it is taken as text and goes unchecked.
const std::map<std::string, std::set<std::string>> kind_keys = {
    {"numeric", {"value", "min", "max", "incr", "precision", "show_plus", "unit", "indicator"}},
    {"ring", {"index"}},
    {"listbox", {"index"}},
    {"slider", {"index", "vertical", "show_value"}},
    {"toggle", {"value", "on_text", "off_text", "on_color", "off_color"}},
    {"command", {}},
    {"led", {"value", "on_color", "off_color"}},
    {"string", {"value", "max_length"}},
    {"textmsg", {"value", "align", "font_size"}},
    {"textbox", {"value"}},
    {"decoration", {"frame_color"}},
    {"picture", {"image"}},
    {"picturebutton", {"image", "value", "toggle"}},
    {"table", {"rows", "columns", "precision", "column_width", "min", "max"}},
    {"tree", {"index"}},
    {"timer", {"interval", "enabled"}},
    {"graph", {"xmin", "xmax", "ymin", "ymax", "xlog", "xlabel", "ylabel", "xdivisions", "ydivisions",
               "plot_color", "grid_color"}},
};

// Entry keyword -> (argument is a string label / a number, allowed keys), per kind.
struct entry_rule {
    std::string keyword;
    // True: a quoted string must follow the keyword. False: an unquoted number within entry_number
    // must follow.
    bool label_argument;
    std::set<std::string> keys;
};

const std::map<std::string, std::vector<entry_rule>> kind_entries = {
    {"ring", {{"item", true, {"value"}}}},
    {"listbox", {{"item", true, {"value"}}}},
    {"slider", {{"item", true, {"value"}}}},
    {"tree", {{"item", true, {"value", "dimmed"}}}},
    {"table", {{"column", true, {}}}},
    {"graph", {{"cursor", false, {"color", "x", "y"}}, {"annotation", false, {"text", "x", "y", "color"}}}},
};

// What each number of the format may be. Widgets, timers and the graph's grid loops
// take these values as they stand, so one past its range is a malformed file: a timer
// of interval 0 spins, a panel of 2e9 pixels or a table of 1e8 rows eats the memory.
struct number_range {
    // Both ends belong to the range, unless above_lo shuts out the lower one.
    double lo, hi;
    bool whole;               // kept in an int
    // Used for a numeric's increment, where 0 is refused but any larger value up to the limit is
    // accepted.
    bool above_lo = false;    // lo itself is not allowed
    bool hex = false;         // shown as a colour in messages
};

constexpr double max_pixels = 8192;
// Also keeps id sums inside an int: a base and an offset of at most 1,000,000 each add up to at
// most 2,000,000.
constexpr double max_id = 1e6;
constexpr double max_data = 1e15;   // doubles hold every integer up to here exactly

// Positions may be negative, while sizes, which use extent, may not.
const number_range pixels{-max_pixels, max_pixels, true};
const number_range extent{0, max_pixels, true};
const number_range boolean{0, 1, true};
const number_range data{-max_data, max_data, false};
const number_range colour{0, 0xFFFFFF, true, false, true};

struct number_rule {
    // Must match the string handed to check_values exactly, for example "graph cursor" for a
    // cursor entry of a graph.
    const char *context;   // control kind, "panel", "kind keyword" of an entry, ...; "" any
    const char *key;
    number_range range;
};

// A key listed here under one context counts as a number in all others too, apart from the
// exceptions made in text_valued. The order of rows does not decide between a general and a
// specific rule.
const number_rule number_rules[] = {
    {"panel", "resource", {1, 10000, true}},
    {"panel", "left", {VAL_AUTO_CENTER, 32767, true}},
    {"panel", "top", {VAL_AUTO_CENTER, 32767, true}},
    {"panel", "width", {1, max_pixels, true}},
    {"panel", "height", {1, max_pixels, true}},
    {"", "id", {0, max_id, true}},   // offsets in templates start at 0; ids from 1 are checked per panel
    {"instance", "id_base", {0, max_id, true}},
    {"", "left", pixels},
    {"", "top", pixels},
    {"", "width", extent},
    {"", "height", extent},
    {"", "dimmed", boolean},
    {"", "visible", boolean},
    {"", "show_plus", boolean},
    {"", "indicator", boolean},
    {"", "vertical", boolean},
    {"", "show_value", boolean},
    {"", "xlog", boolean},
    {"", "toggle", boolean},
    {"", "enabled", boolean},
    {"", "color", colour},
    {"", "text_color", colour},
    {"", "on_color", colour},
    {"", "off_color", colour},
    {"", "frame_color", colour},
    {"", "plot_color", colour},
    {"", "grid_color", colour},
    {"toggle", "value", boolean},
    {"led", "value", boolean},
    {"picturebutton", "value", boolean},
    // A numeric's range without min and max is +-1e9: a given min or max stays inside it.
    {"numeric", "value", {-1e9, 1e9, false}},
    {"numeric", "min", {-1e9, 1e9, false}},
    {"numeric", "max", {-1e9, 1e9, false}},
    {"numeric", "incr", {0, 1e9, false, true}},
    {"", "precision", {0, 15, true}},
    {"string", "max_length", {0, 32767, true}},
    {"textmsg", "font_size", {1, 200, true}},
    {"table", "rows", {0, 1000, true}},
    {"table", "columns", {1, 100, true}},
    {"table", "column_width", {1, max_pixels, true}},
    {"table", "min", data},
    {"table", "max", data},
    {"", "index", {-1, max_id, true}},
    {"timer", "interval", {file_timer_interval_min, file_timer_interval_max, false}},
    {"graph", "xmin", data},
    {"graph", "xmax", data},
    {"graph", "ymin", data},
    {"graph", "ymax", data},
    {"graph", "xdivisions", {1, 100, true}},
    {"graph", "ydivisions", {1, 100, true}},
    {"graph cursor", "x", data},
    {"graph cursor", "y", data},
    {"graph annotation", "x", data},
    {"graph annotation", "y", data},
    {"ring item", "value", data},
    {"listbox item", "value", data},
    {"slider item", "value", data},
    {"tree item", "value", {-1e9, 1e9, true}},
};

// Numbers of cursors and annotations.
const number_range entry_number{1, 1000, true};

// A row for the exact context wins over a general one. "left" of a panel may go up to 32767, while
// "left" of an instance has no row of its own and falls back to the general 8192. Null means that
// the key is numeric elsewhere but has no rule here.
const number_range *range_of(const std::string &context, const std::string &key)
{
    const number_range *any = nullptr;
    for (const auto &r : number_rules) {
        if (key != r.key)
            continue;
        if (context == r.context)
            return &r.range;
        // Only remembered, not returned, because a row for the exact context may still follow.
        if (!*r.context)
            any = &r.range;
    }
    return any;
}

// Keys whose values are text even when they look like numbers.
bool text_valued(const std::string &context, const std::string &key)
{
    // "value" has numeric rows for other kinds, so without this test the loop below would demand a
    // number from a text message that reads "Ready".
    if (key == "value" && (context == "string" || context == "textmsg" || context == "textbox"))
        return true;
    for (const auto &r : number_rules)
        if (key == r.key)
            return false;
    return true;
}

// Colours appear in messages the way they are written in files: 255 gives 0x0000FF.
std::string shown(double v, bool hex)
{
    if (!hex)
        return text::number_text(v);
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(v));
    return buf;
}

// A NaN fails the comparisons and so counts as outside. For whole numbers the floor test refuses
// 2.5 and accepts 2.0.
bool in_range(double d, const number_range &r)
{
    return (r.above_lo ? d > r.lo : d >= r.lo) && d <= r.hi && (!r.whole || d == std::floor(d));
}

// Puts a range into words for messages. The one for colours reads "a whole number from 0x000000 to
// 0xFFFFFF".
std::string described(const number_range &r)
{
    return std::string(r.whole ? "a whole number" : "a number") + (r.above_lo ? " above " : " from ") +
           shown(r.lo, r.hex) + (r.above_lo ? " up to " : " to ") + shown(r.hi, r.hex);
}

// One number of a statement: a number at all, then inside the range of its use.
double checked_number(const std::string &file, int line, const std::string &key, const value &v,
                      const number_range &r)
{
    // d needs no start value: if the text is quoted or does not parse, fail throws before d is
    // read.
    double d;
    if (v.quoted || !parse_number(v.text, d))
        fail(file, line, "'" + key + "' needs a number, not '" + v.text + "'");
    if (!in_range(d, r))
        fail(file, line, "'" + key + "' needs " + described(r) + ", not '" + v.text + "'");
    return d;
}

// With only one of the two keys given there is nothing to compare, and the check passes. It reads
// the values through number(), whose fallback would hide bad text, so it has to run after each
// value has been checked.
void check_order(const attributes &a, const char *low, const char *high, bool equal_allowed)
{
    if (!a.has(low) || !a.has(high))
        return;
    double lo = a.number(low), hi = a.number(high);
    if (lo > hi || (!equal_allowed && lo == hi))
        fail(a.file, a.line, std::string("'") + low + (equal_allowed ? "' must not be above '" : "' must be below '") +
                                 high + "'");
}

// The context is the control kind, or kind and keyword for an entry. Controls inside a template
// must not come here before their placeholders are filled in, since "{n}" is not a number.
void check_values(const attributes &a, const std::string &context)
{
    for (const auto &[key, v] : a.all()) {
        if (text_valued(context, key))
            continue;
        const number_range *r = range_of(context, key);
        if (!r)
            fail(a.file, a.line, "'" + key + "' takes no number here");
        checked_number(a.file, a.line, key, v, *r);
    }
    // min equal to max is allowed here, while a graph's limits must differ, or its axis would have
    // no length.
    if (context == "numeric" || context == "table")
        check_order(a, "min", "max", true);
    if (context == "graph") {
        check_order(a, "xmin", "xmax", false);
        check_order(a, "ymin", "ymax", false);
    }
}

// Gathers the key=value tokens from index 'from' to the end of the line. File and line are stored
// with them so that checks made much later can still name the right place.
attributes collect(const std::vector<token> &tokens, size_t from, const std::string &file, int line,
                   const std::set<std::string> &allowed, const std::string &what)
{
    attributes a;
    a.file = file;
    a.line = line;
    for (size_t i = from; i < tokens.size(); ++i) {
        const token &t = tokens[i];
        // A brace that opens a block is accepted only as the last token. Anywhere else it falls
        // through to the "unexpected" error.
        if (t.kind == token::open && i + 1 == tokens.size())
            break;
        if (t.kind != token::pair)
            fail(file, line, "unexpected '" + t.text + "' in " + what);
        // An empty set switches this test off. parse_instance relies on that, because its keys are
        // variable names chosen by the file.
        if (!allowed.empty() && allowed.count(t.text) == 0)
            fail(file, line, "unknown key '" + t.text + "' for " + what);
        // Without this test the second value would silently replace the first.
        if (a.has(t.text))
            fail(file, line, "key '" + t.text + "' given twice");
        a.set(t.text, t.val);
    }
    return a;
}

bool opens_block(const line_tokens &lt) { return lt.tokens.back().kind == token::open; }

// Replaces each {name} by the instance's value: with ch=2, "CH{ch} on" becomes "CH2 on". Inserted
// text is not scanned again, so braces inside a value stay as they are. An unknown name is an
// error, not an empty string.
std::string substitute(const std::string &s, const std::map<std::string, std::string> &vars,
                       const std::string &file, int line)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '{') {
            out += s[i];
            continue;
        }
        size_t close = s.find('}', i);
        if (close == std::string::npos)
            fail(file, line, "unclosed '{' in '" + s + "'");
        std::string var = s.substr(i + 1, close - i - 1);
        auto it = vars.find(var);
        if (it == vars.end())
            fail(file, line, "no instance variable '" + var + "'");
        out += it->second;
        // Leaves i on the closing brace; the loop's own increment then moves past it.
        i = close;
    }
    return out;
}

struct template_def {
    std::string name;
    // Kept as written, placeholders included and values unchecked. parse_instance copies them and
    // leaves the originals untouched for the next instance.
    std::vector<control> controls;  // ids and positions relative
    int line = 0;
};

// Works on whole lines. Each parse function starts with its header line and returns with pos_ just
// behind its closing brace.
class parser {
public:
    // Tokenizing happens here, so an unterminated string near the end of the file is reported
    // before a structural error nearer the top.
    parser(const std::string &text, const std::string &file) : file_(file), lines_(tokenize(text, file)) {}

    // Good for one call per parser, since the document is moved out at the end.
    document run()
    {
        while (pos_ < lines_.size()) {
            const line_tokens &lt = lines_[pos_];
            const token &first = lt.tokens[0];
            // Templates and panels are handled in file order, so a template has to stand above the
            // panels that use it.
            if (first.kind == token::word && first.text == "template")
                parse_template();
            else if (first.kind == token::word && first.text == "panel")
                parse_panel();
            else
                fail(file_, lt.line, "expected 'panel' or 'template', found '" + first.text + "'");
        }
        check_document();
        return std::move(doc_);
    }

private:
    // Hands out the next line and moves on. Running out of lines is reported at the line that
    // opened the block, as the end of the file would not show which one is open. The reference
    // stays valid during nested calls because lines_ does not change after construction.
    const line_tokens &next_line(int open_line)
    {
        if (pos_ >= lines_.size())
            fail(file_, open_line, "block opened here is not closed");
        return lines_[pos_++];
    }

    // A closing brace has to stand alone on its line; a comment after it does no harm, since
    // comments leave no tokens.
    static bool is_close(const line_tokens &lt)
    {
        return lt.tokens.size() == 1 && lt.tokens[0].kind == token::close;
    }

    // A quoted name is refused even if its text would be a valid identifier.
    std::string name_at(const line_tokens &lt, size_t i, const std::string &what)
    {
        if (i >= lt.tokens.size() || lt.tokens[i].kind != token::word || !is_identifier(lt.tokens[i].text))
            fail(file_, lt.line, what + " needs a name");
        return lt.tokens[i].text;
    }

    // Handles controls of panels and of templates. It leaves c.id unset: parse_panel takes the id
    // from the attributes, and parse_instance works it out from the base.
    control parse_control(const line_tokens &lt, bool in_template)
    {
        control c;
        c.kind = lt.tokens[0].text;
        auto kk = kind_keys.find(c.kind);
        if (kk == kind_keys.end())
            fail(file_, lt.line, "unknown control kind '" + c.kind + "'");
        c.name = name_at(lt, 1, "control");
        std::set<std::string> allowed = common_keys;
        allowed.insert(kk->second.begin(), kk->second.end());
        c.attrs = collect(lt.tokens, 2, file_, lt.line, allowed, c.kind + " " + c.name);
        if (!c.attrs.has("id"))
            fail(file_, lt.line, c.kind + " " + c.name + " needs an id");
        // Within a template the values may still be placeholders; parse_instance checks them once
        // they are filled in.
        if (!in_template)
            check_values(c.attrs, c.kind);
        if (opens_block(lt))
            parse_entries(c, lt.line, in_template);
        return c;
    }

    // Reads entries up to the closing brace. A kind without entry rules may still open a block,
    // but any line inside it is an error.
    void parse_entries(control &c, int open_line, bool in_template)
    {
        auto rules = kind_entries.find(c.kind);
        while (true) {
            const line_tokens &lt = next_line(open_line);
            if (is_close(lt))
                return;
            const token &kw = lt.tokens[0];
            const entry_rule *rule = nullptr;
            if (rules != kind_entries.end())
                for (const auto &r : rules->second)
                    if (kw.kind == token::word && r.keyword == kw.text)
                        rule = &r;
            if (!rule)
                fail(file_, lt.line, "'" + kw.text + "' is no entry of a " + c.kind);
            entry e;
            e.keyword = rule->keyword;
            if (lt.tokens.size() < 2)
                fail(file_, lt.line, e.keyword + " needs " + (rule->label_argument ? "a label" : "a number"));
            const token &arg = lt.tokens[1];
            if (rule->label_argument && arg.kind != token::string)
                fail(file_, lt.line, e.keyword + " needs a quoted label");
            // Entries with a label skip the number test below and keep number 0.
            double d = 0;
            // The number is read now, even in a template, so unlike a label it cannot be a
            // placeholder. The order of the tests matters, because d holds the number only after
            // parse_number has succeeded.
            if (!rule->label_argument &&
                (arg.kind != token::word || !parse_number(arg.text, d) || !in_range(d, entry_number)))
                fail(file_, lt.line, e.keyword + " needs " + described(entry_number) + ", not '" + arg.text + "'");
            e.argument = arg.text;
            // The number checked is the one kept: "0x2" is cursor 2, "1e1" cursor 10.
            e.number = static_cast<int>(d);
            e.attrs = collect(lt.tokens, 2, file_, lt.line, rule->keys, e.keyword);
            if (opens_block(lt))
                fail(file_, lt.line, "an entry has no block");
            if (!in_template)
                check_values(e.attrs, c.kind + " " + e.keyword);
            c.entries.push_back(std::move(e));
        }
    }

    // Stores a template without adding anything to the document. It enters the document when the
    // first instance uses it.
    void parse_template()
    {
        const line_tokens &lt = lines_[pos_++];
        template_def t;
        t.name = name_at(lt, 1, "template");
        t.line = lt.line;
        // Exactly three tokens: the keyword, the name and the brace. Attributes on a template line
        // are refused.
        if (lt.tokens.size() != 3 || !opens_block(lt))
            fail(file_, lt.line, "template " + t.name + " needs a block: template " + t.name + " {");
        for (const auto &other : templates_)
            if (other.name == t.name)
                fail(file_, lt.line, "template " + t.name + " defined twice");
        while (true) {
            const line_tokens &cl = next_line(lt.line);
            if (is_close(cl))
                break;
            if (cl.tokens[0].kind != token::word)
                fail(file_, cl.line, "expected a control");
            control c = parse_control(cl, true);
            // 'set' lines find a control by its role, so a role must be unique within its
            // template.
            for (const auto &other : t.controls)
                if (other.name == c.name)
                    fail(file_, cl.line, "role " + c.name + " twice in template " + t.name);
            t.controls.push_back(std::move(c));
        }
        templates_.push_back(std::move(t));
    }

    // Controls, instances and the menu bar may come in any order. p.controls keeps file order,
    // with the controls of an instance placed together where the instance stands.
    void parse_panel()
    {
        const line_tokens &lt = lines_[pos_++];
        panel p;
        p.name = name_at(lt, 1, "panel");
        p.attrs = collect(lt.tokens, 2, file_, lt.line,
                          {"resource", "title", "width", "height", "top", "left", "callback", "color"},
                          "panel " + p.name);
        check_values(p.attrs, "panel");
        if (!p.attrs.has("resource") || !p.attrs.has("width") || !p.attrs.has("height"))
            fail(file_, lt.line, "panel " + p.name + " needs resource, width and height");
        p.resource = p.attrs.integer("resource");
        if (!opens_block(lt))
            fail(file_, lt.line, "panel " + p.name + " needs a block");
        while (true) {
            const line_tokens &cl = next_line(lt.line);
            if (is_close(cl))
                break;
            const token &first = cl.tokens[0];
            if (first.kind != token::word)
                fail(file_, cl.line, "expected a control, an instance or a menubar");
            if (first.text == "instance")
                parse_instance(p, cl);
            else if (first.text == "menubar")
                parse_menubar(p, cl);
            else {
                control c = parse_control(cl, false);
                // For a control outside a template the written id is the final one.
                c.id = c.attrs.integer("id");
                p.controls.push_back(std::move(c));
            }
        }
        doc_.panels.push_back(std::move(p));
    }

    // Expands a template into real controls in a fixed order: fill in placeholders, apply the
    // 'set' lines, check values, then add the base id and the offset. Checking earlier would
    // refuse placeholders, and would refuse template values that a 'set' line replaces.
    void parse_instance(panel &p, const line_tokens &lt)
    {
        std::string tname = name_at(lt, 1, "instance");
        const template_def *t = nullptr;
        for (const auto &td : templates_)
            if (td.name == tname)
                t = &td;
        if (!t)
            fail(file_, lt.line, "no template " + tname + " defined above");
        attributes a = collect(lt.tokens, 2, file_, lt.line, {}, "instance");
        if (!a.has("id_base"))
            fail(file_, lt.line, "instance of " + tname + " needs id_base");
        // Only these three keys are numbers of the instance itself. range_of finds a row for each
        // of them, so the result can be dereferenced without a test.
        for (const auto &[k, v] : a.all())
            if (k == "id_base" || k == "left" || k == "top")
                checked_number(file_, lt.line, k, v, *range_of("instance", k));
        int base = a.integer("id_base");
        int dx = a.integer("left");
        int dy = a.integer("top");
        // Every other key becomes a variable and keeps its plain text, quoted or not.
        std::map<std::string, std::string> vars;
        for (const auto &[k, v] : a.all())
            if (k != "id_base" && k != "left" && k != "top")
                vars[k] = v.text;

        // The pointer goes into a vector, so nothing may be added to doc_.templates between here
        // and the last use of table below.
        template_table *table = nullptr;
        for (auto &tt : doc_.templates)
            if (tt.name == tname)
                table = &tt;
        if (!table) {
            // The first instance creates the table and fixes the order of roles. Each instance
            // later adds its ids in that same order, so ids[i] belongs to roles[i].
            doc_.templates.push_back({tname, {}, {}});
            table = &doc_.templates.back();
            for (const auto &c : t->controls)
                table->roles.push_back(c.name);
        }
        // Read before this instance is appended, so the first one gets index 0.
        int index = static_cast<int>(table->instances.size());

        std::vector<control> placed;
        for (const control &tc : t->controls) {
            control c;
            c.kind = tc.kind;
            c.name = tc.name;
            c.template_name = tname;
            c.instance_index = index;
            c.attrs.file = file_;
            // Problems with the finished control are reported at the instance line, because the
            // values come from there. A faulty placeholder is reported at the template's line
            // instead.
            c.attrs.line = lt.line;
            // The quoted mark is carried over, so a number that the template puts in quotes is
            // still refused after substitution.
            for (const auto &[k, v] : tc.attrs.all())
                c.attrs.set(k, {substitute(v.text, vars, file_, tc.attrs.line), v.quoted});
            for (const entry &te : tc.entries) {
                // Copying the entry keeps its keyword and its number, which need no substitution.
                entry e = te;
                e.argument = substitute(te.argument, vars, file_, te.attrs.line);
                attributes ea;
                ea.file = file_;
                ea.line = te.attrs.line;
                for (const auto &[k, v] : te.attrs.all())
                    ea.set(k, {substitute(v.text, vars, file_, te.attrs.line), v.quoted});
                e.attrs = ea;
                c.entries.push_back(std::move(e));
            }
            placed.push_back(std::move(c));
        }
        // Overrides of single controls of this instance.
        std::set<std::string> id_overridden;
        if (opens_block(lt)) {
            while (true) {
                const line_tokens &sl = next_line(lt.line);
                if (is_close(sl))
                    break;
                if (sl.tokens[0].kind != token::word || sl.tokens[0].text != "set")
                    fail(file_, sl.line, "only 'set <Role> key=value' lines go in an instance");
                std::string role = name_at(sl, 1, "set");
                control *target = nullptr;
                for (auto &c : placed)
                    if (c.name == role)
                        target = &c;
                if (!target)
                    fail(file_, sl.line, "template " + tname + " has no role " + role);
                // A 'set' line may use the same keys as a control of that kind, but its values are
                // not searched for placeholders.
                std::set<std::string> allowed = common_keys;
                const auto &own = kind_keys.at(target->kind);
                allowed.insert(own.begin(), own.end());
                attributes sa = collect(sl.tokens, 2, file_, sl.line, allowed, "set " + role);
                for (const auto &[k, v] : sa.all()) {
                    // Replaces the template's value for this instance alone, since placed holds
                    // copies.
                    target->attrs.set(k, v);
                    // Remembered because an id given in a 'set' line is final, while one from the
                    // template is an offset.
                    if (k == "id")
                        id_overridden.insert(role);
                }
            }
        }
        instance_ids ids;
        ids.panel = p.name;
        for (auto &c : placed) {
            check_values(c.attrs, c.kind);
            for (const auto &e : c.entries)
                check_values(e.attrs, c.kind + " " + e.keyword);
            // With id_base=200 a template id of 3 becomes 203. After "set Role id=57" the control
            // gets 57, without the base.
            int rel = c.attrs.integer("id");
            c.id = id_overridden.count(c.name) ? rel : base + rel;
            // Written back as text so that the attributes and c.id agree for later readers.
            c.attrs.set("id", {std::to_string(c.id), false});
            // The offset is added to overridden positions too: with left=100 on the instance, "set
            // Role left=20" puts the control at 120.
            c.attrs.set("left", {std::to_string(dx + c.attrs.integer("left")), false});
            c.attrs.set("top", {std::to_string(dy + c.attrs.integer("top")), false});
            ids.ids.push_back(c.id);
            p.controls.push_back(std::move(c));
        }
        table->instances.push_back(std::move(ids));
    }

    // A panel holds at most one menu bar. Menus and items are read as two nested blocks inside it.
    void parse_menubar(panel &p, const line_tokens &lt)
    {
        if (p.menubar)
            fail(file_, lt.line, "panel " + p.name + " has a menu bar already");
        menu_bar mb;
        mb.name = name_at(lt, 1, "menubar");
        mb.line = lt.line;
        attributes a = collect(lt.tokens, 2, file_, lt.line, {"id", "callback"}, "menubar " + mb.name);
        check_values(a, "menubar");
        mb.id = a.integer("id", 1);
        mb.callback = a.text("callback");
        if (!opens_block(lt))
            fail(file_, lt.line, "menubar needs a block");
        // Shared by menus, items and separators of this bar, so an id may occur once among all of
        // them. The bar's own id is not part of the set.
        std::set<int> ids;
        while (true) {
            const line_tokens &ml = next_line(lt.line);
            if (is_close(ml))
                break;
            if (ml.tokens[0].kind != token::word || ml.tokens[0].text != "menu")
                fail(file_, ml.line, "expected 'menu'");
            menu m;
            m.name = name_at(ml, 1, "menu");
            attributes ma = collect(ml.tokens, 2, file_, ml.line, {"id", "label"}, "menu " + m.name);
            check_values(ma, "menu");
            m.id = ma.integer("id");
            m.label = ma.text("label", m.name);
            // The has() test comes first so that menus without an id do not collide with each
            // other on the fallback value. Separators are treated the same way.
            if (ma.has("id") && !ids.insert(m.id).second)
                fail(file_, ml.line, "menu id " + std::to_string(m.id) + " used twice");
            if (!opens_block(ml))
                fail(file_, ml.line, "menu needs a block");
            while (true) {
                const line_tokens &il = next_line(ml.line);
                if (is_close(il))
                    break;
                const token &kw = il.tokens[0];
                menu_item it;
                it.line = il.line;
                if (kw.kind == token::word && kw.text == "separator") {
                    it.separator = true;
                    attributes sa = collect(il.tokens, 1, file_, il.line, {"id"}, "separator");
                    check_values(sa, "separator");
                    it.id = sa.integer("id");
                    if (sa.has("id") && !ids.insert(it.id).second)
                        fail(file_, il.line, "menu id " + std::to_string(it.id) + " used twice");
                } else if (kw.kind == token::word && kw.text == "item") {
                    it.name = name_at(il, 1, "item");
                    attributes ia = collect(il.tokens, 2, file_, il.line, {"id", "label", "callback", "dimmed"},
                                            "item " + it.name);
                    check_values(ia, "menu item");
                    if (!ia.has("id"))
                        fail(file_, il.line, "item " + it.name + " needs an id");
                    it.id = ia.integer("id");
                    it.label = ia.text("label", it.name);
                    // An item without a callback key takes the bar's callback. Writing callback=""
                    // gives the item none, because the key is then present and its empty text is
                    // used.
                    it.callback = ia.text("callback", mb.callback);
                    it.dimmed = ia.flag("dimmed");
                    if (!ids.insert(it.id).second)
                        fail(file_, il.line, "menu id " + std::to_string(it.id) + " used twice");
                } else {
                    fail(file_, il.line, "expected 'item' or 'separator'");
                }
                m.items.push_back(std::move(it));
            }
            mb.menus.push_back(std::move(m));
        }
        p.menubar = std::move(mb);
    }

    // Runs after all parsing, because its rules need every panel at once. It changes nothing in
    // the document.
    void check_document()
    {
        std::map<std::string, std::string> names;  // global constant names -> what
        std::set<int> resources;
        // Claims a name for one use. emplace leaves an existing entry alone, so the message can
        // name both the earlier use and the new one.
        auto claim = [&](const std::string &name, const std::string &what, int line) {
            auto [it, fresh] = names.emplace(name, what);
            if (!fresh)
                fail(file_, line, "name " + name + " used twice (" + it->second + " and " + what + ")");
        };
        for (const auto &p : doc_.panels) {
            int pline = p.attrs.line;
            claim(p.name, "panel", pline);
            if (!resources.insert(p.resource).second)
                fail(file_, pline, "panel resource " + std::to_string(p.resource) + " used twice");
            // Made afresh for each panel: two panels may use the same control id, but one panel
            // may not use it twice.
            std::map<int, std::string> ids;
            for (const auto &c : p.controls) {
                // An offset of 0 in a template is allowed, but it has to come with a base of at
                // least 1.
                if (c.id <= 0)
                    fail(file_, c.attrs.line, "control " + c.name + ": ids start at 1");
                auto [it, fresh] = ids.emplace(c.id, c.name);
                if (!fresh)
                    fail(file_, c.attrs.line,
                         "id " + std::to_string(c.id) + " of " + c.name + " is already " + it->second +
                             "'s in panel " + p.name);
                // Controls from templates are left out because their role names repeat with each
                // instance.
                if (c.template_name.empty())
                    claim(c.name, "control of " + p.name, c.attrs.line);
            }
            if (p.menubar) {
                claim(p.menubar->name, "menu bar", p.menubar->line);
                for (const auto &m : p.menubar->menus) {
                    claim(m.name, "menu", p.menubar->line);
                    for (const auto &it : m.items)
                        if (!it.name.empty())
                            claim(it.name, "menu item", it.line);
                }
            }
        }
        // Follows the panel loop because roles are compared with all global names. Only templates
        // that have been instantiated are listed here. Two templates may share a role name, since
        // roles are looked up but not claimed.
        for (const auto &t : doc_.templates) {
            claim(t.name + "_Controls", "template table", 0);
            for (const auto &r : t.roles)
                if (names.count(r))
                    fail(file_, 0, "role " + r + " of template " + t.name + " is also a global name");
        }
        // A name bound as two kinds of callback cannot be one function.
        // Every use counts here, not only the first of each name.
        std::map<std::string, callback_use> uses;
        // Notes the kind of a callback name at its first use and refuses a later use of another
        // kind. Empty names mean no callback and are passed over.
        auto use = [&](const std::string &name, callback_use kind, const std::string &where, int line) {
            if (name.empty())
                return;
            if (!is_identifier(name))
                fail(file_, line, "callback name '" + name + "' (" + where + ") is no identifier");
            auto [it, fresh] = uses.emplace(name, kind);
            if (!fresh && it->second != kind)
                fail(file_, line, "callback " + name + " (" + where +
                                      ") is bound to controls, panels or menus of different kinds");
        };
        for (const auto &p : doc_.panels) {
            use(p.attrs.text("callback"), callback_use::panel, "panel " + p.name, p.attrs.line);
            for (const auto &c : p.controls)
                use(c.attrs.text("callback"), callback_use::control, "panel " + p.name + ", control " + c.name,
                    c.attrs.line);
            if (p.menubar)
                for (const auto &m : p.menubar->menus)
                    for (const auto &it : m.items)
                        use(it.callback, callback_use::menu, "panel " + p.name + ", menu item " + it.name, it.line);
        }
    }

    std::string file_;
    // Not changed after construction; the parse functions hold references into it while they call
    // each other.
    std::vector<line_tokens> lines_;
    // Index of the first line not yet consumed.
    size_t pos_ = 0;
    std::vector<template_def> templates_;
    document doc_;
};

}  // namespace

// The fallback stands for a missing key only. A key given as "" returns the empty text.
std::string attributes::text(const std::string &key, const std::string &fallback) const
{
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.text;
}

// Returns the fallback both for a missing key and for text that is no number, without reporting
// either.
double attributes::number(const std::string &key, double fallback) const
{
    auto it = values_.find(key);
    double d;
    if (it == values_.end() || !parse_number(it->second.text, d))
        return fallback;
    return d;
}

// Drops any fraction towards zero when the text is not whole, so 2.7 gives 2.
int attributes::integer(const std::string &key, int fallback) const
{
    auto it = values_.find(key);
    double d;
    // Read values are in range already; this keeps an unchecked one from being UB.
    if (it == values_.end() || !parse_number(it->second.text, d) || !(d >= INT_MIN && d <= INT_MAX))
        return fallback;
    return static_cast<int>(d);
}

// Any integer other than 0 counts as true, though check_values lets only 0 and 1 through for the
// on/off keys in its table.
bool attributes::flag(const std::string &key, bool fallback) const
{
    return integer(key, fallback ? 1 : 0) != 0;
}

// The pointer leads into the controls vector and is valid only as long as that vector is not
// changed. Null when no control has the id.
const control *panel::find(int id) const
{
    for (const auto &c : controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

const panel *document::find_panel(int resource) const
{
    for (const auto &p : panels)
        if (p.resource == resource)
            return &p;
    return nullptr;
}

// Lists each callback name once, in document order, with the place of its first use. For a parsed
// document no kind is lost by this, since check_document has refused names used as two kinds.
std::vector<callback_ref> document::callbacks() const
{
    std::vector<callback_ref> out;
    std::set<std::string> seen;
    auto add = [&](const std::string &name, callback_use use, const std::string &where) {
        if (!name.empty() && seen.insert(name).second)
            out.push_back({name, use, where});
    };
    for (const auto &p : panels) {
        add(p.attrs.text("callback"), callback_use::panel, "panel " + p.name);
        for (const auto &c : p.controls)
            add(c.attrs.text("callback"), callback_use::control, "panel " + p.name + ", control " + c.name);
        if (p.menubar)
            for (const auto &m : p.menubar->menus)
                for (const auto &it : m.items)
                    add(it.callback, callback_use::menu, "panel " + p.name + ", menu item " + it.name);
    }
    return out;
}

// An item without a value counts as its 0-based position, so the third item gives 2.
double item_value(const entry &e, std::size_t index)
{
    return e.attrs.number("value", static_cast<double>(index));
}

// A table without the key has one row, while an explicit rows=0 gives none. Columns do not go
// below 1.
int table_rows(const control &c) { return std::max(0, c.attrs.integer("rows", 1)); }
int table_columns(const control &c) { return std::max(1, c.attrs.integer("columns", 1)); }

bool numbered(const std::string &part) { return part == "cursor" || part == "annotation"; }

// Tells what a control holds after loading, worked out from its attributes and entries alone.
// Kinds not named here give an empty list.
std::vector<held_part> held_parts(const control &c)
{
    std::vector<held_part> parts;
    if (c.kind == "ring" || c.kind == "listbox" || c.kind == "slider" || c.kind == "tree") {
        held_part items{"item", 0, {}, {}};
        for (const entry &e : c.entries)
            if (e.keyword == "item") {
                // The size before the push is the item's own position. Items A, B with value=5,
                // and C give 0, 5 and 2.
                items.values.push_back(item_value(e, items.values.size()));
                items.labels.push_back(e.argument);
            }
        items.count = items.values.size();
        // A control without items gets no "item" part, whereas the parts of graphs and tables are
        // listed even with a count of 0.
        if (items.count)
            parts.push_back(std::move(items));
    } else if (c.kind == "graph") {
        for (const char *part : {"cursor", "annotation"}) {
            // The set drops repeated numbers and sorts the rest: cursors 3, 1 and 3 give a count
            // of 2 and the values 1 and 3.
            std::set<int> numbers;
            for (const entry &e : c.entries)
                if (e.keyword == part)
                    numbers.insert(e.number);
            parts.push_back({part, numbers.size(), std::vector<double>(numbers.begin(), numbers.end()), {}});
        }
    } else if (c.kind == "table") {
        // Counted from the rows and columns keys; the number of "column" entries plays no part.
        parts.push_back({"row", static_cast<std::size_t>(table_rows(c)), {}, {}});
        parts.push_back({"column", static_cast<std::size_t>(table_columns(c)), {}, {}});
    }
    return parts;
}

// Throws parse_error on the first fault, so a caller gets either a fully checked document or none.
// file_name serves only to label messages and positions.
document parse(const std::string &text, const std::string &file_name)
{
    return parser(text, file_name).run();
}

document parse_file(const std::string &path)
{
    // Binary mode hands over the bytes unchanged on every platform; tokenize deals with any '\r'
    // itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw parse_error(path + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

}  // namespace vx46r::uir
