#pragma once
// Pools of pre-made copies of template entities. `Pooler<T, TEnum>` keeps one kind per TEnum value;
// `Pooler<T>` pools a single template. T is a component type (the pooled thing is its entity) or,
// for the single-template form, engine::Node.
//
// A spawn or give-back in play only activates, places and re-orders existing copies: nothing is
// created or destroyed and no list reallocates, except when a pool grows.
#include <climits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/pools/ObjectPoolItem.h"
#include "game/pools/PoolItemOps.h"
#include "game/pools/PoolObject.h"
#include "game/pools/ReturnTuple.h"

namespace game {

// ---------------------------------------------------------------------------------------------
// The keyed pool.

template <class T, class TEnum>
class Pooler {
public:
    using Item = ObjectPoolItem<T, TEnum>;
    // `Single` is the first object handed out; `Multiple` views the pool's own reused list, valid
    // until the next spawn request of this pool.
    using Result = game::ReturnTuple<T*, std::span<T* const>>;
    using EventHandler = typename PoolChangeEvent<Pooler>::Handler;

    static constexpr const char* kPoolNotFound = "Pool not found,check the inspector !";

    std::vector<Item> Pools;  // editor-set; must not change once initialised
    engine::Node* DefaultParent = nullptr;
    std::vector<T*> returnList;
    std::map<TEnum, Item*> m_poolDictionary;
    T* objectToSpawn = nullptr;
    T* objectToDeSpawn = nullptr;
    std::vector<T*> objectPool;
    Result ReturnTuple;

    Pooler() { returnList.reserve(8); }

    static void Describe(engine::TypeBuilder<Pooler>& t) { t.Field("Pools", &Pooler::Pools); }

    // Initialises every entry of Pools in list order; a later entry of a kind already built is skipped.
    void Initialize(engine::Node* defaultParent) {
        DefaultParent = defaultParent;
        for (Item& entry : Pools) {
            objectPool.clear();
            if (m_poolDictionary.contains(entry.PoolType)) continue;
            if (!MakeKindNode(entry)) continue;
            PoolItemOps::AppendCopies(entry, entry.amountToPool, objectPool);
            BuildKind(entry);
        }
    }

    // Initialises the given kinds in order, each from the first entry of Pools of that kind. A kind
    // without an entry stops the whole initialisation there.
    void Initialize(engine::Node* defaultParent, const std::vector<TEnum>& kinds) {
        DefaultParent = defaultParent;
        for (TEnum kind : kinds) {
            Item* entry = FindEntry(kind);
            if (!entry) {
                engine::Log::Warning(kPoolNotFound);
                return;
            }
            if (m_poolDictionary.contains(kind)) continue;  // each kind is built once
            objectPool.clear();
            if (!MakeKindNode(*entry)) continue;
            PoolItemOps::DeactivateTemplate(*entry);
            PoolItemOps::AppendCopies(*entry, entry->amountToPool, objectPool);
            BuildKind(*entry);
        }
    }

    // Initialises every value of TEnum in ascending order; the flag is not used.
    void Initialize(engine::Node* defaultParent, bool /*All*/) {
        std::vector<TEnum> kinds;
        for (size_t i = 0; i < engine::EnumNames<TEnum>::names.size(); ++i) kinds.push_back(static_cast<TEnum>(i));
        Initialize(defaultParent, kinds);
    }

    // Spawns `_amount` objects (> 0), or gives back -`_amount` objects, newest first (< 0), returning
    // the previous result. Nothing happens for 0, and the result is none.
    Result UpdateFromPool(TEnum tag, int _amount, glm::vec3 _position = glm::vec3(0.0f),
                          std::optional<glm::vec3> _minPosition = std::nullopt,
                          std::optional<glm::vec3> _maxPosition = std::nullopt,
                          std::optional<glm::quat> _rotation = std::nullopt, bool _activateWhenSpawn = true) {
        if (_amount == 0) return Result();
        if (_amount < 0) {
            DespawnNewest(tag, -static_cast<long long>(_amount));
            return ReturnTuple;
        }
        CheckExpansion(tag, _amount);
        returnList.clear();
        for (int i = 0; i < _amount; ++i)
            returnList.push_back(SpawnOne(tag, _position, _rotation, _minPosition, _maxPosition, _activateWhenSpawn));
        ReturnTuple = Result(returnList.front(), std::span<T* const>(returnList));
        return ReturnTuple;
    }

    // The same, placed at a position with a rotation (how arrows leave a bow).
    Result UpdateFromPool(TEnum tag, int _amount, glm::vec3 _position, glm::quat _rotation) {
        return UpdateFromPool(tag, _amount, _position, std::nullopt, std::nullopt, _rotation);
    }

    // Gives one particular object back; an object not in the kind's list is ignored.
    void DespawnObjectFromPool(TEnum _tag, T* _itemToRemove) {
        Item* entry = Find(_tag);
        if (!entry) return WarnInvalidTag(_tag);
        PoolItemOps::GiveBack(*entry, *this, _itemToRemove);
    }

