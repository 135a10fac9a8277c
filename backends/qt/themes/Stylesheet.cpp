#include "Stylesheet.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr std::string_view kGtkResources = "resource:///org/gtk/libgtk/theme/";
// Deeper and more than any theme has.
constexpr std::size_t kMostNested = 8;
constexpr int kMostSheets = 256;
// Longer than any chain of references a theme has, and short of one that refers to itself.
constexpr int kMostReferred = 32;

bool Blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The top-level statements of a sheet, each up to its ';' or its block, comments taken out:
// what sits in strings, in brackets and in blocks stays in its statement.
std::vector<std::string> Statements(std::string_view css)
{
    std::vector<std::string> statements;
    std::string statement;
    int depth = 0; // of (), [] and {}
    for (std::size_t at = 0; at < css.size(); ++at) {
        const char c = css[at];
        if (c == '/' && at + 1 < css.size() && css[at + 1] == '*') {
            const std::size_t end = css.find("*/", at + 2);
            at = end == std::string_view::npos ? css.size() : end + 1;
            statement += ' ';
            continue;
        }
        if (c == '"' || c == '\'') {
            std::size_t end = at + 1;
            while (end < css.size() && css[end] != c && css[end] != '\n')
                end += css[end] == '\\' ? 2 : 1;
            end = std::min(end, css.size() - 1);
            statement.append(css.substr(at, end - at + 1));
            at = end;
            continue;
        }
        statement += c;
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
            --depth;
            if (c == '}' && depth == 0) {
                statements.push_back(std::move(statement));
                statement.clear();
            }
        } else if (c == ';' && depth == 0) {
            statement.pop_back();
            statements.push_back(std::move(statement));
            statement.clear();
        }
    }
    return statements;
}

// The URL of an @import: url(…), quoted or not, or a string.
std::optional<std::string> ImportUrl(std::string_view rest)
{
    rest = Trimmed(rest);
    if (rest.starts_with("url(")) {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        rest = Trimmed(rest.substr(4, close - 4));
    }
    if (rest.size() >= 2 && (rest.front() == '"' || rest.front() == '\'')) {
        if (rest.back() != rest.front())
            return std::nullopt;
        return std::string(rest.substr(1, rest.size() - 2));
    }
    if (rest.empty() || rest.find_first_of(" \t\r\n\"'()") != std::string_view::npos)
        return std::nullopt;
    return std::string(rest);
}

// `relative` resolved against `base`, with its . and .. steps taken, never above the root.
std::string Resolved(const std::string& base, const std::string& relative)
{
    const std::size_t scheme = relative.find(":/");
    if (scheme != std::string::npos && relative.find('/') > scheme)
        return relative;
    const std::size_t root = base.find(":///");
    const std::string prefix = base.substr(0, root == std::string::npos ? 0 : root + 3);
    std::string path = relative.starts_with('/')
        ? relative
        : base.substr(prefix.size(), base.rfind('/') + 1 - prefix.size()) + relative;
    std::vector<std::string_view> steps;
    const std::string_view all(path);
    for (std::size_t at = 0; at <= all.size();) {
        const std::size_t slash = std::min(all.find('/', at), all.size());
        const std::string_view step = all.substr(at, slash - at);
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        at = slash + 1;
    }
    std::string resolved = prefix;
    for (const std::string_view step : steps)
        resolved.append("/").append(step);
    return resolved;
}

// A sheet and what it imports, as GTK reads them: an import of a sheet that is importing it is
// refused; and short of what no theme needs, so that sheets that import each other many times
// over end soon.
class Reader {
public:
    Reader(const StylesheetLookup& lookup, Stylesheet& sheet) : lookup_(lookup), sheet_(sheet) {}

    void Read(std::string_view css, const std::string& url)
    {
        open_.push_back(url);
        for (const std::string& statement : Statements(css)) {
            const std::string_view text = Trimmed(statement);
            if (text.starts_with("@import") && text.size() > 7 && (Blank(text[7]) || text[7] == '"' || text[7] == '\''))
                Import(text.substr(7), url);
            else if (text.starts_with("@define-color") && text.size() > 13 && Blank(text[13]))
                Define(Trimmed(text.substr(13)));
        }
        open_.pop_back();
    }

private:
    void Import(std::string_view rest, const std::string& url)
    {
        const auto imported = ImportUrl(rest);
        if (!imported)
            return;
        const std::string target = Resolved(url, *imported);
        if (target.starts_with(kGtkResources)) {
            sheet_.gtkStylesheet = target.substr(kGtkResources.size());
            return;
        }
        if (open_.size() > kMostNested || sheetsLeft_ == 0 || std::ranges::find(open_, target) != open_.end())
            return;
        --sheetsLeft_;
        if (const auto content = lookup_(target))
            Read(*content, target);
    }

    void Define(std::string_view rest)
    {
        std::size_t nameEnd = 0;
        while (nameEnd < rest.size() && !Blank(rest[nameEnd]))
            ++nameEnd;
        // GTK drops a value it cannot parse, whatever its references will be.
        const std::string_view value = rest.substr(nameEnd);
        if (nameEnd > 0 && ParseCssColor(value, [](const std::string&) { return CssColor(); }))
            sheet_.definitions[std::string(rest.substr(0, nameEnd))] = std::string(value);
    }

    const StylesheetLookup& lookup_;
    Stylesheet& sheet_;
    std::vector<std::string> open_; // the sheet being read and those importing it
    int sheetsLeft_ = kMostSheets;
};

// Each name resolved once, so that references that branch cost no more than the definitions;
// a name met again while it is being resolved refers to itself, and has no colour.
class Resolver {
public:
    explicit Resolver(const Stylesheet& sheet) : sheet_(sheet) {}

    std::optional<CssColor> Color(const std::string& name)
    {
        const auto known = resolved_.find(name);
        if (known != resolved_.end())
            return known->second;
        const auto found = sheet_.definitions.find(name);
        if (found == sheet_.definitions.end() || depth_ > kMostReferred)
            return std::nullopt;
        resolved_[name] = std::nullopt;
        ++depth_;
        const auto color =
            ParseCssColor(found->second, [this](const std::string& referred) { return Color(referred); });
        --depth_;
        resolved_[name] = color;
        return color;
    }

private:
    const Stylesheet& sheet_;
    std::map<std::string, std::optional<CssColor>> resolved_;
    int depth_ = 0;
};

} // namespace

void ReadStylesheet(std::string_view css, const std::string& url, const StylesheetLookup& lookup, Stylesheet& sheet)
{
    Reader(lookup, sheet).Read(css, url);
}

std::optional<CssColor> DefinedColor(const Stylesheet& sheet, const std::string& name)
{
    return Resolver(sheet).Color(name);
}
