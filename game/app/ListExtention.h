#pragma once

namespace zarvik {

/// Holds no operations yet; list helpers belong here when one is needed.
class ListExtention {};

}  // namespace zarvik
