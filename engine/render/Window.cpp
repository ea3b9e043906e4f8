#include "engine/render/Window.h"

#include <ctime>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/AppFocus.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // In a browser the game's loop gives the page its frame once per frame (BrowserFrame); SDL must
    // not also yield inside one (in presenting or in a delay). Elsewhere the hint means nothing.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    // With the software renderer (no GPU, or SDL_RENDER_DRIVER=software) the finished frame goes to the
    // window as it is, not through another, OpenGL renderer (which without a GPU is itself emulated and
    // costs more than drawing the frame). The environment variable still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    if (!Renderer::InitLibraries(error)) return nullptr;
    // SDL's renderers draw in 2D and never test depth: a window without a depth buffer saves its
    // memory, and lets Mesa's llvmpipe (OpenGL without a GPU) copy upright pictures a row at a time
    // instead of shading them as triangles.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    std::unique_ptr<Window> w(new Window());
    w->options = options;
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->sdlRenderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->sdlRenderer) w->sdlRenderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!w->sdlRenderer) w->sdlRenderer = SDL_CreateRenderer(w->window, -1, 0);
    if (!w->sdlRenderer) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->sdlRenderer, &info) == 0) {
        w->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // SDL's software renderer copies its frame to the window when presenting; it waits for nothing.
        w->presentWaits = w->vsync && info.name && std::string_view(info.name) != "software";
    }
    SDL_RenderSetLogicalSize(w->sdlRenderer, Renderer::kWidth, Renderer::kHeight);
    w->keys.reserve(16);
    w->renderer = std::make_unique<Renderer>(w->sdlRenderer);
    return w;
}

Window::~Window() {
    // Both Renderers go first, as `renderer` works on `sdlRenderer`; that in turn goes before its
    // window, and the video subsystem is left last.
    offscreen.reset();
    renderer.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::vec2 Window::WindowToCanvas(float x, float y) const {
    float lx = 0.0f, ly = 0.0f;
    SDL_RenderWindowToLogical(sdlRenderer, static_cast<int>(x), static_cast<int>(y), &lx, &ly);
    // On the 1920 pixel high canvas, 100 pixels from the top becomes y = 1820.
    return {lx, static_cast<float>(Renderer::kHeight) - ly};
}

bool Window::PollEvents() {
    SDL_Event e;
    keys.clear();
    while (SDL_PollEvent(&e)) HandleEvent(e);
    if (fitsPending > 0) {
        --fitsPending;
        FitCanvas();
    }
    return open;
}

void Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FitCanvas();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                AppFocus::Set(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                AppFocus::Set(true);
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            keys.push_back(e.key.keysym.sym);
            if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            if (e.key.keysym.sym == SDLK_AC_BACK) open = false;
            if (e.key.keysym.sym == SDLK_F12) {
                std::string path, error;
                if (SaveScreenshot(path, error))
                    Log::Info("screenshot written to " + path);
                else
                    Log::Warning("no screenshot: " + error);
            }
            break;
        default:
            break;
    }
    if (options.pointerInput) HandlePointer(e);
}

void Window::HandlePointer(const SDL_Event& e) {
    const float h = static_cast<float>(Renderer::kHeight);
    switch (e.type) {
        // With a logical size set, SDL hands mouse positions in logical pixels (top left origin).
        // A press in the window means the player is at it, even where no window manager hands the
        // focus back (a bare X server).
        case SDL_MOUSEBUTTONDOWN:
            AppFocus::Set(true);
            // Mouse events that SDL makes up from touches are left out here, as the finger cases
            // below already report them.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Input::QueuePress({static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Input::QueueRelease({static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::QueueMove({static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)});
            break;
        // Finger positions are normalised to the logical canvas by SDL's renderer. Only the first
        // finger down is the pointer; others are ignored until it lifts.
        case SDL_FINGERDOWN:
            AppFocus::Set(true);
            if (!fingerDown) {
                fingerDown = true;
                finger = e.tfinger.fingerId;
                // Finger positions run from 0 to 1: x = 0.25, y = 0.25 becomes (270, 1440) on the
                // canvas.
                Input::QueuePress({e.tfinger.x * Renderer::kWidth, h - e.tfinger.y * h});
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown && e.tfinger.fingerId == finger)
                Input::QueueMove({e.tfinger.x * Renderer::kWidth, h - e.tfinger.y * h});
            break;
        case SDL_FINGERUP:
            if (fingerDown && e.tfinger.fingerId == finger) {
                // A second finger still held down doesn't take over now; the next finger to go
                // down becomes the pointer.
                fingerDown = false;
                Input::QueueRelease({e.tfinger.x * Renderer::kWidth, h - e.tfinger.y * h});
            }
            break;
        default:
            break;
    }
}

void Window::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
    // Without a window manager no resize event may follow, and the new size arrives a little later:
    // the canvas is fitted again over the next frames.
    FitCanvas();
    fitsPending = kFitFrames;
}

void Window::FitCanvas() {
    // Setting the logical size again recomputes the letterboxed viewport from the output's size.
    SDL_RenderSetLogicalSize(sdlRenderer, Renderer::kWidth, Renderer::kHeight);
}

bool Window::SaveScreenshot(std::string& pathOut, std::string& error) {
    // Made at the first screenshot and kept for later ones. If it can't be made, the next call
    // tries again.
    if (!offscreen) offscreen = Renderer::CreateOffscreen(error);
    if (!offscreen) return false;
    std::error_code ec;
    std::filesystem::path folder = options.screenshotFolder.empty() ? std::filesystem::path(".") : options.screenshotFolder;
    // The error_code forms are used here and below so that file system trouble doesn't throw.
    std::filesystem::create_directories(folder, ec);
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path file = folder / ("screenshot-" + std::string(stamp) + ".png");
    // The stamp is exact only to the second, so a second picture within it gets "-2", the next
    // "-3", and none overwrites an earlier one.
    for (int i = 2; std::filesystem::exists(file, ec); ++i)
        file = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(i) + ".png");
    offscreen->DrawFrame();
    if (!offscreen->SavePng(file.string(), error)) return false;
    pathOut = file.string();
    return true;
}

}  // namespace engine
