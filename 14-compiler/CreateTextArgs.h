#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "14-compiler/CreateOptionWords.h"
#include "14-compiler/NamedArgs.h"

class CDynamicText;
class CPath;
class CStaticText;
class CText;
class CTextOptions;
class CTextStyleTable;

// The commands that read the text-layout arguments, each with its own part of the list.
enum class TextNodeCommand { kText, kBalloon, kStaticText, kDynamicText };

// The text arguments the text commands share: the mark-up, spacing, alignment, direction and ruby arguments of all
// four; the indents and line-head rules of all but the balloon; the base style and wait arguments of all but the
// static text; the voices of the text and the balloon. CreateBalloon spells most of them with the prefix "text_"
// (its own blend and sampling are the balloon's), and scripts below language level 600 get the older set and
// defaults.
class CTextNodeArgs {
 public:
  CTextNodeArgs(bool older, TextNodeCommand command);

  // The argument entries, for CScriptCompiler::ParseNamedArgs.
  void AddTo(std::vector<CNamedArg>& args);

  // The words read into codes and lists; each raises its Sintax Error, at the command's own line, while the script
  // compiles. Writing direction, alignments, and the id and voice lists (voices against the base-path folder).
  void ResolveLayoutAndVoices(const std::string& basePathFolder);
  void ResolveLogBracket();
  // The named style, looked up in the module's table, then the global one.
  void ResolveStyle(const CTextStyleTable* moduleStyles);
  void ResolveRubyTiming();
  void ResolveForbidHeadMode();

  bool IsHorizontal() const { return horizontal_; }
  const std::string& GetText() const { return text_; }
  // text_base followed by text.
  std::string InitialText() const { return textBase_ + text_; }

  // Every setting the command's arguments give the node: direction, spacing, alignments, ruby, indents and
  // line-head rules, drawing modes, and the resource path and folder; the text node and the dynamic text also the
  // base style (with the named style's given fields) and waits, the text node the voices; the static text its own
  // text and the item face (the named style's given font fields).
  void ApplyTo(CText& node, const CPath& sourcePath, const std::string& basePathFolder);
  void ApplyTo(CDynamicText& node, const CPath& sourcePath, const std::string& basePathFolder);
  void ApplyTo(CStaticText& node, const CPath& sourcePath, const std::string& basePathFolder);

 private:
  bool TakesLineBreaks() const { return command_ != TextNodeCommand::kBalloon; }
  bool TakesHeadMode() const {
    return command_ == TextNodeCommand::kDynamicText || (command_ == TextNodeCommand::kStaticText && !older_);
  }
  bool TakesHang() const {
    return !older_ && (command_ == TextNodeCommand::kDynamicText || command_ == TextNodeCommand::kStaticText);
  }
  bool TakesTyping() const { return command_ != TextNodeCommand::kStaticText; }
  bool TakesVoices() const { return command_ == TextNodeCommand::kText || command_ == TextNodeCommand::kBalloon; }
  TextCommandLines Lines() const;
  template <class Node>
  void ApplyLayout(Node& node);
  template <class Settings>
  void ApplyTyping(Settings& s, const CPath& sourcePath, const std::string& basePathFolder) const;

  bool older_;
  TextNodeCommand command_;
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
  std::int32_t indentAll_ = 0;
  std::int32_t indentHead_ = 0;
  std::int32_t indentNext_ = 0;
  std::string indentAuto_;
  std::string forbidHead_;
  std::string forbidHeadMode_ = "Hang";
  std::int32_t forbidHeadMax_ = 1;
  std::string forbidHang_;
  std::int32_t forbidHangMax_ = 1;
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
  std::int32_t headMode_ = 0;
};

// The named style of a Create command's style argument: null for the empty name; a name in neither the module's
// table nor the global one is a Sintax Error.
const CTextOptions* FindCreateTextStyle(const CTextStyleTable* moduleStyles, const std::string& name);
