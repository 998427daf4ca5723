/*
 * Builds a balloon on the shared text output and lists it: the base's fields, then the look, then
 * the presentation flag.
 */
#include "15-game/adventure/actions/CBalloonAction.h"

#include "15-game/adventure/actions/AdvFieldText.h"

std::string CBalloonLook::Describe() const {
  // Plain strings are quoted, so an empty name or style still shows as "" and keeps its place in
  // the line.
  return QuoteField(name) + " " + x.ToDebugString() + " " + y.ToDebugString() + " " + z.ToDebugString() + " " +
         w.ToDebugString() + " " + h.ToDebugString() + " " + shape.ToDebugString() + " " + tail.ToDebugString() + " " +
         QuoteField(effect) + " " + std::to_string(rimShape) + " " + MakeColorValue(bodyColor).ToDebugString() + " " +
         MakeColorValue(rimColor).ToDebugString() + " " + QuoteField(style);
}

CBalloonAction::CBalloonAction(std::string imageBase, std::string text, const std::string& id, const std::string& voice,
                               std::string logName, CBalloonLook look, bool actionPresentation)
    : CTextOutputAction(std::move(imageBase), std::move(text), id, voice, std::move(logName)),
      look_(std::move(look)),
      actionPresentation_(actionPresentation) {}

std::string CBalloonAction::DescribeFields() const {
  // The base call must stay qualified, or this override would call itself without end.
  return CTextOutputAction::DescribeFields() + " " + look_.Describe() + (actionPresentation_ ? " true" : " false");
}