    // The kind's number of handed-out objects, or no value when the kind is not initialised.
    std::optional<int> GetActivePooledObjects(TEnum kind) const {
        auto it = m_poolDictionary.find(kind);
        if (it == m_poolDictionary.end()) return std::nullopt;
        return it->second->m_ActiveObjects;
    }

    void SubscribeToTemplateAmountEvent(TEnum _tag, const EventHandler& Subscriber) {
        Item* entry = Find(_tag);
        if (!entry) return WarnInvalidTag(_tag);
        entry->OnVariableChange.Add(Subscriber);
    }
    void UnSubcribeToTemplateAmountEvent(TEnum _tag, const EventHandler& Subscriber) {
        Item* entry = Find(_tag);
        if (!entry) return WarnInvalidTag(_tag);
        entry->OnVariableChange.Remove(Subscriber);
    }

    // Destroys the copies of the given kinds. The destroyed copies leave the kind's list (so nothing
    // hands them out again); the counters and the dictionary stay.
    void Clear(const std::vector<TEnum>& kinds) {
        for (TEnum kind : kinds) {
            Item* entry = FindEntry(kind);
            if (!entry) {
                engine::Log::Warning(kPoolNotFound);
                return;
            }
            PoolItemOps::DestroyCopies(*entry);
        }
    }

    // Rebuilds a kind's copies from a new template. The previous copies are left as they are and no
    // longer tracked.
    void UpdatePoolObjects(TEnum kind, T* newTemplate) {
        Item* entry = FindEntry(kind);
        if (!entry) {
            engine::Log::Warning(kPoolNotFound);
            return;
        }
        entry->objectToPool = newTemplate;
        PoolItemOps::DeactivateTemplate(*entry);
        entry->m_ActiveObjects = 0;
        objectPool.clear();
        PoolItemOps::AppendCopies(*entry, entry->amountToPool, objectPool);
        entry->PooledObjects = objectPool;
    }

    static T* Instantiate(T* templateObject, engine::Node* parent) { return PoolObject<T>::Copy(templateObject, parent); }
    static void Destroy(T* object) { PoolObject<T>::Destroy(object); }

private:
    Item* Find(TEnum kind) const {
        auto it = m_poolDictionary.find(kind);
        return it == m_poolDictionary.end() ? nullptr : it->second;
    }
    Item* FindEntry(TEnum kind) {
        for (Item& entry : Pools)
            if (entry.PoolType == kind) return &entry;
        return nullptr;
    }

    static std::string KindName(TEnum kind) {
        const auto& names = engine::EnumNames<TEnum>::names;
        const auto i = static_cast<long long>(kind);
        if (i >= 0 && static_cast<size_t>(i) < names.size()) return names[static_cast<size_t>(i)];
        return std::to_string(i);
    }
    static void WarnInvalidTag(TEnum kind) { engine::Log::Warning("Invalid Tag : " + KindName(kind)); }

    // The entity named after the kind's Tag, under DefaultParent, that holds its copies.
    bool MakeKindNode(Item& entry) {
        engine::Scene* scene = DefaultParent                ? &DefaultParent->GetEntity().GetScene()
                               : entry.objectToPool         ? &PoolObject<T>::EntityOf(*entry.objectToPool).GetScene()
                                                            : engine::SceneManager::ActiveScene();
        if (!scene) {
            engine::Log::Warning("Pool \"" + entry.Tag + "\" has no scene to live in");
            return false;
        }
        entry.m_Parent = &scene->CreateEntity(entry.Tag, DefaultParent).GetNode();
        return true;
    }

    void BuildKind(Item& entry) {
        entry.PooledObjects = objectPool;
        m_poolDictionary[entry.PoolType] = &entry;
    }

    void CheckExpansion(TEnum kind, int amount) {
        Item* entry = Find(kind);
        if (!entry) {
            engine::Log::Warning(KindName(kind) + " was not present in the pool list,or it's not Initialized!");
            return;
        }
        const long long needed = static_cast<long long>(amount) + entry->m_ActiveObjects;
        if (entry->amountToPool >= needed) return;
        if (!entry->Expandable) {
            PoolItemOps::GiveBackOldest(*entry, *this, objectToDeSpawn);
            return;
        }
        const long long shortfall = needed - entry->amountToPool;
        if (entry->amountToPool + static_cast<long long>(entry->ExpandAmount) < needed) {
            PoolItemOps::AddCopiesAtFront(*entry, static_cast<int>(shortfall));
            entry->amountToPool = static_cast<int>(needed);
        } else {
            PoolItemOps::AddCopiesAtFront(*entry, entry->ExpandAmount);
            entry->amountToPool += entry->ExpandAmount;
        }
    }

