#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Text helpers over Shift-JIS strings. Every walk steps over two-byte characters as units, so a trail byte is never
// taken for '/', '\\' or a separator. Positions are byte indexes; searches give -1 when nothing is found.

constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// The lead bytes of the kanji rows (0x88 onwards): the line breaker and the glyph output treat them apart.
inline bool IsKanjiLead(unsigned char c) { return (c >= 0x88 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Bytes of the character starting at pos (1 or 2; a lead byte in the last position counts as one).
inline std::size_t CharLengthAt(const std::string& text, std::size_t pos) {
  return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

int CountChars(const std::string& text);
std::string GetCharAt(const std::string& text, int index);
std::string GetLastChar(const std::string& text);
std::string CharCodeToString(std::uint16_t code);
int ReadChar(const std::string& text, int pos, char out[3]);
int ReadCharCode(const std::string& text, int pos, std::uint16_t& code);
std::string StringFromChars(const std::uint16_t* chars);
bool StringEquals(const std::string& text, const std::uint16_t* chars);

int FindChar(char c, const std::string& text);
int FindCharFrom(int start, char c, const std::string& text);
int FindLastChar(const std::string& text, char c);
int FindString(const std::string& text, const std::string& pattern, int start);

int RoundToInt(double x);
bool ParseUInt(const std::string& text, int& value);
bool ParseUInt64(const std::string& text, std::int64_t& value);
bool ParseUIntChecked(const std::string& text, int& value);
bool ParseUIntC(const char* text, int& value);
bool ParseFraction(const std::string& text, double& value);

// printf-style into the caller's buffer; a text that does not fit is cut and terminated. Returns the formatter's
// result (negative when cut). The format is always a constant of the program, never data text.
int FormatText(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// printf-style into a 4,096-byte buffer; a longer result is cut to 4,095 bytes.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string IntToString(int value);

void SplitString(const std::string& text, char separator, std::vector<std::string>& pieces);
void SplitStringTo(const std::string& text, char separator, std::set<std::string>& pieces);
void SplitChars(const std::string& text, std::set<std::string>& chars);
std::string JoinStrings(const std::vector<std::string>& items, const std::string& separator);
void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);
