#pragma once
#include <array>
#include <cstddef>
#include <new>

namespace engine {

#if defined(__SANITIZE_ADDRESS__)  // gcc
inline constexpr bool kReuseBlocks = false;
#elif defined(__has_feature)  // clang
inline constexpr bool kReuseBlocks = !__has_feature(address_sanitizer);
#else
inline constexpr bool kReuseBlocks = true;
#endif

// Free lists by size class, in steps of `Step` bytes up to `Classes` steps, for what the game thread
// makes and unmakes by the thousand (routine frames, entities, components): a freed block is kept for
// the next one of its class and never given back, so it stays reachable for leak checkers. Larger
// sizes, and an address sanitiser build (which must still see a use after the end), use the heap.
template <std::size_t Step, std::size_t Classes>
class BlockPool {
public:
    void* Take(std::size_t size) {
        const std::size_t cls = (size + Step - 1) / Step;
        if (!kReuseBlocks || cls >= Classes) return ::operator new(size);
        if (Free* block = heads[cls]) {
            heads[cls] = block->next;
            return block;
        }
        return ::operator new(cls * Step);  // any size of the class fits
    }

    void Give(void* block, std::size_t size) noexcept {
        const std::size_t cls = (size + Step - 1) / Step;
        if (!kReuseBlocks || cls >= Classes) {
            ::operator delete(block);
            return;
        }
        heads[cls] = ::new (block) Free{heads[cls]};
    }

private:
    struct Free {
        Free* next;
    };
    std::array<Free*, Classes> heads{};
};

}  // namespace engine
