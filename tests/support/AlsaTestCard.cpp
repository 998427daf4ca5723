// A sound card for the tests, made of nothing but controls: an ALSA control plug-in (type "moonquill_test_card")
// whose elements come from its configuration, so that the mixer is read through ALSA's own simple-mixer layer on a
// machine without sound hardware. ALSA loads it from the library named in the test's configuration:
//
//   ctl_type.moonquill_test_card { lib "/path/to/libmq_test_alsa_card.so" }
//   ctl.!default {
//     type moonquill_test_card
//     controls {
//       a { name "Master Playback Volume" min 0 max 65535 value 32767 }   # an integer element (min and max given)
//       b { name "Master Playback Switch" value 0 }                       # a boolean element
//     }
//   }
//
// Every element has two channels holding the value; writes are refused.
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The defaults describe a boolean element that is off: range 0 to 1, value 0.
struct TestElement {
  std::string name;
  bool integer = false;
  long minimum = 0;
  long maximum = 1;
  long value = 0;
};

// The ext lies inside the card and its private_data points back to the card, so both live and die
// together.
struct TestCard {
  snd_ctl_ext_t ext{};
  std::vector<TestElement> elements;
};

constexpr unsigned int kChannels = 2;

// Relies on private_data, which the open function sets before it creates the control.
TestCard& CardOf(snd_ctl_ext_t* ext) { return *static_cast<TestCard*>(ext->private_data); }

// Frees the card made by the open function; ext is part of it and mustn't be touched afterwards.
void Close(snd_ctl_ext_t* ext) { delete &CardOf(ext); }

int ElementCount(snd_ctl_ext_t* ext) { return static_cast<int>(CardOf(ext).elements.size()); }

int ElementList(snd_ctl_ext_t* ext, unsigned int offset, snd_ctl_elem_id_t* id) {
  const TestCard& card = CardOf(ext);
  if (offset >= card.elements.size()) {
    return -EINVAL;
  }
  snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
  snd_ctl_elem_id_set_name(id, card.elements[offset].name.c_str());
  return 0;
}

// The key returned is the element's index in the vector, which the callbacks below take back as
// their key.
snd_ctl_ext_key_t FindElement(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id) {
  const TestCard& card = CardOf(ext);
  const unsigned int numid = snd_ctl_elem_id_get_numid(id);
  // Numids count from 1, and 0 means none is given. With three elements, numid 2 gives key 1,
  // while 0 or 4 falls through to the search by name, where the first of equal names wins.
  if (numid > 0 && numid <= card.elements.size()) {
    return numid - 1;
  }
  const char* name = snd_ctl_elem_id_get_name(id);
  for (std::size_t i = 0; i < card.elements.size(); ++i) {
    if (card.elements[i].name == name) {
      return i;
    }
  }
  return SND_CTL_EXT_KEY_NOT_FOUND;
}

int GetAttribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned int* access, unsigned int* count) {
  const TestCard& card = CardOf(ext);
  // Also catches the not-found key, which is the largest value of its type.
  if (key >= card.elements.size()) {
    return -EINVAL;
  }
  *type = card.elements[key].integer ? SND_CTL_ELEM_TYPE_INTEGER : SND_CTL_ELEM_TYPE_BOOLEAN;
  *access = SND_CTL_EXT_ACCESS_READ;
  *count = kChannels;
  return 0;
}

// A boolean element answers with its default range of 0 to 1.
int GetIntegerInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* minimum, long* maximum, long* step) {
  const TestCard& card = CardOf(ext);
  if (key >= card.elements.size()) {
    return -EINVAL;
  }
  *minimum = card.elements[key].minimum;
  *maximum = card.elements[key].maximum;
  *step = 0;
  return 0;
}

int ReadInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* values) {
  const TestCard& card = CardOf(ext);
  if (key >= card.elements.size()) {
    return -EINVAL;
  }
  // Fills as many values as GetAttribute reports for the count, so the two must keep using the
  // same constant.
  for (unsigned int channel = 0; channel < kChannels; ++channel) {
    values[channel] = card.elements[key].value;
  }
  return 0;
}

int WriteInteger(snd_ctl_ext_t*, snd_ctl_ext_key_t, long*) { return -EPERM; }

// Reports that no event is waiting; the values don't change once the card is loaded.
int ReadEvent(snd_ctl_ext_t*, snd_ctl_elem_id_t*, unsigned int*) { return -EAGAIN; }

