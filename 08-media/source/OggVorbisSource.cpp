#include "08-media/source/OggVorbisSource.h"

// vorbisfile.h defines its own stdio callbacks unless told not to; the file is read through CFile instead.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>

#include "08-media/source/OggVorbisHeaderCheck.h"

namespace {

std::size_t ReadFromFile(void* destination, std::size_t size, std::size_t count, void* file) {
  if (size != 0 && count > SIZE_MAX / size) {
    return 0;
  }
  return static_cast<CFile*>(file)->Read(size * count, destination);
}

int SeekInFile(void* file, ogg_int64_t offset, int origin) {
  if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) {
    return 0;
  }
  // The stream seeks with a 32-bit offset; anything further is refused rather than cut.
  if (offset < INT32_MIN || offset > INT32_MAX) {
    return -1;
  }
  return static_cast<CFile*>(file)->Seek(static_cast<std::int32_t>(offset), origin);
}

int CloseFile(void* file) {
  static_cast<CFile*>(file)->Close();
  return 0;
}

long TellFile(void* file) { return static_cast<long>(static_cast<CFile*>(file)->Tell()); }

constexpr ov_callbacks kCallbacks{&ReadFromFile, &SeekInFile, &CloseFile, &TellFile};

}  // namespace

COggVorbisSource::COggVorbisSource() = default;

COggVorbisSource::~COggVorbisSource() { Close(); }

void COggVorbisSource::Close() {
  if (decoder_ != nullptr) {
    // Also closes the file through the close callback.
    ov_clear(decoder_.get());
    decoder_.reset();
  }
  file_.Close();
}

int COggVorbisSource::Open(const CPath& path) {
  path_ = path;
  Close();
  if (file_.Open("rb", CPath(path.GetFullPath()), true) != 0) {
    return kCannotOpen;
  }
  // vorbisfile trusts the setup headers it reads: each one it could read is checked first.
  const OggVorbisHeaders headers = CheckOggVorbisHeaders(file_);
  auto decoder = std::make_unique<OggVorbis_File>();
  if (headers == OggVorbisHeaders::kRefused || file_.Seek(0, SEEK_SET) != 0 ||
      ov_open_callbacks(&file_, decoder.get(), nullptr, 0, kCallbacks) != 0) {
    // A failed open leaves the file to its owner.
    file_.Close();
    return kNotVorbis;
  }
  decoder_ = std::move(decoder);
  if (headers == OggVorbisHeaders::kOneLink && ov_streams(decoder_.get()) != 1) {
    Close();
    return kNotVorbis;
  }
  const vorbis_info* info = ov_info(decoder_.get(), -1);
  if (info == nullptr || info->channels <= 0 || info->channels > 255 || info->rate <= 0 || info->rate > INT32_MAX) {
    Close();
    return kNotVorbis;
  }
  // The sound plays in the first link's format: a later link of other channels or another rate would play garbled.
  for (int link = 1; link < ov_streams(decoder_.get()); ++link) {
    const vorbis_info* other = ov_info(decoder_.get(), link);
    if (other == nullptr || other->channels != info->channels || other->rate != info->rate) {
      Close();
      return kNotVorbis;
    }
  }
  platform::WaveFormat format;
  format.formatTag = platform::kWaveFormatPcm;
  format.channels = static_cast<std::uint16_t>(info->channels);
  format.samplesPerSec = static_cast<std::uint32_t>(info->rate);
  format.bitsPerSample = 16;
  format.blockAlign = static_cast<std::uint16_t>(info->channels * 2);
  format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
  format.extraSize = 0;
  const ogg_int64_t frames = ov_pcm_total(decoder_.get(), -1);
  const std::uint64_t total =
      frames > 0 ? std::min<std::uint64_t>(static_cast<std::uint64_t>(frames), UINT64_MAX / format.blockAlign) *
                       format.blockAlign
                 : 0;
  SetFormat(format, total);
  Rewind();
  return 0;
}

bool COggVorbisSource::Rewind() {
  Seek(0);
  position_ = 0;
  return true;
}

std::size_t COggVorbisSource::Read(std::span<std::uint8_t> destination) {
  std::size_t filled = 0;
  if (decoder_ == nullptr) {
    return 0;
  }
  while (filled < destination.size()) {
    int stream = 0;
    const int room = static_cast<int>(std::min<std::size_t>(destination.size() - filled, INT_MAX));
    const long got =
        ov_read(decoder_.get(), reinterpret_cast<char*>(destination.data() + filled), room, 0, 2, 1, &stream);
    if (got == OV_HOLE) {
      // A page lost to damage: the decoder goes on after it, which is what it reports a hole for.
      continue;
    }
    if (got == 0) {
      // The samples of lost pages come as silence at the end, so that the sound keeps the length it states.
      const std::uint64_t reached = position_ + filled;
      const std::size_t silence = static_cast<std::size_t>(
          std::min<std::uint64_t>(destination.size() - filled, GetTotalBytes() - std::min(reached, GetTotalBytes())));
      std::fill_n(destination.data() + filled, silence, std::uint8_t{0});
      filled += silence;
    }
    if (got <= 0) {
      readStatus_ = static_cast<int>(got);
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  position_ += filled;
  return filled;
}

void COggVorbisSource::Seek(std::uint64_t position) {
  if (decoder_ == nullptr || GetBlockAlign() == 0) {
    return;
  }
  const std::uint64_t frame = position / GetBlockAlign();
  if (frame <= static_cast<std::uint64_t>(INT64_MAX) &&
      ov_pcm_seek(decoder_.get(), static_cast<ogg_int64_t>(frame)) == 0) {
    position_ = frame * GetBlockAlign();
  }
}
