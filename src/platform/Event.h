#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace nw {

namespace detail {
struct EventSlotBase {
    bool alive = true;
};
}  // namespace detail

/// Keeps one handler subscribed; dropping it removes exactly that handler. Either side may die first.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::weak_ptr<detail::EventSlotBase> slot) : slot_(std::move(slot)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto slot = slot_.lock()) slot->alive = false;
        slot_.reset();
    }
    bool IsActive() const {
        auto slot = slot_.lock();
        return slot && slot->alive;
    }

private:
    std::weak_ptr<detail::EventSlotBase> slot_;
};

/// A multicast callback list. Handlers run in subscription order; a handler added while the event
/// is being raised first runs on the next raise, one removed while raising is skipped.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        return Add(std::move(handler), {}, nullptr, nullptr);
    }

    /// Subscribes on behalf of a scene object or component: from the moment `owner` is destroyed the
    /// handler is skipped, even before the owner's memory (and with it the token) goes away.
    template <class Owner>
    [[nodiscard]] Subscription Subscribe(const Owner& owner, Handler handler) {
        if (owner.IsDestroyed()) return {};
        return Add(std::move(handler), owner.LifeToken(), &owner,
                   [](const void* o) { return static_cast<const Owner*>(o)->IsDestroyed(); });
    }

    void Raise(Args... args) {
        ++raising_;
        bool sawDead = false;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Slots leave the list only in Prune, never during a raise, so the pointer stays valid even
            // when a handler drops its own subscription or adds another.
            Slot* slot = slots_[i].get();
            if (slot->alive && slot->OwnerGone()) slot->alive = false;
            if (slot->alive) {
                slot->handler(args...);
            } else {
                sawDead = true;
            }
        }
        if (--raising_ == 0 && sawDead) Prune();
    }

    std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (const auto& slot : slots_) n += slot->alive && !slot->OwnerGone() ? 1 : 0;
        return n;
    }

private:
    struct Slot : detail::EventSlotBase {
        Handler handler;
        // Set only for a subscription made for an owner.
        std::weak_ptr<const void> ownerLife;
        const void* owner = nullptr;
        bool (*ownerDestroyed)(const void*) = nullptr;

        bool OwnerGone() const { return owner != nullptr && (ownerLife.expired() || ownerDestroyed(owner)); }
    };

    Subscription Add(Handler handler, std::weak_ptr<const void> ownerLife, const void* owner,
                     bool (*ownerDestroyed)(const void*)) {
        if (raising_ == 0) Prune();
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        slot->ownerLife = std::move(ownerLife);
        slot->owner = owner;
        slot->ownerDestroyed = ownerDestroyed;
        slots_.push_back(slot);
        return Subscription(slot);
    }

    void Prune() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->alive || s->OwnerGone(); });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    int raising_ = 0;
};

}  // namespace nw
