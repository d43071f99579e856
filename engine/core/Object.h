#pragma once
// Base of everything that lives in a scene (game objects, transforms,
// components) and the weak handle used to refer to them safely.
//
// A destroyed object compares equal to null through every Ref that pointed
// at it, which is what game code relies on when a level or a unit vanishes
// while something still refers to it. The control block is refcounted
// without atomics: the whole game runs on one thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace zk {

class Object;

struct ObjectControl {
    Object* target = nullptr;
    uint32_t refs = 0;
};

/// Drops one reference and frees the block with the last one. Out of line:
/// inlined into every Ref destructor, GCC 12 loses track of the count and
/// reports a use after free that cannot happen.
void ReleaseControl(ObjectControl* control);

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Unique for the lifetime of the process; never reused.
    uint64_t instanceId() const { return instanceId_; }
    /// How many objects the process has made so far (the next instance id).
    static uint64_t madeSoFar();

    ObjectControl* control() const { return control_; }

private:
    std::string name_;
    uint64_t instanceId_;
    ObjectControl* control_;
};

/// Weak reference to an Object subclass; null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target ? static_cast<const Object*>(target)->control() : nullptr); }
    Ref(const Ref& o) { Assign(o.control_); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Release();
            Assign(o.control_);
        }
        return *this;
    }
    Ref& operator=(T* target) {
        Release();
        Assign(target ? static_cast<const Object*>(target)->control() : nullptr);
        return *this;
    }
    ~Ref() { Release(); }

    T* get() const { return control_ ? static_cast<T*>(control_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // Null checks need no complete T (headers may hold a Ref to a declared type).
    explicit operator bool() const { return control_ && control_->target; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    void Assign(ObjectControl* c) {
        control_ = c;
        if (control_) ++control_->refs;
    }
    void Release() {
        if (control_) ReleaseControl(control_);
        control_ = nullptr;
    }
    ObjectControl* control_ = nullptr;
};

}  // namespace zk
