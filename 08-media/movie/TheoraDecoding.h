#pragma once

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>
#include <vector>

class CFile;

// One set of Ogg and Theora decoding state over a movie file: the sync layer fed from the file in 4096-byte pieces,
// the Theora stream found among the beginning-of-stream pages, its three headers and a decoder. Reading positions
// are the file's own (within its content, so a pack entry reads like a disk file).
//
// The stream's packets are taken a page at a time, each with the index of the frame it carries (from the granule
// position of the page it ends on) and the place of the page it begins on, so that a seek finds its frame by reading
// pages and lands on it without decoding anything but the frames from its key frame on.
class CTheoraDecoding {
 public:
  static constexpr int kReadSize = 4096;

  explicit CTheoraDecoding(CFile& file);
  ~CTheoraDecoding();
  CTheoraDecoding(const CTheoraDecoding&) = delete;
  CTheoraDecoding& operator=(const CTheoraDecoding&) = delete;

  // Finds the Theora stream and takes its three headers; then starts the decoder (post-processing off) and reads on
  // from the file's start. False when there is no Theora stream, a header is damaged, the file ends before the third
  // header or the coded frame is past the bound of movie frames (IsVideoFrameSizeTaken: a frame costs its decoder
  // about nine bytes a pixel).
  bool Start();

  // The next frame packet of the Theora stream (granule positions handed to the decoder), reading the file as far as
  // needed: false at the end of the input. The packet's bytes stay valid until the next call.
  bool NextPacket(ogg_packet& packet);
  // True when the decoder took the packet as a frame.
  bool DecodePacket(ogg_packet& packet) { return theora_decode_packetin(&decoder_, &packet) == 0; }
  void SetPostProcessingLevel(int level);

  // Positions decoding at a frame (a frame index, from 0): the frames from the last key frame at or before it are
  // decoded up to the one before it, and the next packet is the frame's own. The decoder stays. False when the
  // stream has no frame at or after it.
  bool SeekToFrame(std::int64_t frame);

  // The time in seconds at the end of the frame a granule position names.
  double GetGranuleTime(std::int64_t granule) { return theora_granule_time(&decoder_, granule); }
  // The index of the frame a granule position names.
  std::int64_t GetGranuleFrame(std::int64_t granule) { return theora_granule_frame(&decoder_, granule); }
  // The granule position of the last page of the Theora stream that carries one (-1 when none does), read from the
  // file's end backwards without decoding anything. Moves the file's read position.
  std::int64_t FindLastGranule();

  theora_state& Decoder() { return decoder_; }
  const theora_info& Info() const { return info_; }
  bool HasStream() const { return headerCount_ > 0; }

 private:
  // A packet taken from a page, its bytes in the stream's storage until the next page goes in.
  struct PagePacket {
    ogg_packet packet;
    // The frame it carries; -1 when no granule position told it.
    std::int64_t frame;
    // Where the page it begins on starts in the file.
    std::int64_t start;
  };
  // The first page of the stream with a granule position that begins at or after an offset.
  struct PageMark {
    // The last frame that ends on the page, and the key frame it is decoded from.
    std::int64_t frame;
    std::int64_t keyFrame;
  };

  bool FindStream();
  bool TakeHeaders();
  // Reads the next piece of the file into the sync layer: the bytes read.
  int ReadMore();
  // Starts reading afresh at a byte offset of the file: the sync layer and the stream are emptied (the headers stay
  // known, and so does the decoder).
  void ReadFrom(std::int64_t offset);
  // The next page of the file (its start in `at`): false at the end of the input, or when none begins before the
  // limit.
  bool NextPage(ogg_page& page, std::int64_t& at, std::int64_t limit = INT64_MAX);
  // Puts the next page of the Theora stream into it and takes the frame packets that end on it: false at the end.
  bool TakePage();
  // The packet NextPacket gives next, left in place: null at the end of the input.
  PagePacket* PeekPacket();
  void PassGranule(const ogg_packet& packet);
  // The frame of the first page with a granule position that begins in [offset, limit); none when the input ends
  // or reaches the limit first.
  bool MarkAt(std::int64_t offset, std::int64_t limit, PageMark& mark);
  // An offset from which the stream's packets of every frame after `frame` are read whole, and whose first page with
  // a granule position names a frame at most `frame` where one does (within kSeekSpan bytes of the last such).
  std::int64_t OffsetBefore(std::int64_t frame);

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
  // Where in the file the next byte the sync layer gives out lies.
  std::int64_t syncAt_ = 0;
  // The packets of the page last put in, and the next of them to give out.
  std::vector<PagePacket> pagePackets_;
  std::size_t nextPacket_ = 0;
  // Where the page lies on which the packet still unfinished at the end of the last page began (-1: none, or not
  // read since reading started).
  std::int64_t unfinishedStart_ = -1;
  // The frame of the last packet given a frame (-1 none).
  std::int64_t lastFrame_ = -1;
};
