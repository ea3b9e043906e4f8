#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Entity;

// An entity's placement: local position, rotation and scale under an optional parent node.
// World values are derived from the parent chain on demand and kept until the local values of this
// node or of one of its ancestors are set again: each setter marks the node and those below it stale.
class Node {
public:
    explicit Node(Entity& owner) : entity(&owner) {}
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition = position;
        Moved();
    }
    void SetLocalX(float x) {
        localPosition.x = x;
        Moved();
    }
    void SetLocalY(float y) {
        localPosition.y = y;
        Moved();
    }
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);

    Entity& GetEntity() const { return *entity; }
    Node* Parent() const { return parent; }
    const std::vector<Node*>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node* GetChild(int index) const { return children[static_cast<size_t>(index)]; }
    Node* Find(std::string_view childName) const;  // a direct child by entity name
    bool IsChildOf(const Node& ancestor) const;    // true for itself too

    // Re-parents; by default the world placement is kept and the local values adjusted.
    void SetParent(Node* newParent, bool worldPositionStays = true);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& worldPosition);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& worldRotation);
    glm::vec3 LossyScale() const;

    glm::vec3 Up() const;
    glm::vec3 Right() const;
    glm::vec3 Forward() const;
    // Turns the node so that its up axis points along the direction (the shortest turn from world up).
    void SetUp(const glm::vec3& direction);

    // Rotation about the z axis in degrees, for the 2D game.
    float LocalAngle() const;
    void SetLocalAngle(float degrees);

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // A world direction and length in this node's local terms: turned and scaled back, not moved.
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;

    // The newest reshape up the chain from this node (itself included): each change of a node's local
    // turn or scale, or of its parent, takes the next number of one run-wide count. Directions seen
    // from a node (InverseTransformVector) stay as they were while this stays the same.
    std::uint64_t ChainReshapeStamp() const {
        std::uint64_t newest = reshapedAt;
        for (const Node* n = parent; n; n = n->parent) newest = newest > n->reshapedAt ? newest : n->reshapedAt;
        return newest;
    }

    // Told when the world position of a watched node may have changed: its own local position or an
    // ancestor's local values were set, or it or an ancestor was re-parented (its own turn or scale
    // alone moves only the nodes below it); and when a watched node goes away.
    // A node has one watcher at most.
    class Watcher {
    public:
        virtual void NodeMoved(Node& node) = 0;
        virtual void NodeGone(Node& node) = 0;

    protected:
        ~Watcher() = default;
    };
    // Watches the node with `tag` for the watcher to know it by; nullptr stops watching.
    void Watch(Watcher* newWatcher, int newTag = 0);
    Watcher* GetWatcher() const { return watcher; }
    int WatchTag() const { return watchTag; }

    // The shortest turn that carries `from` onto `to`; identity when either is (nearly) zero.
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
    static glm::quat AngleZ(float degrees);
    static constexpr glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};

private:
    friend class Entity;
    friend class Scene;

    // World values, made on demand. A node is out of date from a change of its own or an ancestor's
    // placement until a world value is asked of it or of a node below it; a fresh node has fresh
    // ancestors. A move (a new local position) leaves the world turns and scales below it as they
    // are: such a node is `kMoved` and keeps them; any other change makes it `kStale`, keeping nothing.
    // Every node below a kMoved node is kMoved or kStale, every node below a kStale one is kStale, so
    // marking stops at a node that is out of date already.
    enum State : std::uint8_t { kFresh, kMoved, kStale };
    struct Cache {
        State state = kStale;
        std::uint8_t have = 0;  // which of the values below are made (only a turn and scale while kMoved)
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::mat4 toWorld{1.0f};
        glm::mat4 toLocal{1.0f};
    };
    // `movesSelf`: the change moves this node's own position, not only the nodes below it.
    void Changed(bool movesSelf = true) {
        if (cache.state != kStale) MarkStale();
        if ((watcher && movesSelf) || watchedBelow) TellWatchers(movesSelf);
    }
    // The local position changed: the node and those below keep their world turns and scales.
    void Moved() {
        if (cache.state == kFresh) MarkMoved();
        if (watcher || watchedBelow) TellWatchers(true);
    }
    void MarkStale();
    void MarkMoved();
    void StampReshape() { reshapedAt = ++reshapeCount; }
    void KeepOnlyMoved();
    void Reshaped(std::uint8_t keep);
    // Tells the watchers of this node (if `self`) and of the nodes below it that they may have moved.
    void TellWatchers(bool self);
    // Makes this node and its ancestors fresh (their caches emptied when they went stale).
    void Refresh() const {
        if (cache.state != kFresh) RefreshChain();
    }
    void RefreshChain() const;
    // These expect Refresh to have run.
    const glm::quat& CachedRotation() const;
    const glm::vec3& CachedScale() const;
    const glm::mat4& CachedToWorld() const;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    Entity* entity;
    Node* parent = nullptr;
    std::vector<Node*> children;
    Watcher* watcher = nullptr;
    int watchTag = 0;
    // Some node below this one is or was watched (never cleared: a stale mark costs a look, no more).
    bool watchedBelow = false;
    // Not turned and of scale 1: the node only moves what it holds (kept by the rotation and scale setters).
    bool onlyMoved = true;
    std::uint64_t reshapedAt = 0;
    static inline std::uint64_t reshapeCount = 0;
    mutable Cache cache;
};

}  // namespace engine
