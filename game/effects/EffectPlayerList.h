#pragma once
// Groups the effect players of an object's direct children and plays or stops
// them by their objects' names.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zarvik {

class EffectPlayer;

class EffectPlayerList : public zk::Component {
    ZK_COMPONENT(EffectPlayerList, zk::Component)
public:
    std::vector<zk::Ref<EffectPlayer>> players;
    void OnEnable() override;
    void Play(std::string_view name);
    void Stop(std::string_view name);
};

}  // namespace zarvik
