#include "core/messages/refusable.hpp"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace vantor {
namespace {

Refusable<int> half(int n) {
    if (n % 2 != 0) {
        return Refusal{std::to_string(n) + " is odd"};
    }
    return n / 2;
}

TEST(RefusableTest, HoldsTheValueOrTheRefusal) {
    const Refusable<int> even = half(8);
    ASSERT_TRUE(even);
    EXPECT_EQ(*even, 4);
    EXPECT_TRUE(even.refusal().empty());

    const Refusable<int> odd = half(7);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.refusal(), "7 is odd");
    // Reading a refusal as a value is the caller's mistake, never a silent default.
    EXPECT_THROW(static_cast<void>(*odd), std::logic_error);
}

} // namespace
} // namespace vantor
