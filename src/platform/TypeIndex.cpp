#include "TypeIndex.h"

#include <atomic>

namespace nw {

namespace detail {

std::size_t NextTypeIndex() {
    // The one piece of process-wide mutable state in the engine: it only hands out numbers for C++ types,
    // once each, and holds nothing of any game.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace detail

}  // namespace nw
