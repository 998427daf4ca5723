#pragma once

#include <memory>

#include "02-base/fs/CFile.h"
#include "08-media/source/AudioSource.h"

struct OggVorbis_File;

// An Ogg Vorbis file decoded by vorbisfile, which reads it through a CFile (disk or the folder's pack). The PCM is
// 16-bit little-endian with the stream's channels and rate. A file whose headers vorbisfile would build into a crash
// or at a cost no sound is worth (CheckOggVorbisHeaders) is refused as no Vorbis stream before vorbisfile reads it;
// so is a chain whose links differ in channels or rate, which one format would play garbled.
class COggVorbisSource : public CAudioSource {
 public:
  enum : int { kCannotOpen = 500, kNotVorbis = 501 };

  COggVorbisSource();
  ~COggVorbisSource() override;

  int Open(const CPath& path) override;
  bool Rewind() override;
  // Decodes until the destination is full, the data ends (read status 0) or the decoder fails (read status = its
  // negative result).
  std::size_t Read(std::span<std::uint8_t> destination) override;
  // To the sample frame holding the byte; the position moves only when the decoder could seek there.
  void Seek(std::uint64_t position) override;

 private:
  void Close();

  CFile file_;
  std::unique_ptr<OggVorbis_File> decoder_;
};
