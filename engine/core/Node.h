#pragma once
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Entity;

// An entity's placement: local position, rotation and scale under an optional parent node.
// World values are derived from the parent chain on demand.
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

    // The shortest turn that carries `from` onto `to`; identity when either is (nearly) zero.
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
    static glm::quat AngleZ(float degrees);
    static constexpr glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};

private:
    friend class Entity;
    friend class Scene;
    Entity* entity;
    Node* parent = nullptr;
    std::vector<Node*> children;
};

}  // namespace engine
