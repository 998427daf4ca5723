#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "01-platform/ControlDialog.h"
#include "07-app/settings/VoiceTable.h"
#include "tests/support/SjisLiteral.h"

// A voice table of units given per group in definition order.
class FakeVoiceTable : public IVoiceTable {
 public:
  void Add(int group, const std::string& id, const std::string& utf8Name) {
    groups_[group].push_back(id);
    units_[id] = Unit{group, Sjis(utf8Name)};
  }
  std::vector<std::string> GetVoiceUnitIds() const override {
    std::vector<std::string> ids;
    for (const auto& [id, unit] : units_) {
      ids.push_back(id);
    }
    return ids;
  }
  std::vector<std::string> GetGroupUnitIds(int group) const override {
    const auto found = groups_.find(group);
    return found == groups_.end() ? std::vector<std::string>() : found->second;
  }
  const Unit& FindUnit(const std::string& id) const override { return units_.at(id); }

 private:
  std::map<int, std::vector<std::string>> groups_;
  std::map<std::string, Unit> units_;
};

// A dialog backend that hands the model to the test body while the dialog "runs"; the body plays the view and
// returns the dialog's result.
class InsideDialog : public platform::IControlDialogBackend {
 public:
  using Body = std::function<int(platform::IControlDialogModel&)>;
  explicit InsideDialog(Body body) : body_(std::move(body)), previous_(platform::SetControlDialogBackend(this)) {}
  ~InsideDialog() override { platform::SetControlDialogBackend(previous_); }
  InsideDialog(const InsideDialog&) = delete;
  InsideDialog& operator=(const InsideDialog&) = delete;

  int Run(platform::WindowHandle /*owner*/, platform::IControlDialogModel& model) override {
    const int result = body_(model);
    model.Close();
    return result;
  }

 private:
  Body body_;
  platform::IControlDialogBackend* previous_;
};
