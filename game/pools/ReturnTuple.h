#pragma once
#include <utility>

namespace game {

// An immutable pair: `Single` is the first item, `Multiple` the second. A default-made tuple is
// "none" (value-initialised items: a null first object and an empty list for a spawn result).
template <class T1, class T2>
class ReturnTuple {
public:
    ReturnTuple() = default;
    ReturnTuple(T1 item1, T2 item2) : single(std::move(item1)), multiple(std::move(item2)) {}

    const T1& Single() const { return single; }
    const T2& Multiple() const { return multiple; }

private:
    T1 single{};
    T2 multiple{};
};

}  // namespace game
