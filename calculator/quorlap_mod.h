// The formula procedures of the calculator. Each multiplies in binary64,
// left to right as written, and rounds once to binary32 when it stores its
// result; the result is the last argument, except in the two weights, where
// the density follows it.
#pragma once

namespace quorlap::calculator {

void base_area(const float& radius, const float& pi, float& area);
void cylinder_volume(const float& radius, const float& height, const float& pi, float& volume);
void cone_volume(const float& radius, const float& height, const float& pi, float& volume);
void cylinder_weight(const float& radius, const float& height, const float& pi, float& weight,
                     const float& density);
void cone_weight(const float& radius, const float& height, const float& pi, float& weight,
                 const float& density);

} // namespace quorlap::calculator
