#pragma once

namespace nw {

/// Where the raw material gathered in the open goes: the storage that starts the first chain.
/// GameManager is the one kind.
class StarterStorage {
public:
    /// The running game's starter storage; null when its scene has none.
    static StarterStorage* Current();

    virtual void AddResourcesToStarterStorage(int amount) = 0;

protected:
    ~StarterStorage() = default;
};

}  // namespace nw
