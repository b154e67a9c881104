/*
 * Drives a NavMeshAgent over open ground by stepping the engine in fixed frames, and checks how
 * far it walks, where it stops and when it must not move at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/NavMeshAgent.h"
#include "platform/Transform.h"

namespace nw {
namespace {

struct AgentRig {
    Engine engine;
    NavMeshAgent* agent = nullptr;

    AgentRig() {
        engine.SetActiveScene(engine.CreateScene("Ground"));
        agent = &engine.CreateGameObject("Walker").AddComponent<NavMeshAgent>();
        agent->speed = 2.0f;
        agent->stoppingDistance = 0.5f;
    }
    Vector3 Position() const { return agent->GetTransform().Position(); }
    void Steps(int steps) {
        // Fifty steps make one second of game time.
        for (int i = 0; i < steps; ++i) engine.Frame(0.02f);
    }
};

TEST(NavMeshAgentTest, WalksStraightAtItsSpeedAndStopsAtItsStoppingDistance) {
    AgentRig rig;
    rig.agent->SetDestination(Vector3(0.0f, 3.0f, 4.0f));  // the height is not walked
    rig.Steps(50);
    EXPECT_NEAR(glm::length(rig.Position()), 2.0f, 1e-3f) << "one second at speed 2";
    EXPECT_NEAR(rig.Position().x / rig.Position().z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(rig.Position().y, 0.0f);
    EXPECT_GT(rig.agent->GetTransform().Forward().z, 0.99f) << "it faces where it goes";
    // Four more seconds at speed 2 would cover 8 units, more than the way left, so the stop comes
    // from the stopping distance. The 0.5 that remains leaves out the height of 3.
    rig.Steps(200);
    EXPECT_NEAR(rig.agent->RemainingDistance(), 0.5f, 1e-3f) << "it stops at the edge of its reach";
    EXPECT_TRUE(rig.agent->HasArrived());
    // The new destination is dropped before any frame runs, so the position must stay exactly
    // equal.
    rig.agent->SetDestination(Vector3(0.0f, 0.0f, -10.0f));
    rig.agent->ResetPath();
    const Vector3 held = rig.Position();
    rig.Steps(20);
    EXPECT_EQ(rig.Position(), held) << "without a destination it stands";
}

TEST(NavMeshAgentTest, ASpeedThatIsNoNumberOrNotAboveZeroHoldsItStill) {
    for (float speed : {0.0f, -3.0f, NAN, INFINITY}) {
        // A fresh rig for each speed keeps one case from moving the next one's start.
        AgentRig rig;
        rig.agent->speed = speed;
        rig.agent->SetDestination(Vector3(5.0f, 0.0f, 0.0f));
        rig.Steps(10);
        EXPECT_EQ(rig.Position(), Vector3(0.0f)) << speed;
    }
}

}  // namespace
}  // namespace nw
