#include "02-base/startup/CStartupTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "02-base/errors/ErrorReport.h"
#include "02-base/startup/CGlobalSlot.h"

namespace {

constexpr int kStartupTableFileId = 10108;

// The table whose exit actions are registered. A program has one; the exit actions find it here because the C
// library's exit list takes plain functions.
CStartupTable* gRegistered = nullptr;

int RegisterAtExit(void (*action)()) { return std::atexit(action); }

void WriteToStderr(const char* line) { std::fprintf(stderr, "%s\n", line); }

bool TraceRequested() {
  const char* value = std::getenv("MOONQUILL_TRACE_GLOBALS");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

CStartupTable::CStartupTable(std::span<const CStartupRow> rows, ExitCheck beforeExit)
    : CStartupTable(rows, beforeExit, &RegisterAtExit, &WriteToStderr) {}

CStartupTable::CStartupTable(std::span<const CStartupRow> rows, ExitCheck beforeExit, ExitRegistrar registrar,
                             TraceSink sink)
    : rows_(rows), beforeExit_(beforeExit), registrar_(registrar), sink_(sink) {
  Run();
}

void CStartupTable::Run() {
  if (gRegistered != nullptr) {
    // A second table in one process would interleave exit actions with the first: an internal fault.
    RaiseInternalError(kStartupTableFileId, __LINE__);
  }
  gRegistered = this;
  CGlobalSlotBase::SetConstructOnFirstUse(false);
  trace_ = TraceRequested();
  for (const CStartupRow& row : rows_) {
    if (row.init->construct != nullptr) {
      row.init->construct();
    }
    ++live_;
    Trace("construct", row);
    if (registrar_(&DestroyNext) != 0) {
      // The exit list is full: this row and the later ones stay alive to the end of the process.
      RaiseInternalError(kStartupTableFileId, __LINE__);
    }
  }
}

void CStartupTable::Trace(const char* verb, const CStartupRow& row) const {
  if (!trace_) {
    return;
  }
  std::string line = "globals: ";
  line += verb;
  line += ' ';
  line += std::to_string(row.first);
  if (row.last != row.first) {
    line += '-';
    line += std::to_string(row.last);
  }
  line += ' ';
  line += row.init->name;
  sink_(line.c_str());
}

void CStartupTable::DestroyNext() {
  CStartupTable* table = gRegistered;
  if (table == nullptr || table->live_ == 0) {
    return;
  }
  if (!table->exitChecked_) {
    table->exitChecked_ = true;
    if (table->beforeExit_ != nullptr) {
      table->beforeExit_();
    }
  }
  const CStartupRow& row = table->rows_[static_cast<std::size_t>(--table->live_)];
  if (row.init->destroy != nullptr) {
    row.init->destroy();
  }
  table->Trace("destroy", row);
  if (table->live_ == 0) {
    gRegistered = nullptr;
  }
}
