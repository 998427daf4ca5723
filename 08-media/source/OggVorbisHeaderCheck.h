#pragma once

class CFile;

// What vorbisfile may be given of an Ogg file. It reads a setup header wherever a link of the file begins: the first
// at the start, and when the file's last page belongs to none of the streams that begin there (a chain of files, or
// damage), those of the later links it looks for by bisection. The first link's headers must be whole and pass
// CheckVorbisSetupHeader; a file of several links must be a plain sequence of pages, each link's headers whole and
// passing, and together they must cost no more than one header's bounds or a value for each byte of the file.
enum class OggVorbisHeaders {
  kRefused,
  // The headers at the start are the only ones vorbisfile reads: it must find a single link.
  kOneLink,
  // The file is a chain whose every link passed.
  kEveryLink,
};

// Reads the file from its start (the position afterwards is anywhere).
OggVorbisHeaders CheckOggVorbisHeaders(CFile& file);
