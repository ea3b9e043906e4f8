#pragma once
// The hook handlers (and focus listeners) a component class serves while it is live, written down
// once. The same list is added in OnEnable and removed in OnDisable, so no handler is added without
// being removed.
//
//   const Subscriptions<Shop> Shop::kSubscriptions{
//       Serve<e_GetMoney, &Shop::GetMoney>{},
//       Serve<e_OnBuy, &Shop::Buy>{},
//   };
//   void Shop::OnEnable() { kSubscriptions.Apply(this); }
//   void Shop::OnDisable() { kSubscriptions.Undo(this); }
#include <array>
#include <cstddef>

#include "engine/platform/AppFocus.h"

namespace game {

// One handler of a class `C`: how to add it to its hook and how to remove it again.
template <class C>
struct Subscription {
    void (*add)(C*) = nullptr;
    void (*remove)(C*) = nullptr;
};

// `Method` serves `HookSlot` (a hook with static storage, such as a class's `e_...`).
template <auto& HookSlot, auto Method>
struct Serve {
    template <class C>
    static constexpr Subscription<C> For() {
        return {[](C* instance) { HookSlot.template Add<Method>(instance); },
                [](C* instance) { HookSlot.template Remove<Method>(instance); }};
    }
};

// `Method(bool focused)` hears the application's focus; the field `Id` keeps the listener's id.
template <auto Method, auto Id>
struct ServeFocus {
    template <class C>
    static constexpr Subscription<C> For() {
        return {[](C* instance) {
                    instance->*Id = engine::AppFocus::AddListener([instance](bool focused) { (instance->*Method)(focused); });
                },
                [](C* instance) {
                    engine::AppFocus::RemoveListener(instance->*Id);
                    instance->*Id = 0;
                }};
    }
};

template <class C>
class Subscriptions {
public:
    template <class... Served>
    constexpr Subscriptions(Served...) : entries{Served::template For<C>()...}, count(sizeof...(Served)) {
        static_assert(sizeof...(Served) <= kCapacity, "raise Subscriptions::kCapacity");
    }

    // Adds the handlers in their listed order, which is the order a hook calls them in.
    void Apply(C* instance) const {
        for (size_t i = 0; i < count; ++i) entries[i].add(instance);
    }
    // Removes the same handlers.
    void Undo(C* instance) const {
        for (size_t i = 0; i < count; ++i) entries[i].remove(instance);
    }

private:
    static constexpr size_t kCapacity = 12;

    std::array<Subscription<C>, kCapacity> entries;
    size_t count;
};

}  // namespace game
