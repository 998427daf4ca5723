#pragma once

#include <string>

class CLineLexer;

// The text lines after a command line that takes text, joined with "<BR>": from the line after the command to a
// line holding a single "\" or to the end of the file. Empty lines add nothing; "//" cuts a line; a line may not
// begin with "@", "-", "*" or "[". A block without text is a syntax error. The lexer is left at the end of the
// terminator line, or at the end of the text.
std::string ReadTextBlock(CLineLexer& lexer);
