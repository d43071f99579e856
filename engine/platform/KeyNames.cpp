/*
 * Resolves a key's spelling to its KeyCode by scanning one constant table from top to bottom. The
 * match is exact and case-sensitive, and nothing here changes state. WebWindow.cpp depends on it
 * too: browser key codes are rewritten to these spellings before the lookup, so renaming an entry
 * also changes which browser keys are recognised.
 */
#include "engine/platform/KeyNames.h"

namespace zk {

namespace {

struct KeyName {
    const char* name;
    KeyCode key;
};
// Only the letters listed here resolve, so "B" gives Unknown although it is an ordinary key.
constexpr KeyName kKeyNames[] = {
    {"LeftArrow", KeyCode::LeftArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"Tab", KeyCode::Tab},
    {"Space", KeyCode::Space},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Backspace", KeyCode::Backspace},
    {"A", KeyCode::A},
    {"D", KeyCode::D},
    {"E", KeyCode::E},
    {"Q", KeyCode::Q},
    {"R", KeyCode::R},
    {"S", KeyCode::S},
    {"W", KeyCode::W},
    {"Alpha0", KeyCode::Alpha0},
    {"Alpha1", KeyCode::Alpha1},
    {"Alpha2", KeyCode::Alpha2},
    {"Alpha3", KeyCode::Alpha3},
    {"Alpha4", KeyCode::Alpha4},
    {"Alpha5", KeyCode::Alpha5},
    {"Alpha6", KeyCode::Alpha6},
    {"Alpha7", KeyCode::Alpha7},
    {"Alpha8", KeyCode::Alpha8},
    {"Alpha9", KeyCode::Alpha9},
    {"F1", KeyCode::F1},
    {"F2", KeyCode::F2},
    {"F3", KeyCode::F3},
    {"F4", KeyCode::F4},
    {"F5", KeyCode::F5},
    {"F6", KeyCode::F6},
    {"F7", KeyCode::F7},
    {"F8", KeyCode::F8},
    {"F9", KeyCode::F9},
    {"F10", KeyCode::F10},
    {"F11", KeyCode::F11},
    {"F12", KeyCode::F12},
    {"LeftShift", KeyCode::LeftShift},
    {"RightShift", KeyCode::RightShift},
    {"LeftControl", KeyCode::LeftControl},
    {"RightControl", KeyCode::RightControl},
};

}  // namespace

KeyCode KeyNames::FromName(std::string_view name) {
    // Whole names are compared, so "F1" cannot match "F12" and the order of the table does not
    // matter.
    for (const KeyName& k : kKeyNames)
        if (name == k.name) return k.key;
    return KeyCode::Unknown;
}

}  // namespace zk
