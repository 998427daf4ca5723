#pragma once

#include <cstdint>
#include <string>

class CScriptContext;

// The favor queries of the current play, over the installed game-rule view (GameRuleView.h). A favor name the
// rules do not define ends the run with an internal-error box. Without a view nothing is entered, valid or cleared.

// In the play's entered set; cleared set; entered, not cleared, and each of its heroines that has a record (0 to
// 2) has at least the favor's required energy.
bool IsFavorEntered(const std::string& name);
bool IsFavorValid(const std::string& name);
bool IsFavorCleared(const std::string& name);

// Every prerequisite the rules define is cleared and the favor's condition, evaluated in the screen's variables,
// holds; a condition of another type than bool ends the run.
bool IsFavorAvailable(CScriptContext& screen, const std::string& name);

// The list is split at "," with the pieces trimmed; true as soon as one name (in byte order, each once) passes.
bool IsAnyFavorEntered(const std::string& list);
bool IsAnyFavorValid(const std::string& list);
bool IsAnyFavorCleared(const std::string& list);

// "*": the size of the entered or cleared set, or the number of valid favors. Any other filter is a list of
// heroine names: the favors concerning one of them that pass the query.
std::int32_t CountFavorsEntered(const std::string& filter);
std::int32_t CountFavorsValid(const std::string& filter);
std::int32_t CountFavorsCleared(const std::string& filter);

// A copy of the play's selected-favor name.
std::string GetSelectedFavor();
