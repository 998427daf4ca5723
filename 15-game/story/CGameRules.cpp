/*
 * Parses the definition files into tables of heroines, favors and the map, and answers lookups on
 * them. Favors have to be read before the map, because each map node is checked against the known
 * favor names, and inside the map a link can only name nodes that came before it. Faults are
 * raised with the file id and a number for the place, and the character and map readers report a
 * CException met while parsing as a script error. Clearing or reading raises the generation, by
 * which views notice the change.
 */
#include "15-game/story/CGameRules.h"

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/text/ScriptLexer.h"
#include "05-script/CValueReader.h"
#include "15-game/data/CompileCondition.h"
#include "15-game/data/readers/DefinitionReader.h"
#include "15-game/story/GameRuleErrors.h"

namespace {

// The next token is the operator; anything else is a syntax fault of the rules.
void Expect(CTokenizer& tokens, std::string_view op, int line) {
  if (tokens.ExpectOperator(op) != kLexOk) {
    RaiseSintaxError(kGameRulesFileId, line);
  }
}

// True (and consumed) when the next token is the operator "}" that closes a block; the text's end inside a block
// is a syntax fault.
bool AtBlockEnd(CTokenizer& tokens, int line) {
  std::string text;
  // Only peeks, so that a token other than the closing brace is still there for the caller to read
  // as the start of the next entry.
  const int kind = tokens.PeekToken(text);
  if (kind == kTokenOperator && text == "}") {
    tokens.SkipToken();
    return true;
  }
  if (IsLexError(kind)) {
    RaiseSintaxError(kGameRulesFileId, line);
  }
  return false;
}

// The next token must be an identifier; its text.
std::string NextIdentifier(CTokenizer& tokens, int line) {
  std::string text;
  if (tokens.NextToken(text) != kTokenIdentifier) {
    RaiseSintaxError(kGameRulesFileId, line);
  }
  return text;
}

// "(" x "," y ")" groups, "," between them allowed; an empty text gives no point.
std::vector<CMapPoint> ReadPath(const std::string& text) {
  std::vector<CMapPoint> points;
  CValueReader reader(text);
  CTokenizer& tokens = reader.GetTokens();
  // "(1,2),(3,4)" and "(1,2)(3,4)" both give two points. The comma is skipped after a point
  // without asking for another, so a trailing one is accepted too.
  while (!tokens.IsEnd()) {
    CMapPoint point;
    if (!reader.IsOperator("(") || !reader.ReadInt(point.x) || !reader.IsOperator(",") || !reader.ReadInt(point.y) ||
        !reader.IsOperator(")")) {
      RaiseSintaxError(kGameRulesFileId, 62);
    }
    points.push_back(point);
    std::string next;
    if (tokens.PeekToken(next) == kTokenOperator && next == ",") {
      tokens.SkipToken();
    }
  }
  return points;
}

}  // namespace

const CLevelStep* CHeroineRule::RowOfLevel(std::int32_t level) const {
  // Testing for levels below 1 first keeps negative numbers away from the cast, which would make
  // them huge. With three rows, levels 1 to 3 give the indices 0 to 2 and level 4 gives null.
  if (level < 1 || static_cast<std::size_t>(level) > levelTable.size()) {
    return nullptr;
  }
  return &levelTable[static_cast<std::size_t>(level) - 1];
}

void CGameRules::SetCompileContext(CVariableScope* nameScope, CFunctionScope* functionCall) {
  nameScope_ = nameScope;
  functionCall_ = functionCall;
}

void CGameRules::Clear() {
  heroines_.fill(CHeroineRule());
  favors_.clear();
  // Nodes hold plain pointers to the links, so the two are emptied together. The compile context
  // set earlier stays in place.
  map_.nodes.clear();
  map_.links.clear();
  ++generation_;
}

void CGameRules::ReadCharacterFile(const CPath& path) {
  const std::string text = LoadDefinitionText(path, kGameRulesFileId, 96);
  // Raised after the text is loaded but before parsing, so a read that breaks off halfway still
  // counts as a change of the tables.
  ++generation_;
  try {
    CScriptLexer lexer(text, true);
    CValueReader values(lexer);
    while (!lexer.IsEnd()) {
      if (NextIdentifier(lexer, 102) != "char") {
        RaiseSintaxError(kGameRulesFileId, 103);
      }
      std::string name;
      values.ReadValue({CValueTarget::String(name)});
      const std::int32_t index = HeroineIndexFromName(name);
      // This has to hold before the index is used on the array, which has places for the ruled
      // heroines only.
      if (!IsRuledHeroine(index)) {
        RaiseSintaxError(kGameRulesFileId, 109);
      }
      // A second block for the same heroine goes on with the same record: "initial" overwrites the
      // starting values, while "level" adds rows behind those already there.
      CHeroineRule& heroine = heroines_[static_cast<std::size_t>(index)];
      Expect(lexer, "{", 112);
      while (!AtBlockEnd(lexer, 113)) {
        const std::string key = NextIdentifier(lexer, 114);
        if (key == "initial") {
          values.ReadValue({CValueTarget::Int(heroine.initialLevel), CValueTarget::Int(heroine.initialEnergy),
                            CValueTarget::Int(heroine.initialGnosis)});
        } else if (key == "level") {
          Expect(lexer, "{", 119);
          while (!AtBlockEnd(lexer, 120)) {
            CLevelStep row;
            values.ReadValue({CValueTarget::Int(row.gnosisNeeded), CValueTarget::Int(row.maxEnergy),
                              CValueTarget::Int(row.recovery)});
            // The order in the file sets the level: the first row is level 1, the second level 2.
            heroine.levelTable.push_back(row);
          }
        } else {
          RaiseSintaxError(kGameRulesFileId, 127);
        }
      }
    }
  } catch (const CException&) {
    RaiseScriptError(kGameRulesFileId, 132);
  }
}

