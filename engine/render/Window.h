#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// The game's window: portrait, resizable, high-DPI aware, showing the 1080 x 1920 logical canvas
// letterboxed, with vsync. Mouse and touch events feed engine::Input in canvas pixels (origin at the
// bottom left, y up). F11 toggles fullscreen; F12 writes a screenshot PNG into the screenshot folder.
class Window {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title;
        std::filesystem::path screenshotFolder;  // F12 screenshots; empty: the working folder
        bool pointerInput = true;                // false: mouse and touch do not reach Input (replays)
    };

    // Gives null (and the reason in `error`) when no window can be opened.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the pending events; false once the window was closed.
    bool PollEvents();
    // The keys pressed during the last PollEvents, in order.
    const std::vector<SDL_Keycode>& KeysPressed() const { return keys; }
    Renderer& GetRenderer() { return *renderer; }
    bool HasVsync() const { return vsync; }
    // Presenting waits for the display's next refresh (vsync on a renderer that does it).
    bool PresentWaitsForDisplay() const { return presentWaits; }
    void ToggleFullscreen();
    // Letterboxes the logical canvas into the window's present size.
    void FitCanvas();
    // Renders the current state offscreen at full size and writes it into the screenshot folder.
    bool SaveScreenshot(std::string& pathOut, std::string& error);

    // Window pixels -> canvas pixels (origin bottom left), through the letterbox.
    glm::vec2 WindowToCanvas(float x, float y) const;

private:
    Window() = default;
    void HandleEvent(const SDL_Event& e);
    void HandlePointer(const SDL_Event& e);

    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Renderer> offscreen;
    Options options;
    bool vsync = false;
    bool presentWaits = false;
    static constexpr int kFitFrames = 30;  // frames after a fullscreen switch that refit the canvas
    int fitsPending = 0;
    bool open = true;
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    std::vector<SDL_Keycode> keys;
};

}  // namespace engine
