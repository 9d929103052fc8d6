#pragma once
// The pixels of a pen's line from (x0, y0) to (x1, y1), its end point left unpainted, as a
// window canvas draws them (Bresenham's): one walk for every pen-drawn line, so a trace painted
// another way can still have exactly the pen's pixels.
#include <cstdlib>

namespace ztmca {

template <class Visit>
void WalkPenLine(int x0, int y0, int x1, int y1, Visit&& visit) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        visit(x0, y0);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

}  // namespace ztmca
