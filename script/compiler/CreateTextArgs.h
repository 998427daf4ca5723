#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/compiler/CreateOptionWords.h"
#include "script/compiler/NamedArgs.h"

class CPath;
class CText;
class CTextOptions;
class CTextStyleTable;

// The text arguments that CreateText and CreateBalloon share: the mark-up, spacing, alignment, direction, ruby,
// voice, base style and wait arguments. CreateBalloon spells most of them with the prefix "text_" (its own blend
// and sampling are the balloon's), and scripts below language level 600 get the older set and defaults.
class CTextNodeArgs {
 public:
  CTextNodeArgs(bool older, bool balloon);

  // The argument entries, for CScriptCompiler::ParseNamedArgs.
  void AddTo(std::vector<CNamedArg>& args);

  // The words read into codes and lists; each raises its Sintax Error while the script compiles.
  // Writing direction, alignments, and the id and voice lists (voices against the base-path folder).
  void ResolveLayoutAndVoices(const std::string& basePathFolder);
  void ResolveLogBracket();
  // The named style, looked up in the module's table, then the global one.
  void ResolveStyle(const CTextStyleTable* moduleStyles);
  void ResolveRubyTiming();

  bool IsHorizontal() const { return horizontal_; }
  // text_base followed by text.
  std::string InitialText() const { return textBase_ + text_; }

  // Every setting on the node: direction, base style (with the named style's given fields), resource path and
  // folder, spacing, alignments, drawing modes, voices, waits and ruby.
  void ApplyTo(CText& node, const CPath& sourcePath, const std::string& basePathFolder);

 private:
  bool older_;
  bool balloon_;
  std::string text_;
  std::string textBase_;
  std::int32_t lineSpace_ = 8;
  std::int32_t lineMin_;
  std::int32_t charSpace_ = 0;
  std::int32_t blend_ = 1;
  std::uint8_t sampling_ = 0;
  std::string lineAlignH_ = "Default";
  std::string lineAlignV_ = "Default";
  std::string charAlignH_ = "BaseLine";
  std::string charAlignV_ = "BaseLine";
  std::string hAlign_ = "BaseLine";
  std::string vAlign_ = "BaseLine";
  std::string direction_ = "Horizonal";
  std::int32_t rubySize_ = 8;
  std::int32_t rubyOffset_ = 0;
  std::string rubyFace_ = "G";
  bool rubyBreak_;
  bool rubyEffect_;
  std::string rubyTiming_ = "Sync";
  std::string ids_;
  std::string voices_;
  float voiceVolume_ = 100.0f;
  float voicePan_ = 0.0f;
  float voiceFrequency_ = 100.0f;
  bool voiceRepeat_ = false;
  std::string logBracket_;
  std::int32_t baseSize_ = 16;
  std::int32_t baseInterval_ = 100;
  std::int32_t baseSpeed_ = 200;
  std::int32_t shortWait_ = 100;
  std::int32_t longWait_ = 500;
  std::string style_;

  bool horizontal_ = true;
  CTextAlignments align_;
  std::vector<std::string> idList_;
  std::vector<std::string> voiceList_;
  std::int32_t bracket_ = 0;
  const CTextOptions* named_ = nullptr;
  std::int32_t timing_ = 0;
};
