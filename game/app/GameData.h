#pragma once

namespace zarvik {

/// Per-run game record published as Main::game; it holds nothing yet and
/// nothing reads it.
class GameData {};

}  // namespace zarvik
