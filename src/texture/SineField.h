#pragma once

#include <vector>

#include "base/IntTypes.h"

namespace texop {

// The field of two phase-modulated sine waves that SinePlasma colours and
// SineDistort steers by: per pixel, with X and Y the column and row angles,
//   U = sin(Y + (p1/64) sin X + 2 pi p5/256),  V = sin(X + (p3/64) sin Y + 2 pi p6/256),
//   t = (p4/64) V + (p2/64) U,
// the two bends and (p2/64) U rounded to single precision, t stored in single precision.
// A row is computed at a time: the column terms are shared by every row.
class SineField {
public:
    SineField(int width, int height, int freqAcross, int freqDown, u8 p1, u8 p2, u8 p3, u8 p4,
              u8 p5, u8 p6);

    // Writes the width values of row y into t.
    void Row(int y, float* t);

private:
    int width_;
    int height_;
    int freqDown_;
    double bendV_;
    double weightU_;
    double weightV_;
    double phaseU_;
    double phaseV_;
    std::vector<double> columnAngle_; // X
    std::vector<double> columnBend_;  // (p1/64) sin X, rounded to single precision
    std::vector<double> argU_, argV_, U_, V_;
};

} // namespace texop
