#pragma once

// The scene engine's scalar functions. Each works in double precision and rounds
// its result to single precision, so every caller sees the same float.
float Sqrt(float x);
float Sin(float a); // a in radians
float Cos(float a); // a in radians
