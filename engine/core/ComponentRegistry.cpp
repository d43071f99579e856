/*
 * Maps type names to descriptions it does not own, so each must outlive its entry; adding a name
 * again replaces the earlier one.
 */
#include "engine/core/ComponentRegistry.h"

#include <string>
#include <unordered_map>

namespace zk {

namespace {
// Built on first use, so registration does not depend on static initialisation order.
std::unordered_map<std::string, const ComponentType*>& Types() {
    static std::unordered_map<std::string, const ComponentType*> types;
    return types;
}
}  // namespace

void ComponentRegistry::Add(const ComponentType& type) {
    Types()[type.name] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto it = Types().find(std::string(name));
    return it == Types().end() ? nullptr : it->second;
}

}  // namespace zk
