/*
 * Finds the playback volume and mute controls of ALSA's simple mixer and reads their values.
 * OpenAlsaSystemMixer opens and loads the mixer and hands it to an AlsaSystemMixer, which owns it.
 * FindControl turns a line and control type into a numbered entry of controls_, and ReadControl
 * takes that number, so a control must be found before it can be read.
 */
#include "01-platform/alsa/AlsaSystemMixer.h"

#include <alsa/asoundlib.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct MixerCloser {
  void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
using MixerHandle = std::unique_ptr<snd_mixer_t, MixerCloser>;

const char* ElementOfLine(std::uint32_t componentType) {
  switch (componentType) {
    case kMixerLineSpeakers:
      return "Master";
    case kMixerLineWaveOut:
      return "PCM";
    default:
      return nullptr;
  }
}

class AlsaSystemMixer : public SystemMixer {
 public:
  explicit AlsaSystemMixer(MixerHandle mixer) : mixer_(std::move(mixer)) {}

  bool FindControl(std::uint32_t componentType, std::uint32_t controlType, MixerControl& control) override {
    const char* name = ElementOfLine(componentType);
    // Refusing other control types here lets the else branch below take whatever is not volume as
    // mute.
    if (name == nullptr || (controlType != kMixerControlVolume && controlType != kMixerControlMute)) {
      return false;
    }
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_name(id, name);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_elem_t* element = snd_mixer_find_selem(mixer_.get(), id);
    if (element == nullptr) {
      return false;
    }
    Control found{element, controlType, 0};
    if (controlType == kMixerControlVolume) {
      long minimum = 0;
      long maximum = 0;
      if (snd_mixer_selem_has_playback_volume(element) == 0 ||
          snd_mixer_selem_get_playback_volume_range(element, &minimum, &maximum) < 0 || maximum < minimum) {
        return false;
      }
      // The span in unsigned arithmetic, which cannot overflow; wider than 32 bits it has no Windows form.
      const unsigned long span = static_cast<unsigned long>(maximum) - static_cast<unsigned long>(minimum);
      if (span > std::numeric_limits<std::uint32_t>::max()) {
        return false;
      }
      // A range of -10239 to 400, for example, keeps -10239 as minimum and 10639 as span.
      found.minimum = minimum;
      found.span = static_cast<std::uint32_t>(span);
    } else if (snd_mixer_selem_has_playback_switch(element) == 0) {
      return false;
    }
    controls_.push_back(found);
    // The id is the entry's index. Entries are never removed, so an id stays valid as long as this
    // object, and finding the same control twice gives two ids.
    control.id = static_cast<std::uint32_t>(controls_.size() - 1);
    control.minimum = 0;
    control.maximum = controlType == kMixerControlVolume ? found.span : 1;
    return true;
  }

  bool ReadControl(std::uint32_t controlId, std::uint32_t& value) override {
    if (controlId >= controls_.size()) {
      return false;
    }
    const Control& control = controls_[controlId];
    if (control.type == kMixerControlMute) {
      int on = 0;
      if (snd_mixer_selem_get_playback_switch(control.element, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0) {
        return false;
      }
      value = on != 0 ? 0 : 1;
      return true;
    }
    long volume = 0;
    if (snd_mixer_selem_get_playback_volume(control.element, SND_MIXER_SCHN_FRONT_LEFT, &volume) < 0) {
      return false;
    }
    // A driver's value outside its own range is held to it.
    const unsigned long offset = volume <= control.minimum
                                     ? 0
                                     : static_cast<unsigned long>(volume) - static_cast<unsigned long>(control.minimum);
    // With minimum -10239 and span 10639, a volume of -239 reads as 10000, 500 as 10639 and -11000
    // as 0.
    value = offset > control.span ? control.span : static_cast<std::uint32_t>(offset);
    return true;
  }

 private:
  struct Control {
    snd_mixer_elem_t* element;
    std::uint32_t type;
    // The raw volume that reads as 0; for a mute control this and span stay 0 and go unread.
    long minimum;
    std::uint32_t span = 0;
  };

  MixerHandle mixer_;
  // Indexed by control id; the elements belong to the mixer.
  std::vector<Control> controls_;
};

}  // namespace

std::unique_ptr<SystemMixer> OpenAlsaSystemMixer(int device) {
  if (device != 0) {
    return nullptr;
  }
  snd_mixer_t* raw = nullptr;
  if (snd_mixer_open(&raw, 0) < 0) {
    return nullptr;
  }
  // Owned from here on, so a failed step below closes the mixer. Loading comes last because it
  // fills in the elements of the attached card through the registered simple element class.
  MixerHandle mixer(raw);
  if (snd_mixer_attach(mixer.get(), "default") < 0 || snd_mixer_selem_register(mixer.get(), nullptr, nullptr) < 0 ||
      snd_mixer_load(mixer.get()) < 0) {
    return nullptr;
  }
  return std::make_unique<AlsaSystemMixer>(std::move(mixer));
}

}  // namespace platform
