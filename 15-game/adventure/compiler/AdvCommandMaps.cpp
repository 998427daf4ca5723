/*
 * Keeps the four name-to-handler maps that turn the first word of a script line into a compiler
 * operation. The storage is static, but the maps come to life only when the start-up row
 * constructs them, and they stay empty until BuildCommandMaps copies the two constant tables into
 * them. After that the accessor functions hand out the maps, Find looks a name up and Replace
 * swaps a handler in place. One row of the command table can feed up to three maps, so the same
 * word may run different code in a main, action or flip context. The required order is therefore
 * construct, build, look up, and at exit destroy.
 */
#include "15-game/adventure/compiler/AdvCommandMaps.h"

#include "02-base/startup/CGlobalSlot.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"

// Looks the name up without building a std::string, because the map's std::less<> comparator
// accepts a string_view directly. On false the caller's handler variable is left untouched, so it
// must not be read as a result.
bool CAdvCommandMap::Find(std::string_view name, AdvCommandHandler& handler) const {
  const auto found = handlers_.find(name);
  if (found == handlers_.end()) {
    return false;
  }
  // A stored null is passed on as it is. True with a null handler means the name is known but has
  // nothing to run, which is a different answer from false.
  handler = found->second;
  return true;
}

// Swaps the handler of an existing name and never adds one: an unknown name leaves the map
// unchanged. Null comes back both for an unknown name and for a name that held a null handler, so
// a caller who must tell the two apart has to ask Find first. Passing the returned pointer to a
// second Replace restores the earlier state.
AdvCommandHandler CAdvCommandMap::Replace(std::string_view name, AdvCommandHandler handler) {
  const auto found = handlers_.find(name);
  if (found == handlers_.end()) {
    return nullptr;
  }
  const AdvCommandHandler previous = found->second;
  found->second = handler;
  return previous;
}

namespace {

// constinit makes the compiler reject any initialiser that would have to run at start-up. The
// slots are therefore ready before dynamic initialisation begins, and the moment each map is built
// is decided by Construct alone, not by the order in which source files are initialised.
constinit CGlobalSlot<CAdvCommandMap> gMainCommands;
constinit CGlobalSlot<CAdvCommandMap> gActionCommands;
constinit CGlobalSlot<CAdvCommandMap> gInstantCommands;
constinit CGlobalSlot<AdvDirectiveMap> gDirectives;

}  // namespace

// The four maps are one row of the start-up table, built and destroyed together.
constinit const CGlobalInit kAdvCompilerMapsGlobal{"four maps of CAdvCompiler",
                                                   [] {
                                                     // Construct only makes empty maps here. Filling them
                                                     // is left to BuildCommandMaps, which must run after
                                                     // this step because it reaches the maps through
                                                     // their slots.
                                                     gMainCommands.Construct();
                                                     gActionCommands.Construct();
                                                     gInstantCommands.Construct();
                                                     gDirectives.Construct();
                                                   },
                                                   [] {
                                                     // Destruction runs in the reverse of the
                                                     // construction order. References obtained from the
                                                     // accessors below end their life here.
                                                     gDirectives.Destroy();
                                                     gInstantCommands.Destroy();
                                                     gActionCommands.Destroy();
                                                     gMainCommands.Destroy();
                                                   }};

// This accessor and the three after it return the one shared map, not a copy, so a change made
// through the reference, such as a Replace, is seen by every later lookup.
CAdvCommandMap& MainCommandMap() { return gMainCommands.Get(); }

CAdvCommandMap& ActionCommandMap() { return gActionCommands.Get(); }

CAdvCommandMap& InstantCommandMap() { return gInstantCommands.Get(); }

AdvDirectiveMap& DirectiveMap() { return gDirectives.Get(); }

