#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The value syntax of the remote configuration documents (all values are attributes).

// A decimal 32-bit signed number with an optional sign and white space around it ("  -42 ").
std::optional<int> parseConfigInt(std::string_view text);

// Numbers joined by "_" ("3_7_12"). An empty value, a doubled or a trailing "_" is no list.
// Order and repeats stay as written.
std::optional<std::vector<int>> parseConfigIntList(std::string_view text);
