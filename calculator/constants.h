// The calculator's constants, as exact binary32 bit patterns.
#pragma once

#include <bit>
#include <cstdint>

namespace quorlap::calculator {

inline constexpr float steel_density_value =
    std::bit_cast<float>(std::uint32_t{0x40FB3333});                                         // 7.85
inline constexpr float lead_density_value = std::bit_cast<float>(std::uint32_t{0x41366666}); // 11.4
inline constexpr float pi_value = std::bit_cast<float>(std::uint32_t{0x40490FDB});
// Rounded to binary32 this lies slightly above 1/3, and widening keeps that difference, so 1.0 /
// 3.0 in its place could change results.
inline constexpr float one_third = std::bit_cast<float>(std::uint32_t{0x3EAAAAAB});
// Turns the grams from volume times density into kilograms.
inline constexpr float grams_to_kilograms =
    std::bit_cast<float>(std::uint32_t{0x3A83126F}); // 0.001

} // namespace quorlap::calculator
