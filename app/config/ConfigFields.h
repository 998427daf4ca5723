#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/config/ConfigText.h"

// The keys of a settings record and the fields they read into.
template <typename Record>
struct ConfigKeys {
  template <typename T>
  struct Key {
    std::string_view key;
    T Record::*field;
  };
  std::span<const Key<bool>> flags;
  std::span<const Key<int>> ints;
  std::span<const Key<float>> floats;
};

// Reads the value of a known key into its field: false for a key the record does not have.
template <typename Record>
bool ReadConfigField(const std::string& key, CScriptLexer& lexer, Record& record, const ConfigKeys<Record>& keys) {
  for (const auto& entry : keys.flags) {
    if (key == entry.key) {
      record.*entry.field = ReadConfigBool(lexer);
      return true;
    }
  }
  for (const auto& entry : keys.ints) {
    if (key == entry.key) {
      record.*entry.field = ReadConfigInt(lexer);
      return true;
    }
  }
  for (const auto& entry : keys.floats) {
    if (key == entry.key) {
      record.*entry.field = ReadConfigFloat(lexer);
      return true;
    }
  }
  return false;
}
