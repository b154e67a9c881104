#pragma once

namespace nw {

class Character;

/// Dresses the characters of the chain by kind; GameManager is the one kind.
class CharacterLooks {
public:
    /// The running game's wardrobe; null when its scene has none.
    static CharacterLooks* Current();

    virtual void ChangeClientAppearance(Character& character) = 0;
    virtual void ChangeWorkerAppearance(Character& character) = 0;
    virtual void ChangeMafiaAppearance(Character& character) = 0;

protected:
    ~CharacterLooks() = default;
};

}  // namespace nw
