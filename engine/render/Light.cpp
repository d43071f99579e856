/*
 * Keeps one process-wide list of enabled lights, added to on enable and erased from on disable, so
 * its order is the order of enabling.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace zk {

ZK_COMPONENT_IMPL(Light)

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

const std::vector<Light*>& Light::enabledLights() {
    return Enabled();
}
void Light::OnEnable() {
    Enabled().push_back(this);
}
void Light::OnDisable() {
    auto& l = Enabled();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace zk
