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
// node or of one of its ancestors change (the local fields are plain fields, so each ask compares
// them, bit for bit, with the values the cached ones were made from; that is far cheaper than the
// arithmetic and gives exactly the same results).
class Node {
public:
    explicit Node(Entity& owner) : entity(&owner) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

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

    // While one is open, each node's local values are checked against its cache once only, however
    // many world values are asked for: open one around a loop that reads many placements sharing
    // ancestors (a target search) and moves no node. Nested ones join the outer one.
    class ReadBatch {
    public:
        ReadBatch();
        ~ReadBatch();
        ReadBatch(const ReadBatch&) = delete;
        ReadBatch& operator=(const ReadBatch&) = delete;

    private:
        bool outer;
    };

    // The shortest turn that carries `from` onto `to`; identity when either is (nearly) zero.
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
    static glm::quat AngleZ(float degrees);
    static constexpr glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};

private:
    friend class Entity;
    friend class Scene;

    // World values made from `seen*` (this node's local values) and the parent's cache of `parentStamp`.
    struct Cache {
        glm::vec3 seenPosition{0.0f};
        glm::quat seenRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 seenScale{1.0f};
        const Node* seenParent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // unique over all nodes; a new one each time the values below go stale
        std::uint8_t have = 0;    // which of the values below are made
        std::uint64_t checkedIn = 0;  // the read batch that last checked it
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::mat4 toWorld{1.0f};
        glm::mat4 toLocal{1.0f};
    };
    // Brings the caches of this node and its ancestors up to date with their local values.
    void Refresh() const;
    // These expect Refresh to have run.
    const glm::quat& CachedRotation() const;
    const glm::vec3& CachedScale() const;
    const glm::mat4& CachedToWorld() const;

    Entity* entity;
    Node* parent = nullptr;
    std::vector<Node*> children;
    mutable Cache cache;
};

}  // namespace engine
