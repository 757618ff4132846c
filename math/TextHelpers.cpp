/*
 * Edits, cleans and splits byte strings: the void helpers change the caller's string in place, the
 * others return new strings and leave their input alone. No helper keeps state or calls another,
 * so they can be used in any order.
 */
#include "math/TextHelpers.h"

#include <algorithm>

void StrCat8(std::string& destination, std::string_view s1, std::string_view s2, std::string_view s3,
             std::string_view s4, std::string_view s5, std::string_view s6, std::string_view s7, std::string_view s8) {
  // The views must not point into destination, as an append may reallocate its buffer.
  for (std::string_view s : {s1, s2, s3, s4, s5, s6, s7, s8}) destination.append(s);
}

void AppendChar(std::string& text, char c) { text.push_back(c); }

void EnsureTrailingBackslash(std::string& path, char separator) {
  if (!path.empty() && path.back() != separator) path.push_back(separator);
}

void PadLeft(int width, std::string& text, char c) {
  // A negative width counts as 0 and empties the text; cast directly, it would wrap to a huge
  // size.
  const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
  if (text.size() < w)
    text.insert(0, w - text.size(), c);
  else
    text.resize(w);
}

std::string BlanksToDashes(std::string_view source) {
  std::string out(source);
  std::replace(out.begin(), out.end(), ' ', '-');
  return out;
}

void DashesToChar(std::string& text, char c) { std::replace(text.begin(), text.end(), '-', c); }

void RemoveBlanks(std::string& text) { text.erase(std::remove(text.begin(), text.end(), ' '), text.end()); }

std::string FileNamePart(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::vector<std::string> SplitCommaList(std::string_view text, int count) {
  std::vector<std::string> fields;
  const int n = std::min(count, SplitCommaListMax);
  std::size_t cursor = 0;
  bool exhausted = false;
  for (int k = 0; k < n; ++k) {
    // Once a comma is missing, the rest is dropped: "a,b,c" with count 4 gives "a", "b", "", "".
    const std::size_t comma = exhausted ? std::string_view::npos : text.find(',', cursor);
    if (comma == std::string_view::npos) {
      exhausted = true;
      fields.emplace_back();
      continue;
    }
    fields.emplace_back(text.substr(cursor, comma - cursor));
    cursor = comma + 1;
  }
  return fields;
}
