#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "06-text/layout/LineLayout.h"
#include "06-text/style/FontStyle.h"
#include "07-app/MessageListener.h"
#include "09-scene/node/CDrawableNode.h"
#include "11-textnodes/StaticTextItem.h"

class CTextStyleTable;

// The static text node (type 3003): text shown at once, without typing, as a list of text and image items laid out
// with the static mark-up (BR, FONT, RUBY, IMG and the "(" ruby forms) and drawn glyph by glyph from the glyph
// cache. The back-log screen keeps its whole history in one: items are filed in bands of 1024 pixels by their top
// edge, so drawing, hit testing and the focus test only visit the three bands around the scroll position, and an
// item inserted with a rectangle measured beforehand is laid out only when it first comes into view. With focus on,
// the mouse over a text item raises "OnStaticText_FocusText" (data = the item's payload) at the owner.
//
// Fonts come per item from a face table (face 0: the node's own text; 999: MeasureText). Glyphs are the cached
// pictures, which carry no shadow, rim or style flags; the room those take stays in the spacing.
class CStaticText : public CDrawableNode, public CMessageListener {
 public:
  static constexpr std::int32_t kTypeCode = 3003;
  static constexpr std::int32_t kMeasureFace = 999;
  static constexpr std::int32_t kBandHeight = 1024;

  // The settings the creating command or the owning screen writes before the node is reset.
  struct Settings {
    std::string text;  // the node's own mark-up: one item at (0, 0) after Reset
    // The box of the node's own text (w, h), the writing direction, wrap (on by default), spacing, indents, the
    // node's own character sets, the line-head rules, the alignments and ruby_break.
    CLayoutSettings layout;
    std::int32_t rubySize = 8;
    std::int32_t rubyOffset = 0;
    std::string rubyFace = "G";
    bool makeRubyChildren = true;
    bool focusEnabled = false;
    // Outside text (old saves in the back log): an item whose mark-up the node cannot read shows as its characters
    // (PlainMarkup) in place of the syntax error.
    bool plainOnMarkupError = false;
    CPath scriptPath;        // the creating script: its module's named styles
    std::string baseFolder;  // IMG paths are joined to it
    // Sets shared with the owner (who keeps them alive), consulted besides the node's own; may be null.
    const std::set<std::string>* sharedIndentAuto = nullptr;
    const std::set<std::string>* sharedForbidHead = nullptr;
    const std::set<std::string>* sharedForbidHang = nullptr;
  };
  // Items by band (top edge / 1024, truncated toward zero), each band in insertion order.
  using BandIndex = std::map<std::int32_t, std::vector<std::unique_ptr<CStaticTextItem>>>;

  CStaticText(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height);
  // Settings, faces and script path; no items, an empty content rectangle and the ruby count at 0.
  CStaticText(const CStaticText& other);
  ~CStaticText() override;

  Settings& GetSettings() { return settings_; }
  const Settings& GetSettings() const { return settings_; }
  // Creates or replaces the face.
  void SetItemFace(std::int32_t id, const CFontStyle& style);
  void SetScriptPath(const CPath& path) { settings_.scriptPath = path; }
  // Parses the node's own text in face 0 and drops the result, so that mark-up errors stop the script while it
  // compiles. moduleStyles: the named styles of the module being compiled.
  void CheckMarkup(const CTextStyleTable* moduleStyles);

  // ---- Items. Without a rectangle an item is laid out (measured) at once. ----
  CStaticTextTextItem& InsertItem(std::int32_t maxWidth, std::int32_t maxHeight, std::int32_t x, std::int32_t y,
                                  std::string text, const CRect* rect, std::int32_t faceId, std::int32_t data);
  CStaticTextImageItem& InsertImage(const CStaticTextItemData& itemData, const CRect* rect);
  CStaticTextImageItem& InsertImageAt(const CPath& path, std::int32_t x, std::int32_t y, const CRect* rect);
  // Parses, builds and aligns the lines; the rectangle becomes the union of the glyphs; then the ruby children.
  void LayOutItem(CStaticTextTextItem& item);
  void MeasureImageItem(CStaticTextImageItem& item);
  // The origin offsets of a picture of that size; a value other than empty, int or percent is an internal error.
  static void ComputeImageOrigin(const CScriptValue& originX, const CScriptValue& originY, std::int32_t width,
                                 std::int32_t height, std::int32_t& ox, std::int32_t& oy);

