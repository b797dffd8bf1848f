// Points and rectangles; a rectangle covers a.x..b.x-1 and a.y..b.y-1.
#pragma once
#include <algorithm>

// Adding a size to a top-left corner gives the exclusive corner b: {3, 4} + {10, 2} is {13, 6}.
struct TPoint {
  int x = 0, y = 0;
  friend TPoint operator+(TPoint p, TPoint q) { return {p.x + q.x, p.y + q.y}; }
  friend TPoint operator-(TPoint p, TPoint q) { return {p.x - q.x, p.y - q.y}; }
  TPoint& operator+=(TPoint q) {
    x += q.x, y += q.y;
    return *this;
  }
  TPoint& operator-=(TPoint q) {
    x -= q.x, y -= q.y;
    return *this;
  }
  friend bool operator==(TPoint, TPoint) = default;
};

struct TRect {
  TPoint a, b;
  TRect() = default;
  TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  TRect(TPoint p, TPoint q) : a(p), b(q) {}

  TRect& Move(int dx, int dy) {
    a.x += dx, a.y += dy, b.x += dx, b.y += dy;
    return *this;
  }
  // Moves every side, so the width changes by twice dx; negative values shrink the rectangle.
  TRect& Grow(int dx, int dy) {
    a.x -= dx, a.y -= dy, b.x += dx, b.y += dy;
    return *this;
  }
  // Rectangles that do not meet leave a above b: columns 0..3 and 5..8 give a.x = 5, b.x = 3.
  // Empty compares with >= to catch this, and Contains is then false for every point.
  TRect& Intersect(const TRect& r) {
    a.x = std::max(a.x, r.a.x), a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x), b.y = std::min(b.y, r.b.y);
    return *this;
  }
  bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  friend bool operator==(const TRect&, const TRect&) = default;
};
