#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "03-image/core/PixelBuffer.h"
#include "06-text/layout/LineLayout.h"
#include "06-text/markup/MarkupParser.h"
#include "06-text/markup/MarkupWriter.h"
#include "06-text/markup/TextElement.h"
#include "06-text/style/TextStyle.h"
#include "09-scene/node/CActionSlot.h"
#include "09-scene/node/CDrawableNode.h"
#include "11-textnodes/TextNodeSettings.h"

class CGlyphRasterizer;
class CTextStyleTable;
struct CRubyChildPlan;
struct CRubyGroupInfo;

// The text node (type 1005): one fixed mark-up text, parsed into elements, laid out into lines with ruby
// children ("RUBY%03d", small text nodes over their base glyphs), rendered once into a picture of its own and then
// shown at once or typed out glyph by glyph with an appearance effect. When typing ends it reports to its owner
// stage: the back-log entry, the voices and the end point of a message.
//
// Typing states: 1 Erased, 2 Typing, 3 TypedOut, 4 Effect (drawn through a draw effect). A node lays itself out at
// its first Reset in a stage (the owner gives the text speed); a prototype is only checked for mark-up errors.
class CText : public CDrawableNode {
 public:
  static constexpr std::int32_t kTypeCode = 1005;
  enum TypingState : std::int32_t { kErased = 1, kTyping = 2, kTypedOut = 3, kEffect = 4 };
  static constexpr std::int32_t kGlyphModeAuto = kTextGlyphModeAuto;

  // The settings of a text node: the shared ones and the voices and back-log bracket of a message.
  // In a text node the line-head rule is always "Hang".
  struct Settings : TextNodeSettings {
    std::vector<std::string> voiceIds;
    std::vector<std::string> voices;
    bool voiceRepeat = false;
    double voiceVolume = 1.0;
    double voicePan = 0.0;
    double voiceFrequency = 1.0;
    std::int32_t logBracket = kLogBracketNone;
    // Outside text (the ruby of a back-log entry from a save): a text that cannot be read or laid out (a picture
    // that cannot be loaded or made) shows as its characters, without a box, instead of ending the game.
    bool plainOnMarkupError = false;
  };

  // At (x, y) with the depth, the box and the mark-up; every other setting at its default (base style: size 24,
  // black, face "M", effect 1, interval 0, speed 0).
  CText(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
        std::string source);
  // The settings and the source; elements, lines, picture and draw effect stay empty, so a clone lays itself out
  // again at its first Reset.
  CText(const CText& other);
  ~CText() override;

  // A ruby child over its base glyphs, at the plan's place and box and in its style: not a message text, no wrap,
  // spread along the writing direction; the parent's direction, resources, blend and sampling.
  static std::unique_ptr<CText> MakeRubyChild(const CRubyChildPlan& plan, const std::string& ruby, bool horizontal,
                                              const CPath& resourcePath, const std::string& resourceFolder,
                                              const CDrawableNode& parent);

  // The identity the next node takes (each new node and clone counts it up; it seeds the shake effects); tests set
  // it to fix the shakes' draws.
  static std::uint32_t GetNextIdentity();
  static void SetNextIdentity(std::uint32_t identity);

  Settings& GetSettings() { return settings_; }
  const Settings& GetSettings() const { return settings_; }
  const std::string& GetSource() const { return source_; }
  void SetResourcePath(const CPath& path) { settings_.resourcePath = path; }
  void SetVoiceInfo(std::vector<std::string> ids, std::vector<std::string> voices, std::int32_t logBracket, bool repeat,
                    double volume, double pan, double frequency);

  // Parses the source (closing every open tag) and drops the result, so that mark-up errors are reported while the
  // script compiles. moduleStyles: the named styles of the module being compiled.
  void CheckMarkup(const CTextStyleTable* moduleStyles);
  // The point beside the last glyph of the last line that holds one, (0, 0) when none does.
  void GetEndPoint(double* x, double* y) const;
  // The shown text as mark-up for the back log.
  std::string ToMarkup(const CMarkupWriteOptions& options) const;
  // The enter notification: typing starts with ms already due.
  void StartTyping(std::int32_t ms);
  void SetTypingMode(std::int32_t state);

  std::int32_t GetTypingState() const { return state_; }
  std::int64_t GetElapsed() const { return elapsed_; }
  std::int64_t GetTotalTypingTime() const { return totalTime_; }
  std::int32_t GetGlyphCount() const { return glyphCount_; }
  bool IsLaidOut() const { return laidOut_; }
  const std::vector<CTextElement>& GetElements() const { return elements_; }
  const std::vector<CLineRecord>& GetLines() const { return lines_; }
  const CRect& GetContentRect() const { return content_; }
  const CPixelBuffer* GetPicture() const { return picture_.IsCreated() ? &picture_ : nullptr; }

  // ---- Node operations. ----
  std::int32_t Refresh() override;
  void Reset() override;
  void Finalize() override;
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  void Prepare(const CTransform2D& parentMatrix) override;
  void Request(const CScriptCommand& message) override;
  void AddAction(CAction* action) override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetLocalRect(CRect* rect) override;
  void GetDrawRect(CRect* rect) override;
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  bool IsActing(std::int32_t kind) override;
  bool TestActionFlag(std::int32_t kind) override;
  std::uint32_t GetRestActionTime(std::int32_t kind) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  void OnEnter(std::int32_t arg) override;
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  void UpdateActions(std::uint32_t ms) override;
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;

 private:
  // The glyph of a walk whose turn has come: its draw matrix inside the node, and whether its effect still runs.
  struct GlyphShow {
    CTransform2D matrix;
    bool animating = false;
  };

  void Layout();
  void LayOutText(const std::string& text);
  CMarkupSettings MakeMarkupSettings(const CTextStyleTable* moduleStyles) const;
  void MeasureElements();
  void CreateRubyChildren();
  void AddRubyChild(const std::string& name, CRubyGroupInfo& group, CGlyphRasterizer& rasterizer);
  GlyphShow ShowGlyph(const CTextElement& element, const CTextStyle& style, std::int64_t glyphTime,
                      std::int64_t effectTime) const;
  // Renders the due glyphs (all: every glyph) into the picture.
  void RenderGlyphs(bool all);
  // Typing starts anew: the picture drops the glyphs rendered so far, to render them again as their turn comes.
  void ForgetRenderedGlyphs();
  void RenderElement(const CTextElement& element, const CTextStyle& style);
  // The walk of the typing events: sounds and ruby starts past the last handled element.
  void HandleEvents();
  void EndTyping();
  void ReportTypingEnd();
  void SendToRubies(const char* message);
  void StartPendingRubies();

  std::string source_;
  Settings settings_;
  std::uint32_t identity_;
  std::vector<CTextElement> elements_;
  std::vector<CLineRecord> lines_;
  std::int32_t glyphCount_ = 0;
  CPixelBuffer picture_;
  CRect content_;
  std::int32_t state_ = kTyping;
  std::int64_t elapsed_ = 0;
  bool laidOut_ = false;
  bool allRendered_ = false;
  std::int64_t lastRendered_ = -1;
  std::int64_t lastHandled_ = -1;
  float speedFactor_ = 1.0f;
  std::int64_t totalTime_ = -1;
  CDrawEffectSlot effect_;
  // The two random numbers of the shaking effects, drawn once per elapsed time.
  mutable std::int64_t shakeTime_ = -1;
  mutable std::int32_t shake_[2] = {0, 0};
};
