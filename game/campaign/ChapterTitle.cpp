/*
 * Finds the running scene's chapter title in Start, writes it to the end line and the banner, then
 * chains two fades on the banner, the second started when the first completes.
 */
#include "game/campaign/ChapterTitle.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIText.h"
#include "game/campaign/ChapterList.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ChapterTitle)

void ChapterTitle::Start() {
    const ChapterList::Place place = ChapterList::Current().Find(GetScene().Name());
    const std::string title = place ? place.chapter->title : std::string();
    if (endText) endText->SetText(title);
    if (!banner) return;
    if (title.empty()) {
        banner->GetEntity().SetActive(false);
        return;
    }
    if (bannerText) bannerText->SetText(title);
    engine::CanvasGroup* group = banner;
    group->alpha = 0.0f;
    group->GetEntity().SetActive(true);
    // The delay below takes the fade-in off again: 0.35 + 2.2 - 0.35 leaves 2.2 seconds at full
    // alpha, before a fade-out of 0.525 seconds.
    const float out = fadeSeconds + holdSeconds;
    engine::Tweens::Fade(group->GetEntity(), group->alpha, 1.0f, fadeSeconds).OnComplete([group, out, this] {
        engine::Tweens::Fade(group->GetEntity(), group->alpha, 0.0f, fadeSeconds * 1.5f)
            .SetDelay(out - fadeSeconds)
            .OnComplete([group] { group->GetEntity().SetActive(false); });
    });
}

}  // namespace game
