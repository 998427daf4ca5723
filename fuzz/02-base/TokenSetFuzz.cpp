// The TOKENSET reader over arbitrary bytes: a result code or the stream's read error, never a crash or an
// allocation the data does not justify; what was read writes back to the same tokens.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/TokenList.h"
#include "02-base/text/TokenSetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  CBinaryStream in(false, &bytes);
  std::vector<CToken> tokens;
  try {
    if (ReadTokenSet(in, tokens) != kTokenSetOk) {
      return 0;
    }
  } catch (const CException_IO&) {
    return 0;
  }
  CBinaryStream out(true);
  WriteTokenSet(out, tokens);
  CBinaryStream again(false, &out.GetData());
  std::vector<CToken> reread;
  if (ReadTokenSet(again, reread) != kTokenSetOk || reread != tokens) {
    __builtin_trap();
  }
  CTokenList list;
  list.SetTokens(std::move(tokens));
  std::string text;
  while (!list.IsEnd()) {
    list.PeekToken(text);
    list.ExpectOperator("=");
    list.NextToken(text);
  }
  return 0;
}
