// Numbers as they are typed for a single-precision element, in every form,
// with what each converts to: the one table for the conversion's own tests,
// the floating-point exception test and the read statement tests.
#pragma once

#include "decimal/decimal_reader.h"

#include <cstdint>

namespace quorlap::test {

struct TypedNumber {
    const char* text;
    decimal::SingleOutcome outcome;
    std::uint32_t bits; // when stored
};

namespace typed {
constexpr auto stored = decimal::SingleOutcome::stored;
constexpr auto beyond_binary64 = decimal::SingleOutcome::beyond_binary64;
constexpr auto text_left_over = decimal::SingleOutcome::text_left_over;
constexpr auto beyond_binary32 = decimal::SingleOutcome::beyond_binary32;
} // namespace typed

inline constexpr TypedNumber typed_numbers[] = {
    // Every typed form of a number, and values too small for binary32: the
    // nearest single-precision value, zero keeping its sign.
    {"5", typed::stored, 0x40A00000},
    {"2.5e1", typed::stored, 0x41C80000},
    {"2.5E1", typed::stored, 0x41C80000},
    {"2.5d1", typed::stored, 0x41C80000},
    {"2.5D+01", typed::stored, 0x41C80000},
    {"1.5+3", typed::stored, 0x44BB8000},
    {"5-3", typed::stored, 0x3BA3D70A},
    {".5", typed::stored, 0x3F000000},
    {"+.5", typed::stored, 0x3F000000},
    {"5.", typed::stored, 0x40A00000},
    {"-0", typed::stored, 0x80000000},
    {"00012", typed::stored, 0x41400000},
    {"0.1", typed::stored, 0x3DCCCCCD},
    {"1e-40", typed::stored, 0x000116C2},
    {"1e-50", typed::stored, 0x00000000},
    {"1e-400", typed::stored, 0x00000000},
    {"-1e-50", typed::stored, 0x80000000},
    {"3.402823e38", typed::stored, 0x7F7FFFFD},
    {"3.40282346e38", typed::stored, 0x7F7FFFFF},
    {"-3.40282346e38", typed::stored, 0xFF7FFFFF},
    // Beyond binary32, or beyond binary64 (more than half a step past the
    // largest double rounds to infinity).
    {"3.40282347e38", typed::beyond_binary32, 0},
    {"1e39", typed::beyond_binary32, 0},
    {"-1e39", typed::beyond_binary32, 0},
    {"1e400", typed::beyond_binary64, 0},
    {"1e5201", typed::beyond_binary64, 0},
    {"-1e400", typed::beyond_binary64, 0},
    {"1797693134862316e293", typed::beyond_binary64, 0},
    {"-1.797693134862316e308", typed::beyond_binary64, 0},
    // Not wholly a number.
    {"abc", typed::text_left_over, 0},
    {"T", typed::text_left_over, 0},
    {"5e", typed::text_left_over, 0},
    {"1.5-", typed::text_left_over, 0},
    {".", typed::text_left_over, 0},
    {"+", typed::text_left_over, 0},
    {"1e5.5", typed::text_left_over, 0},
    {"0x10", typed::text_left_over, 0},
};

} // namespace quorlap::test
