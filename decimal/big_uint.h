// A fixed-capacity unsigned integer for the decimal reader's exact
// comparisons: products of an 80-bit significand or a 55-bit binary value
// with 5^q (q <= 347) and a power of two, which stay below 2^900.
#pragma once

#include <bit>
#include <cstdint>

namespace quorlap::decimal {

class BigUint {
public:
    static constexpr int capacity = 40; // 32-bit limbs, 1280 bits

    constexpr explicit BigUint(std::uint64_t v) {
        limb_[0] = static_cast<std::uint32_t>(v);
        limb_[1] = static_cast<std::uint32_t>(v >> 32);
        size_ = limb_[1] != 0 ? 2 : (limb_[0] != 0 ? 1 : 0);
    }

    // hi * 2^64 + lo.
    constexpr BigUint(std::uint64_t hi, std::uint64_t lo) : BigUint(lo) {
        if (hi != 0) {
            limb_[2] = static_cast<std::uint32_t>(hi);
            limb_[3] = static_cast<std::uint32_t>(hi >> 32);
            size_ = limb_[3] != 0 ? 4 : 3;
        }
    }

    constexpr void multiply(std::uint32_t m) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            carry += std::uint64_t{limb_[i]} * m;
            limb_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limb_[size_++] = static_cast<std::uint32_t>(carry);
    }

    constexpr void multiply_by_power_of_five(int n) {
        constexpr std::uint32_t five_13 = 1220703125; // the largest power of 5 in 32 bits
        for (; n >= 13; n -= 13) multiply(five_13);
        std::uint32_t m = 1;
        for (; n > 0; --n) m *= 5;
        if (m != 1) multiply(m);
    }

    constexpr void shift_left(int n) {
        if (size_ == 0 || n == 0) return;
        const int limbs = n / 32, bits = n % 32;
        if (bits != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint32_t l = limb_[i];
                limb_[i] = (l << bits) | carry;
                carry = l >> (32 - bits);
            }
            if (carry != 0) limb_[size_++] = carry;
        }
        if (limbs != 0) {
            for (int i = size_ - 1; i >= 0; --i) limb_[i + limbs] = limb_[i];
            for (int i = 0; i < limbs; ++i) limb_[i] = 0;
            size_ += limbs;
        }
    }

    // -1, 0 or 1 as a is below, equal to or above b.
    friend constexpr int compare(const BigUint& a, const BigUint& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
        return 0;
    }

    constexpr int bit_length() const {
        return size_ == 0 ? 0
                          : 32 * (size_ - 1) + static_cast<int>(std::bit_width(limb_[size_ - 1]));
    }

private:
    std::uint32_t limb_[capacity] = {};
    int size_ = 0; // no leading zero limb
};

} // namespace quorlap::decimal
