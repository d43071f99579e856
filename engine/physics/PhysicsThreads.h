#pragma once
// How many threads Bullet's parallel parts (islands solved side by side,
// body prediction and integration) run on. The scenes always step Bullet's
// multithreaded world; with one thread its parallel loops run inline. The
// split of work never depends on the thread count, and every island is
// solved on its own, so a run's results are the same on any number of
// threads.
//
// Process-wide (Bullet keeps one task scheduler): set it from the main
// thread, between steps.
namespace zk::physics {

class PhysicsThreads {
public:
    /// The caller plus count - 1 workers; clamped to 1..kMaxThreads.
    static void SetCount(int count);
    static int count();
    /// min(4, the cores the process may run on): what the program uses unless
    /// told otherwise.
    static int DefaultCount();

    static constexpr int kMaxThreads = 16;

    /// Calls body(begin, end) for consecutive ranges covering [0, count),
    /// `grain` items each (the last may be shorter), side by side on the
    /// threads, the caller among them; returns when all are done. The ranges
    /// never depend on the thread count. From the thread that steps.
    template <class Body>
    static void For(int count, int grain, const Body& body) {
        ForRanges(
            count, grain,
            [](const void* b, int begin, int end) { (*static_cast<const Body*>(b))(begin, end); },
            &body);
    }
    static void ForRanges(int count, int grain, void (*run)(const void*, int, int),
                          const void* body);

    /// Keeps the workers awake (spinning) while it lives: a step holds them
    /// from its start, so its parallel loops do not wait for threads to wake.
    class Awake {
    public:
        Awake();
        ~Awake();
        Awake(const Awake&) = delete;
        Awake& operator=(const Awake&) = delete;
    };
};

}  // namespace zk::physics
