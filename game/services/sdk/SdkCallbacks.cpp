/*
 * Holds delayed callbacks in one process-wide list and runs the due ones when pumped. Both post
 * calls go through Add, which stamps an entry with the current frame and unscaled time, and Pump
 * compares those stamps with the present. The list has no lock, so posting, cancelling and pumping
 * belong on one thread.
 */
#include "game/services/sdk/SdkCallbacks.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace zarvik {

namespace {

struct Entry {
    uint64_t id = 0;
    int postedFrame = 0;
    int dueFrame = 0;
    double dueTime = 0;
    SdkCallbacks::Callback callback;
};

struct Mailbox {
    std::vector<Entry> entries;
    uint64_t nextId = 1;
    bool pumping = false;
};

Mailbox& Box() {
    static Mailbox box;
    return box;
}

uint64_t Add(SdkCallbacks::Callback callback, double seconds, int frames) {
    Mailbox& box = Box();
    Entry e;
    e.id = box.nextId++;
    e.postedFrame = zk::Time::frameCount();
    // The wait is raised to at least one frame: a post in frame 10 with 0 seconds is due in frame
    // 11 at the earliest.
    e.dueFrame = e.postedFrame + std::max(1, frames);
    e.dueTime = SdkCallbacks::Now() + std::max(0.0, seconds);
    e.callback = std::move(callback);
    box.entries.push_back(std::move(e));
    return box.entries.back().id;
}

}  // namespace

uint64_t SdkCallbacks::Post(Callback callback, double seconds) {
    return Add(std::move(callback), seconds, 1);
}

uint64_t SdkCallbacks::PostFrames(Callback callback, int frames) {
    return Add(std::move(callback), 0, frames);
}

// An id that is unknown or already delivered removes nothing.
void SdkCallbacks::Cancel(uint64_t id) {
    auto& entries = Box().entries;
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
}

void SdkCallbacks::Pump() {
    Mailbox& box = Box();
    if (box.pumping) return;  // a callback that pumps again must not re-enter
    box.pumping = true;
    const int frame = zk::Time::frameCount();
    const double now = SdkCallbacks::Now();
    // Take the due entries out first: callbacks post new ones while they run.
    std::vector<Entry> due;
    for (auto it = box.entries.begin(); it != box.entries.end();) {
        if (frame < it->postedFrame) {
            // The clock went backwards: a new world. Count the wait afresh.
            it->postedFrame = frame;
            // The remaining seconds are dropped here: seen in frame 2, such an entry becomes due
            // in frame 3.
            it->dueFrame = frame + 1;
            it->dueTime = now;
            ++it;
            continue;
        }
        // The tiny tolerance keeps rounding in the summed clock from delaying an entry by a frame.
        bool ready = frame >= it->dueFrame && now + 1e-9 >= it->dueTime;
        if (ready) {
            due.push_back(std::move(*it));
            it = box.entries.erase(it);
        } else {
            ++it;
        }
    }
    for (Entry& e : due) e.callback();
    box.pumping = false;
}

size_t SdkCallbacks::pendingCount() {
    return Box().entries.size();
}

double SdkCallbacks::Now() {
    zk::World* world = zk::World::active();
    return world ? world->clock().unscaledTime : 0.0;
}

void SdkCallbacks::Clear() {
    Box().entries.clear();
}

}  // namespace zarvik
