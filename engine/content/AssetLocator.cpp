/*
 * Finds a usable data folder and hands it to Content. Places builds the list of candidates and
 * runs Problem on them, and Locate takes the first one without a problem or turns the whole list
 * into the error text. Content's roots are set only on success, so Locate has to succeed before
 * content is read through them.
 */
#include "engine/content/AssetLocator.h"

#include <SDL.h>

#include <fstream>

#include "engine/content/Content.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Stops at the first PNG found at any depth. A folder that is missing or cannot be opened sets
// `ec` and counts as having none.
bool HasPng(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".png" && it->is_regular_file(ec)) return true;
    }
    return false;
}

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// NAME.assets in the build tree: "data=DIR" and "generated=DIR", relative paths taken from its folder.
AssetLocator::Place ReadBuildTreeFile(const fs::path& file) {
    AssetLocator::Place place{"build tree", {}, {}, {}};
    std::ifstream in(file);
    if (!in) {
        // The .assets file itself stands in for the folder, so the error text of Locate shows
        // which file was looked for.
        place.data = file;
        place.problem = "not found";
        return place;
    }
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF file in the line, where it would become
        // part of the path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // With the file in /b/bin, "data=../assets" gives /b/assets; an absolute path replaces the
        // folder altogether.
        if (line.rfind("data=", 0) == 0) place.data = (file.parent_path() / line.substr(5)).lexically_normal();
        if (line.rfind("generated=", 0) == 0) place.generated = (file.parent_path() / line.substr(10)).lexically_normal();
    }
    if (place.data.empty() || place.generated.empty()) {
        place.data = file;
        place.problem = "does not name the data= and generated= folders";
    }
    return place;
}

}  // namespace

// Gathers all that is missing into one text, such as "missing scenes/build.json, templates/", so a
// folder can be put right in one go. Only a `data` that is not a folder ends the check early.
std::string AssetLocator::Problem(const fs::path& data, const fs::path& generated,
                                  const std::vector<fs::path>& requiredFiles) {
    std::error_code ec;
    if (!fs::is_directory(data, ec)) return "not a folder";
    std::vector<std::string> missing;
    if (!fs::is_regular_file(data / "scenes" / "build.json", ec)) missing.push_back("scenes/build.json");
    if (!fs::is_directory(data / "templates", ec)) missing.push_back("templates/");
    for (const fs::path& f : requiredFiles)
        if (!fs::is_regular_file(data / f, ec)) missing.push_back(f.generic_string());
    if (!HasPng(generated / "art"))
        missing.push_back(generated == data ? "PNG art in art/" : "PNG art in " + (generated / "art").string());
    if (missing.empty()) return {};
    std::string text = "missing ";
    for (size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
    return text;
}

std::vector<AssetLocator::Place> AssetLocator::Places(const Options& options) {
    std::vector<Place> places;
    auto check = [&options](Place& p) {
        // A problem already found, such as an absent .assets file, is kept; checking the folders
        // would replace it with a less useful one.
        if (p.problem.empty()) p.problem = Problem(p.data, p.generated, options.requiredFiles);
    };
    if (options.given) {
        std::error_code ec;
        fs::path dir = fs::absolute(*options.given, ec);
        if (ec) dir = *options.given;
        Place p{"--assets", dir.lexically_normal(), dir.lexically_normal(), {}};
        check(p);
        places.push_back(p);
        return places;  // an explicit choice is never silently replaced by another folder
    }
    if (options.executableFolder) {
        fs::path dir = (*options.executableFolder / ".." / "share" / options.name).lexically_normal();
        Place p{"beside the executable", dir, dir, {}};
        check(p);
        places.push_back(p);
        // A complete installed folder ends the search, and the build tree file is then not even
        // read.
        if (places.back().problem.empty()) return places;
        Place tree = ReadBuildTreeFile(*options.executableFolder / (options.name + ".assets"));
        check(tree);
        places.push_back(tree);
    }
    return places;
}

bool AssetLocator::Locate(const Options& options, std::string& error) {
    std::vector<Place> places = Places(options);
    for (const Place& p : places) {
        if (!p.problem.empty()) continue;
        Content::SetRoot(p.data);
        Content::SetGeneratedRoot(p.generated);
        return true;
    }
    error = "no complete data folder (scenes, templates, the save template and the built art); looked in:";
    // The list is empty only when neither a folder was given nor the executable's folder is known.
    if (places.empty()) error += "\n  nothing: the executable's folder is unknown; use --assets DIR";
    for (const Place& p : places) error += "\n  " + Quoted(p.data) + " (" + p.how + "): " + p.problem;
    return false;
}

std::optional<fs::path> AssetLocator::ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return std::nullopt;
    fs::path folder(base);
    // The path has its own copy by now; SDL's string belongs to the caller and has to be freed
    // with SDL_free.
    SDL_free(base);
    return folder;
}

}  // namespace engine
