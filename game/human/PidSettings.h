#pragma once
// The three gains of one controller.

namespace zarvik {

struct PidSettings {
    float kp = 0;  // proportional
    float ki = 0;  // integral
    float kd = 0;  // derivative

    void SetPid(float p, float i, float d) {
        kp = p;
        ki = i;
        kd = d;
    }

    template <class V>
    void Fields(V& v) {
        v("kp", kp);
        v("ki", ki);
        v("kd", kd);
    }
};

}  // namespace zarvik
