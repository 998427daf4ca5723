#include "15-game/adventure/compiler/AdvTextBlock.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/LineLexer.h"
#include "02-base/text/SjisString.h"
#include "15-game/adventure/compiler/AdvErrors.h"

namespace {

// The line up to a "//", two-byte characters stepped over whole.
std::string CutComment(const std::string& line) {
  for (std::size_t i = 0; i + 1 < line.size(); i += CharLengthAt(line, i)) {
    if (line[i] == '/' && line[i + 1] == '/') {
      return line.substr(0, i);
    }
  }
  return line;
}

// Whether the line's last character is a lead byte without its second byte (a file cut inside a character): the
// text would fail when it is shown.
bool EndsInsideCharacter(const std::string& line) {
  std::size_t i = 0;
  while (i + 1 < line.size()) {
    i += CharLengthAt(line, i);
  }
  return i + 1 == line.size() && IsLeadByte(static_cast<unsigned char>(line[i]));
}

}  // namespace

std::string ReadTextBlock(CLineLexer& lexer) {
  std::string text;
  bool hasText = false;
  lexer.NextLine();
  while (!lexer.IsEnd()) {
    if (lexer.AtEndOfLine()) {
      lexer.NextLine();
      continue;
    }
    if (lexer.StartsWith("@") || lexer.StartsWith("-") || lexer.StartsWith("*") || lexer.StartsWith("[")) {
      RaiseSintaxError(kAdvCompilerFileId, 720);
    }
    if (lexer.StartsWith("\\")) {
      std::string op;
      if (lexer.ReadOperator(op) != kLexOk || op != "\\" || !lexer.AtEndOfLine()) {
        RaiseSintaxError(kAdvCompilerFileId, 725);
      }
      if (!hasText) {
        RaiseSintaxError(kAdvCompilerFileId, 728);
      }
      return text;
    }
    std::string line;
    lexer.ReadLine(line);
    line = CutComment(line);
    if (EndsInsideCharacter(line)) {
      RaiseSintaxError(kAdvCompilerFileId, 734);
    }
    if (hasText) {
      text += "<BR>";
    }
    text += line;
    hasText = true;
  }
  if (!hasText) {
    RaiseSintaxError(kAdvCompilerFileId, 740);
  }
  return text;
}
