#pragma once
// Numbers read from text the way the lenient JSON reader reads them, whatever
// the process locale: optional blanks, an optional sign, decimal digits with an
// optional '.' fraction ("5.", ".5") and an optional exponent ("1e3").
// Hexadecimal, thousands separators, "inf" and "nan" do not parse.

#include <optional>
#include <string_view>

namespace bc {

// The value of `text`, or nullopt when it is not such a number or its value
// lies beyond the range of a double (1e400). Values too small for a double read 0.
std::optional<double> parseInvariantNumber(std::string_view text);

// `value` truncated toward zero and saturated to the range of int.
int truncateToInt(double value);

}  // namespace bc
