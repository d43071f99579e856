/*
 * Gives each object a fresh id and a control block whose first reference is the object's own; the
 * destructor clears the target and drops that reference, and the block lives on until the last Ref
 * lets go.
 */
#include "engine/core/Object.h"

namespace zk {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : instanceId_(g_nextId++), control_(new ObjectControl{this, 1}) {}

uint64_t Object::madeSoFar() {
    return g_nextId;
}

Object::~Object() {
    control_->target = nullptr;
    ReleaseControl(control_);
}

void ReleaseControl(ObjectControl* control) {
    if (--control->refs == 0) delete control;
}

}  // namespace zk
