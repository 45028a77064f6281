/*
 * Multiplies out the base area, volumes and weights, each as a chain of binary64 products that
 * ends in one store_result. The procedures share no state and do not call each other: a weight
 * starts again from radius and height, so no rounded volume enters it.
 */
#include "calculator/quorlap_mod.h"

#include "calculator/constants.h"
#include "runtime/result_store.h"

namespace quorlap::calculator {
namespace {

// Every intermediate product stays in binary64; no formula can leave its
// normal range, so only the final store can overflow (and then is reported).
double wide(float value) {
    return static_cast<double>(value);
}

} // namespace

void base_area(const float& radius, const float& pi, float& area) {
    // Widening comes before the multiplication, as radius * radius in binary32 could already round
    // or overflow.
    double product = wide(radius) * wide(radius);
    product = product * wide(pi);
    runtime::store_result(product, area);
}

void cylinder_volume(const float& radius, const float& height, const float& pi, float& volume) {
    double product = wide(radius) * wide(radius);
    product = product * wide(pi);
    product = product * wide(height);
    runtime::store_result(product, volume);
}

void cone_volume(const float& radius, const float& height, const float& pi, float& volume) {
    double product = wide(radius) * wide(radius);
    product = product * wide(pi);
    product = product * wide(height);
    // wide takes a float, so the third carries binary32 precision, and dividing by 3 instead could
    // give another last digit.
    product = product * wide(one_third);
    runtime::store_result(product, volume);
}

void cylinder_weight(const float& radius, const float& height, const float& pi, float& weight,
                     const float& density) {
    double product = wide(radius) * wide(radius);
    product = product * wide(pi);
    product = product * wide(height);
    product = product * wide(density);
    product = product * wide(grams_to_kilograms);
    runtime::store_result(product, weight);
}

void cone_weight(const float& radius, const float& height, const float& pi, float& weight,
                 const float& density) {
    double product = wide(radius) * wide(radius);
    // Density comes before pi here, unlike in cylinder_weight; each product rounds, so another
    // order can change the last bit.
    product = product * wide(density);
    product = product * wide(pi);
    product = product * wide(height);
    product = product * wide(one_third);
    product = product * wide(grams_to_kilograms);
    runtime::store_result(product, weight);
}

} // namespace quorlap::calculator
