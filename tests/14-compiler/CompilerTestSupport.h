#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/pack/PackTable.h"
#include "02-base/pack/PackWriter.h"
#include "02-base/path/CPath.h"
#include "02-base/text/ScriptLexer.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/ModuleListing.h"
#include "support/TempFolder.h"

// Script text as the data files hold it: every "\n" becomes CR LF.
inline std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += '\r';
    }
    out += c;
  }
  return out;
}

// Compiles script text straight from memory and records the boxes of a failure.
class CompilerTest : public testing::Test {
 protected:
  struct Box {
    std::string title;
    int fileId;
    int line;
    bool operator==(const Box&) const = default;
  };

  void SetUp() override {
    ResetErrorReportsForTest();
    boxes_.SetEcho(false);
  }
  void TearDown() override { ResetErrorReportsForTest(); }

  std::unique_ptr<CCompiledModule> Compile(const std::string& text, bool passMarkers = false, int level = 700) {
    auto module = std::make_unique<CCompiledModule>(CPath("Z:\\data\\script\\test.txt"));
    const std::string source = Crlf(text);
    CScriptLexer lexer(source, true);
    CScriptCompiler compiler(nullptr, nullptr, nullptr, level);
    compiler.CompileTokens(lexer, module->GetPath(), *module, passMarkers);
    return module;
  }

  std::string Listing(const std::string& text, bool passMarkers = false) {
    return ListModule(*Compile(text, passMarkers));
  }

  // The listing line of the first statement of a motion m with the body (after the body's scope statement).
  std::string First(const std::string& body) {
    const std::string listing = Listing("motion m() { " + body + " }\n");
    const std::size_t start = listing.find("  1: ");
    const std::size_t end = listing.find('\n', start);
    return start == std::string::npos ? listing : listing.substr(start + 5, end - start - 5);
  }

  // The boxes a compile that must fail showed, innermost first.
  std::vector<Box> Cascade(const std::string& text, int level = 700) {
    boxes_.Clear();
    try {
      Compile(text, false, level);
      ADD_FAILURE() << "compiled without error: " << text;
    } catch (const CException_Abort&) {
    }
    return Recorded();
  }

  std::vector<Box> Recorded() const {
    std::vector<Box> boxes;
    for (const platform::BoxRequest& box : boxes_.Boxes()) {
      boxes.push_back({box.title, box.sourceFileId, box.line});
    }
    return boxes;
  }

  platform::ScopedHeadlessMessageBoxes boxes_;
};

// Writes a pack "<folder>.dat" holding the files (name, content) next to where the folder would be (the folder may
// lie below the root: "a/b").
inline void WritePack(const TempFolder& root, const std::string& folder,
                      const std::vector<std::pair<std::string, std::string>>& files) {
  std::ostringstream out;
  CPackWriter writer(out);
  ASSERT_EQ(writer.Begin(folder.substr(folder.find_last_of('/') + 1) + ".dat", files.size()), PackWriteResult::kOk);
  for (const auto& [name, content] : files) {
    ASSERT_EQ(writer.Add(name, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), false),
              PackWriteResult::kOk);
  }
  ASSERT_EQ(writer.Finish(), PackWriteResult::kOk);
  root.Write(folder + ".dat", out.str());
}
