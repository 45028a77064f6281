// The initial stack as the release program's entry decodes it: a stack laid
// out as the kernel lays it, and this process's own, held against what the
// C library read from it.
#include "platform/linux/initial_stack.h"

#include <gtest/gtest.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <vector>

namespace {

using namespace quorlap::platform::initial_stack;

char first[] = "quorlap";
char second[] = "-x";
char variable[] = "TERM=vt100";

struct LaidOut {
    std::vector<char*> arguments;
    std::vector<char*> environment;
};

// The words of a kernel's stack: count, arguments, null, environment, null,
// then a page size, a random-bytes address and the vector's end.
std::vector<long> stack_of(const LaidOut& laid_out) {
    std::vector<long> words{static_cast<long>(laid_out.arguments.size())};
    for (char* argument : laid_out.arguments) words.push_back(reinterpret_cast<long>(argument));
    words.push_back(0);
    for (char* entry : laid_out.environment) words.push_back(reinterpret_cast<long>(entry));
    words.insert(words.end(), {0, static_cast<long>(page_size), 16384,
                               static_cast<long>(random_bytes), 0x1234, 0, 0});
    return words;
}

TEST(InitialStack, DecodesArgumentsEnvironmentAndAuxiliaryVector) {
    const LaidOut cases[] = {
        {{first, second}, {variable}},
        {{first}, {}},
        {{}, {variable, variable}},
    };
    for (const LaidOut& laid_out : cases) {
        std::vector<long> words = stack_of(laid_out);
        const InitialStack stack = decode(words.data());
        ASSERT_EQ(stack.argument_count, static_cast<int>(laid_out.arguments.size()));
        for (std::size_t at = 0; at < laid_out.arguments.size(); ++at) {
            EXPECT_EQ(stack.arguments[at], laid_out.arguments[at]);
        }
        EXPECT_EQ(stack.arguments[stack.argument_count], nullptr);
        for (std::size_t at = 0; at < laid_out.environment.size(); ++at) {
            EXPECT_EQ(stack.environment[at], laid_out.environment[at]);
        }
        EXPECT_EQ(stack.environment[laid_out.environment.size()], nullptr);
        EXPECT_EQ(auxiliary_value(stack, page_size), 16384u);
        EXPECT_EQ(auxiliary_value(stack, random_bytes), 0x1234u);
        EXPECT_EQ(auxiliary_value(stack, program_headers), 0u) << "absent";
    }
}

// This process's environment still lies where the kernel put it (nothing
// here sets a variable), so the vector past it is the kernel's own.
TEST(InitialStack, FindsTheKernelsAuxiliaryVector) {
    const InitialStack stack{0, nullptr, ::environ};
    for (unsigned long type : {page_size, random_bytes, program_headers, header_count}) {
        EXPECT_EQ(auxiliary_value(stack, type), getauxval(type)) << "type " << type;
    }
    EXPECT_NE(auxiliary_value(stack, random_bytes), 0u);
}

} // namespace
