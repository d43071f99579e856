#include <gtest/gtest.h>

#include <string>

#include "engine/core/RegistrationPass.h"

namespace {

// A small library graph with a diamond: Top links Left and Right, both link Base.
std::string calls;

void Base() {
    zk::RegistrationPass pass(Base);
    if (pass.ranBefore()) return;
    calls += "B";
}
void Left() {
    zk::RegistrationPass pass(Left);
    if (pass.ranBefore()) return;
    Base();
    calls += "L";
}
void Right() {
    zk::RegistrationPass pass(Right);
    if (pass.ranBefore()) return;
    Base();
    calls += "R";
}
void Top() {
    zk::RegistrationPass pass(Top);
    if (pass.ranBefore()) return;
    Left();
    Right();
    calls += "T";
}

TEST(RegistrationPass, RunsEachLibraryOncePerOutermostCall) {
    calls.clear();
    Top();
    EXPECT_EQ(calls, "BLRT");
    // A later call is a new pass: everything registers again (assets cleared
    // in between come back).
    Top();
    EXPECT_EQ(calls, "BLRTBLRT");
    // A lower library called on its own brings only what it links.
    Right();
    EXPECT_EQ(calls, "BLRTBLRTBR");
}

}  // namespace
