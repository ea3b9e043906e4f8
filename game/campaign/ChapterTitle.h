#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIText.h"


namespace game {

// The chapter's title ("Chapter 2: The Forest") of the running battle: a banner that fades in as the
// battle starts and out again, and a line on the end panel. Outside the chapters both stay empty.
class ChapterTitle : public engine::Component {
public:
    engine::CanvasGroup* banner = nullptr;
    engine::UIText* bannerText = nullptr;
    engine::UIText* endText = nullptr;
    float fadeSeconds = 0.35f;
    float holdSeconds = 2.2f;

    static void Describe(engine::TypeBuilder<ChapterTitle>& t) {
        t.Field("banner", &ChapterTitle::banner)
            .Field("bannerText", &ChapterTitle::bannerText)
            .Field("endText", &ChapterTitle::endText)
            .Field("fadeSeconds", &ChapterTitle::fadeSeconds)
            .Field("holdSeconds", &ChapterTitle::holdSeconds);
    }

    void Start() override;
};

}  // namespace game
