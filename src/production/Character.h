#pragma once

#include "platform/Component.h"

namespace nw {

/// The kinds of look a character can be given.
enum class CharacterKind { Client, Worker, Mafia };

/// A character's body and clothing pieces.
class Character : public Component {
    NW_COMPONENT(Character)
public:
    /// Dresses the character in outfit `index` of its kind; -1 picks one at random.
    void SetupVisual(CharacterKind kind, int index) {
        lastKind = kind;
        lastIndex = index;
        ++visualChanges;
    }

    CharacterKind lastKind = CharacterKind::Client;
    int lastIndex = 0;
    int visualChanges = 0;
};

}  // namespace nw
