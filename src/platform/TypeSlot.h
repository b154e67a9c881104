#pragma once

#include <atomic>
#include <cstddef>

namespace nw {

/// Gives each type a small number, once, so per-engine tables can be indexed by type instead of
/// hashed. The counter is the one process-wide variable besides the current engine; it holds no game
/// state, only which number each type drew, and every engine shares that numbering.
class TypeSlot {
public:
    template <class T>
    static std::size_t Of() {
        static const std::size_t slot = next_.fetch_add(1, std::memory_order_relaxed);
        return slot;
    }

private:
    static inline std::atomic<std::size_t> next_{0};
};

}  // namespace nw
