/*
 * Checks the table that creates the program's global objects in a fixed order at start-up and
 * releases them in reverse at exit. Each row points to an init record with an optional create
 * action and an optional release action, and objects live in slots that hold only storage until
 * their row runs. The cases replace the C library's exit registration with gExitList and the trace
 * output with gLog, so creation, release and tracing appear in one ordered log. The slots are
 * shared by the cases, so the exit list has to be run before another table is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/startup/CStartupTable.h"
#include "support/ScopedEnvironment.h"

namespace {

// What the rows' objects and exit actions did, in order, and the trace lines.
std::vector<std::string> gLog;
// Stands in for the C library's exit list, so a case can run the exit actions while it is still
// able to look at the results.
std::vector<void (*)()> gExitList;

// Matches the shape of atexit, where 0 means the action was registered.
int RecordExit(void (*action)()) {
  gExitList.push_back(action);
  return 0;
}

void RecordTrace(const char* line) { gLog.push_back(std::string("trace ") + line); }

// Runs the recorded exit list as the C library would: latest first.
void RunExitList() {
  while (!gExitList.empty()) {
    // The entry is removed before it runs. An action that registers another one then has that run
    // next, and is not itself run twice.
    void (*action)() = gExitList.back();
    gExitList.pop_back();
    action();
  }
}

// Logs its creation and release, so the order of lifetimes can be read from gLog.
struct Tracked {
  explicit Tracked(const char* name) : name(name) { gLog.push_back(std::string("make ") + name); }
  ~Tracked() { gLog.push_back(std::string("free ") + name); }
  std::string name;
  int value = 7;
};

// With constinit the slot is ready before any code runs, and no Tracked exists yet. The function
// only builds the object in the slot's storage when it is called.
constinit CGlobalSlot<Tracked> gFirst{[](void* storage) { ::new (storage) Tracked("first"); }};
constinit CGlobalSlot<Tracked> gRange{[](void* storage) { ::new (storage) Tracked("range"); }};
constinit const CGlobalInit kFirst = GlobalSlotInit<gFirst>("first object");
constinit const CGlobalInit kRange = GlobalSlotInit<gRange>("two tables");
// Static data: the row only registers its exit action.
constinit const CGlobalInit kStatic{"static record", nullptr, [] { gLog.push_back("release static"); }};
// Nothing to release.
constinit const CGlobalInit kPlain{"plain value", nullptr, nullptr};

// The two numbers are the first and last position a row covers. Row {2, 9} is one object and is
// traced as "2-9", while equal numbers are printed once. LiveRows counts rows, so the full table
// gives 4, not 11.
constexpr CStartupRow kRows[] = {{1, 1, &kFirst}, {2, 9, &kRange}, {10, 10, &kStatic}, {11, 11, &kPlain}};

class StartupTableTest : public testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    gExitList.clear();
    ResetErrorReportsForTest();
    boxes_.SetEcho(false);
    // Otherwise Get would create a missing object by itself, and use outside its life could not be
    // seen as an error. TearDown turns this back on for the rest of the test program.
    CGlobalSlotBase::SetConstructOnFirstUse(false);
  }
  void TearDown() override {
    RunExitList();
    CGlobalSlotBase::SetConstructOnFirstUse(true);
    ResetErrorReportsForTest();
  }

  platform::ScopedHeadlessMessageBoxes boxes_;
};

TEST_F(StartupTableTest, RowsConstructInOrderAndExitActionsRunInReverseWithTheTrace) {
  // The variable has to be set before the table is made, because the construct lines are traced
  // during its construction.
  ScopedEnvironment trace({{"MOONQUILL_TRACE_GLOBALS", std::optional<std::string>("1")}});
  {
    CStartupTable table(
        kRows, [] { gLog.push_back("exit check"); }, &RecordExit, &RecordTrace);
    EXPECT_EQ(table.LiveRows(), 4);
    // Four entries serve the four rows and the exit check together; the check still runs before
    // any row is released.
    EXPECT_EQ(gExitList.size(), 4u);
    ASSERT_TRUE(gFirst.IsAlive());
    EXPECT_EQ(gFirst.Get().name, "first");
    EXPECT_EQ(gRange.Get().value, 7);
    // A function-local static made after start-up registers its exit action then: it goes first.
    gExitList.push_back([] { gLog.push_back("local static"); });
    RunExitList();
    EXPECT_EQ(table.LiveRows(), 0);
  }
  // A trace line follows the action it reports: "make first" comes before "construct 1", and "free
  // first" before "destroy 1". The plain row creates and releases nothing but is traced all the
  // same.
  const std::vector<std::string> expected = {"make first",
                                             "trace globals: construct 1 first object",
                                             "make range",
                                             "trace globals: construct 2-9 two tables",
                                             "trace globals: construct 10 static record",
                                             "trace globals: construct 11 plain value",
                                             "local static",
                                             "exit check",
                                             "trace globals: destroy 11 plain value",
                                             "release static",
                                             "trace globals: destroy 10 static record",
                                             "free range",
                                             "trace globals: destroy 2-9 two tables",
                                             "free first",
                                             "trace globals: destroy 1 first object"};
  EXPECT_EQ(gLog, expected);
  EXPECT_FALSE(gFirst.IsAlive());
}

TEST_F(StartupTableTest, TraceIsOffUnlessAskedFor) {
  // A value that is merely set is not enough: empty text, "0" and "yes" all leave the trace off.
  for (const char* value : {"", "0", "yes"}) {
    ScopedEnvironment trace({{"MOONQUILL_TRACE_GLOBALS", std::optional<std::string>(value)}});
    gLog.clear();
    CStartupTable table(kRows, nullptr, &RecordExit, &RecordTrace);
    RunExitList();
    const std::vector<std::string> expected = {"make first", "make range", "release static", "free range",
                                               "free first"};
    EXPECT_EQ(gLog, expected) << value;
  }
}

TEST_F(StartupTableTest, UseOutsideTheObjectsLifeIsAnInternalError) {
  // Before the table ran, and after its exit action.
  EXPECT_THROW(gFirst.Get(), CException_Abort);
  // The exit actions of a table find it through the exit list: it lives as long as they may run.
  CStartupTable table(kRows, nullptr, &RecordExit, &RecordTrace);
  EXPECT_NO_THROW(gFirst.Get());
  RunExitList();
  EXPECT_THROW(gFirst.Get(), CException_Abort);
  // One box for each of the two failing calls; the call while the object lived added none.
  ASSERT_EQ(boxes_.Boxes().size(), 2u);
  for (const auto& box : boxes_.Boxes()) {
    EXPECT_EQ(box.title, "Internal Error");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the message.
    EXPECT_EQ(box.text.rfind(InternalErrorMessage(), 0), 0u);
    EXPECT_EQ(box.sourceFileId, 10109);
  }
}

TEST_F(StartupTableTest, ASecondTableWhileTheFirstLivesIsAnInternalError) {
  CStartupTable first(kRows, nullptr, &RecordExit, &RecordTrace);
  constexpr CStartupRow kOther[] = {{12, 12, &kPlain}};
  // The refused table must leave the first one untouched: its four rows stay live, and its exit
  // actions still run below.
  EXPECT_THROW(CStartupTable(kOther, nullptr, &RecordExit, &RecordTrace), CException_Abort);
  EXPECT_EQ(first.LiveRows(), 4);
  RunExitList();
}

TEST_F(StartupTableTest, TestProgramsConstructOnFirstUse) {
  CGlobalSlotBase::SetConstructOnFirstUse(true);
  // No table takes part here: the first Get creates the object, and later calls return the same
  // one, so the log holds a single creation.
  constinit static CGlobalSlot<Tracked> slot{[](void* storage) { ::new (storage) Tracked("lazy"); }};
  EXPECT_EQ(slot.Get().name, "lazy");
  EXPECT_EQ(&slot.Get(), &slot.Get());
  EXPECT_EQ(gLog, std::vector<std::string>{"make lazy"});
  EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