void CGameRules::ReadFavorFile(const CPath& path) {
  ++generation_;
  ReadDefinitionFile(path, [this](CValueReader& reader, const std::string&) {
    auto favor = std::make_unique<CFavorDef>();
    std::string heroines;
    std::string condition;
    reader.ReadValue({CValueTarget::String(favor->name), CValueTarget::String(heroines), CValueTarget::Int(favor->cost),
                      CValueTarget::Int(favor->gain), CValueTarget::String(condition),
                      CValueTarget::String(favor->note)});
    // Refused explicitly, because emplace would quietly keep the first favor and drop the new one.
    if (favors_.contains(favor->name)) {
      RaiseSintaxError(kGameRulesFileId, 146);
    }
    favor->heroines = ParseHeroineList(heroines);
    // Compiled once, against the scopes current at this moment, so SetCompileContext has to be
    // called before the favors are read.
    favor->condition = CompileCondition(condition, nameScope_, functionCall_);
    // The key is a copy, so that moving it into the map leaves the favor its own name.
    std::string name = favor->name;
    favors_.emplace(std::move(name), std::move(favor));
  });
}

void CGameRules::ReadMapFile(const CPath& path) {
  const std::string text = LoadDefinitionText(path, kGameRulesFileId, 155);
  ++generation_;
  try {
    CScriptLexer lexer(text, true);
    CValueReader values(lexer);
    while (!lexer.IsEnd()) {
      const std::string block = NextIdentifier(lexer, 161);
      if (block != "start" && block != "node" && block != "link") {
        RaiseSintaxError(kGameRulesFileId, 163);
      }
      Expect(lexer, "{", 165);
      while (!AtBlockEnd(lexer, 166)) {
        if (block == "link") {
          auto link = std::make_unique<CMapLink>();
          std::string pathText;
          values.ReadValue(
              {CValueTarget::String(link->from), CValueTarget::String(link->to), CValueTarget::String(pathText)});
          const auto from = map_.nodes.find(link->from);
          const auto to = map_.nodes.find(link->to);
          // A link needs two different nodes that have both been read already. Past this check the
          // two iterators can be followed.
          if (link->from == link->to || from == map_.nodes.end() || to == map_.nodes.end()) {
            RaiseSintaxError(kGameRulesFileId, 175);
          }
          link->path = ReadPath(pathText);
          // The nodes keep raw pointers while map_.links owns the link. Moving the unique_ptr, or
          // growing that vector, leaves the link itself where it is, so the pointers stay valid.
          from->second->outgoing.push_back(link.get());
          to->second->incoming.push_back(link.get());
          map_.links.push_back(std::move(link));
          continue;
        }
        auto node = std::make_unique<CMapNode>();
        values.ReadValue({CValueTarget::String(node->name), CValueTarget::Int(node->x), CValueTarget::Int(node->y)});
        // A "node" has to name a known favor and a "start" must not: the two sides agree for a
        // favor in a node block and for any other name in a start block.
        if (favors_.contains(node->name) != (block == "node")) {
          RaiseSintaxError(kGameRulesFileId, 186);
        }
        // A node entered again replaces the earlier one without its links: they name the earlier node's place, and
        // only links after it attach to the new one.
        map_.nodes[node->name] = std::move(node);
      }
    }
  } catch (const CException&) {
    RaiseScriptError(kGameRulesFileId, 198);
  }
}

const CFavorDef* CGameRules::FindByName(const std::string& name) const {
  const auto found = favors_.find(name);
  return found != favors_.end() ? found->second.get() : nullptr;
}

std::vector<std::string> CGameRules::LinkedFrom(const std::string& favor) const {
  std::vector<std::string> names;
  const auto node = map_.nodes.find(favor);
  if (node == map_.nodes.end()) {
    return names;
  }
  for (const CMapLink* link : node->second->incoming) {
    // Start nodes are no favors and drop out: with links from a start point and from favor A, only
    // A is returned. Two links from A give its name twice.
    if (favors_.contains(link->from)) {
      names.push_back(link->from);
    }
  }
  return names;
}

CGameRules& GetGameRules() {
  static CGameRules rules;
  return rules;
}
