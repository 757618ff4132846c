#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small string helpers for the system's texts (bytes of the ANSI code page).
// They work on std::string, so no helper can write past a buffer; callers that
// keep a fixed field length cut the result themselves.

// Appends s1..s8 to destination, in that order.
void StrCat8(std::string& destination, std::string_view s1, std::string_view s2 = {}, std::string_view s3 = {},
             std::string_view s4 = {}, std::string_view s5 = {}, std::string_view s6 = {}, std::string_view s7 = {},
             std::string_view s8 = {});

void AppendChar(std::string& text, char c);

// Appends the separator when the path is not empty and does not end in it.
void EnsureTrailingBackslash(std::string& path, char separator = '\\');

// Pads on the left with c up to width characters, or cuts to the first width.
void PadLeft(int width, std::string& text, char c);

// Copy of source with every blank replaced by '-'.
std::string BlanksToDashes(std::string_view source);
void DashesToChar(std::string& text, char c);
void RemoveBlanks(std::string& text);

// The last path component (name and extension); '\\', '/' and a drive ':'
// all end directories. Empty when the path ends in a separator.
std::string FileNamePart(std::string_view path);

// The first count (0..6) comma-terminated fields of text; a field without its
// comma, and every later one, is empty.
inline constexpr int SplitCommaListMax = 6;
std::vector<std::string> SplitCommaList(std::string_view text, int count);