  // ---- Measuring without a node (the back log plans its list with these). ----
  // The rectangle of the text's lines: (x, y, right, bottom); (x, y, x, y) for a text without glyphs.
  static CRect MeasureText(const CStaticTextLayoutParams& params);
  // A picture that cannot be loaded is reported (load error) and measures 0 x 0.
  static CRect MeasureImage(const CStaticTextItemData& itemData);
  static CRect MeasureImageAt(const CPath& path, std::int32_t x, std::int32_t y);
  // Whether the text reads as the static mark-up at the version, without a box when it does not (outside text
  // with a fallback of its own: old saves in the back log).
  static bool IsReadableMarkup(const std::string& text, std::int32_t version);
  // The mark-up that shows the text's characters as they stand (a two-byte character cut at the end left out).
  static std::string PlainMarkup(const std::string& text);

  // Lays out the items of the visible bands that meet the clip (null: no clip) and renders their glyphs into the
  // glyph cache, so that the first frames do not stall.
  void PrepareItems(const CTransform2D& transform, const CRect* clip);
  // The band key of the scroll position under the matrix: -(y of the origin) / 1024, truncated toward zero.
  static std::int32_t ComputeViewKey(const CTransform2D& matrix);
  // The focus test: true when the cursor lies over a text item and the event was raised.
  bool RunFocusTest();

  const BandIndex& GetBands() const { return bands_; }
  const CRect& GetContentRect() const { return content_; }
  std::int32_t GetRubyCount() const { return rubyCounter_; }

  // ---- Node operations. ----
  void Reset() override;
  void Finalize() override;
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  void Prepare(const CTransform2D& parentMatrix) override;
  void OnStop() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }
  void GetSize(std::int32_t* width, std::int32_t* height) override;
  void GetDrawRect(CRect* rect) override { *rect = content_; }
  bool IsVisibleUnder(const CTransform2D& parentMatrix) override;
  bool HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) override;
  void DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) override;
  void UpdateActions(std::uint32_t ms) override;
  void UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* clip) override;

  // WM_ACTIVATE and WM_ACTIVATEAPP ask for a focus test at the next update; WM_MOUSEMOVE runs it (1 when the event
  // was raised, which ends the message's dispatch).
  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override;

 private:
  // Calls visit(item) for the items of the bands key-1 to key+1, in band order; stops when visit returns true.
  template <class Visit>
  bool VisitBands(std::int32_t key, Visit visit);
  void Insert(std::unique_ptr<CStaticTextItem> item);
  const CFontStyle& FaceOf(std::int32_t faceId) const;
  CLayoutSettings MakeLayoutSettings(const CStaticTextTextItem& item) const;
  void ParseItem(CStaticTextTextItem& item, const CTextStyleTable* moduleStyles, bool nameRubies);
  // Measures and places the elements (and with align, aligns the lines) at the item's position; the item's
  // rectangle becomes (x, y, right, bottom) of the lines.
  void BuildLines(CStaticTextTextItem& item, bool align);
  void MakeRubyChildren(CStaticTextTextItem& item);
  void PreloadGlyphs(CStaticTextTextItem& item, const CTransform2D& transform, const CRect* clip);
  void DrawTextItem(CStaticTextTextItem& item, CPixelBuffer& target, const CTransform2D& matrix, const CRect& clip,
                    std::int32_t flags);
  void DrawImageItem(CStaticTextImageItem& item, CPixelBuffer& target, const CTransform2D& matrix, const CRect& clip,
                     std::int32_t flags);
  void DrawPicture(CPixelBuffer& target, const CPixelBuffer& picture, const CTransform2D& matrix, std::int32_t left,
                   std::int32_t top, const CRect& clip, std::int32_t flags);
  bool HitsPicture(const CPixelBuffer* picture, std::int32_t x, std::int32_t y, double opacity, bool force) const;
  void Listen();
  void StopListening();

  Settings settings_;
  std::map<std::int32_t, CFontStyle> faces_;
  BandIndex bands_;
  CRect content_;
  std::int32_t rubyCounter_ = 0;
  bool refocus_ = false;
  bool listening_ = false;
};
