#pragma once
// The general joint: per-axis linear and angular motions, twist and swing
// limits, a slerp drive toward `targetRotation` (in the joint's own frame)
// and break thresholds.
#include "engine/physics/Joint.h"
#include "engine/physics/JointDrive.h"
#include "engine/physics/SoftJointLimit.h"

namespace zk {

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };
enum class RotationDriveMode { XYAndZ = 0, Slerp = 1 };
enum class JointProjectionMode { None = 0, PositionAndRotation = 1 };

class ConfigurableJoint : public Joint {
    ZK_COMPONENT(ConfigurableJoint, Joint)
public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("secondaryAxis", secondaryAxis_);
        v("xMotion", motions_[0]);
        v("yMotion", motions_[1]);
        v("zMotion", motions_[2]);
        v("angularXMotion", motions_[3]);
        v("angularYMotion", motions_[4]);
        v("angularZMotion", motions_[5]);
        v("linearLimit", linearLimit_);
        v("lowAngularXLimit", lowAngularXLimit_);
        v("highAngularXLimit", highAngularXLimit_);
        v("angularYLimit", angularYLimit_);
        v("angularZLimit", angularZLimit_);
        v("slerpDrive", slerpDrive_);
        v("rotationDriveMode", rotationDriveMode_);
        v("targetRotation", targetRotation_);
        v("targetPosition", targetPosition_);
        v("projectionMode", projectionMode_);
        v("enablePreprocessing", enablePreprocessing_);
    }

    const Vector3& secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const Vector3& local);

    ConfigurableJointMotion xMotion() const { return motions_[0]; }
    ConfigurableJointMotion yMotion() const { return motions_[1]; }
    ConfigurableJointMotion zMotion() const { return motions_[2]; }
    ConfigurableJointMotion angularXMotion() const { return motions_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motions_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motions_[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

    const SoftJointLimit& linearLimit() const { return linearLimit_; }
    void SetLinearLimit(const SoftJointLimit& l);
    /// Twist about the primary axis, degrees.
    const SoftJointLimit& lowAngularXLimit() const { return lowAngularXLimit_; }
    void SetLowAngularXLimit(const SoftJointLimit& l);
    const SoftJointLimit& highAngularXLimit() const { return highAngularXLimit_; }
    void SetHighAngularXLimit(const SoftJointLimit& l);
    /// Symmetric swing about the secondary axis, degrees.
    const SoftJointLimit& angularYLimit() const { return angularYLimit_; }
    void SetAngularYLimit(const SoftJointLimit& l);
    /// Symmetric swing about the third axis (primary x secondary), degrees.
    const SoftJointLimit& angularZLimit() const { return angularZLimit_; }
    void SetAngularZLimit(const SoftJointLimit& l);

    const JointDrive& slerpDrive() const { return slerpDrive_; }
    void SetSlerpDrive(const JointDrive& drive);
    RotationDriveMode rotationDriveMode() const { return rotationDriveMode_; }
    void SetRotationDriveMode(RotationDriveMode m) { rotationDriveMode_ = m; }
    /// In the joint's own frame (x = axis, y = secondary axis): the inverse of
    /// the wanted rotation of this body relative to its rest pose.
    const Quaternion& targetRotation() const { return targetRotation_; }
    void SetTargetRotation(const Quaternion& q);
    /// In the joint's own frame as the connected body carries it: the
    /// linear drive pulls the anchor to the connected anchor minus this (the
    /// inverse sense, like targetRotation). Metres.
    const Vector3& targetPosition() const { return targetPosition_; }
    void SetTargetPosition(const Vector3& p);
    /// One implicit spring for all three linear axes (N/m, N s/m, N); the
    /// linear motions still lock or limit what it may move. Set by code (the
    /// followers that need it carry its values), so stored joints keep their
    /// layout.
    const JointDrive& linearDrive() const { return linearDrive_; }
    void SetLinearDrive(const JointDrive& drive);
    JointProjectionMode projectionMode() const { return projectionMode_; }
    void SetProjectionMode(JointProjectionMode m) { projectionMode_ = m; }
    bool enablePreprocessing() const { return enablePreprocessing_; }
    void SetEnablePreprocessing(bool on) { enablePreprocessing_ = on; }

protected:
    void Describe(physics::JointDesc& desc) const override;
    void ApplyRuntime() override;

private:
    void SetMotion(int index, ConfigurableJointMotion m);
    void PushMotions();
    void PushLimits();

    Vector3 secondaryAxis_{0, 1, 0};
    ConfigurableJointMotion motions_[6] = {
        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit linearLimit_;
    SoftJointLimit lowAngularXLimit_;
    SoftJointLimit highAngularXLimit_;
    SoftJointLimit angularYLimit_;
    SoftJointLimit angularZLimit_;
    JointDrive slerpDrive_{0, 0, std::numeric_limits<float>::max()};
    RotationDriveMode rotationDriveMode_ = RotationDriveMode::XYAndZ;
    Quaternion targetRotation_{};
    Vector3 targetPosition_{};
    JointDrive linearDrive_{0, 0, std::numeric_limits<float>::max()};
    JointProjectionMode projectionMode_ = JointProjectionMode::None;
    bool enablePreprocessing_ = true;
};

}  // namespace zk
