/*
 * Fills a map from shape id to padding by matching the name patterns of parsed entries against the
 * shape name list. LoadBalloonPaddings empties the one global table and has LoadDefinitionFile
 * call Parse on it; Find then looks up single shapes. A name's position in the list plus one is
 * taken as its id, so that list must stay in id order.
 */
#include "06-text/balloon/BalloonPaddingTable.h"

#include <string>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/misc/NamePath.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/SjisString.h"
#include "02-base/text/Tokenizer.h"
#include "05-script/ScriptLiteral.h"
#include "06-text/DefinitionFile.h"
#include "06-text/balloon/BalloonShapes.h"

namespace {

constexpr int kBalloonPaddingTableFileId = 40118;

[[noreturn]] void FailPadding(int line) { RaiseSintaxError(kBalloonPaddingTableFileId, line); }

// Consumes a comma and the literal after it. The line passed on failure is that of the check in
// this source, not of the definition text.
std::int32_t ReadPaddingValue(CTokenizer& tokens) {
  if (tokens.ExpectOperator(",") != kLexOk) {
    FailPadding(__LINE__);
  }
  const CScriptValue value = ParseScriptLiteral(tokens, false, false);
  if (value.GetKind() != kKindInt) {
    FailPadding(__LINE__);
  }
  return value.GetInt();
}

}  // namespace

const BalloonPadding* CBalloonPaddingTable::Find(std::int32_t shape) const {
  const auto found = paddings_.find(shape);
  return found != paddings_.end() ? &found->second : nullptr;
}

void CBalloonPaddingTable::Parse(CTokenizer& tokens) {
  const std::vector<std::string>& names = GetBalloonShapeNames();
  while (!tokens.IsEnd()) {
    std::string patterns;
    if (tokens.NextToken(patterns) != kTokenString) {
      FailPadding(__LINE__);
    }
    BalloonPadding padding;
    // The text gives left, right, top, bottom, while the struct declares top before right.
    padding.left = ReadPaddingValue(tokens);
    padding.right = ReadPaddingValue(tokens);
    padding.top = ReadPaddingValue(tokens);
    padding.bottom = ReadPaddingValue(tokens);
    std::vector<std::string> pieces;
    SplitString(patterns, ',', pieces);
    for (const std::string& pattern : pieces) {
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (MatchWildcard(pattern, names[i])) {
          // Replaces an earlier entry's padding, so a broad pattern such as "*" has to precede
          // specific ones. Ellipse, at index 1, is stored under 2.
          paddings_[static_cast<std::int32_t>(i + 1)] = padding;
        }
      }
    }
  }
}

namespace {

constinit CGlobalSlot<CBalloonPaddingTable> gBalloonPaddings;

}  // namespace

constinit const CGlobalInit kBalloonDefinitionsGlobal = GlobalSlotInit<gBalloonPaddings>("balloon definition map");

CBalloonPaddingTable& GetBalloonPaddings() { return gBalloonPaddings.Get(); }

void ClearBalloonPaddings() { GetBalloonPaddings().Clear(); }

void LoadBalloonPaddings(const CPath& path) {
  CBalloonPaddingTable& table = GetBalloonPaddings();
  table.Clear();
  LoadDefinitionFile(path, kBalloonPaddingTableFileId, __LINE__, [&table](CTokenizer& tokens) { table.Parse(tokens); });
}
