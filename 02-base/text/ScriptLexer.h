#pragma once

#include <string>

#include "02-base/text/TextLexer.h"

// The free-form lexer of scripts, definitions and settings texts. Blanks are spaces, tabs and CR LF pairs (a lone
// CR or LF is not a blank); with comments on, "//" runs to the end of its line and "/*" to the next "*/" (or to the
// end of the text). Lines are counted by the CR LF pairs passed.
class CScriptLexer : public CTextLexer {
 public:
  CScriptLexer(const std::string& text, bool comments);
  // The lexer keeps a view of the text: a temporary would be gone before the first token.
  CScriptLexer(std::string&& text, bool comments) = delete;
  CScriptLexer(const char* text, int length, bool comments);

  // Starts over on another text; a negative length is an internal error.
  void SetText(const char* text, int length, bool comments);

  // Skips blanks and comments, then true when nothing is left.
  bool IsEnd() override;

  // Moves to just after the next CR LF (counting the line), or to the end of the text.
  void SkipLineComment();

 protected:
  int SkipToToken() override;

 private:
  void SkipBlanks();
};
