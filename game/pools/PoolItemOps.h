#pragma once
// The moves both pool forms make on one kind's list of copies. The list only ever shrinks by one
// before it grows by one, so a spawn or a give-back never reallocates it.
#include <algorithm>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "game/pools/ObjectPoolItem.h"
#include "game/pools/PoolObject.h"
#include "game/pools/Vector3Extention.h"

namespace game {

class PoolItemOps {
public:
    // Hands out the first copy: activate (if asked), place, move it to the back, count it, notify.
    // Null when the kind has no copy at all.
    template <class T, class E, class Sender>
    static T* SpawnFirst(ObjectPoolItem<T, E>& item, Sender& sender, T*& objectToSpawn, const glm::vec3& position,
                         const std::optional<glm::vec3>& min, const std::optional<glm::vec3>& max,
                         const std::optional<glm::quat>& rotation, bool activate) {
        auto& list = item.PooledObjects;
        if (list.empty()) {
            engine::Log::Warning("Pool \"" + item.Tag + "\" has no copy to hand out");
            return nullptr;
        }
        T* object = list.front();
        objectToSpawn = object;
        list.erase(list.begin());
        if (activate) PoolObject<T>::EntityOf(*object).SetActive(true);
        const glm::vec3 place = min && max ? Vector3Extention::Random(position, *min, *max) : position;
        engine::Node& node = PoolObject<T>::NodeOf(*object);
        node.SetPosition(place);
        node.SetRotation(rotation.value_or(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
        list.push_back(object);
        ++item.m_ActiveObjects;
        Notify(item, sender);
        return object;
    }

    // Gives one particular copy back; a copy that is not in the list is ignored.
    template <class T, class E, class Sender>
    static void GiveBack(ObjectPoolItem<T, E>& item, Sender& sender, T* object) {
        auto& list = item.PooledObjects;
        auto it = std::find(list.begin(), list.end(), object);
        if (it == list.end()) return;
        list.erase(it);
        MoveToFront(item, sender, object);
    }

    // Gives back up to n copies, the most recently handed out first.
    template <class T, class E, class Sender>
    static void GiveBackNewest(ObjectPoolItem<T, E>& item, Sender& sender, long long n, T*& objectToDeSpawn) {
        const long long count = std::min<long long>(n, item.m_ActiveObjects);
        auto& list = item.PooledObjects;
        for (long long i = 0; i < count && !list.empty(); ++i) {
            T* object = list.back();
            objectToDeSpawn = object;
            list.pop_back();
            MoveToFront(item, sender, object);
        }
    }

    // Gives back the first copy (with every copy out, the one handed out longest ago); it stays first,
    // so the spawn that follows reuses it.
    template <class T, class E, class Sender>
    static void GiveBackOldest(ObjectPoolItem<T, E>& item, Sender& sender, T*& objectToDeSpawn) {
        auto& list = item.PooledObjects;
        if (list.empty()) return;
        T* object = list.front();
        objectToDeSpawn = object;
        list.erase(list.begin());
        MoveToFront(item, sender, object);
    }

    // Creates n inactive copies of the template under the kind's parent, each inserted at the front.
    template <class T, class E>
    static void AddCopiesAtFront(ObjectPoolItem<T, E>& item, int n) {
        if (n <= 0) return;
        if (!HasTemplate(item)) return;
        auto& list = item.PooledObjects;
        list.reserve(list.size() + static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            if (T* copy = MakeCopy(item)) list.insert(list.begin(), copy);
    }

    // Creates n inactive copies of the template under the kind's parent, appended to `out`.
    template <class T, class E>
    static void AppendCopies(ObjectPoolItem<T, E>& item, int n, std::vector<T*>& out) {
        if (n <= 0) return;
        if (!HasTemplate(item)) return;
        out.reserve(out.size() + static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            if (T* copy = MakeCopy(item)) out.push_back(copy);
    }

    // Destroys the entities of the first `amountToPool` copies. They leave the list too, so nothing
    // hands out a destroyed copy later.
    template <class T, class E>
    static void DestroyCopies(ObjectPoolItem<T, E>& item) {
        auto& list = item.PooledObjects;
        const size_t n = std::min(list.size(), static_cast<size_t>(std::max(item.amountToPool, 0)));
        for (size_t i = 0; i < n; ++i) PoolObject<T>::Destroy(list[i]);
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
    }

    template <class T, class E>
    static void DeactivateTemplate(ObjectPoolItem<T, E>& item) {
        if (item.objectToPool) PoolObject<T>::EntityOf(*item.objectToPool).SetActive(false);
    }

    template <class T, class E, class Sender>
    static void Notify(ObjectPoolItem<T, E>& item, Sender& sender) {
        if (item.OnVariableChange.HasHandlers()) item.OnVariableChange.Invoke(sender, PoolEventArgs{});
    }

private:
    // The bookkeeping of every give-back: deactivate, put first, uncount, notify.
    template <class T, class E, class Sender>
    static void MoveToFront(ObjectPoolItem<T, E>& item, Sender& sender, T* object) {
        PoolObject<T>::EntityOf(*object).SetActive(false);
        item.PooledObjects.insert(item.PooledObjects.begin(), object);
        --item.m_ActiveObjects;
        Notify(item, sender);
    }

    template <class T, class E>
    static bool HasTemplate(const ObjectPoolItem<T, E>& item) {
        if (item.objectToPool) return true;
        engine::Log::Warning("Pool \"" + item.Tag + "\" has no objectToPool to copy");
        return false;
    }

    template <class T, class E>
    static T* MakeCopy(ObjectPoolItem<T, E>& item) {
        T* copy = PoolObject<T>::Copy(item.objectToPool, item.m_Parent);
        if (copy) PoolObject<T>::EntityOf(*copy).SetActive(false);
        return copy;
    }
};

}  // namespace game
