/*
 * Answers whether a sprite name has a PNG and how large it is, reading only the start of the file
 * and never decoding the picture. PixelSize, Exists and WorldSize all go through Lookup, which
 * checks the name, reads the header once and keeps the answer in the State service. Failures are
 * kept as well, so a PNG that appears after its name was first asked for is not noticed while that
 * entry lasts.
 */
#include "engine/render/Sprites.h"

#include <cstdint>
#include <fstream>
#include <unordered_map>

#include "engine/platform/AssetFolders.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"

namespace engine {
namespace {
using Info = Sprites::State::Info;
std::unordered_map<std::string, Info>& Cache() { return Service<Sprites::State>::Get().cache; }

// Each byte is widened before its shift, since a plain byte would become a signed int and could
// overflow at 24 bits. Bytes 0, 0, 1, 144 give 256 + 144 = 400.
std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// Width and height from the PNG signature and IHDR chunk.
bool ReadPngSize(const std::filesystem::path& file, glm::vec2& out) {
    std::ifstream in(file, std::ios::binary);
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type at offset 12, then width at 16 and
    // height at 20. A shorter file fails the read.
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != kSignature[i]) return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
    std::uint32_t w = BigEndian(head + 16), h = BigEndian(head + 20);
    // Past this check both sides are 1 to 16384; on every failure `out` keeps its old value.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    out = glm::vec2(static_cast<float>(w), static_cast<float>(h));
    return true;
}

// Names stay inside the art folder: relative, without "..".
bool SafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    // Compared part by part, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

// The reference points into the map's own node, so it stays good when later lookups make the map
// grow.
const Info& Lookup(const std::string& name) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Info info;
    // A refused name is stored as not found without touching the disk, so its warning comes once.
    // An empty name skips this branch and is stored silently below.
    if (!name.empty() && !SafeName(name)) {
        Log::Warning("sprite \"" + name + "\" is not a name under art/");
        return cache.emplace(name, info).first->second;
    }
    info.found = !name.empty() && ReadPngSize(Sprites::PathOf(name), info.pixels);
    if (!info.found && !name.empty())
        Log::Warning("sprite \"" + name + "\" not found (no readable " + Sprites::PathOf(name).string() + ")");
    return cache.emplace(name, info).first->second;
}
}  // namespace

// Only joins the path; neither the name nor the file is checked here. The extension is appended as
// text, so a dot in the name survives: "a.b" gives "a.b.png".
std::filesystem::path Sprites::PathOf(const std::string& name) {
    return AssetFolders::Generated() / "art" / (name + ".png");
}

// `out` is written only when the result is true.
bool Sprites::PixelSize(const std::string& name, glm::vec2& out) {
    const Info& info = Lookup(name);
    if (info.found) out = info.pixels;
    return info.found;
}

bool Sprites::Exists(const std::string& name) { return Lookup(name).found; }

// A PNG of 400 x 300 pixels is 2 x 1.5 world units.
glm::vec2 Sprites::WorldSize(const std::string& name) {
    const Info& info = Lookup(name);
    return info.found ? info.pixels / kPixelsPerUnit : glm::vec2(0.0f);
}

}  // namespace engine
