#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// One chapter's row on the campaign map; its chest button asks the map to open the chapter's chest.
class MapChapterRow : public engine::Component {
public:
    int chapter = 0;  // set by the map as it makes the row

    static void Describe(engine::TypeBuilder<MapChapterRow>& t) {
        t.Field("chapter", &MapChapterRow::chapter).Method("OpenChest", &MapChapterRow::OpenChest);
    }

    // The chest button.
    void OpenChest();
};

}  // namespace game
