#pragma once
// One pooled kind: its editor-set configuration and its copies. `ObjectPoolItem<T, TEnum>` is an entry
// of a keyed pool; `ObjectPoolItem<T>` is the configuration of a single-template pool.
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "game/pools/PoolChangeEvent.h"

namespace game {

template <class T, class TEnum = void>
class Pooler;
template <class T, class TEnum = void>
class ObjectPoolItem;

template <class T, class TEnum>
class ObjectPoolItem {
public:
    std::string Tag;                // name of the parent node made for this kind's copies
    std::vector<T*> PooledObjects;  // inactive copies first, then the handed-out ones, oldest first
    TEnum PoolType{};
    T* objectToPool = nullptr;      // the template
    int amountToPool = 0;
    bool Expandable = true;
    engine::Node* m_Parent = nullptr;
    int m_ActiveObjects = 0;
    int ExpandAmount = 0;           // the least number of copies added when the pool grows
    PoolChangeEvent<Pooler<T, TEnum>> OnVariableChange;

    static void Describe(engine::TypeBuilder<ObjectPoolItem>& t) {
        t.Field("Tag", &ObjectPoolItem::Tag)
            .Field("PoolType", &ObjectPoolItem::PoolType)
            .Field("objectToPool", &ObjectPoolItem::objectToPool).Required()
            .Field("amountToPool", &ObjectPoolItem::amountToPool)
            .Field("Expandable", &ObjectPoolItem::Expandable)
            .Field("ExpandAmount", &ObjectPoolItem::ExpandAmount);
    }
};

template <class T>
class ObjectPoolItem<T, void> {
public:
    std::string Tag;
    std::vector<T*> PooledObjects;
    T* objectToPool = nullptr;
    int amountToPool = 0;
    bool Expandable = true;
    engine::Node* m_Parent = nullptr;
    int m_ActiveObjects = 0;
    PoolChangeEvent<Pooler<T>> OnVariableChange;

    // Empties the configuration and the copies; the template and the handlers stay.
    void Reset() {
        Tag.clear();
        PooledObjects.clear();
        m_Parent = nullptr;
        Expandable = false;
        amountToPool = 0;
        m_ActiveObjects = 0;
    }

    static void Describe(engine::TypeBuilder<ObjectPoolItem>& t) {
        t.Field("Tag", &ObjectPoolItem::Tag)
            .Field("objectToPool", &ObjectPoolItem::objectToPool).Required()
            .Field("amountToPool", &ObjectPoolItem::amountToPool)
            .Field("Expandable", &ObjectPoolItem::Expandable)
            .Field("m_Parent", &ObjectPoolItem::m_Parent);
    }
};

}  // namespace game
