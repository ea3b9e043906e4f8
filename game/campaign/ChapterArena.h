#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Dresses a battle in its chapter's arena: the background and the wall's five pictures come from
// art/arenas/<arena>/ (background, wall_0 ... wall_4). A scene in no chapter keeps the art it was
// built with.
class ChapterArena : public engine::Component {
public:
    engine::SpriteRenderer* background = nullptr;

    static void Describe(engine::TypeBuilder<ChapterArena>& t) {
        t.Field("background", &ChapterArena::background).Required();
    }

    void Start() override;

    // "arenas/forest/wall_3": a picture of an arena's art.
    static std::string ArtOf(const std::string& arena, const std::string& picture);
};

}  // namespace game
