/*
 * Constructs the text output actions and renders their fields as text. The constructor for one
 * speaker turns its id and voice into lists and delegates to the list constructor, so both forms
 * are stored alike. Each derived DescribeFields starts with the base's text and appends its own
 * fields.
 */
#include "15-game/adventure/actions/TextOutputActions.h"

#include "15-game/adventure/actions/AdvFieldText.h"

namespace {

// An empty string becomes an empty list, not a list holding one empty entry.
std::vector<std::string> SingleOrNone(const std::string& item) {
  return item.empty() ? std::vector<std::string>{} : std::vector<std::string>{item};
}

}  // namespace

CTextOutputAction::CTextOutputAction(std::vector<std::string> ids, std::string text, std::vector<std::string> voices,
                                     std::string imageBase, std::string logName)
    : ids_(std::move(ids)),
      text_(std::move(text)),
      voices_(std::move(voices)),
      imageBase_(std::move(imageBase)),
      logName_(std::move(logName)) {}

// Id and voice are converted separately, so an id with an empty voice leaves one id and no voices:
// the lists can differ in length.
CTextOutputAction::CTextOutputAction(std::string imageBase, std::string text, const std::string& id,
                                     const std::string& voice, std::string logName)
    : CTextOutputAction(SingleOrNone(id), std::move(text), SingleOrNone(voice), std::move(imageBase),
                        std::move(logName)) {}

std::string CTextOutputAction::DescribeFields() const {
  return ListField(ids_) + " " + QuoteField(text_) + " " + ListField(voices_) + " " + QuoteField(imageBase_) + " " +
         QuoteField(logName_);
}

// The voices come before the ids here but after them in the base constructor; both have the same
// type, so the compiler would not notice a swap.
CMessageAction::CMessageAction(std::string text, std::vector<std::string> voices, std::vector<std::string> ids,
                               std::string imageBase, std::string messageName, std::string style, std::string logName)
    : CTextOutputAction(std::move(ids), std::move(text), std::move(voices), std::move(imageBase), std::move(logName)),
      messageName_(std::move(messageName)),
      style_(std::move(style)) {}

std::string CMessageAction::DescribeFields() const {
  return CTextOutputAction::DescribeFields() + " " + QuoteField(messageName_) + " " + QuoteField(style_);
}

CTextOutAction::CTextOutAction(std::string imageBase, std::string text, const std::string& id, const std::string& voice,
                               std::string logName, std::string name, CScriptValue x, CScriptValue y, std::int32_t z,
                               std::string style)
    : CTextOutputAction(std::move(imageBase), std::move(text), id, voice, std::move(logName)),
      name_(std::move(name)),
      x_(std::move(x)),
      y_(std::move(y)),
      z_(z),
      style_(std::move(style)) {}

// x and y are script values and print through ToDebugString, while z is a plain integer.
std::string CTextOutAction::DescribeFields() const {
  return CTextOutputAction::DescribeFields() + " " + QuoteField(name_) + " " + x_.ToDebugString() + " " +
         y_.ToDebugString() + " " + std::to_string(z_) + " " + QuoteField(style_);
}
