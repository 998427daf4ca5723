#pragma once

#include <string>
#include <string_view>
#include <vector>

// How the actions' listings (DescribeFields) write their texts: a string in double quotes, a list of strings as
// its quoted items in brackets.
inline std::string QuoteField(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

inline std::string ListField(const std::vector<std::string>& items) {
  std::string list = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    list += (i == 0 ? "" : ", ") + QuoteField(items[i]);
  }
  return list + "]";
}
