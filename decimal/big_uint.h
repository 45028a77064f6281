// Internal to the decimal library: the one multi-limb unsigned integer, of
// fixed capacity, for the exact comparisons of the conversion (products of an
// 80-bit significand or a 55-bit binary value with 5^q, q <= 347, and a power
// of two, all below 2^900) and for building the power tables at compile time
// (up to 2^1024). Operations that can outgrow the capacity are named try_ and
// return false when they would, leaving the value unspecified; the other
// preconditions are asserted.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

namespace quorlap::decimal::detail {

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

    // Appends a most significant limb.
    constexpr bool try_push(std::uint32_t limb) {
        if (size_ == capacity) return false;
        limb_[size_++] = limb;
        return true;
    }

    constexpr bool try_multiply(std::uint32_t m) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            carry += std::uint64_t{limb_[i]} * m;
            limb_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        return carry == 0 || try_push(static_cast<std::uint32_t>(carry));
    }

    constexpr bool try_multiply_by_power_of_five(int n) {
        assert(n >= 0);
        constexpr std::uint32_t five_13 = 1220703125; // the largest power of 5 in 32 bits
        for (; n >= 13; n -= 13)
            if (!try_multiply(five_13)) return false;
        std::uint32_t m = 1;
        for (; n > 0; --n) m *= 5;
        return m == 1 || try_multiply(m);
    }

    constexpr bool try_add(std::uint32_t a) {
        std::uint64_t carry = a;
        for (int i = 0; i < size_ && carry != 0; ++i) {
            carry += limb_[i];
            limb_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        return carry == 0 || try_push(static_cast<std::uint32_t>(carry));
    }

    constexpr bool try_shift_left(int n) {
        assert(n >= 0);
        if (size_ == 0 || n == 0) return true;
        const int limbs = n / 32, bits = n % 32;
        if (bits != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint32_t l = limb_[i];
                limb_[i] = (l << bits) | carry;
                carry = l >> (32 - bits);
            }
            if (carry != 0 && !try_push(carry)) return false;
        }
        if (limbs != 0) {
            if (limbs > capacity - size_) return false;
            for (int i = size_ - 1; i >= 0; --i) limb_[i + limbs] = limb_[i];
            for (int i = 0; i < limbs; ++i) limb_[i] = 0;
            size_ += limbs;
        }
        return true;
    }

    // Divides by d in place and returns the remainder.
    constexpr std::uint32_t divide(std::uint32_t d) {
        assert(d != 0);
        std::uint64_t rest = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            rest = (rest << 32) | limb_[i];
            limb_[i] = static_cast<std::uint32_t>(rest / d);
            rest %= d;
        }
        while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
        return static_cast<std::uint32_t>(rest);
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

    // Limb i, least significant first; 0 above the value.
    constexpr std::uint32_t limb(int i) const {
        assert(i >= 0 && i < capacity);
        return limb_[i];
    }

    constexpr bool bit(int n) const {
        assert(n >= 0 && n < 32 * capacity);
        return ((limb_[n / 32] >> (n % 32)) & 1u) != 0;
    }

private:
    std::uint32_t limb_[capacity] = {};
    int size_ = 0; // no leading zero limb; the limbs above are zero
};

} // namespace quorlap::decimal::detail
