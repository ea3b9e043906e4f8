#include "engine/core/UpdateList.h"

#include <algorithm>

namespace engine {

namespace {
template <class V>
auto Find(V& entries, std::uint64_t order) {
    return std::lower_bound(entries.begin(), entries.end(), order,
                            [](const auto& e, std::uint64_t o) { return e.order < o; });
}
}  // namespace

void UpdateList::Join(Component& c, std::uint64_t order) {
    auto it = Find(entries, order);
    if (it != entries.end() && it->order == order) {
        if (!it->component) --holes;  // left and came back during one run: it keeps its place
        it->component = &c;
        return;
    }
    const std::size_t at = static_cast<std::size_t>(it - entries.begin());
    entries.insert(it, Entry{order, &c});
    if (running && at <= cursor) ++cursor;  // the running entry moved up by one
}

void UpdateList::Leave(std::uint64_t order) {
    auto it = Find(entries, order);
    if (it == entries.end() || it->order != order || !it->component) return;
    if (running) {
        it->component = nullptr;  // erasing would move the entries under the running pass
        ++holes;
    } else {
        entries.erase(it);
    }
}

void UpdateList::Clear() {
    entries.clear();
    holes = 0;
}

void UpdateList::Compact() {
    std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
    holes = 0;
}

}  // namespace engine
