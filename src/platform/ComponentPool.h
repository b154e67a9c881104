#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace nw {

/// Memory for the components of one type: fixed-size slots carved from large slabs, so that components
/// of a type sit side by side and a pass over them streams through memory. A slot holds a component
/// with its shared-pointer bookkeeping; a freed slot goes to the next component of the type. Like the
/// engine, it is used from one thread.
class ComponentPool {
public:
    ComponentPool() = default;
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    /// Whether blocks of this size and alignment come from the pool. The first block asked for sets the
    /// slot size; anything else goes to the general heap.
    bool Serves(std::size_t size, std::size_t alignment);
    void* Allocate();
    void Free(void* slot);

    std::size_t SlotSize() const { return slotSize_; }
    std::size_t LiveSlots() const { return live_; }

private:
    struct FreeSlot {
        FreeSlot* next;
    };

    std::size_t slotSize_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
    std::size_t slabSlots_ = 0;  // slots in the newest slab
    std::size_t usedInSlab_ = 0;
    FreeSlot* free_ = nullptr;
    std::size_t live_ = 0;
};

/// Places shared blocks in a ComponentPool (for std::allocate_shared). Each block keeps its pool alive,
/// so a handle that outlives the engine still frees its bookkeeping safely.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    explicit PoolAllocator(std::shared_ptr<ComponentPool> pool) : pool_(std::move(pool)) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool_(other.pool_) {}

    T* allocate(std::size_t n) {
        if (n == 1 && pool_->Serves(sizeof(T), alignof(T))) return static_cast<T*>(pool_->Allocate());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1 && pool_->Serves(sizeof(T), alignof(T))) {
            pool_->Free(p);
        } else {
            std::allocator<T>().deallocate(p, n);
        }
    }

    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool_ == other.pool_;
    }

private:
    template <class U>
    friend class PoolAllocator;

    std::shared_ptr<ComponentPool> pool_;
};

}  // namespace nw
