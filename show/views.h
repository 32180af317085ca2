#pragma once
#include "show/source_view.h"

namespace show {

// From above: x right, y up the screen.
class TopView : public SourceView {
public:
  explicit TopView(FrameWindow &frame) : SourceView(frame, 1.0f) {}
  void drawListener(HDC dc) override;
  void drawLabel(HDC dc) override;
  int dragAxes() override;
  Vector3 pixelToMetres(int x, int y) override;
  POINT metresToPixel(float x, float y, float z) override;
  Vector3 dragPoint(const Vector3 &current, int x, int y) override;
};

// From behind: x right, z up.
class BackView : public SourceView {
public:
  explicit BackView(FrameWindow &frame) : SourceView(frame, 0.5f) {}
  void drawListener(HDC dc) override;
  void drawLabel(HDC dc) override;
  int dragAxes() override;
  Vector3 pixelToMetres(int x, int y) override;
  POINT metresToPixel(float x, float y, float z) override;
  Vector3 dragPoint(const Vector3 &current, int x, int y) override;
};

// From the listener's left: the front points left, z up.
class SideView : public SourceView {
public:
  explicit SideView(FrameWindow &frame) : SourceView(frame, 0.5f) {}
  void drawListener(HDC dc) override;
  void drawLabel(HDC dc) override;
  int dragAxes() override;
  Vector3 pixelToMetres(int x, int y) override;
  POINT metresToPixel(float x, float y, float z) override;
  Vector3 dragPoint(const Vector3 &current, int x, int y) override;
};

} // namespace show
