#pragma once
// Component types by name, for scene files. Each library registers its own
// in its one registration function (see RegistrationPass.h).
#include <string_view>

#include "engine/core/ComponentType.h"

namespace zk {

class ComponentRegistry {
public:
    template <class T>
    static void Register() {
        Add(T::StaticType());
    }
    static void Add(const ComponentType& type);
    static const ComponentType* Find(std::string_view name);
};

}  // namespace zk