namespace {

// One command name and its handler in each map; null where the map lacks the name.
struct CCommandRow {
  // Points at a string literal. Add takes a std::string, so the map owns its own copy of the text
  // as its key.
  const char* name;
  // The three flags alone decide which maps receive the name; the pointers are not consulted. A
  // row with a set flag and a null handler would still register its name, and Find would then
  // report it as known.
  bool inMain;
  bool inAction;
  bool inInstant;
  // The three handlers are independent and may repeat. "back" has a different operation in each
  // map, "node" uses CommandNode in all three, "depth" shares InstantDepth between the action and
  // instant maps, and "request" runs InstantRequest even as a main command. Changing a shared
  // operation therefore changes every context that names it.
  AdvCommandHandler main;
  AdvCommandHandler action;
  AdvCommandHandler instant;
};

// 48 names in the main map, 30 in the action map, 21 in the instant map.
const CCommandRow kCommandRows[] = {
    {"flip", true, false, false, AdvMember<&CAdvCompiler::CommandFlip>, nullptr, nullptr},
    {"action", true, false, false, AdvMember<&CAdvCompiler::CommandAction>, nullptr, nullptr},
    {"reset", true, false, false, AdvMember<&CAdvCompiler::CommandReset>, nullptr, nullptr},
    {"scene_reset", true, false, false, AdvMember<&CAdvCompiler::CommandSceneReset>, nullptr, nullptr},
    {"operate", true, false, false, AdvMember<&CAdvCompiler::CommandOperate>, nullptr, nullptr},
    {"if", true, false, false, AdvMember<&CAdvCompiler::CommandIf>, nullptr, nullptr},
    {"select", true, false, false, AdvMember<&CAdvCompiler::CommandSelect>, nullptr, nullptr},
    {"jump", true, false, false, AdvMember<&CAdvCompiler::CommandJump>, nullptr, nullptr},
    {"finish", true, false, false, AdvMember<&CAdvCompiler::CommandFinish>, nullptr, nullptr},
    {"log_title", true, false, false, AdvMember<&CAdvCompiler::CommandLogTitle>, nullptr, nullptr},
    {"log_border", true, false, false, AdvMember<&CAdvCompiler::CommandLogBorder>, nullptr, nullptr},
    {"log_text", true, false, false, AdvMember<&CAdvCompiler::CommandLogText>, nullptr, nullptr},
    {"log_clear", true, false, false, AdvMember<&CAdvCompiler::CommandLogClear>, nullptr, nullptr},
    {"control_disable", true, false, false, AdvMember<&CAdvCompiler::CommandControlDisable>, nullptr, nullptr},
    {"control_enable", true, false, false, AdvMember<&CAdvCompiler::CommandControlEnable>, nullptr, nullptr},
    {"break_short_skip", true, false, false, AdvMember<&CAdvCompiler::CommandBreakShortSkip>, nullptr, nullptr},
    {"trace", true, true, false, AdvMember<&CAdvCompiler::CommandTrace>, AdvMember<&CAdvCompiler::CommandTrace>,
     nullptr},
    {"save_position", true, false, false, AdvMember<&CAdvCompiler::CommandSavePosition>, nullptr, nullptr},
    {"back", true, true, true, AdvMember<&CAdvCompiler::CommandBack>, AdvMember<&CAdvCompiler::ActionBack>,
     AdvMember<&CAdvCompiler::InstantBack>},
    {"char", true, true, true, AdvMember<&CAdvCompiler::CommandChar>, AdvMember<&CAdvCompiler::ActionChar>,
     AdvMember<&CAdvCompiler::InstantChar>},
    {"sprite", true, true, true, AdvMember<&CAdvCompiler::CommandSprite>, AdvMember<&CAdvCompiler::ActionSprite>,
     AdvMember<&CAdvCompiler::InstantSprite>},
    {"node", true, true, true, AdvMember<&CAdvCompiler::CommandNode>, AdvMember<&CAdvCompiler::CommandNode>,
     AdvMember<&CAdvCompiler::CommandNode>},
    {"color", true, true, true, AdvMember<&CAdvCompiler::CommandColor>, AdvMember<&CAdvCompiler::CommandColor>,
     AdvMember<&CAdvCompiler::CommandColor>},
    {"image", true, true, true, AdvMember<&CAdvCompiler::CommandImage>, AdvMember<&CAdvCompiler::CommandImage>,
     AdvMember<&CAdvCompiler::CommandImage>},
    {"frame", true, true, true, AdvMember<&CAdvCompiler::CommandFrame>, AdvMember<&CAdvCompiler::CommandFrame>,
     AdvMember<&CAdvCompiler::CommandFrame>},
    {"outline", true, true, true, AdvMember<&CAdvCompiler::CommandOutline>, AdvMember<&CAdvCompiler::CommandOutline>,
     AdvMember<&CAdvCompiler::CommandOutline>},
    {"window", true, true, true, AdvMember<&CAdvCompiler::CommandWindow>, AdvMember<&CAdvCompiler::CommandWindow>,
     AdvMember<&CAdvCompiler::CommandWindow>},
    {"delete", true, true, true, AdvMember<&CAdvCompiler::CommandDelete>, AdvMember<&CAdvCompiler::ActionDelete>,
     AdvMember<&CAdvCompiler::InstantDelete>},
    {"move", true, true, true, AdvMember<&CAdvCompiler::CommandMove>, AdvMember<&CAdvCompiler::ActionMove>,
     AdvMember<&CAdvCompiler::InstantMove>},
    {"zoom", true, true, true, AdvMember<&CAdvCompiler::CommandZoom>, AdvMember<&CAdvCompiler::ActionZoom>,
     AdvMember<&CAdvCompiler::InstantZoom>},
    {"rotate", true, true, true, AdvMember<&CAdvCompiler::CommandRotate>, AdvMember<&CAdvCompiler::ActionRotate>,
     AdvMember<&CAdvCompiler::InstantRotate>},
    {"opaque", true, true, true, AdvMember<&CAdvCompiler::CommandOpaque>, AdvMember<&CAdvCompiler::ActionOpaque>,
     AdvMember<&CAdvCompiler::InstantOpaque>},
    {"depth", true, true, true, AdvMember<&CAdvCompiler::CommandDepth>, AdvMember<&CAdvCompiler::InstantDepth>,
     AdvMember<&CAdvCompiler::InstantDepth>},
    {"request", true, true, true, AdvMember<&CAdvCompiler::InstantRequest>, AdvMember<&CAdvCompiler::InstantRequest>,
     AdvMember<&CAdvCompiler::InstantRequest>},
    {"message", true, true, true, AdvMember<&CAdvCompiler::CommandMessage>, AdvMember<&CAdvCompiler::CommandMessage>,
     AdvMember<&CAdvCompiler::CommandMessage>},
    {"text", true, true, true, AdvMember<&CAdvCompiler::CommandText>, AdvMember<&CAdvCompiler::CommandText>,
     AdvMember<&CAdvCompiler::CommandText>},
    {"balloon", true, true, true, AdvMember<&CAdvCompiler::CommandBalloon>, AdvMember<&CAdvCompiler::ActionBalloon>,
     AdvMember<&CAdvCompiler::CommandBalloon>},
    {"clear", true, true, true, AdvMember<&CAdvCompiler::CommandClear>, AdvMember<&CAdvCompiler::ActionClear>,
     AdvMember<&CAdvCompiler::InstantClear>},
    {"message_back", true, false, false, AdvMember<&CAdvCompiler::CommandMessageBack>, nullptr, nullptr},
    {"message_clear", true, true, false, AdvMember<&CAdvCompiler::CommandMessageClear>,
     AdvMember<&CAdvCompiler::ActionMessageClear>, nullptr},
    {"bgm", true, true, false, AdvMember<&CAdvCompiler::CommandBGM>, AdvMember<&CAdvCompiler::CommandBGM>, nullptr},
    {"bgm_volume", true, true, false, AdvMember<&CAdvCompiler::CommandBGMVolume>,
     AdvMember<&CAdvCompiler::CommandBGMVolume>, nullptr},
    {"bgm_stop", true, true, false, AdvMember<&CAdvCompiler::CommandBGMStop>, AdvMember<&CAdvCompiler::CommandBGMStop>,
     nullptr},
    {"se", true, true, false, AdvMember<&CAdvCompiler::CommandSE>, AdvMember<&CAdvCompiler::CommandSE>, nullptr},
    {"se_volume", true, true, false, AdvMember<&CAdvCompiler::CommandSEVolume>,
     AdvMember<&CAdvCompiler::CommandSEVolume>, nullptr},
    {"se_stop", true, true, false, AdvMember<&CAdvCompiler::CommandSEStop>, AdvMember<&CAdvCompiler::CommandSEStop>,
     nullptr},
    {"wait", true, true, false, AdvMember<&CAdvCompiler::CommandWait>, AdvMember<&CAdvCompiler::ActionWait>, nullptr},
    {"hxm", true, true, true, AdvMember<&CAdvCompiler::CommandHxm>, AdvMember<&CAdvCompiler::CommandHxm>,
     AdvMember<&CAdvCompiler::CommandHxm>},
};

// The directives in the order they are registered.
const std::pair<const char*, AdvDirectiveHandler> kDirectiveRows[] = {
    {"include", &CAdvCompiler::DirectiveInclude},
    {"define_effect", &CAdvCompiler::DirectiveDefineEffect},
    {"define_instruction", &CAdvCompiler::DirectiveDefineInstruction},
    {"define_skip", &CAdvCompiler::DirectiveDefineSkip},
    {"define_constant", &CAdvCompiler::DirectiveDefineConstant},
    {"base_instruction", &CAdvCompiler::DirectiveBaseInstruction},
    {"base_path", &CAdvCompiler::DirectiveBasePath},
    {"base_path_back", &CAdvCompiler::DirectiveBasePathBack},
    {"base_path_char", &CAdvCompiler::DirectiveBasePathChar},
    {"base_path_sprite", &CAdvCompiler::DirectiveBasePathSprite},
    {"base_path_bgm", &CAdvCompiler::DirectiveBasePathBGM},
    {"base_path_se", &CAdvCompiler::DirectiveBasePathSE},
    {"base_path_voice", &CAdvCompiler::DirectiveBasePathVoice},
    {"base_path_face", &CAdvCompiler::DirectiveBasePathFace},
    {"base_path_message_name", &CAdvCompiler::DirectiveBasePathMessageName},
    {"base_path_log_name", &CAdvCompiler::DirectiveBasePathLogName},
    {"version", &CAdvCompiler::DirectiveVersion},
    {"voice_char_set", &CAdvCompiler::DirectiveVoiceCharSet},
    {"voice_char_inc", &CAdvCompiler::DirectiveVoiceCharInc},
    {"voice_scene", &CAdvCompiler::DirectiveVoiceScene},
};

}  // namespace