// Callbacks not named here stay null. The table is static because each card's ext keeps a pointer
// to it.
const snd_ctl_ext_callback_t kCallbacks = [] {
  snd_ctl_ext_callback_t callbacks{};
  callbacks.close = Close;
  callbacks.elem_count = ElementCount;
  callbacks.elem_list = ElementList;
  callbacks.find_elem = FindElement;
  callbacks.get_attribute = GetAttribute;
  callbacks.get_integer_info = GetIntegerInfo;
  callbacks.read_integer = ReadInteger;
  callbacks.write_integer = WriteInteger;
  callbacks.read_event = ReadEvent;
  return callbacks;
}();

// One element of the "controls" compound; false when it is malformed.
bool ReadElement(snd_config_t* node, TestElement& element) {
  // The fields may come in any order, so these flags record which were given and the verdict waits
  // for the end.
  bool named = false;
  bool hasMinimum = false;
  bool hasMaximum = false;
  snd_config_iterator_t i;
  snd_config_iterator_t next;
  snd_config_for_each(i, next, node) {
    snd_config_t* field = snd_config_iterator_entry(i);
    const char* id = nullptr;
    if (snd_config_get_id(field, &id) < 0) {
      return false;
    }
    const std::string key = id;
    // The name is the one text field. Anything else must read as an integer, so an unknown field
    // fails either at that read or in the last branch.
    if (key == "name") {
      const char* text = nullptr;
      if (snd_config_get_string(field, &text) < 0) {
        return false;
      }
      element.name = text;
      named = true;
      continue;
    }
    long number = 0;
    if (snd_config_get_integer(field, &number) < 0) {
      return false;
    }
    if (key == "min") {
      element.minimum = number;
      hasMinimum = true;
    } else if (key == "max") {
      element.maximum = number;
      hasMaximum = true;
    } else if (key == "value") {
      element.value = number;
    } else {
      return false;
    }
  }
  element.integer = hasMinimum && hasMaximum;
  // A name with both min and max makes an integer element, a name with neither a boolean one; only
  // one of the two limits, or no name, is refused.
  return named && hasMinimum == hasMaximum;
}

}  // namespace

extern "C" SND_CTL_PLUGIN_DEFINE_FUNC(moonquill_test_card) {
  (void)root;
  // Until the control is created this function owns the card, so each failing return deletes it
  // first; afterwards Close does.
  auto* card = new TestCard;
  snd_config_iterator_t i;
  snd_config_iterator_t next;
  snd_config_for_each(i, next, conf) {
    snd_config_t* node = snd_config_iterator_entry(i);
    const char* id = nullptr;
    if (snd_config_get_id(node, &id) < 0) {
      continue;
    }
    if (std::strcmp(id, "comment") == 0 || std::strcmp(id, "type") == 0 || std::strcmp(id, "hint") == 0) {
      continue;
    }
    // An unknown key makes the open fail, so a misspelled "controls" can't pass as a card without
    // elements.
    if (std::strcmp(id, "controls") != 0) {
      delete card;
      return -EINVAL;
    }
    snd_config_iterator_t j;
    snd_config_iterator_t after;
    snd_config_for_each(j, after, node) {
      TestElement element;
      if (!ReadElement(snd_config_iterator_entry(j), element)) {
        delete card;
        return -EINVAL;
      }
      card->elements.push_back(element);
    }
  }
  snd_ctl_ext_t& ext = card->ext;
  ext.version = SND_CTL_EXT_VERSION;
  ext.card_idx = 0;
  // These fields are arrays of fixed size and strcpy checks no length, so a longer text must still
  // fit with its closing zero.
  std::strcpy(ext.id, "MoonquillTest");
  std::strcpy(ext.driver, "moonquill");
  std::strcpy(ext.name, "Moonquill test card");
  std::strcpy(ext.longname, "Moonquill test card (controls only)");
  std::strcpy(ext.mixername, "Moonquill test mixer");
  // There is no descriptor to poll, in keeping with ReadEvent, which has no events to give.
  ext.poll_fd = -1;
  ext.callback = &kCallbacks;
  ext.private_data = card;
  // The version, callbacks and private_data must be in place before this call. When it fails there
  // is no handle through which Close could run, so the card is deleted here.
  const int error = snd_ctl_ext_create(&ext, name, mode);
  if (error < 0) {
    delete card;
    return error;
  }
  *handlep = ext.handle;
  return 0;
}

extern "C" {
// Exports the version symbol ALSA looks for beside the open function; the name must match the one
// given to the definition above.
SND_CTL_PLUGIN_SYMBOL(moonquill_test_card)
}
