// tokenset build <script.txt> <out.tkn>   the script's tokens (comments on, as the compiler reads scripts) as a
//                                         TOKENSET file; a lexical error fails with a message and exit code 1
// tokenset dump <file>                    a script or a TOKENSET file alike, one line per token:
//                                         "<line>\t<kind>\t<text>" (text as its Shift-JIS bytes), then
//                                         "end\t<result>" with the result that ended the scan
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/TokenList.h"
#include "02-base/text/TokenSetFile.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "tokenset: %s\n", message.c_str());
  return 1;
}

// The engine path of a command-line argument (relative to the working folder).
std::optional<CPath> EnginePathOf(const char* argument) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(argument, error);
  if (error) {
    return std::nullopt;
  }
  const std::optional<std::string> engine = platform::ToEnginePath(absolute.string());
  if (!engine) {
    return std::nullopt;
  }
  return CPath(*engine);
}

// The whole file from disk; an error message names the argument.
bool LoadArgument(const char* argument, CPath& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  const std::optional<CPath> engine = EnginePathOf(argument);
  if (!engine) {
    error = std::string(argument) + ": the name cannot be written in code page 932";
    return false;
  }
  path = *engine;
  const int result = LoadFile(path, bytes, true);
  if (result != 0) {
    error = std::string(argument) + ": cannot be read (code " + std::to_string(result) + ")";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = std::string(argument) + ": too large for a script";
    return false;
  }
  return true;
}

const char* LexErrorText(int code) {
  switch (code) {
    case kLexMismatch:
      return "no token starts here, or a literal is not closed";
    case kLexBadLiteral:
      return "a tab or a line break inside a literal";
    default:
      return "unexpected lexer result";
  }
}

void PrintToken(int line, int kind, const std::string& text) {
  std::printf("%d\t%d\t", line, kind);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

int Build(const char* input, const char* output) {
  CPath scriptPath;
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!LoadArgument(input, scriptPath, bytes, error)) {
    return Fail(error);
  }
  CScriptLexer lexer(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), true);
  std::vector<CToken> tokens;
  const int end = CollectTokens(lexer, tokens);
  if (end != kLexEnd) {
    return Fail(std::string(input) + ":" + std::to_string(lexer.GetLine()) + ": lexical error " + std::to_string(end) +
                ": " + LexErrorText(end));
  }
  const int unstorable = FindUnstorableToken(tokens);
  if (unstorable >= 0) {
    return Fail(std::string(input) + ":" + std::to_string(tokens[unstorable].line) +
                ": a literal holds a zero byte, which a TOKENSET file cannot store");
  }
  const std::optional<CPath> outPath = EnginePathOf(output);
  if (!outPath) {
    return Fail(std::string(output) + ": the name cannot be written in code page 932");
  }
  CBinaryStream stream(true);
  WriteTokenSet(stream, tokens);
  if (SaveFile(*outPath, stream.GetData().data(), stream.GetData().size()) != 0) {
    return Fail(std::string(output) + ": cannot be written");
  }
  return 0;
}

int Dump(const char* input) {
  CPath path;
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!LoadArgument(input, path, bytes, error)) {
    return Fail(error);
  }
  const bool isTokenSet = bytes.size() >= kTokenSetMagic.size() &&
                          std::memcmp(bytes.data(), kTokenSetMagic.data(), kTokenSetMagic.size()) == 0;
  if (!isTokenSet) {
    // A lexer's line after a token is the token's own.
    CScriptLexer lexer(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), true);
    std::vector<CToken> tokens;
    const int end = CollectTokens(lexer, tokens);
    for (const CToken& token : tokens) {
      PrintToken(token.line, token.kind, token.text);
    }
    std::printf("end\t%d\n", end);
    return 0;
  }
  // Replayed through the tokenizer interface, as the compiler reads it; a list's line is the next token's.
  CTokenList list;
  int loaded;
  try {
    loaded = list.Load(path);
  } catch (const CException& e) {
    return Fail(std::string(input) + ": " + platform::Cp932ToUtf8(e.GetMessage()));
  }
  if (loaded != kTokenSetOk) {
    return Fail(std::string(input) + ": not a TOKENSET file of version 100 (code " + std::to_string(loaded) + ")");
  }
  std::string text;
  while (!list.IsEnd()) {
    const int line = list.GetLine();
    const int kind = list.NextToken(text);
    PrintToken(line, kind, text);
  }
  std::printf("end\t%d\n", list.NextToken(text));
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: tokenset build <script.txt> <out.tkn>\n"
               "       tokenset dump <script.txt | file.tkn>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A command-line tool: every box becomes a line on stderr.
  platform::ScopedHeadlessMessageBoxes boxes;
  try {
    if (argc == 4 && std::strcmp(argv[1], "build") == 0) {
      return Build(argv[2], argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) {
      return Dump(argv[2]);
    }
  } catch (const CException& e) {
    return Fail(platform::Cp932ToUtf8(e.GetMessage()));
  }
  return Usage();
}
