#pragma once

#include <span>

#include "02-base/startup/CGlobalInit.h"

// One row of a start-up table: the row numbers it covers (one row may cover several consecutive initialisers of
// one owner) and what it runs.
struct CStartupRow {
  int first;
  int last;
  const CGlobalInit* init;
};

// The start-up construction of a program's globals. The program keeps one table as a static object in its entry's
// translation unit: its constructor runs every row in order before any program logic. Each row constructs its
// object in place and then registers its exit action, so the C library's exit runs them in reverse: function-local
// statics (registered at their first use, after start-up) go first, then the rows from the last to the first.
// MOONQUILL_TRACE_GLOBALS=1 writes one line per construction and per destruction: row and name.
class CStartupTable {
 public:
  // Registers an exit action (std::atexit in programs); returns 0 on success.
  using ExitRegistrar = int (*)(void (*action)());
  // Run once, before the first exit action of the table.
  using ExitCheck = void (*)();
  using TraceSink = void (*)(const char* line);

  explicit CStartupTable(std::span<const CStartupRow> rows, ExitCheck beforeExit = nullptr);
  // Tests: rows are run at once with their own exit list and trace sink.
  CStartupTable(std::span<const CStartupRow> rows, ExitCheck beforeExit, ExitRegistrar registrar, TraceSink sink);
  CStartupTable(const CStartupTable&) = delete;
  CStartupTable& operator=(const CStartupTable&) = delete;

  // Rows constructed and not yet destroyed.
  int LiveRows() const { return live_; }

 private:
  void Run();
  void Trace(const char* verb, const CStartupRow& row) const;
  static void DestroyNext();

  std::span<const CStartupRow> rows_;
  ExitCheck beforeExit_;
  ExitRegistrar registrar_;
  TraceSink sink_;
  bool trace_ = false;
  bool exitChecked_ = false;
  int live_ = 0;
};
