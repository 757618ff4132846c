// The pens a plot window gives what it draws next: the line style of the
// next new example (the styles are taken in turn), the width of new
// examples, the colour of trace markers and start points, the width of
// freehand paths, and the option (step count) a new example starts with.
//
// Plain settings: each may take any value its type holds; the users clamp
// a width below one where they draw.
#pragma once

#include <cstdint>

class PenDefaults {
 public:
  // Index of the next new example's line style.
  std::int16_t Line() const { return line_; }
  void SetLine(std::int16_t line) { line_ = line; }
  // The next example takes the next style.
  void AdvanceLine() { ++line_; }
  std::int16_t ExampleWidth() const { return exampleWidth_; }
  void SetExampleWidth(std::int16_t width) { exampleWidth_ = width; }
  // Colour index of trace markers and of new start points.
  std::int16_t Marker() const { return marker_; }
  void SetMarker(std::int16_t colour) { marker_ = colour; }
  // The pen of freehand paths; new examples keep ExampleWidth.
  std::int16_t FreehandWidth() const { return freehandWidth_; }
  void SetFreehandWidth(std::int16_t width) { freehandWidth_ = width; }
  // The step count (option) of a new example.
  std::int16_t ExampleOption() const { return exampleOption_; }
  void SetExampleOption(std::int16_t option) { exampleOption_ = option; }

 private:
  std::int16_t line_ = 0;
  std::int16_t exampleWidth_ = 1;
  std::int16_t marker_ = 0;
  std::int16_t freehandWidth_ = 1;
  std::int16_t exampleOption_ = 50;
};
