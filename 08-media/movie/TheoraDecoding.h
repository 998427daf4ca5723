#pragma once

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>

class CFile;

// One set of Ogg and Theora decoding state over a movie file: the sync layer fed from the file in 4096-byte pieces,
// the Theora stream found among the beginning-of-stream pages, its three headers and a decoder. Reading positions
// are the file's own (within its content, so a pack entry reads like a disk file).
class CTheoraDecoding {
 public:
  static constexpr int kReadSize = 4096;

  explicit CTheoraDecoding(CFile& file);
  ~CTheoraDecoding();
  CTheoraDecoding(const CTheoraDecoding&) = delete;
  CTheoraDecoding& operator=(const CTheoraDecoding&) = delete;

  // Finds the Theora stream and takes its three headers; then starts the decoder (post-processing off) and moves
  // the pages already read into the stream. False when there is no Theora stream, a header is damaged, the file
  // ends before the third header or the coded frame is past the bound of movie frames (IsVideoFrameSizeTaken: a
  // frame costs its decoder about nine bytes a pixel).
  bool Start();

  // Reads the next piece of the file into the sync layer: the bytes read.
  int ReadMore();
  bool AtEnd() const;
  // Moves every page the sync layer holds into the Theora stream.
  void QueuePages();
  // Decodes the next frame (only key frames when asked): false at the end of the input.
  bool NextFrame(bool keyFramesOnly);
  // Starts decoding afresh at a byte offset of the file; the stream and its headers stay known.
  void ResetAt(std::int64_t offset);
  // The time of the decoder's last frame in seconds.
  double GetFrameTime() { return GetGranuleTime(decoder_.granulepos); }
  // The time in seconds at the end of the frame a granule position names.
  double GetGranuleTime(std::int64_t granule) { return theora_granule_time(&decoder_, granule); }
  // The granule position of the last page of the Theora stream that carries one (-1 when none does), read from the
  // file's end backwards without decoding anything. Moves the file's read position.
  std::int64_t FindLastGranule();

  // The next packet of the Theora stream into the packet (granule positions handed to the decoder): false when the
  // stream holds no whole packet yet.
  bool NextPacket(ogg_packet& packet);
  // True when the decoder took the packet as a frame.
  bool DecodePacket(ogg_packet& packet) { return theora_decode_packetin(&decoder_, &packet) == 0; }
  void SetPostProcessingLevel(int level);

  theora_state& Decoder() { return decoder_; }
  const theora_info& Info() const { return info_; }
  bool HasStream() const { return headerCount_ > 0; }

 private:
  bool FindStream();
  bool TakeHeaders();
  void PassGranule(const ogg_packet& packet);

  CFile& file_;
  ogg_sync_state sync_{};
  ogg_stream_state stream_{};
  theora_info info_{};
  theora_comment comment_{};
  theora_state decoder_{};
  int headerCount_ = 0;
  bool streamMade_ = false;
  bool decoderMade_ = false;
  int maxPostProcessing_ = 0;
};
