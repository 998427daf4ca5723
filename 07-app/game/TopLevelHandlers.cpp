/*
 * Runs a body inside an ordered list of catch clauses that turn an exception into an error box, so
 * the caller sees only true or false. Clauses are tried from top to bottom, so a derived exception
 * must stand before its base. RunWithGameHandlers has no catch-all: what it does not name passes
 * through it to whatever encloses the call.
 */
#include "07-app/game/TopLevelHandlers.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "01-platform/CodePage.h"
#include "02-base/errors/CException.h"
#include "02-base/system/ShellServices.h"
#include "07-app/ShellBox.h"

namespace {

// Takes a text already in CP932, such as an exception's message, and converts only the title.
void Box(const std::string& sjisText, std::string_view utf8Title) {
  ShowShellBox(nullptr, sjisText, platform::Utf8ToCp932(utf8Title), platform::MB_OK | platform::MB_ICONERROR);
}

// Both overloads accept a bare literal equally well, so callers wrap theirs in std::string_view to
// choose this one.
void Box(std::string_view utf8Text, std::string_view utf8Title) { Box(platform::Utf8ToCp932(utf8Text), utf8Title); }

// A standard error's own description, after the main window was invalidated.
void StandardBox(const std::exception& error, std::string_view utf8Title) {
  InvalidateMainWindow();
  // The std::string picks the overload that leaves what() unconverted.
  Box(std::string(error.what()), utf8Title);
}

}  // namespace

bool RunWithEntryHandlers(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const CException_Abort&) {
  } catch (const CException& error) {
    InvalidateMainWindow();
    Box(error.GetMessage(), "予期せぬエラー");
  } catch (const std::bad_alloc&) {
    InvalidateMainWindow();
    Box(std::string_view("メモリの確保に失敗しました。"), "メモリエラー");
  } catch (...) {
    // The unexpected-exception error, and whatever else a library may throw: the program must not crash.
    InvalidateMainWindow();
    Box(std::string_view("予測不能な例外エラーです。"), "予測不能例外エラー");
  }
  return false;
}

bool RunWithGameHandlers(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const CException_Abort&) {
  } catch (const CException_Script&) {
    Box(std::string_view("スクリプトの実行に失敗しました。"), "予期せぬスクリプトエラー");
  } catch (const CException_IO& error) {
    Box(error.GetMessage(), "予期せぬ入出力エラー");
  } catch (const CException& error) {
    Box(error.GetMessage(), "予期せぬエラー");
  } catch (const std::bad_alloc&) {
    InvalidateMainWindow();
    Box(std::string_view("メモリの確保に失敗しました。"), "メモリエラー");
  } catch (const std::bad_exception& error) {
    StandardBox(error, "予測不可能な例外エラー");
  } catch (const std::length_error& error) {
    StandardBox(error, "ロジックエラー(冗長エラー)");
  } catch (const std::out_of_range& error) {
    StandardBox(error, "ロジックエラー(範囲外参照)");
  } catch (const std::invalid_argument& error) {
    StandardBox(error, "ロジックエラー(無効な引数)");
  } catch (const std::domain_error& error) {
    StandardBox(error, "ロジックエラー(ドメインエラー)");
  } catch (const std::logic_error& error) {
    // Base of the four kinds above; placed earlier it would take them too and their own titles
    // would never show.
    StandardBox(error, "ロジックエラー(不明なエラー)");
  } catch (const std::range_error& error) {
    StandardBox(error, "ランタイムエラー(範囲エラー)");
  } catch (const std::overflow_error& error) {
    StandardBox(error, "ランタイムエラー(オーバーフロー)");
  } catch (const std::underflow_error& error) {
    StandardBox(error, "ランタイムエラー(アンダーフロー)");
  } catch (const std::runtime_error& error) {
    // Base of the range, overflow and underflow errors, so it comes last; it also takes other
    // derived kinds, such as std::system_error.
    StandardBox(error, "ランタイムエラー(不明なエラー)");
  }
  return false;
}
