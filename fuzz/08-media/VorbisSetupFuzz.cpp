// Vorbis setup headers from outside, as the check that stands before the decoding library reads them. A header the
// check lets through must build in the library (a book it fails to build half-way leaves the books after it empty,
// and the next decode divides by their sizes) and decode. The first byte gives the channels (1 to 8, the low three
// bits) and the block sizes (64 to 512 samples for the short block, up to eight times that for the long one); the
// rest is the setup header, whose bytes are decoded as audio packets afterwards too.
#include <vorbis/codec.h>

#include <cstdint>
#include <span>
#include <vector>

#include "08-media/source/VorbisSetupHeader.h"

namespace {

// The identification and comment headers of a stream of those channels and block sizes.
std::vector<std::uint8_t> VorbisSetupFuzzId(int channels, int shortBits, int longBits) {
  std::vector<std::uint8_t> id{1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, static_cast<std::uint8_t>(channels)};
  const std::uint8_t rate[] = {0x44, 0xAC, 0, 0};
  id.insert(id.end(), rate, rate + 4);
  id.insert(id.end(), 12, 0);
  id.push_back(static_cast<std::uint8_t>(shortBits | longBits << 4));
  id.push_back(1);
  return id;
}

const std::vector<std::uint8_t> kVorbisSetupFuzzComment{3, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 0, 0, 0, 0, 1};

ogg_packet VorbisSetupFuzzPacket(std::span<const std::uint8_t> bytes, long number) {
  ogg_packet packet{};
  packet.packet = const_cast<unsigned char*>(bytes.data());
  packet.bytes = static_cast<long>(bytes.size());
  packet.b_o_s = number == 0 ? 1 : 0;
  packet.granulepos = -1;
  packet.packetno = number;
  return packet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const int channels = 1 + (data[0] & 7);
  const int shortBits = 6 + ((data[0] >> 3) & 3);
  const int longBits = shortBits + ((data[0] >> 5) & 3);
  const std::span<const std::uint8_t> setup(data + 1, size - 1);
  VorbisSetupCost cost;
  if (!CheckVorbisSetupHeader(setup, channels, cost)) {
    return 0;
  }
  vorbis_info info;
  vorbis_comment comment;
  vorbis_info_init(&info);
  vorbis_comment_init(&comment);
  const std::vector<std::uint8_t> id = VorbisSetupFuzzId(channels, shortBits, longBits);
  ogg_packet idPacket = VorbisSetupFuzzPacket(id, 0);
  ogg_packet commentPacket = VorbisSetupFuzzPacket(kVorbisSetupFuzzComment, 1);
  ogg_packet setupPacket = VorbisSetupFuzzPacket(setup, 2);
  // The library may still refuse a header the check takes (it counts whole bytes where the check counts bits),
  // which is safe; once it took one, it must build it.
  if (vorbis_synthesis_headerin(&info, &comment, &idPacket) == 0 &&
      vorbis_synthesis_headerin(&info, &comment, &commentPacket) == 0 &&
      vorbis_synthesis_headerin(&info, &comment, &setupPacket) == 0) {
    vorbis_dsp_state dsp;
    if (vorbis_synthesis_init(&dsp, &info) != 0) {
      __builtin_trap();
    }
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    // Audio packets: pieces of the header with the audio bit cleared.
    for (std::size_t start = 0; start < setup.size(); start += 97) {
      std::vector<std::uint8_t> audio(setup.begin() + static_cast<std::ptrdiff_t>(start), setup.end());
      audio[0] &= 0xFE;
      ogg_packet packet = VorbisSetupFuzzPacket(audio, static_cast<long>(3 + start));
      if (vorbis_synthesis(&block, &packet) == 0 && vorbis_synthesis_blockin(&dsp, &block) == 0) {
        float** pcm = nullptr;
        vorbis_synthesis_read(&dsp, vorbis_synthesis_pcmout(&dsp, &pcm));
      }
    }
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
  }
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return 0;
}
