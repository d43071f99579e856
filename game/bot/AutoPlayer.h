#pragma once
// The autoplay bot: stands in for the finger. Each frame it looks for the
// nearest living enemy, drags the virtual stick toward it relative to the
// camera and, once close, swings the sword by lifting the finger and pressing
// again. It only produces pointer events (pushed into the input system before
// the frame's input is delivered), so the game runs exactly as when a person
// plays; the same bot drives the end-to-end tests and the demo. It keeps
// clear of drums and missiles, and of a gorilla's throws. On the ice lake it
// keeps to the floe it started on, the one floe that carries it to the end.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vector3.h"

namespace zk {
class InputSystem;
class Rigidbody;
}  // namespace zk

namespace zarvik {

class ZarvikJumpFloor;
class ZarvikLevel_Ice_1;
class ZarvikLevel;
class ZarvikOilDrum;
class ZarvikMissile;
class ZarvikGorilla;
class ZarvikUnit;

class AutoPlayer : public zk::WorldSystem {
public:
    explicit AutoPlayer(zk::InputSystem* input);

    void OnFrameBegin() override;

    // Swing rhythm near an enemy, seconds of unscaled time.
    float holdSeconds = 0.55f;
    float liftSeconds = 0.3f;
    float swingDistance = 2.6f;         // metres between hips where swinging starts
    float gorillaSwingDistance = 1.5f;  // metres from the hips to a gorilla's head
    // Danger: intact drums are given this berth (a burst hurts within 2.5 m),
    // and a missile closer than missileDodge is side-stepped.
    float drumBerth = 2.6f;
    float missileDodge = 5.0f;
    // A gorilla's drum in flight is dodged within flightDodge of where it
    // comes down; while a gorilla aims, the approach weaves across its line
    // by this share of the step.
    float flightDodge = 4.0f;
    float weave = 0.9f;
    // A dinosaur that charges or lunges is kept further off than this (m,
    // hips to hips); it is approached while it rests.
    float dinosaurBerth = 4.8f;
    // Ground: a step is taken only where a ray finds something to stand on
    // this far ahead (metres); across a drop it heads for a jump pad.
    float groundProbe = 1.0f;
    // Stuck: walking that gains less than stuckDistance in stuckSeconds turns
    // aside for detourSeconds (round a turning drum, an egg, a wall).
    float stuckSeconds = 1.2f;
    float stuckDistance = 0.35f;
    float detourSeconds = 2.0f;
    // The swinging swordsman: each tap holds this long, then a rest.
    float grappleSeconds = 1.0f;
    float grappleRestSeconds = 0.3f;
    // A try that gains nothing for giveUpSeconds (no enemy down, no approach
    // to the target or the goal closer by headwayMetres than before) is
    // given up with the retry button, as a player would.
    float giveUpSeconds = 20.0f;
    float headwayMetres = 0.5f;

    bool pressed() const { return pressed_; }
    int presses() const { return presses_; }

private:
    void Press(float x, float y);
    void MoveTo(float x, float y);
    void Release();
    /// The walking direction toward `toTarget` (flat), bent away from danger.
    zk::Vector3 Steer(const zk::Vector3& from, const zk::Vector3& toTarget);
    void FindHazards(ZarvikLevel* level);
    /// `dir` where there is ground ahead; else a pad toward the goal, or the
    /// nearest turn of `dir` that has ground.
    zk::Vector3 KeepOnGround(const zk::Vector3& from, const zk::Vector3& dir,
                             const zk::Vector3& toTarget) const;
    /// Turns aside while walking has stopped gaining ground.
    zk::Vector3 Unstick(const zk::Vector3& from, const zk::Vector3& dir, float dt);
    /// Taps for a grappling player: on the enemy when it is on screen (the
    /// line locks onto it), else into the sky ahead.
    void Grapple(ZarvikUnit& target, float dt);
    /// Counts headway; once there has been none for giveUpSeconds, taps the
    /// retry button (a release, a press, a release) and returns true.
    bool GiveUp(ZarvikLevel& level, int standing, float distance, float dt);
    zk::InputSystem* input_;
    bool pressed_ = false;
    int presses_ = 0;
    float phaseTime_ = 0;  // time in the current hold or lift
    bool lifting_ = false;
    zk::Vector3 origin_{};            // where the finger went down, pixels
    zk::Ref<ZarvikLevel> hazardsOf_;  // the level the lists below were made for
    std::vector<zk::Ref<ZarvikOilDrum>> drums_;
    std::vector<zk::Ref<ZarvikMissile>> missiles_;
    std::vector<zk::Ref<ZarvikGorilla>> gorillas_;
    std::vector<zk::Ref<ZarvikJumpFloor>> pads_;
    zk::Ref<ZarvikLevel_Ice_1> lake_;
    zk::Ref<zk::Rigidbody> homeFloe_;  // the floe the player started on
    zk::Vector3 stuckFrom_{};
    float stuckTime_ = 0;
    float detourTime_ = 0;
    float detourSide_ = 1;
    int detours_ = 0;     // in a row without gaining ground
    int standing_ = -1;   // enemies standing when headway was last made
    float closest_ = 0;   // metres: the nearest approach since then
    float idleTime_ = 0;  // seconds without headway
    bool tappingRetry_ = false;
};

}  // namespace zarvik
