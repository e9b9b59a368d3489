#pragma once

// Sines and cosines of whole rows of arguments at once, for the operators that
// take several per pixel. Double precision, within about an ulp of the C
// library's; every platform computes the same values (plain IEEE adds and
// multiplies in a fixed order, two lanes at a time where SSE2 exists). Meant for
// the moderate arguments of the texture operators (|x| below 2^20).
namespace texop {

void SinRow(const double* x, double* sine, int count);
void SinCosRow(const double* x, double* sine, double* cosine, int count);

} // namespace texop
