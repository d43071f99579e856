#pragma once
// The values a numeric field accepts from data, e.g. a count that sizes an
// allocation: `v("maxSeSources", maxSeSources, FieldRange{0, 64});`. Apart
// from the field table so that a component's header can name it in its
// Fields() list without the table and the JSON library behind it.
#include <limits>

namespace zk {

struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

}  // namespace zk
