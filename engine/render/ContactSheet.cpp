/*
 * Builds the sheet in memory and writes it to disk at the end. Each scene in turn replaces the
 * loaded one, runs one frame and is drawn by an offscreen renderer; that picture is scaled into
 * its grid cell by a second, software renderer whose target is the sheet's surface. A failure on
 * the way returns before the file is touched. The last listed scene stays loaded afterwards.
 */
#include "engine/render/ContactSheet.h"

#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"

namespace engine {
namespace {

// Scenes advance by this fixed step, not by measured time.
constexpr float kFrame = 1.0f / 60.0f;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

void CopyCentred(SDL_Renderer* sdl, const TextureRegion& region, glm::vec2 size, int centreX, int centreY) {
    if (!region) return;
    const SDL_Rect to{centreX - static_cast<int>(size.x) / 2, centreY - static_cast<int>(size.y) / 2,
                      static_cast<int>(size.x), static_cast<int>(size.y)};
    SDL_RenderCopy(sdl, region.texture, &region.texels, &to);
}

}  // namespace

bool ContactSheet::Write(Engine& engine, const std::vector<int>& sceneIndices, const std::string& file,
                         std::string& error, const std::vector<std::string>& captions) {
    if (sceneIndices.empty()) {
        error = "there are no scenes to put on the sheet";
        return false;
    }
    std::unique_ptr<Renderer> offscreen = Renderer::CreateOffscreen(error);
    if (!offscreen) return false;

    const int count = static_cast<int>(sceneIndices.size());
    const int columns = std::min(count, kColumns);
    // Rounds up, so a part-filled last row counts. Seven scenes make 5 columns and 2 rows, a sheet
    // of 1446 x 1120; three scenes make a sheet only 3 columns wide.
    const int rows = (count + columns - 1) / columns;
    const int width = kGap + columns * (kThumbWidth + kGap);
    const int height = kGap + rows * (kThumbHeight + kLabelHeight + kGap);
    std::unique_ptr<SDL_Surface, SurfaceDeleter> sheet(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!sheet) {
        error = std::string("cannot make the sheet: ") + SDL_GetError();
        return false;
    }
    // Draws straight into the sheet's pixels, so `sheet` is declared first and thereby outlives
    // it.
    std::unique_ptr<SDL_Renderer, RendererDeleter> sdl(SDL_CreateSoftwareRenderer(sheet.get()));
    if (!sdl) {
        error = std::string("cannot draw the sheet: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawColor(sdl.get(), 34, 28, 48, 255);
    SDL_RenderClear(sdl.get());
    // SDL takes the scale quality when a texture is created, so this has to come before the frame
    // textures are made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Declared after the renderer it draws with, so it is destroyed first.
    TextCache labels(sdl.get());

    for (int i = 0; i < count; ++i) {
        const int index = sceneIndices[static_cast<size_t>(i)];
        SceneManager::LoadSceneNow(index);
        engine.Frame(kFrame);
        offscreen->DrawFrame();

        // Cells fill from left to right, then down: i = 6 is column 1 of row 1, at x = 16 + 286 =
        // 302 and y = 16 + 552 = 568.
        const int x = kGap + (i % columns) * (kThumbWidth + kGap);
        const int y = kGap + (i / columns) * (kThumbHeight + kLabelHeight + kGap);
        std::unique_ptr<SDL_Texture, TextureDeleter> frame(SDL_CreateTextureFromSurface(sdl.get(), offscreen->Surface()));
        if (!frame) {
            error = std::string("cannot copy a frame: ") + SDL_GetError();
            return false;
        }
        const SDL_Rect to{x, y, kThumbWidth, kThumbHeight};
        SDL_RenderCopy(sdl.get(), frame.get(), nullptr, &to);

        int renders = 0;
        const std::string& name = SceneManager::NameOf(index);
        // `captions` may be shorter than the scene list; the scenes past its end get none.
        const std::string* caption = static_cast<size_t>(i) < captions.size() && !captions[static_cast<size_t>(i)].empty()
                                         ? &captions[static_cast<size_t>(i)]
                                         : nullptr;
        // The name sits in the middle of the label strip, 28 pixels down. With a caption it moves
        // up to 18 and shrinks, making room for the caption centred at 44.
        const int nameY = y + kThumbHeight + (caption ? kLabelHeight / 3 : kLabelHeight / 2);
        if (const TextCache::Entry* e = labels.Get(&name, renders, name, caption ? 28 : 34, 0, TextAlignment::Center))
            CopyCentred(sdl.get(), e->fill, e->size, x + kThumbWidth / 2, nameY);
        if (caption)
            if (const TextCache::Entry* e = labels.Get(caption, renders, *caption, 17, 0, TextAlignment::Center))
                CopyCentred(sdl.get(), e->fill, e->size, x + kThumbWidth / 2, y + kThumbHeight + kLabelHeight * 4 / 5);
    }
    // SDL may queue draw calls; presenting carries them out, so the surface is complete before it
    // is saved.
    SDL_RenderPresent(sdl.get());
    std::string why;
    // The PNG goes to a temporary file first, so a failed save leaves an earlier sheet as it was.
    const bool ok = Storage::ReplaceFile(file, [&sheet](const std::filesystem::path& temp, std::string& e) {
        if (IMG_SavePNG(sheet.get(), temp.c_str()) == 0) return true;
        e = IMG_GetError();
        return false;
    }, why);
    if (!ok) error = "cannot write \"" + file + "\": " + why;
    return ok;
}

}  // namespace engine
