// Internal to the decimal library: the binary interchange layouts the
// library reads and writes, binary64 (the conversion's result) and binary32
// (the console's element), named once. Every bias, field width and limit of
// the other files is taken from here.
#pragma once

#include <cstdint>
#include <limits>

namespace quorlap::decimal::detail {

// A layout of sign, biased exponent field and fraction field, with an
// implicit leading one for normal values. Exponents here are those of the
// binade: a normal value lies in [2^exponent, 2^(exponent+1)).
template <typename Bits, int FractionBits, int ExponentBits>
struct BinaryLayout {
    using bits_type = Bits;

    static constexpr int fraction_bits = FractionBits; // stored, below the implicit one
    static constexpr int exponent_bits = ExponentBits;
    static constexpr int precision = fraction_bits + 1;              // significand bits
    static constexpr int sign_shift = fraction_bits + exponent_bits; // the sign's bit
    static constexpr int bias = (1 << (exponent_bits - 1)) - 1;
    static constexpr int max_exponent = bias;     // of the largest finite binade
    static constexpr int min_exponent = 1 - bias; // of the smallest normal binade
    // The weight of a subnormal's last bit, and so of the smallest subnormal.
    static constexpr int min_subnormal_exponent = min_exponent - fraction_bits;

    static constexpr Bits fraction_mask = (Bits{1} << fraction_bits) - 1;
    static constexpr Bits implicit_bit = Bits{1} << fraction_bits; // also the smallest normal
    static constexpr Bits sign_bit = Bits{1} << sign_shift;
    static constexpr Bits magnitude_mask = sign_bit - 1;
    static constexpr Bits infinity_bits = magnitude_mask & ~fraction_mask; // exponent all ones

    // The bits of m * 2^(exponent - fraction_bits) for min_exponent <= exponent
    // <= max_exponent and m < 2^(precision + 1): m's leading one, at bit
    // fraction_bits, carries into the exponent field, so a rounding carry to
    // 2^precision moves the value up one binade (to infinity from the top one).
    // At min_exponent an m without the leading one is a subnormal's fraction.
    // encode(m, e) is encode(0, e) + m. For another exponent the bits mean
    // nothing, but the arithmetic is unsigned: a caller may compute them and
    // not use them.
    static constexpr Bits encode(Bits m, int exponent) {
        return static_cast<Bits>((static_cast<Bits>(exponent + bias - 1) << fraction_bits) + m);
    }

    struct Decoded {
        Bits m;
        int e; // the value is m * 2^e
    };

    // A magnitude (sign clear) as an integer times a power of two; infinity
    // reads as 2^(max_exponent + 1).
    static constexpr Decoded decode(Bits magnitude) {
        const int field = static_cast<int>(magnitude >> fraction_bits);
        const Bits fraction = magnitude & fraction_mask;
        if (field == 0) return {fraction, min_subnormal_exponent};
        return {static_cast<Bits>(fraction | implicit_bit), field - bias - fraction_bits};
    }
};

template <typename T>
struct binary_format;

template <>
struct binary_format<double> : BinaryLayout<std::uint64_t, 52, 11> {};
template <>
struct binary_format<float> : BinaryLayout<std::uint32_t, 23, 8> {};

using binary64 = binary_format<double>;
using binary32 = binary_format<float>;

// The layouts are those of the types (the standard library counts binades
// from one above ours).
template <typename T>
constexpr bool describes() {
    using Format = binary_format<T>;
    using Limits = std::numeric_limits<T>;
    return Limits::is_iec559 && Limits::radix == 2 && Limits::digits == Format::precision &&
           Limits::max_exponent == Format::max_exponent + 1 &&
           Limits::min_exponent == Format::min_exponent + 1 &&
           sizeof(T) == sizeof(typename Format::bits_type);
}
static_assert(describes<double>() && describes<float>());

} // namespace quorlap::decimal::detail
