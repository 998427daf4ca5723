#include "07-app/DisplayLossSaver.h"

#include <utility>
#include <vector>

namespace {

struct RegisteredSave {
  int id;
  std::function<void()> save;
};

std::vector<RegisteredSave>& RegisteredSaves() {
  static std::vector<RegisteredSave> saves;
  return saves;
}

int gNextSaveId = 1;

}  // namespace

CDisplayLossSaver::CDisplayLossSaver(std::function<void()> save) : id_(gNextSaveId++) {
  RegisteredSaves().push_back(RegisteredSave{id_, std::move(save)});
}

CDisplayLossSaver::~CDisplayLossSaver() {
  std::erase_if(RegisteredSaves(), [this](const RegisteredSave& registered) { return registered.id == id_; });
}

void CDisplayLossSaver::SaveAll() {
  // A copy: a save must not change the list it runs from.
  const std::vector<RegisteredSave> saves = RegisteredSaves();
  for (auto it = saves.rbegin(); it != saves.rend(); ++it) {
    try {
      it->save();
    } catch (...) {
      // The others still save; the program ends right after.
    }
  }
}
