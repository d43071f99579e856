/*
 * Nested registration calls share one static pass: the outermost constructor clears the list of
 * functions that ran, each constructor looks its function up and adds it if new, and the
 * destructors count the depth back down.
 */
#include "engine/core/RegistrationPass.h"

#include <algorithm>
#include <vector>

namespace zk {

namespace {
struct Pass {
    int depth = 0;
    std::vector<RegistrationPass::Function> ran;
};
Pass& Current() {
    static Pass pass;
    return pass;
}
}  // namespace

RegistrationPass::RegistrationPass(Function library) {
    Pass& pass = Current();
    if (pass.depth++ == 0) pass.ran.clear();
    ranBefore_ = std::find(pass.ran.begin(), pass.ran.end(), library) != pass.ran.end();
    if (!ranBefore_) pass.ran.push_back(library);
}

RegistrationPass::~RegistrationPass() {
    --Current().depth;
}

}  // namespace zk
