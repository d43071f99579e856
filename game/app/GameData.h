#pragma once

namespace zarvik {

/// Per-run game record published as Registries::game; it holds nothing yet and
/// nothing reads it.
class GameData {};

}  // namespace zarvik
