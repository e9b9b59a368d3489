/*
 * Declares the operators that combine two layers: each takes its target by plain reference and its
 * source as const, so the result lands in the target and the source is only read. The tuning
 * values are single bytes, and Scatter alone is also given a width and height.
 */
#pragma once

#include "base/IntTypes.h"
#include "texture/TextureLayer.h"

// The operators that read a second layer (the source) and write their target.
namespace texop {

void Add(TextureLayer& target, const TextureLayer& source);
void Copy(TextureLayer& target, const TextureLayer& source);
void FlowBlur(TextureLayer& target, const TextureLayer& source, u8 steps);
void BumpEnvironment(TextureLayer& target, const TextureLayer& source, u8 depth);
void Blend(TextureLayer& target, const TextureLayer& source, u8 weight);
void Multiply(TextureLayer& target, const TextureLayer& source);
void Scatter(TextureLayer& target, const TextureLayer& source, int width, int height, u8 seed,
             u8 count);
void Overlay(TextureLayer& target, const TextureLayer& source);
void Subtract(TextureLayer& target, const TextureLayer& source);

} // namespace texop
