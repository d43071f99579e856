#pragma once
// Each library has one registration function (component types for scene
// files, asset loaders, named actions). It first calls the function of every
// library it links, then registers its own, so a program or a test calls the
// function of the topmost library it uses and gets everything below. Adding a
// component is one line in its own library's function; nothing else lists it.
//
// Libraries share dependencies (every one reaches the core), so one call
// would reach the core's function once per path. A pass runs each function
// once from the outermost call until it returns; a later call starts a new
// pass and runs them all again (built-in assets come back after Assets::Clear).
//
//     void RegisterHumanTypes() {
//         zk::RegistrationPass pass(RegisterHumanTypes);
//         if (pass.ranBefore()) return;
//         RegisterBattleTypes();  // the libraries it links
//         zk::ComponentRegistry::Register<ZarvikHuman>();
//     }
//
// Explicit calls rather than self-registering statics: the linker drops an
// unreferenced object file of a static library, and its statics with it.
namespace zk {

class RegistrationPass {
public:
    using Function = void (*)();
    explicit RegistrationPass(Function library);
    ~RegistrationPass();
    RegistrationPass(const RegistrationPass&) = delete;
    RegistrationPass& operator=(const RegistrationPass&) = delete;

    /// True when `library` already ran in the current pass.
    bool ranBefore() const { return ranBefore_; }

private:
    bool ranBefore_ = false;
};

}  // namespace zk
