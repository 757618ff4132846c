// Control ids shared by the generic dialog templates.
#pragma once

inline constexpr int kIdPrompt1 = 231;  // static: message or first prompt
inline constexpr int kIdPrompt2 = 232;  // static: second prompt
inline constexpr int kIdEdit1 = 211;    // first edit; edit k is 210 + k
inline constexpr int kIdEdit2 = 212;
inline constexpr int kIdCheck1 = 271;
inline constexpr int kIdCheck2 = 272;
inline constexpr int kIdYesButton = 88;  // "&si", ends with 6
inline constexpr int kIdNoButton = 89;   // "&no", ends with 7
