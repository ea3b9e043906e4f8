# The browser build's libraries, under the names the native build gives them, so that the rest of the
# build is the same. The SDL2 family, freetype, libpng, zlib and Box2D come from the prefix that
# web/build-deps.sh made (CMAKE_PREFIX_PATH); static builds install CMake packages, no .pc files.
# The header-only libraries come from the host's Debian packages, through a folder of links that
# holds only them (the host's /usr/include as a whole would hide emscripten's own C library).
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)

set(BUBBLE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${BUBBLE_HOST_HEADERS})
foreach(dir glm nlohmann tweeny stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/setup installs the header-only libraries")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${BUBBLE_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
set(TWEENY_INCLUDE_DIR ${BUBBLE_HOST_HEADERS})

function(bubble_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()
bubble_web_library(PkgConfig::SDL2 SDL2::SDL2-static)
bubble_web_library(PkgConfig::SDL2_TTF SDL2_ttf::SDL2_ttf-static)
bubble_web_library(PkgConfig::SDL2_IMAGE SDL2_image::SDL2_image-static)
bubble_web_library(PkgConfig::SDL2_MIXER SDL2_mixer::SDL2_mixer-static)
# No fontconfig in a browser: the font is in the data, at the path the text cache falls back to.
bubble_web_library(PkgConfig::FONTCONFIG)
target_compile_definitions(PkgConfig::FONTCONFIG INTERFACE BUBBLE_NO_FONTCONFIG)
bubble_web_library(glm::glm)
target_include_directories(glm::glm INTERFACE ${BUBBLE_HOST_HEADERS})
bubble_web_library(nlohmann_json::nlohmann_json)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${BUBBLE_HOST_HEADERS})

# The C++ library's gaps (web/include) come before its own headers; exceptions are on, as natively.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# clang 14 finds the coroutine types in std::experimental (web/include/coroutine) and says so each time.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The data is downloaded before the game starts: the music themes take less room (cmake/Sound.cmake).
set(BUBBLE_MUSIC_QUALITY 0)
