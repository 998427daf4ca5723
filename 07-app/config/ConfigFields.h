#pragma once

#include <span>
#include <string>
#include <string_view>

#include "07-app/config/ConfigText.h"

// How validation treats a setting's value.
struct ConfigRange {
  enum class Rule {
    kAny,           // not validated
    kClamp,         // clamped to low..high
    kElseDefault,   // outside low..high it takes the default
    kClampToSteps,  // clamped to low..high, then anything not a multiple of step takes the default
  };
  Rule rule = Rule::kAny;
  double low = 0;
  double high = 0;
  int step = 1;
};

constexpr ConfigRange Clamped(double low, double high) { return {ConfigRange::Rule::kClamp, low, high}; }
constexpr ConfigRange ElseDefault(double low, double high) { return {ConfigRange::Rule::kElseDefault, low, high}; }
constexpr ConfigRange ClampedToSteps(double low, double high, int step) {
  return {ConfigRange::Rule::kClampToSteps, low, high, step};
}

// One row of a settings file, in the order the file lists it: a setting (its key, type, field, default and range)
// or a line between settings (a group header, or the empty line between groups). The one table of a file drives
// its reset, its reading, its validation and its writing, so that a setting is written down once.
template <typename Record>
struct ConfigRow {
  enum class Kind { kLine, kFlag, kInt, kFloat };

  Kind kind = Kind::kLine;
  std::string_view key;  // the text of a line
  bool Record::*flag = nullptr;
  int Record::*integer = nullptr;
  float Record::*real = nullptr;
  // A process-wide flag the file reads and writes in place of the field; the reset still sets the field.
  bool* global = nullptr;
  double fallback = 0;  // the default
  ConfigRange range;
  bool basic = false;  // reset by the basic reset too

  // Marks the setting as one the basic reset restores.
  constexpr ConfigRow InBasicReset() const {
    ConfigRow row = *this;
    row.basic = true;
    return row;
  }

  static constexpr ConfigRow Line(std::string_view text) { return Of(Kind::kLine, text); }
  static constexpr ConfigRow Flag(std::string_view key, bool Record::*field, bool fallback) {
    ConfigRow row = Of(Kind::kFlag, key);
    row.flag = field;
    row.fallback = fallback ? 1 : 0;
    return row;
  }
  // A flag kept in a process-wide variable while the record's field is only an edited choice.
  static constexpr ConfigRow GlobalFlag(std::string_view key, bool Record::*field, bool* global, bool fallback) {
    ConfigRow row = Flag(key, field, fallback);
    row.global = global;
    return row;
  }
  static constexpr ConfigRow Int(std::string_view key, int Record::*field, int fallback, ConfigRange range = {}) {
    ConfigRow row = Of(Kind::kInt, key);
    row.integer = field;
    row.fallback = fallback;
    row.range = range;
    return row;
  }
  static constexpr ConfigRow Float(std::string_view key, float Record::*field, float fallback, ConfigRange range = {}) {
    ConfigRow row = Of(Kind::kFloat, key);
    row.real = field;
    row.fallback = fallback;
    row.range = range;
    return row;
  }

 private:
  static constexpr ConfigRow Of(Kind kind, std::string_view key) {
    ConfigRow row;
    row.kind = kind;
    row.key = key;
    return row;
  }
};

enum class ConfigReset { kAll, kBasic };

// Every setting of the table (or only those of the basic reset) to its default.
template <typename Record>
void ResetConfigRows(Record& record, std::span<const ConfigRow<Record>> rows, ConfigReset which) {
  using Kind = typename ConfigRow<Record>::Kind;
  for (const auto& row : rows) {
    if (which == ConfigReset::kBasic && !row.basic) {
      continue;
    }
    switch (row.kind) {
      case Kind::kLine:
        break;
      case Kind::kFlag:
        record.*row.flag = row.fallback != 0;
        break;
      case Kind::kInt:
        record.*row.integer = static_cast<int>(row.fallback);
        break;
      case Kind::kFloat:
        record.*row.real = static_cast<float>(row.fallback);
        break;
    }
  }
}

// Brings every setting into its range.
template <typename Record>
void ValidateConfigRows(Record& record, std::span<const ConfigRow<Record>> rows) {
  using Kind = typename ConfigRow<Record>::Kind;
  using Rule = ConfigRange::Rule;
  for (const auto& row : rows) {
    const ConfigRange& range = row.range;
    if (range.rule == Rule::kAny) {
      continue;
    }
    if (row.kind == Kind::kFloat) {
      float& value = record.*row.real;
      // The float settings only clamp.
      ClampFloat(value, static_cast<float>(range.low), static_cast<float>(range.high));
    } else if (row.kind == Kind::kInt) {
      int& value = record.*row.integer;
      const int low = static_cast<int>(range.low);
      const int high = static_cast<int>(range.high);
      if (range.rule == Rule::kElseDefault) {
        if (value < low || value > high) {
          value = static_cast<int>(row.fallback);
        }
        continue;
      }
      ClampInt(value, low, high);
      if (range.rule == Rule::kClampToSteps && value % range.step != 0) {
        value = static_cast<int>(row.fallback);
      }
    }
  }
}

// Appends the table's lines with the record's values.
template <typename Record>
void FormatConfigRows(const Record& record, std::span<const ConfigRow<Record>> rows, std::string& out) {
  using Kind = typename ConfigRow<Record>::Kind;
  for (const auto& row : rows) {
    switch (row.kind) {
      case Kind::kLine:
        WriteConfigLine(row.key, out);
        break;
      case Kind::kFlag:
        WriteConfigBool(row.key, out, row.global != nullptr ? *row.global : record.*row.flag);
        break;
      case Kind::kInt:
        WriteConfigInt(row.key, out, record.*row.integer);
        break;
      case Kind::kFloat:
        WriteConfigFloat(row.key, out, record.*row.real);
        break;
    }
  }
}

// Reads the value of a setting of the table into its field: false for a key the table does not have.
template <typename Record>
bool ReadConfigRow(const std::string& key, CScriptLexer& lexer, Record& record,
                   std::span<const ConfigRow<Record>> rows) {
  using Kind = typename ConfigRow<Record>::Kind;
  for (const auto& row : rows) {
    if (row.kind == Kind::kLine || key != row.key) {
      continue;
    }
    switch (row.kind) {
      case Kind::kLine:
        break;
      case Kind::kFlag:
        (row.global != nullptr ? *row.global : record.*row.flag) = ReadConfigBool(lexer);
        break;
      case Kind::kInt:
        record.*row.integer = ReadConfigInt(lexer);
        break;
      case Kind::kFloat:
        record.*row.real = ReadConfigFloat(lexer);
        break;
    }
    return true;
  }
  return false;
}
