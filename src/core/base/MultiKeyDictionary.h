#pragma once

#include <map>

namespace nw {

/// A dictionary from a first key to an inner dictionary from a second key to a value.
template <class T1, class T2, class T3>
class MultiKeyDictionary {
public:
    using Inner = std::map<T2, T3>;

    /// The inner dictionary of `key`, created empty (and kept) when the key is new.
    Inner& operator[](const T1& key) { return entries_[key]; }

    /// True only when the inner dictionary of `key1` exists and holds `key2`.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        const auto outer = entries_.find(key1);
        return outer != entries_.end() && outer->second.contains(key2);
    }

    bool ContainsKey(const T1& key1) const { return entries_.contains(key1); }
    std::size_t Count() const { return entries_.size(); }

private:
    std::map<T1, Inner> entries_;
};

}  // namespace nw
