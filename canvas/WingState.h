// Small parts of a world window's state beside its view: the export
// settings, the point markers, the validity of the back buffers and the
// steps of the view commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "canvas/ExportWriter.h"

// What an export writes besides the picture, and which export runs. At most
// one format runs at a time; the window sets it only while its writer is
// held (TQUIWing::RunExport).
class ExportSettings {
 public:
  bool PicTeX() const { return running_ == ExportWriter::Format::PicTeX; }
  bool Eps() const { return running_ == ExportWriter::Format::Eps; }
  bool Svg() const { return running_ == ExportWriter::Format::Svg; }
  bool Any() const { return running_.has_value(); }
  void SetRunning(ExportWriter::Format format, bool on) {
    if (on)
      running_ = format;
    else if (running_ == format)
      running_.reset();
  }
  // The SVG picture's title and the EPS creator; the plot windows name
  // themselves here before an export.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  const std::string& Creator() const { return creator_; }
  void SetCreator(std::string creator) { creator_ = std::move(creator); }
  // PicTeX settings kept from one export to the next.
  std::int32_t TexStyle() const { return texStyle_; }
  void SetTexStyle(std::int32_t style) { texStyle_ = style; }
  long double TexWidthCm() const { return texWidthCm_; }
  void SetTexWidthCm(long double cm) { texWidthCm_ = cm; }

 private:
  std::optional<ExportWriter::Format> running_;
  std::string title_;
  std::string creator_;
  std::int32_t texStyle_ = 0;
  long double texWidthCm_ = 8.0L;
};

// The size of the point markers: the user's step and its size in pixels on
// the device being painted (TQUIWing::SetMarkerPixelSize).
class MarkerSettings {
 public:
  std::int16_t Step() const { return step_; }
  void SetStep(std::int16_t step) { step_ = step; }
  std::int32_t PixelSize() const { return pixelSize_; }
  void SetPixelSize(std::int32_t pixels) { pixelSize_ = pixels; }

 private:
  std::int16_t step_ = 2;
  std::int32_t pixelSize_ = 2;
};

// Validity of the two back buffers: the composite (picture with overlays)
// and the base (axes, grid and examples). Clearing one makes the next paint
// redraw that layer; the paint sets them again. The view and axes flags say
// why the base must be redrawn.
class PaintLayers {
 public:
  bool CompositeValid() const { return compositeValid_; }
  void SetCompositeValid(bool valid) { compositeValid_ = valid; }
  bool BaseValid() const { return baseValid_; }
  void SetBaseValid(bool valid) { baseValid_ = valid; }
  bool ViewUnchanged() const { return viewUnchanged_; }
  void SetViewUnchanged(bool unchanged) { viewUnchanged_ = unchanged; }
  bool AxesDirty() const { return axesDirty_; }
  void SetAxesDirty(bool dirty) { axesDirty_ = dirty; }

 private:
  bool compositeValid_ = false;
  bool baseValid_ = false;
  bool viewUnchanged_ = false;
  bool axesDirty_ = false;
};

// The zoom factor and the scroll step (a fraction of the view's width) of
// the view commands; the dialogs accept only positive values.
class ViewSteps {
 public:
  static constexpr long double kDefaultZoomFactor = 1.01L;
  static constexpr long double kDefaultScrollStep = 0.01L;

  long double ZoomFactor() const { return zoomFactor_; }
  void SetZoomFactor(long double f) { zoomFactor_ = f; }
  long double ScrollStep() const { return scrollStep_; }
  void SetScrollStep(long double s) { scrollStep_ = s; }

 private:
  long double zoomFactor_ = kDefaultZoomFactor;
  long double scrollStep_ = kDefaultScrollStep;
};
