/*
 * Checks that Quat converts Euler angles both ways, turns counter-clockwise for a positive z angle
 * and interpolates along the shorter arc. Results are mostly compared as rotations, because
 * different angle triples can describe one turn.
 */
#include <gtest/gtest.h>

#include "platform/Quat.hpp"

namespace sevenfold {
namespace {

TEST(Quat, EulerAnglesRoundTripForEveryAxis) {
    const Float3 cases[] = {{0, 0, 90}, {0, 0, 270},  {30, 0, 0},
                            {0, 45, 0}, {10, 20, 30}, {80, 200, 300}};
    for (Float3 angles : cases) {
        Float3 back = Quat::FromEuler(angles).EulerAngles();
        EXPECT_TRUE(Quat::SameRotation(Quat::FromEuler(back), Quat::FromEuler(angles)))
            << angles.x << " " << angles.y << " " << angles.z;
    }
    // A pure z turn reads back as the same angle, wrapped into [0, 360).
    EXPECT_NEAR(Quat::FromEuler(0, 0, -90).EulerAngles().z, 270, 1e-3);
}

TEST(Quat, PositiveZAngleTurnsCounterClockwise) {
    Float3 turned = Quat::FromEuler(0, 0, 90).Rotate({1, 0, 0});
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
}

TEST(Quat, NlerpTakesTheShorterArcAndEndsExactly) {
    Quat from = Quat::FromEuler(0, 0, 350);
    Quat to = Quat::FromEuler(0, 0, 10);
    // Halfway along the short way is 0 degrees, not 180.
    EXPECT_TRUE(Quat::SameRotation(Quat::Nlerp(from, to, 0.5f), Quat::Identity()));
    // The zero tolerance demands the exact target at 1, so a finished turn leaves no rounding
    // remainder; the start is compared with the default tolerance.
    EXPECT_TRUE(Quat::SameRotation(Quat::Nlerp(from, to, 1.0f), to, 0));
    EXPECT_TRUE(Quat::SameRotation(Quat::Nlerp(from, to, 0.0f), from));
}

}  // namespace
}  // namespace sevenfold
