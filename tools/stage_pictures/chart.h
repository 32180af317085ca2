#pragma once
#include "tools/picture/png_file.h"

#include <string>
#include <vector>

// A line chart on a grid: one axis of azimuth, one of a measure, each
// series in its colour with its name in the legend.
namespace stage_pictures {

struct Axis {
  double from, to, step; // gridlines every step, labelled
  std::string label;
};

struct Series {
  std::string name;
  picture::Rgb colour;
  std::vector<double> x, y;
};

picture::Picture drawChart(const std::string &title, const Axis &x, const Axis &y, const std::vector<Series> &series);

} // namespace stage_pictures
