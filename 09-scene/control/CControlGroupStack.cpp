/*
 * Keeps named groups of controls and tells their members when the current set of groups changes.
 * Names become group pointers through one map, and both setting and popping a set compare it with
 * the current one before handing over to the common switch. Current and saved sets hold bare
 * pointers into that map, so a group, once created, stays until everything is cleared.
 */
#include "09-scene/control/CControlGroupStack.h"

#include <algorithm>

#include "02-base/text/SjisString.h"
#include "09-scene/control/IControlGroupMember.h"

namespace {

// No set at all differs from a set with no groups. Otherwise order is ignored by sorting copies of
// the pointers: "a,b" and "b,a" count as the same set and cause no switch.
bool SameGroups(const std::optional<CControlGroupStack::GroupSet>& a,
                const std::optional<CControlGroupStack::GroupSet>& b) {
  if (a.has_value() != b.has_value()) {
    return false;
  }
  if (!a.has_value()) {
    return true;
  }
  CControlGroupStack::GroupSet left = *a;
  CControlGroupStack::GroupSet right = *b;
  std::sort(left.begin(), left.end());
  std::sort(right.begin(), right.end());
  return left == right;
}

// Members may leave their groups while they are told (a control stopped by its own event): the lists are copied.
void TellMembers(const std::optional<CControlGroupStack::GroupSet>& set, bool activate) {
  if (!set.has_value()) {
    return;
  }
  for (CControlGroup* group : *set) {
    const std::vector<IControlGroupMember*> members = group->members;
    for (IControlGroupMember* member : members) {
      if (activate) {
        member->Activate();
      } else {
        member->Deactivate();
      }
    }
  }
}

}  // namespace

// The map holds each group by pointer, so its address stays valid for the sets while other groups
// are added.
CControlGroup& CControlGroupStack::TakeGroup(const std::string& name) {
  auto found = groups_.find(name);
  if (found == groups_.end()) {
    auto group = std::make_unique<CControlGroup>();
    group->name = name;
    found = groups_.emplace(name, std::move(group)).first;
  }
  return *found->second;
}

const CControlGroup* CControlGroupStack::FindGroup(const std::string& name) const {
  auto found = groups_.find(name);
  return found != groups_.end() ? found->second.get() : nullptr;
}

bool CControlGroupStack::IsCurrent(const std::string& name) const {
  const CControlGroup* group = FindGroup(name);
  return group != nullptr && current_.has_value() &&
         std::find(current_->begin(), current_->end(), group) != current_->end();
}

void CControlGroupStack::Switch(std::optional<GroupSet> next) {
  // The new set is in place before any member is told, so a member that asks or joins during the
  // calls is judged by it.
  std::optional<GroupSet> old = std::move(current_);
  current_ = std::move(next);
  // Deactivation must come first: going from {a, b} to {b, c}, the members of b are switched off
  // and on again, and in the reverse order they would end deactivated.
  TellMembers(old, false);
  TellMembers(current_, true);
}

void CControlGroupStack::SetGroups(const std::string& names) {
  if (names.empty()) {
    if (current_.has_value()) {
      Switch(std::nullopt);
    }
    return;
  }
  std::vector<std::string> entries;
  SplitString(names, ',', entries);
  GroupSet next;
  for (const std::string& entry : entries) {
    CControlGroup* group = &TakeGroup(entry);
    if (std::find(next.begin(), next.end(), group) == next.end()) {
      next.push_back(group);
    }
  }
  if (!SameGroups(current_, next)) {
    Switch(std::move(next));
  }
}

void CControlGroupStack::PushControlGroup(const std::string& names) {
  // Saved even when none is current or the names change nothing, so that each push has its own
  // entry to pop.
  saved_.push_back(current_);
  SetGroups(names);
}

void CControlGroupStack::PopControlGroup() {
  if (saved_.empty()) {
    return;
  }
  std::optional<GroupSet> last = std::move(saved_.back());
  saved_.pop_back();
  if (!SameGroups(current_, last)) {
    Switch(std::move(last));
  }
}

void CControlGroupStack::AddMember(const std::string& names, IControlGroupMember* member) {
  std::vector<std::string> entries;
  SplitString(names, ',', entries);
  bool active = false;
  for (const std::string& entry : entries) {
    CControlGroup& group = TakeGroup(entry);
    group.members.push_back(member);
    // One current group is enough: with only b current, a member joining "a,b" is activated.
    active = active || IsCurrent(entry);
  }
  if (active) {
    member->Activate();
  } else {
    member->Deactivate();
  }
}

void CControlGroupStack::RemoveMember(const std::string& names, IControlGroupMember* member) {
  member->Deactivate();
  std::vector<std::string> entries;
  SplitString(names, ',', entries);
  for (const std::string& entry : entries) {
    // A plain lookup, so leaving a group that was never used does not create it.
    auto found = groups_.find(entry);
    if (found != groups_.end()) {
      std::erase(found->second->members, member);
    }
  }
}

void CControlGroupStack::AddDefaultMember(IControlGroupMember* member) { default_.members.push_back(member); }

void CControlGroupStack::RemoveDefaultMember(IControlGroupMember* member) { std::erase(default_.members, member); }

void CControlGroupStack::Clear() {
  // The sets go before the groups they point to; members are not told.
  current_.reset();
  saved_.clear();
  groups_.clear();
  default_.members.clear();
}
