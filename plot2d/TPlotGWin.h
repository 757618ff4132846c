// The guess-my-equation window: it draws the graph of a hidden random
// equation y = f(x) with its asymptotes, and the user types guesses until
// one matches. Record 0 is the hidden curve, record 1 the last wrong guess.
#pragma once

#include <string>
#include <vector>

#include "plot2d/GuessGenerators.h"
#include "plot2d/TPlotCWin.h"

inline constexpr char kGuessMenu[] = "GUESSMENU";
inline constexpr char kGuessSettingsFile[] = "guess.ini";
inline constexpr int kCmNewGraph = 791;
inline constexpr int kCmTakeGuess = 404;  // the launcher uses 404 too, for opening this window
inline constexpr int kCmAnswer = 806;
inline constexpr int kCmSelectFamilies = 870;
inline constexpr int kCmSelectAll = 119;
inline constexpr int kCmRestart = 871;

class TPlotGWin : public TPlotCWin {
  KV_DECLARE_COMMANDS(TPlotGWin, TPlotCWin);

 public:
  // Colour slots and the repaint codes their changes report.
  static constexpr int kHiddenSlot = 8;
  static constexpr int kAsymptoteSlot = 11;
  static constexpr int kGuessSlot = 13;
  static constexpr int kRepaintHidden = 20;
  static constexpr int kRepaintGuess = 21;
  static constexpr int kRepaintAsymptotes = 22;

  TPlotGWin(platform::Window* parent, const std::string& documentPath);
  ~TPlotGWin() override;

  // A new hidden equation of a family that is on; true when made.
  bool NewGraph();
  // Judges text as a guess and shows the answer in the caption, as the
  // guess command does after its input dialog.
  void TakeGuess(const std::string& text);
  // Whether the compiled guess tree matches the hidden equation.
  bool JudgeGuess(ExprNode* guess);
  // The vertical (1) or horizontal (0) asymptotes.
  void DrawAsymptotes(platform::Dc& dc, int vertical);

  std::uint16_t DrawAll(platform::Dc& dc) override;
  // The whole picture in one pass: background when asked, grid, axes,
  // asymptotes and curves, then the texts over them unless the drawing was
  // stopped. The picture is small, so the screen gets it straight.
  void PaintWindow(platform::Dc& dc, bool erase);
  void PaintClient(platform::Dc& dc) override;
  // True while PaintWindow draws.
  bool PaintingNow() const { return paintingNow_; }
  bool CanClose() override { return true; }
  void EvRepaint(int code) override;

  // The families, option and degrees the player chose.
  guess::Settings& Game() { return game_; }
  const guess::Settings& Game() const { return game_; }
  // The lines x = c (vertical) or y = c drawn with the hidden curve.
  const std::vector<long double>& Asymptotes(bool vertical) const { return vertical ? vertical_ : horizontal_; }
  void SetAsymptotes(std::vector<long double> vertical, std::vector<long double> horizontal);
  // What the caption shows after a guess.
  const std::string& Answer() const { return answer_; }

  void StoreGameSettings();
  void RestoreGameSettings();

 protected:
  void SetupWindow() override;
  void Destroy() override;

  void CmNewGraph();
  void CmGuess();
  void CmAnswer();
  void CmSelectFamilies();
  void CmSelectAll();
  void CmRestart();

 private:
  void InitRecord(std::int16_t i, int slot);
  void ShowAnswer(const std::string& text);

  guess::Settings game_;
  std::vector<long double> vertical_;
  std::vector<long double> horizontal_;
  std::string answer_;
  bool paintingNow_ = false;
};
