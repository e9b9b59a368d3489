/*
 * Evaluates a field of two sine waves row by row. The constructor prepares the angles and bends of
 * the columns; Row adds the terms of its y, takes the sines in two passes and mixes them. Row
 * overwrites shared scratch vectors, so calls on one object must not overlap.
 */
#include "texture/SineField.h"

#include <cmath>
#include <cstddef>

#include "texture/PixelMath.h"
#include "texture/RowTrig.h"

namespace texop {

namespace {
constexpr double kTwoPi = 2.0 * double(kPi);
}

SineField::SineField(int width, int height, int freqAcross, int freqDown, u8 p1, u8 p2, u8 p3,
                     u8 p4, u8 p5, u8 p6)
    : width_(width), height_(height), freqDown_(freqDown), bendV_(p3 / 64.0), weightU_(p2 / 64.0),
      weightV_(p4 / 64.0), phaseU_(kTwoPi * p5 / 256.0), phaseV_(kTwoPi * p6 / 256.0),
      columnAngle_(std::size_t(width)), columnBend_(std::size_t(width)), argU_(std::size_t(width)),
      argV_(std::size_t(width)), U_(std::size_t(width)), V_(std::size_t(width)) {
    const double bendU = p1 / 64.0;
    for (int x = 0; x < width; ++x) {
        columnAngle_[x] = kTwoPi * double(freqAcross * x) / width;
        // The trip through float drops low bits for good; without it the field's values would
        // change.
        columnBend_[x] = double(float(bendU * std::sin(columnAngle_[x])));
    }
}

void SineField::Row(int y, float* t) {
    const double Y = kTwoPi * double(freqDown_ * y) / height_;
    const float bentV = float(bendV_ * std::sin(Y));
    for (int x = 0; x < width_; ++x) {
        argU_[x] = Y + columnBend_[x] + phaseU_;
        argV_[x] = columnAngle_[x] + double(bentV) + phaseV_;
    }
    SinRow(argU_.data(), U_.data(), width_);
    SinRow(argV_.data(), V_.data(), width_);
    for (int x = 0; x < width_; ++x) {
        // Rounded before the sum, so folding the two lines into one double expression could alter
        // t.
        const float weightedU = float(weightU_ * U_[x]);
        t[x] = float(weightV_ * V_[x] + double(weightedU));
    }
}

} // namespace texop
