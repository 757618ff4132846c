// The table-of-values window of a plot window: the table of one example
// (or of one start point of it), built into a text of up to 1,000,000
// characters and shown one section of at most 30,000 characters at a time.
// "Siguiente ejemplo" walks through the examples and their start points.
//
// The whole table stays in the window apart from the editor: the editor
// only ever holds the current section, and saving writes the whole table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/TTextWin.h"
#include "shell/TableText.h"

class TableTextHost;

inline constexpr int kCmNextExample = 745;
inline constexpr int kCmTableParams = 758;
inline constexpr int kCmSectionBack = 843;
inline constexpr int kCmSectionJump = 845;
inline constexpr int kCmSectionForward = 743;

class TTableWin : public TTextWin {
  KV_DECLARE_COMMANDS(TTableWin, TTextWin);

 public:
  static constexpr std::size_t kSectionLength = 30000;
  static constexpr int kSectionPopup = 3;  // "&Sección", fourth on the menu bar
  static constexpr int kTableFontSlot = 6;
  static constexpr int kFieldWidthExtra = 5;  // field width = decimals + 5 at construction
  static constexpr int kJumpBufferSize = 30;
  static constexpr int kParamsTextLength = 30;
  static constexpr int kStrTable = 136;          // "tabla"
  static constexpr int kStrNoTable = 137;        // "no hay tabla para este ejemplo"
  static constexpr int kStrModifiedEuler = 180;  // "Euler modificado"
  static constexpr int kStrSection = 342;        // "sección"
  static constexpr int kStrInput = 5;            // "input"

  // `host` (the plot window) outlives the table window and is its parent.
  TTableWin(TableTextHost& host, int fontSlot = kTableFontSlot);

  // Makes example `index` current with its first start point (or the given
  // one), then the plot window calls Rebuild.
  void SetExample(int index, int startPoint = 0);
  // Builds the table of the current example and shows its first section.
  void Rebuild();
  void ShowText() override;
  void FormatChanged() override { Rebuild(); }
  bool WriteDocument() override;

  // True when the current example has no table.
  bool HasNoTable() const;
  static bool HasStartPoints(int kind);
  // Cuts the table into sections of whole lines and makes the first current.
  void Paginate();
  void UpdateTitle();
  void StepToNext();

  // ---- state
  // The example shown, its kind, and the start point of its table (the
  // index in the example's start-point list, -1 none); SetExample sets them.
  int ExampleIndex() const { return exampleIndex_; }
  int ExampleKind() const { return exampleKind_; }
  int StartPoint() const { return startPoint_; }
  // The section shown (0..SectionCount()-1, 0 when there is none).
  int CurrentSection() const { return currentSection_; }
  int SectionCount() const { return static_cast<int>(sections_.size()); }
  // The whole table and the text of one section.
  const std::string& TableText() const { return table_.Text(); }
  std::string SectionText(int section) const;
  TableFormat Format() const;

 protected:
  void CmNextExample();
  void CmParams();
  void CmSectionBack();
  void CmSectionJump();
  void CmSectionForward();
  void CeParams(platform::CommandEnabler& ce);
  void CeSectionBack(platform::CommandEnabler& ce);
  void CeSectionJump(platform::CommandEnabler& ce);
  void CeSectionForward(platform::CommandEnabler& ce);
  void CeOpen(platform::CommandEnabler& ce);

 private:
  ExmpRec* CurrentExample() const;
  // Brings the example index, kind and start point back to what the inventory holds.
  void Revalidate();
  void BuildText();
  void ShowSection(int section);

  TableTextHost& host_;
  TableBuffer table_;
  std::vector<std::size_t> sections_;  // start of each section in the table text
  int exampleIndex_ = 0;
  int exampleKind_ = 0;
  int startPoint_ = -1;
  int currentSection_ = 0;
};
