// Scripted input (--input): parsed; an error message never carries raw bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/ScriptedInput.h"

// Feeds the raw bytes to a fresh script parser and aborts if a refusal's message holds a byte
// outside 0x20 to 0x7e, or if an accepted script holds an event with a negative frame.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ScriptedInput script;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!script.Parse(text, "fuzz.input", error)) {
        for (char c : error)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) std::abort();
        return 0;
    }
    for (const auto& e : script.Events())
        if (e.frame < 0) std::abort();
    return 0;
}
