#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace game {

// A launcher skin or an arena banner: earned at a star total, or sold for gems. Its picture is
// "cosmetics/<id>".
struct Cosmetic {
    std::string id;         // "launcher_ember", "banner_star"
    std::string name;       // "Ember"
    std::string slot;       // "launcher" or "banner"
    int stars = 0;          // earned once the best stars of all battles add up to this (0: not earned)
    int gems = 0;           // its price (0: not sold)

    std::string Sprite() const { return "cosmetics/" + id; }

    static void Describe(engine::TypeBuilder<Cosmetic>& t) {
        t.Field("id", &Cosmetic::id)
            .Field("name", &Cosmetic::name)
            .Field("slot", &Cosmetic::slot)
            .Field("stars", &Cosmetic::stars)
            .Field("gems", &Cosmetic::gems);
    }
};

}  // namespace game
