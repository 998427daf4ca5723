#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "02-base/path/CPath.h"
#include "06-text/layout/LineLayout.h"
#include "06-text/markup/MarkupWriter.h"
#include "06-text/markup/TextElement.h"
#include "06-text/style/TextStyle.h"
#include "09-scene/node/CDrawableNode.h"
#include "11-textnodes/TextNodeSettings.h"

class CDynamicMarkupParser;
class CDynamicLineLayout;
class CGlyphRasterizer;
class CTextStyleTable;
class CTypingWalk;
struct CGlyphEffectState;
struct CMarkupSettings;
struct CRubyGroupInfo;

// The dynamic text (type 3002): text that grows while it is shown. Mark-up arrives in blocks (TextAdd, the
// adventure layer, an edit control); each block is parsed with the styles and tags the last one left open, laid out
// after what is there (only the open last line is taken back), and typed out glyph by glyph on the node's own clock
// with per-glyph appearance effects, click waits (<W>, released by "Next"), typing sounds, ruby children
// ("RUBY%03d"), inline pictures and script objects ("OBJECT%03d"). Every glyph has an image of its own and, with an
// outline colour, an outline image under all glyphs.
//
// A message text tells its owner when a block starts, when a named block's back-log entry is due and where the
// text ends. Typing states: 1 Erased, 2 Typing, 3 Waiting (at a click wait), 4 TypedOut.
class CDynamicText : public CDrawableNode {
 public:
  static constexpr std::int32_t kTypeCode = 3002;
  enum TypingState : std::int32_t { kErased = 1, kTyping = 2, kWaiting = 3, kTypedOut = 4 };
  static constexpr std::int32_t kGlyphModeAuto = kTextGlyphModeAuto;
  // The local rectangle: 1 the box; 2 the glyphs widened to the box where a box side is set; 3 the glyphs alone.
  enum SizeMode : std::int32_t { kSizeBox = 1, kSizeGlyphsInBox = 2, kSizeGlyphs = 3 };

  struct Settings : TextNodeSettings {
    std::string sourceText;   // re-added by SetText
    bool lazyGlyphs = false;  // glyph images rendered when first drawn instead of at AddText
    std::int32_t sizeMode = kSizeGlyphsInBox;
    std::uint32_t outlineColor = 0;
    std::int32_t outlineThickness = 8;
    std::int32_t outlineBlend = 0;  // 0 = the node's blend mode
  };

  // A caret: before the element, or after it with the flag.
  struct Caret {
    std::int32_t index = -1;
    bool after = false;
  };

  // Depth and box; base style size 24, black, face "M", effect 1, interval 100, speed 100; no content, Erased.
  CDynamicText(std::int32_t depth, std::int32_t width, std::int32_t height);
  // The settings; the content stays empty.
  CDynamicText(const CDynamicText& other);
  ~CDynamicText() override;

  Settings& GetSettings() { return settings_; }
  const Settings& GetSettings() const { return settings_; }

  // Parses the source text followed by the text still to come (the creating command's TextAdd) with every tag closed
  // and drops the result, so that mark-up errors stop the compile.
  void PrepareParse(const CTextStyleTable* moduleStyles, const std::string& coming);

  // ---- Content. ----
  void AddText(const std::string& text, const std::string& name);
  void SetText();
  void AddLineBreak() { AddText("<BR>", std::string()); }
  // SetText; the box applies to the text added next.
  void SetTextWithSize(std::int32_t width, std::int32_t height);
  void SetSourceText(std::string text) { settings_.sourceText = std::move(text); }

  // ---- Typing. ----
  // 1 erase, 2 start typing, 4 type out; any other value is taken as the state.
  void SetTypingMode(std::int32_t mode);
  void TypeOutRubies();
  void StartTyping(std::int32_t ms);
  std::int64_t GetTotalTypingTime() const;
  std::int64_t GetTypingTime() const;
  std::int32_t GetTypingState() const { return state_; }
  std::int64_t GetElapsed() const { return elapsed_; }

  // ---- Geometry. ----
  void GetEndPoint(double* x, double* y) const;
  // 0 and the final rectangle of a character, image or object; -1 otherwise.
  std::int32_t GetElementRect(std::int32_t index, CRect* rect) const;
  std::int32_t FindPrevPlaced(std::int32_t index) const;
  void CaretPrev(Caret& caret) const;
  void CaretNext(Caret& caret) const;
  std::int32_t LineAtPoint(double x, double y, const CTransform2D& parentMatrix);
  // The glyph under the point with the point's place in it as fractions; -1 when none.
  std::int32_t GlyphAtPoint(bool force, double x, double y, double* fx, double* fy, const CTransform2D& parentMatrix);
  std::int32_t GetLineCount() const { return static_cast<std::int32_t>(GetLines().size()); }
  std::int32_t GetFirstLineExtent() const;

