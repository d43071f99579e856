#pragma once
// Who holds a group of global settings, and what they were before anyone did.
//
// A level's settings components write process-wide values (gravity, fog, the
// layer matrix). Levels come and go in one frame: the next level is enabled
// before the old one's deferred destruction disables it, so a plain "restore
// what I replaced" on disable would undo the new level's values. A claim
// keeps the values from before the first holder, hands the group to the
// latest holder, and restores the baseline only when that holder lets go.
namespace zarvik {

template <class State>
class SettingsClaim {
public:
    /// `holder` starts writing the group; `current` is what is in force now.
    void Take(const void* holder, const State& current) {
        if (!holder_) baseline_ = current;
        holder_ = holder;
    }
    /// The values to put back when `holder` is the one in force, else null.
    const State* Release(const void* holder) {
        if (!holder_ || holder_ != holder) return nullptr;
        holder_ = nullptr;
        return &baseline_;
    }
    bool held() const { return holder_ != nullptr; }

private:
    const void* holder_ = nullptr;
    State baseline_{};
};

}  // namespace zarvik
