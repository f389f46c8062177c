#pragma once
// A claim of the prose checked against the world: "NAME op VALUE", where
// NAME is a page variable ({$NAME}) and VALUE a literal or another variable
// written $NAME. Inline as {?claim:words} around the words that make the claim,
// or alone on a line as {@expect claim}. Both stop the build when the claim fails.
//
//   =  !=         equal, not equal (as numbers when both sides are numbers)
//   <  <=  >  >=  numbers
//   ~  !~         the comma-separated list on the left holds / lacks VALUE
#include <functional>
#include <string>
#include <string_view>

namespace pages {

struct Claim {
    std::string name;
    std::string op;
    std::string value;
};

using VariableLookup = std::function<bool(std::string_view name, std::string& value)>;

// Splits "NAME op VALUE"; false with error for a claim without an operator.
bool parse_claim(std::string_view text, Claim& claim, std::string& error);

// True when the claim holds; otherwise error says what the world has instead.
bool check_claim(const Claim& claim, const VariableLookup& variable, std::string& error);

}  // namespace pages
