#pragma once
// Window and column sizes of the program are designed in fifteenths of a pixel, the unit the
// descriptions keep their widths in, so that a width can be given finer than a pixel.

namespace tpv {

// Fifteenths of a pixel to whole pixels, rounded.
constexpr int px(int quinceavos)
{
    return (quinceavos + 7) / 15;
}

}  // namespace tpv
