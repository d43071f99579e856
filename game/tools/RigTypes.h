#pragma once
// Registration of the rig library: the loader of rig tables.

namespace zarvik {

void RegisterRigTypes();

}  // namespace zarvik
