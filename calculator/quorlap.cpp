/*
 * Runs one fixed dialogue, in which each number that ask takes goes to a formula procedure and the
 * result is shown before the next prompt. The radius is asked for once and serves all five
 * formulas. The heights are asked for twice into the same variables, so each volume must be
 * computed before its weight's prompt.
 */
#include "calculator/quorlap.h"

#include "calculator/constants.h"
#include "calculator/quorlap_mod.h"
#include "console/dialogue_lines.h"
#include "console/pause.h"
#include "runtime/result_store.h"

#include <string_view>

namespace quorlap::calculator {
namespace {

using namespace console;

// The two rules differ by one star, and bench/transcript.h spells out the same lengths, so a
// change here needs one there.
constexpr std::string_view title_rule = "********************************************************";
constexpr std::string_view rule = "*********************************************************";
static_assert(title_rule.size() == 56 && rule.size() == 57);

// Two stored results added. binary64 holds more than twice binary32's
// precision, so rounding the binary64 sum once gives the binary32 sum; an
// overflow is reported as for a formula.
float total(float first, float second) {
    float sum = 0;
    runtime::store_result(static_cast<double>(first) + static_cast<double>(second), sum);
    return sum;
}

} // namespace

int quorlap() {
    float steel_density = steel_density_value;
    float lead_density = lead_density_value;
    float pi = pi_value;
    float radius = 0;
    float cylinder_height = 0;
    float cone_height = 0;
    float area = 0;
    float cylinder_vol = 0;
    float cone_vol = 0;
    float cylinder_wt = 0;
    float cone_wt = 0;

    show("Credits:");
    show("Programmed by Varnuskelby (Thanks)");
    show_blank_line();
    show("Volume and weight calculation of a cylinder and cone with shared radius");
    show(title_rule);
    show("Enter the shared radius of cylinder and cone.(cm)");
    ask(radius);
    base_area(radius, pi, area);
    show_result("Base area=", area, " cm2");
    show(rule);
    show("Enter the height of the cylinder. (cm)");
    ask(cylinder_height);
    cylinder_volume(radius, cylinder_height, pi, cylinder_vol);
    show_result("Volume of the cylinder=", cylinder_vol, " cm3");
    show(rule);
    show("Enter the height of the cone. (cm)");
    ask(cone_height);
    cone_volume(radius, cone_height, pi, cone_vol);
    show_result("Volume of the cone=", cone_vol, " cm3");
    show(rule);
    // For inputs 5, 10 and 10 the sum 261.7994 + 785.3982 is 1047.1976, which prints as
    // 1047.198000: seven significant digits, then zeros.
    show_result("Total Volume=", total(cone_vol, cylinder_vol), " cm3");
    show(rule);
    show("For cylinder which is made of steel:");
    show("Enter a new height (same radius) (cm)");
    // Replaces the height the volume used: 20 after 10 in the transcript's run.
    ask(cylinder_height);
    cylinder_weight(radius, cylinder_height, pi, cylinder_wt, steel_density);
    show_result("Weight of the cylinder=", cylinder_wt, " kg");
    show(rule);
    show("For cone which is made of lead:");
    show("Enter a new height (same radius) (cm)");
    ask(cone_height);
    cone_weight(radius, cone_height, pi, cone_wt, lead_density);
    show_result("Weight of the cone=", cone_wt, " kg");
    show(rule);
    show_result("Total weight=", total(cylinder_wt, cone_wt), " kg");
    // The last result's line is still open here, and the pause ends it before its own message.
    pause(0, nullptr);
    return 0;
}

} // namespace quorlap::calculator
