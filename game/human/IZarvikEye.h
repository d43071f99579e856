#pragma once
// What the human needs of an eye: its blink timing, its look target, start
// and death.
namespace zk {
class Rigidbody;
class Transform;
}  // namespace zk

namespace zarvik {

class IZarvikEye {
public:
    virtual ~IZarvikEye() = default;
    virtual float openDuration() const = 0;
    virtual void SetOpenDuration(float seconds) = 0;
    virtual zk::Transform* target() const = 0;
    virtual void SetTarget(zk::Transform* target) = 0;
    virtual void Init(zk::Rigidbody* connectedBody) = 0;
    virtual void SetKill() = 0;
};

}  // namespace zarvik
