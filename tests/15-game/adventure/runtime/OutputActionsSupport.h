#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "02-base/text/ScriptLexer.h"
#include "06-text/balloon/BalloonPaddingTable.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/CBalloonAction.h"
#include "15-game/adventure/actions/TextOutputActions.h"
#include "15-game/adventure/compiler/AdvCommandMaps.h"
#include "tests/15-game/adventure/compiler/AdvCompilerTestSupport.h"
#include "tests/15-game/adventure/runtime/AdventureViewTestSupport.h"

namespace advtest {

// The line holds the part.
inline testing::AssertionResult Has(const std::string& line, const std::string& part) {
  if (line.find(part) != std::string::npos) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "\"" << part << "\" not in: " << line;
}

// The helper script's label defined anew: its line of the stub is replaced, or the definition is appended.
inline void RedefineHelperLabel(DataTree& tree, const std::string& label, const std::string& definition) {
  std::string& helper = tree["ZAZazadoz/Script/AdventureSub.txt"];
  const std::size_t at = helper.find("motion " + label + "(");
  if (at == std::string::npos) {
    helper += definition + "\n";
    return;
  }
  helper.replace(at, helper.find('\n', at) - at, definition);
}

// An action of the test's own that runs a callback in the view (to set the field up between actions).
class CCallbackAction final : public CAdventureAction {
 public:
  explicit CCallbackAction(std::function<void(CAdventureView&)> run) : run_(std::move(run)) {}
  int GetTypeCode() const override { return AdventureTypeCode(0x7F); }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CCallbackAction>(*this); }
  void Execute(CAdventureView& view) override { run_(view); }

 private:
  std::function<void(CAdventureView&)> run_;
};

// The actions the stand-in of `log_border n=<i>` puts into the page.
inline std::vector<std::unique_ptr<CAdventureAction>>& PageActions() {
  static std::vector<std::unique_ptr<CAdventureAction>> actions;
  return actions;
}

inline void ActStandIn(CAdvCompiler&, CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  const CScriptArg* n = arguments.FindArg("n");
  block.AppendStatement(PageActions().at(static_cast<std::size_t>(n->GetValue().GetInt()))->CloneSelf());
}

// The adventure tree whose helper labels of the text, choice and message-back actions trace every argument they
// get; "SelectBegin" makes "System/Select", and "CSelectItem" is a class of the helper script. Every shape has a
// balloon padding. Unnamed texts and balloons are numbered from 0 in each test.
class OutputActionsTest : public AdventureViewTest {
 protected:
  void SetUp() override {
    AdventureViewTest::SetUp();
    CTextOutAction::ResetCounterForTest();
    CBalloonAction::ResetCounterForTest();
    const std::string paddings = "\"*\", 4, 4, 4, 4";
    CScriptLexer lexer(paddings, true);
    GetBalloonPaddings().Parse(lexer);
  }
  void TearDown() override {
    PageActions().clear();
    ClearBalloonPaddings();
    AdventureViewTest::TearDown();
  }

  static DataTree Tree(const std::string& adventure) {
    DataTree tree = AdventureDataTree(adventure);
    const auto traced = [](const std::string& label, const std::string& parameters, const std::string& arguments) {
      return "motion " + label + "(" + parameters + ") { System(order = @Trace(label = \"" + label + "\"" + arguments +
             ")); }";
    };
    RedefineHelperLabel(tree, "TextOut",
                        traced("TextOut",
                               "command $log = @None(), bool $voice_wait = false, string $name = \"\", bool $skip = "
                               "false",
                               ", log = $log, voice_wait = $voice_wait, name = $name, skip = $skip"));
    RedefineHelperLabel(tree, "TextAction", traced("TextAction", "command $log = @None()", ", log = $log"));
    RedefineHelperLabel(tree, "MessageOut",
                        traced("MessageOut",
                               "command $log = @None(), bool $voice_wait = false, int $lines = 0, "
                               "int $first_line_height = 0, bool $skip = false",
                               ", log = $log, voice_wait = $voice_wait, lines = $lines, skip = $skip"));
    RedefineHelperLabel(
        tree, "SetMessageBack",
        traced("SetMessageBack", "string $image = \"\", bool $skip = false", ", image = $image, skip = $skip"));
    RedefineHelperLabel(tree, "SelectStart", traced("SelectStart", "int $item_num = 0", ", item_num = $item_num"));
    RedefineHelperLabel(tree, "SelectBegin", "motion SelectBegin() { CreateNode(name = \"System/Select\"); }");
    RedefineHelperLabel(tree, "SelectEnd", traced("SelectEnd", "", ""));
    tree["ZAZazadoz/Script/AdventureSub.txt"] +=
        "class CSelectItem { method CSelectItem(int $number = 0, int $total = 0, string $text = \"\", "
        "bool $selected = false, bool $new = false) { } }\n";
    return tree;
  }
  CAdventureView& Run(const std::string& adventure) { return Play(Tree(adventure)); }
  // A page of the actions in order (each runs as a copy, as the view runs every action).
  template <class... Actions>
  CAdventureView& RunPage(const Actions&... actions) {
    PageActions().clear();
    (PageActions().push_back(actions.CloneSelf()), ...);
    std::string page;
    for (std::size_t i = 0; i < PageActions().size(); ++i) {
      page += "@log_border n=" + std::to_string(i) + "\n";
    }
    return Run(page);
  }
  static CCallbackAction Do(std::function<void(CAdventureView&)> run) { return CCallbackAction(std::move(run)); }
  // The traces of the helper label.
  std::vector<std::string> TracesOf(const std::string& label) const {
    std::vector<std::string> found;
    for (const std::string& line : Lines("trace")) {
      if (line.find("label=\"" + label + "\"") != std::string::npos) {
        found.push_back(line);
      }
    }
    return found;
  }

  ScopedHandler act_{MainCommandMap(), "log_border", ActStandIn};
};

}  // namespace advtest
