#pragma once
// Developer aid (--dev, with a keyboard): the space key starts recording,
// once per frame, where the pointer points in the physics scene and whether
// it is held. A recording runs until the object goes away.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/app/ManualCoroutine.h"
#include "game/input/InputData.h"

namespace zarvik {

class InputRecorder : public zk::Component {
    ZK_COMPONENT(InputRecorder, zk::Component)
public:
    std::vector<InputData> inputs;
    int mode = 0;  // not read

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("inputs", inputs);
        v("mode", mode);
    }

    bool recording() const { return co_ != nullptr; }
    /// Starts a recording unless one runs; the first sample is taken at once.
    void StartRecording();

    void Update() override;

private:
    Routine CoRecord();

    std::unique_ptr<ManualCoroutine> co_;
};

}  // namespace zarvik