// Copies both tables into the maps once per process. Further calls return at the guard, so a
// handler installed later with Replace is not overwritten when another caller asks for the maps to
// be built.
void BuildCommandMaps() {
  static bool built = false;
  if (built) {
    return;
  }
  built = true;
  for (const CCommandRow& row : kCommandRows) {
    // Each flag is tested on its own, not as alternatives. "flip" goes into the main map only,
    // "trace" into main and action, and "hxm" into all three, which gives the 48, 30 and 21
    // entries of the finished maps.
    if (row.inMain) {
      // Add assigns through operator[], so if a name stood in two rows the later row would win
      // silently.
      MainCommandMap().Add(row.name, row.main);
    }
    if (row.inAction) {
      ActionCommandMap().Add(row.name, row.action);
    }
    if (row.inInstant) {
      InstantCommandMap().Add(row.name, row.instant);
    }
  }
  // Directives need no flags because they have a single map. Their handlers are stored as plain
  // member pointers rather than through AdvMember, since a directive reads its own operands and
  // has no argument list to receive.
  for (const auto& [name, handler] : kDirectiveRows) {
    // emplace keeps the entry already present, so a repeated directive name would keep its first
    // handler, the opposite of what Add does for commands.
    DirectiveMap().emplace(name, handler);
  }
}
