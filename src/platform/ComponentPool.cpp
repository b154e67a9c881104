#include "ComponentPool.h"

#include <algorithm>
#include <new>

#include <sanitizer/asan_interface.h>

namespace nw {

namespace {
// Slabs grow with the type's population, so a type with a handful of components wastes little and one
// with thousands gets long runs.
constexpr std::size_t kFirstSlabSlots = 16;
constexpr std::size_t kLargestSlabSlots = 1024;
}  // namespace

bool ComponentPool::Serves(std::size_t size, std::size_t alignment) {
    // Slabs come from new[], so every slot of a size rounded to that alignment is aligned as well.
    constexpr std::size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    if (alignment > kAlign || size < sizeof(FreeSlot)) return false;
    const std::size_t rounded = (size + kAlign - 1) / kAlign * kAlign;
    if (slotSize_ == 0) slotSize_ = rounded;
    return rounded == slotSize_;
}

void* ComponentPool::Allocate() {
    ++live_;
    if (free_ != nullptr) {
        FreeSlot* slot = free_;
        ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(FreeSlot));
        free_ = slot->next;
        ASAN_UNPOISON_MEMORY_REGION(slot, slotSize_);
        return slot;
    }
    if (slabs_.empty() || usedInSlab_ == slabSlots_) {
        slabSlots_ = slabs_.empty() ? kFirstSlabSlots : std::min(kLargestSlabSlots, slabSlots_ * 2);
        slabs_.push_back(std::make_unique_for_overwrite<std::byte[]>(slabSlots_ * slotSize_));
        ASAN_POISON_MEMORY_REGION(slabs_.back().get(), slabSlots_ * slotSize_);
        usedInSlab_ = 0;
    }
    std::byte* slot = slabs_.back().get() + usedInSlab_ * slotSize_;
    ++usedInSlab_;
    ASAN_UNPOISON_MEMORY_REGION(slot, slotSize_);
    return slot;
}

void ComponentPool::Free(void* slot) {
    --live_;
    auto* entry = static_cast<FreeSlot*>(slot);
    entry->next = free_;
    free_ = entry;
    // A use after free of a component still shows under the address sanitizer.
    ASAN_POISON_MEMORY_REGION(slot, slotSize_);
}

}  // namespace nw
