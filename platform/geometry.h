// Rectangles in screen coordinates.
#pragma once

namespace zelvan {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  // True only when all four fields are zero; an empty rectangle at a nonzero origin is not zero.
  bool isZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }
  double minX() const { return x; }
  double minY() const { return y; }
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  bool operator==(const Rect &) const = default;
};

}  // namespace zelvan
