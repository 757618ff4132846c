// The range window of a mapping: it has no examples of its own but borrows
// its domain window's, and so draws every one of them through the active
// mapping. It keeps its own view, axes, fonts, colours, notes and freehand
// images; it has no close box and goes with its domain window.
#pragma once

#include <string>

#include "plot2d/TMap2Win.h"

class TRan2Win : public TMap2Win {
 public:
  TRan2Win(platform::Window* parent, const std::string& documentPath);
  ~TRan2Win() override;

  // Links the window to its domain; from now on it draws the domain's
  // examples and evaluates with the domain's variables.
  void AttachDomain(TDom2Win* domain);
  void DetachDomain() override;
  void WithDomainRecords(const std::function<void()>& work) override;
  std::uint16_t DrawAll(platform::Dc& dc) override;
  // The range window's view and settings belong to the domain's document:
  // a change here is asked about as the domain's.
  bool CanClose() override;

 protected:
  void SetupWindow() override;
  void Destroy() override;

 private:
  // Swaps the examples and variables with the domain's (both ways, so a
  // second call gives them back).
  void SwapWithDomain();
  int borrowDepth_ = 0;

 private:
  // The first drawing widens the view by 2 %.
  bool enlargeOnFirstDraw_ = false;
};
