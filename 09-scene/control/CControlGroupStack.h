#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IControlGroupMember;

// One named group of controls (members not owned).
struct CControlGroup {
  std::string name;
  std::vector<IControlGroupMember*> members;
};

// The control groups of one stage and the current set of them: members of the current groups are active, the
// others deactivated, so that a script switches between layers of controls (a menu over a screen). Sets made
// current by a push come back by a pop. Members without group names sit in the default group and are never
// switched.
class CControlGroupStack {
 public:
  // The groups of a set in the order their names were given, each once.
  using GroupSet = std::vector<CControlGroup*>;

  // The named groups (created on first use) become the current set; an empty list leaves none current. Members of
  // the old set are deactivated and those of the new one activated, unless the set stays the same.
  void SetGroups(const std::string& names);
  void SetControlGroup(const std::string& names) { SetGroups(names); }
  // The current set (or none) is saved, then the named groups become current.
  void PushControlGroup(const std::string& names);
  // The last saved set becomes current again; nothing when none is saved.
  void PopControlGroup();
  // Joins the member to each named group; it is activated when one of them is current, else deactivated.
  void AddMember(const std::string& names, IControlGroupMember* member);
  // Deactivates the member and takes it out of each named group.
  void RemoveMember(const std::string& names, IControlGroupMember* member);
  void AddDefaultMember(IControlGroupMember* member);
  void RemoveDefaultMember(IControlGroupMember* member);
  // Forgets every group and set (the stage ends).
  void Clear();

  const std::optional<GroupSet>& GetCurrentSet() const { return current_; }
  std::size_t GetSavedCount() const { return saved_.size(); }
  const CControlGroup* FindGroup(const std::string& name) const;
  const CControlGroup& GetDefaultGroup() const { return default_; }
  // Whether the named group is in the current set.
  bool IsCurrent(const std::string& name) const;

 private:
  CControlGroup& TakeGroup(const std::string& name);
  // Deactivates the members of the current set, activates those of the next one and makes it current.
  void Switch(std::optional<GroupSet> next);

  std::map<std::string, std::unique_ptr<CControlGroup>, std::less<>> groups_;
  CControlGroup default_;
  std::optional<GroupSet> current_;
  std::vector<std::optional<GroupSet>> saved_;
};