  // ---- Mark-up of the shown text. ----
  std::string SerializeMarkup(std::size_t from, std::size_t to, const CMarkupWriteOptions& options) const;
  std::string SerializeRange(std::size_t from, const CMarkupWriteOptions& options) const {
    return SerializeMarkup(from, elements_.size(), options);
  }

  const std::vector<CTextElement>& GetElements() const { return elements_; }
  // The layout's lines; none while there is no content.
  const std::vector<CLineRecord>& GetLines() const;
  const std::string& GetAccumulatedSource() const { return source_; }
  std::int32_t GetCharacterCount() const { return characters_; }
  bool HasOutline() const;

  // ---- Node operations. ----
  std::int32_t Refresh() override;
  void Reset() override;
  void Finalize() override;
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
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
  CMarkupSettings MakeMarkupSettings(const CTextStyleTable* moduleStyles) const;
  void ClearContent();
  void MeasureElements(std::size_t from, std::size_t to);
  void MeasureImage(CTextElement& element, const CTextStyle& style);
  void MeasureObject(CTextElement& element);
  // Glyph and outline rectangles, object children at their glyphs, typed-out and local rectangles.
  void FinishPlacement();
  void LayoutRubies();
  void PlaceRubyChild(CTextElement& open, CRubyGroupInfo& group, CGlyphRasterizer& rasterizer);
  void SendToRubies(const char* message);
  void DeleteChildren(const char* prefix);
  // The block's end point: beside the last placed element, from the given rectangles.
  bool LastPlacedPoint(bool aligned, std::int32_t& x, std::int32_t& y) const;

  void TypingStep();
  void Next();

  void RenderAllGlyphs();
  void RenderReachedGlyphs();
  void RenderElement(CTextElement& element, const CTextStyle& style);
  void RenderOutline(CTextElement& element, const CPixelBuffer& source, const CTextStyle& style, bool character);
  // What a character's glyph image and outline are drawn from: the character, the style, the cell and the outline
  // room, and the node's glyph settings.
  std::string GlyphImageKey(const CTextElement& element, const CTextStyle& style) const;
  // The glyph's effect at its own time: false when it is drawn plainly.
  bool GlyphEffect(const CTextStyle& style, std::int64_t glyphTime, std::int32_t w, std::int32_t h,
                   CGlyphEffectState& state) const;
  // The draw matrix (in node space) of a reached glyph's rectangle; effect says whether its effect applies.
  CTransform2D GlyphMatrix(const CRect& rect, const CTextStyle& style, std::int64_t glyphTime, bool effect) const;
  // Visits every shown Char and Image with its style and own time: the reached ones while typing, all when typed
  // out.
  template <class Visit>
  void ForShownGlyphs(Visit visit);

  Settings settings_;
  // Content.
  std::string source_;
  std::vector<CTextElement> elements_;
  // The character glyph images rendered for the content, by GlyphImageKey: a long text of few distinct characters
  // keeps few images. Emptied with the content.
  struct GlyphImages {
    std::shared_ptr<const CPixelBuffer> glyph;
    std::shared_ptr<const CPixelBuffer> outline;
  };
  std::unordered_map<std::string, GlyphImages> glyphImages_;
  std::unique_ptr<CDynamicMarkupParser> parser_;
  std::unique_ptr<CDynamicLineLayout> layout_;
  std::int32_t characters_ = 0;
  std::int32_t rubyCounter_ = 0;
  std::int32_t objectCounter_ = 0;
  std::size_t lastLineCount_ = 0;
  CRect localRect_;
  CRect typedOutRect_;
  std::string lastName_;
  // Typing.
  std::int32_t state_ = kErased;
  std::int64_t elapsed_ = 0;
  float speedFactor_ = 1.0f;
  std::int64_t totalTime_ = 0;
  bool refreshed_ = false;
  bool allRendered_ = false;
  std::int64_t lastRendered_ = -1;
  std::int64_t lastFired_ = -1;
  std::int32_t nextCount_ = 0;
  std::int64_t waitingIndex_ = -1;
};
