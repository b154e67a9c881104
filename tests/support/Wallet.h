#pragma once

#include <array>
#include <cstddef>

#include "core/base/ConsumableManager.h"

namespace nw::test {

inline constexpr std::array<ConsumableType, 3> kCurrencies{ConsumableType::SilverCoin,
                                                           ConsumableType::GoldBar, ConsumableType::Diamond};

/// The three balances, in the order of kCurrencies.
using Balances = std::array<double, 3>;

/// Read straight from the fields, not through the manager's lookup by type, which is under test too.
inline Balances BalancesOf(const ConsumableManager& money) {
    return {money.silverCoin.value, money.goldBar.value, money.diamond.value};
}

/// Puts `amount` in `paying` and plenty in the other two, so that a purchase charged to the wrong
/// currency, or allowed by the wrong one, shows.
inline void FillWallet(ConsumableManager& money, ConsumableType paying, double amount) {
    constexpr double kPlenty = 1e6;
    money.silverCoin.value = paying == ConsumableType::SilverCoin ? amount : kPlenty;
    money.goldBar.value = paying == ConsumableType::GoldBar ? amount : kPlenty;
    money.diamond.value = paying == ConsumableType::Diamond ? amount : kPlenty;
}

/// The balances after `price` was taken from `paying` alone.
inline Balances Charged(Balances before, ConsumableType paying, double price) {
    before[static_cast<std::size_t>(paying)] -= price;
    return before;
}

}  // namespace nw::test
