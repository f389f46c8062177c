/*
 * Splits a claim into name, operator and value, then tests it against variables fetched through a
 * callback. parse_claim runs first and guarantees a known operator and non-empty parts, which
 * check_claim relies on. In both, false comes with a message in error.
 */
#include "claims.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace pages {
namespace {

std::string trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return std::string(s.substr(a, b - a));
}

// The whole string must be consumed, so "12" is a number and "12 KB" is not; infinities and NaN
// are refused too.
bool as_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == 0 && std::isfinite(out);
}

std::vector<std::string> list_items(const std::string& s) {
    std::vector<std::string> items;
    std::size_t from = 0;
    // The <= lets a last empty item through: "a," gives "a" and "", and an empty string gives one
    // empty item.
    while (from <= s.size()) {
        std::size_t to = s.find(',', from);
        if (to == std::string::npos) to = s.size();
        items.push_back(trim(std::string_view(s).substr(from, to - from)));
        from = to + 1;
    }
    return items;
}

}  // namespace

bool parse_claim(std::string_view text, Claim& claim, std::string& error) {
    // The operator is the first run of = ! < > ~ characters.
    const std::size_t at = text.find_first_of("=!<>~");
    // Taking the whole run keeps "<=" from being read as "<" with a value of "=...". A run such as
    // "=<" fails the table below.
    std::size_t end = at;
    while (end < text.size() && std::string_view("=!<>~").find(text[end]) != std::string::npos) ++end;
    if (at == std::string_view::npos) {
        error = "a claim is 'NAME op VALUE' with op one of = != < <= > >= ~ !~";
        return false;
    }
    claim.name = trim(text.substr(0, at));
    claim.op = std::string(text.substr(at, end - at));
    claim.value = trim(text.substr(end));
    static const char* const OPS[] = {"=", "!=", "<", "<=", ">", ">=", "~", "!~"};
    bool known = false;
    for (const char* op : OPS) known = known || claim.op == op;
    if (!known || claim.name.empty() || claim.value.empty()) {
        error = "a claim is 'NAME op VALUE' with op one of = != < <= > >= ~ !~";
        return false;
    }
    return true;
}

bool check_claim(const Claim& claim, const VariableLookup& variable, std::string& error) {
    std::string have, want = claim.value;
    if (!variable || !variable(claim.name, have)) {
        error = "unknown variable '" + claim.name + "'";
        return false;
    }
    // A leading $ makes the right side a variable, whose value replaces want; the message
    // therefore takes the name from claim.value.
    if (want[0] == '$' && !variable(want.substr(1), want)) {
        error = "unknown variable '" + claim.value.substr(1) + "'";
        return false;
    }
    double a = 0, b = 0;
    // Both sides must be numbers; otherwise = and != compare text. "5" and "5.0" are equal here,
    // but as list items they differ.
    const bool numbers = as_number(have, a) && as_number(want, b);
    bool holds = false;
    const std::string& op = claim.op;
    if (op == "~" || op == "!~") {
        bool found = false;
        for (const std::string& item : list_items(have)) found = found || item == want;
        // For !~ the left side is false, so the claim holds exactly when the item was not found.
        holds = (op == "~") == found;
    } else if (op == "=" || op == "!=") {
        holds = (op == "=") == (numbers ? a == b : have == want);
    } else if (!numbers) {
        error = "'" + claim.name + "' is " + have + ", which " + op + " cannot compare with " + want;
        return false;
    } else {
        // Any operator left at this point is >=, since parse_claim let no unknown one through.
        holds = op == "<" ? a < b : op == "<=" ? a <= b : op == ">" ? a > b : a >= b;
    }
    if (!holds) error = "the world says " + claim.name + " = " + have;
    return holds;
}

}  // namespace pages