    T* SpawnOne(TEnum kind, const glm::vec3& position, const std::optional<glm::quat>& rotation,
                const std::optional<glm::vec3>& min, const std::optional<glm::vec3>& max, bool activate) {
        Item* entry = Find(kind);
        if (!entry) {
            WarnInvalidTag(kind);
            return nullptr;
        }
        return PoolItemOps::SpawnFirst(*entry, *this, objectToSpawn, position, min, max, rotation, activate);
    }

    void DespawnNewest(TEnum kind, long long amount) {
        Item* entry = Find(kind);
        if (!entry) return WarnInvalidTag(kind);
        PoolItemOps::GiveBackNewest(*entry, *this, amount, objectToDeSpawn);
    }
};

// ---------------------------------------------------------------------------------------------
// The single-template pool.

template <class T>
class Pooler<T, void> {
public:
    using Item = ObjectPoolItem<T>;
    using Result = game::ReturnTuple<T*, std::span<T* const>>;

    std::vector<T*> returnList;
    engine::Node* DefaultParent = nullptr;
    Item m_Pool;  // editor-set configuration and the copies
    T* objectToSpawn = nullptr;
    Result ReturnTuple;
    T* objectToDeSpawn = nullptr;

    Pooler() { returnList.reserve(8); }

    static void Describe(engine::TypeBuilder<Pooler>& t) { t.Field("m_Pool", &Pooler::m_Pool); }

    // Makes the entity named after m_Pool.Tag and the copies. The entity goes under DefaultParent and
    // becomes the copies' parent, unless a parent was already set: then it goes under that parent,
    // which stays the copies' parent.
    void Initialize(engine::Node* defaultParent) {
        DefaultParent = defaultParent;
        engine::Node* parent = DefaultParent ? DefaultParent : m_Pool.m_Parent;
        engine::Scene* scene = parent                ? &parent->GetEntity().GetScene()
                               : m_Pool.objectToPool ? &PoolObject<T>::EntityOf(*m_Pool.objectToPool).GetScene()
                                                     : engine::SceneManager::ActiveScene();
        if (!scene) {
            engine::Log::Warning("Pool \"" + m_Pool.Tag + "\" has no scene to live in");
            return;
        }
        engine::Entity& holder = scene->CreateEntity(m_Pool.Tag);
        if (alwaysParentUnderDefault || !m_Pool.m_Parent) {
            holder.GetNode().SetParent(DefaultParent, false);
            m_Pool.m_Parent = &holder.GetNode();
        } else {
            holder.GetNode().SetParent(m_Pool.m_Parent, false);
        }
        PoolItemOps::DeactivateTemplate(m_Pool);
        std::vector<T*> copies;
        PoolItemOps::AppendCopies(m_Pool, m_Pool.amountToPool, copies);
        m_Pool.PooledObjects = std::move(copies);
    }

    // Spawns `_amount` objects (> 0), or gives back -`_amount` objects, newest first (< 0), returning
    // the previous result. Nothing happens for 0, and the result is none.
    Result UpdateFromPool(int _amount = 1, glm::vec3 _position = glm::vec3(0.0f),
                          std::optional<glm::vec3> _minPosition = std::nullopt,
                          std::optional<glm::vec3> _maxPosition = std::nullopt,
                          std::optional<glm::quat> _rotation = std::nullopt) {
        if (_amount == 0) return Result();
        if (_amount < 0) {
            PoolItemOps::GiveBackNewest(m_Pool, *this, -static_cast<long long>(_amount), objectToDeSpawn);
            return ReturnTuple;
        }
        CheckExpansion(_amount);
        returnList.clear();
        for (int i = 0; i < _amount; ++i)
            returnList.push_back(PoolItemOps::SpawnFirst(m_Pool, *this, objectToSpawn, _position, _minPosition,
                                                         _maxPosition, _rotation, true));
        ReturnTuple = Result(returnList.front(), std::span<T* const>(returnList));
        return ReturnTuple;
    }

    void DespawnObjectFromPool(T* _itemToRemove) { PoolItemOps::GiveBack(m_Pool, *this, _itemToRemove); }
    int GetActivePooledObjects() const { return m_Pool.m_ActiveObjects; }
    void Clear() { PoolItemOps::DestroyCopies(m_Pool); }

    static T* Instantiate(T* templateObject, engine::Node* parent) { return PoolObject<T>::Copy(templateObject, parent); }
    static void Destroy(T* object) { PoolObject<T>::Destroy(object); }

protected:
    bool alwaysParentUnderDefault = false;  // the node form always makes its own parent

private:
    void CheckExpansion(int amount) {
        const long long needed = static_cast<long long>(amount) + m_Pool.m_ActiveObjects;
        if (m_Pool.amountToPool >= needed) return;
        if (!m_Pool.Expandable) {
            PoolItemOps::GiveBackOldest(m_Pool, *this, objectToDeSpawn);
            return;
        }
        engine::Log::Info("AddObjectToPool #1");
        PoolItemOps::AddCopiesAtFront(m_Pool, static_cast<int>(needed - m_Pool.amountToPool));
        m_Pool.amountToPool = static_cast<int>(needed);
    }
};

}  // namespace game
