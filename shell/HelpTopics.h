// The help texts a window shows: its main text (the "ayuda" command), the
// further texts of its help menu, and the caption of its help window.
//
// Invariants:
//   Main() names the window kind's main help text ("DEFHELP" until the kind
//   names its own);
//   Topic(i) is the text of help command kCmHelpFirst + i, i in
//   0..kHelpNameCount-1; an empty name shows nothing;
//   an empty Title() gives the help window the program's own caption.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>

inline constexpr int kHelpNameCount = 13;  // further help names beside the main one

// The topics a plot window's equation dialogs open: the page of its
// "&Ecua" menu (help command kCmHelpFirst + 1) and of a mapping window's
// "&Map" menu (kCmHelpFirst + 9).
inline constexpr std::size_t kEquationsTopic = 1;
inline constexpr std::size_t kMappingsTopic = 9;

class HelpTopics {
 public:
  using Topics = std::array<std::string, kHelpNameCount>;

  const std::string& Main() const { return main_; }
  void SetMain(std::string name) { main_ = std::move(name); }

  const Topics& All() const { return topics_; }
  const std::string& Topic(std::size_t i) const { return topics_[i]; }
  void SetTopic(std::size_t i, std::string name) { topics_[i] = std::move(name); }
  // Every topic := `name`.
  void SetAll(const std::string& name) { topics_.fill(name); }

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

 private:
  std::string main_ = "DEFHELP";
  Topics topics_;
  std::string title_;
};
