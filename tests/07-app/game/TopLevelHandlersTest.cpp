/*
 * Checks which message box, if any, the two sets of top-level handlers show for an error thrown
 * out of the body they run. Each test lists errors with the box expected for them, and Check
 * throws them one by one through the handlers it is given, with the boxes caught by a headless
 * sink. The error reports are state that outlives a row, so they are reset around each one.
 */
#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "07-app/game/TopLevelHandlers.h"
#include "support/SjisLiteral.h"

namespace {

// Its message, "broken", must not turn up in the box: the game's handlers show a fixed text for a
// script error.
class ScriptError : public CException_Script {
 public:
  ScriptError() : CException_Script("broken") {}
  std::string GetName() const override { return "ScriptException"; }
};

struct Row {
  const char* name;
  std::function<void()> raise;
  std::string text;   // Shift-JIS; empty: no box
  std::string title;  // Shift-JIS
  // What IsErrorShown() must say after the box. A row without a box never gets as far as this
  // comparison.
  bool invalidates;
};

// Every row is an error that ends the body: the handlers say so; a body that runs to its end shows nothing.
void Check(const std::vector<Row>& rows, bool (*handlers)(const std::function<void()>&)) {
  {
    platform::ScopedHeadlessMessageBoxes boxes;
    boxes.SetEcho(false);
    EXPECT_TRUE(handlers([] {}));
    EXPECT_TRUE(boxes.Boxes().empty());
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this, an error marked as shown by one row would still count as shown in the next,
    // where false may be expected.
    ResetErrorReportsForTest();
    platform::ScopedHeadlessMessageBoxes boxes;
    boxes.SetEcho(false);
    EXPECT_FALSE(handlers(row.raise));
    if (row.text.empty() && row.title.empty()) {
      EXPECT_TRUE(boxes.Boxes().empty());
      continue;
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const platform::BoxRequest& box = boxes.Boxes()[0];
    EXPECT_EQ(box.text, row.text);
    EXPECT_EQ(box.title, row.title);
    EXPECT_EQ(box.owner, nullptr);
    // The icon is a value within the mask's bits and is compared whole; the foreground bit is a
    // flag of its own.
    EXPECT_EQ(box.style & platform::MB_ICONMASK, platform::MB_ICONERROR);
    EXPECT_NE(box.style & platform::MB_SETFOREGROUND, 0u);
    EXPECT_EQ(IsErrorShown(), row.invalidates);
  }
  ResetErrorReportsForTest();
}

TEST(TopLevelHandlersTest, TheGameWindowsHandlersGiveEachErrorItsBox) {
  // The standard errors are listed with their base classes too, which pins the order of the
  // handlers: std::length_error is a std::logic_error, so a handler for the base placed first
  // would give "len" the title of the unknown logic error.
  const std::vector<Row> rows = {
      {"abort", [] { throw CException_Abort(); }, "", "", false},
      {"script", [] { throw ScriptError(); }, Sjis("スクリプトの実行に失敗しました。"),
       Sjis("予期せぬスクリプトエラー"), false},
      {"io", [] { throw CException_IO("read failed"); }, "read failed", Sjis("予期せぬ入出力エラー"), false},
      {"exception", [] { throw CException_Operate("operate"); }, "operate", Sjis("予期せぬエラー"), false},
      {"memory", [] { throw std::bad_alloc(); }, Sjis("メモリの確保に失敗しました。"), Sjis("メモリエラー"), true},
      {"unexpected", [] { throw std::bad_exception(); }, "std::bad_exception", Sjis("予測不可能な例外エラー"), true},
      {"length", [] { throw std::length_error("len"); }, "len", Sjis("ロジックエラー(冗長エラー)"), true},
      {"range", [] { throw std::out_of_range("oor"); }, "oor", Sjis("ロジックエラー(範囲外参照)"), true},
      {"argument", [] { throw std::invalid_argument("arg"); }, "arg", Sjis("ロジックエラー(無効な引数)"), true},
      {"domain", [] { throw std::domain_error("dom"); }, "dom", Sjis("ロジックエラー(ドメインエラー)"), true},
      {"logic", [] { throw std::logic_error("lo"); }, "lo", Sjis("ロジックエラー(不明なエラー)"), true},
      {"range error", [] { throw std::range_error("re"); }, "re", Sjis("ランタイムエラー(範囲エラー)"), true},
      {"overflow", [] { throw std::overflow_error("of"); }, "of", Sjis("ランタイムエラー(オーバーフロー)"), true},
      {"underflow", [] { throw std::underflow_error("uf"); }, "uf", Sjis("ランタイムエラー(アンダーフロー)"), true},
      {"runtime", [] { throw std::runtime_error("rt"); }, "rt", Sjis("ランタイムエラー(不明なエラー)"), true},
  };
  Check(rows, &RunWithGameHandlers);
}

TEST(TopLevelHandlersTest, OtherErrorsGoOnToTheEntrysHandlers) {
  // An int matches none of the game's handlers and leaves them unchanged; the last row below
  // throws the same 42 at the entry's handlers, which end it with a box.
  EXPECT_THROW(RunWithGameHandlers([] { throw 42; }), int);
  // The entry's handlers tell fewer kinds apart: an IO error gets the general title here, and
  // std::bad_exception shares its box with the int.
  const std::vector<Row> rows = {
      {"abort", [] { throw CException_Abort(); }, "", "", false},
      {"exception", [] { throw CException_IO("io"); }, "io", Sjis("予期せぬエラー"), true},
      {"memory", [] { throw std::bad_alloc(); }, Sjis("メモリの確保に失敗しました。"), Sjis("メモリエラー"), true},
      {"unexpected", [] { throw std::bad_exception(); }, Sjis("予測不能な例外エラーです。"), Sjis("予測不能例外エラー"),
       true},
      {"anything else", [] { throw 42; }, Sjis("予測不能な例外エラーです。"), Sjis("予測不能例外エラー"), true},
  };
  Check(rows, &RunWithEntryHandlers);
}

}  // namespace
