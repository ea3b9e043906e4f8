#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Entity.h"

namespace engine {
namespace {

enum : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kToWorld = 8, kToLocal = 16 };

}  // namespace

Node::~Node() {
    if (watcher) watcher->NodeGone(*this);
}

void Node::Watch(Watcher* newWatcher, int newTag) {
    watcher = newWatcher;
    watchTag = newTag;
    if (watcher)
        for (Node* n = parent; n && !n->watchedBelow; n = n->parent) n->watchedBelow = true;
}

void Node::TellWatchers(bool self) {
    if (watcher && self) watcher->NodeMoved(*this);
    if (watchedBelow)
        for (Node* child : children)
            if (child->watcher || child->watchedBelow) child->TellWatchers(true);
}

void Node::MarkStale() {
    cache.stale = true;
    cache.have = 0;
    for (Node* child : children)
        if (!child->cache.stale) child->MarkStale();
}

void Node::RefreshChain() const {
    if (parent) parent->Refresh();
    cache.stale = false;
}

const glm::quat& Node::CachedRotation() const {
    if (!(cache.have & kRotation)) {
        cache.rotation = parent ? parent->CachedRotation() * localRotation : localRotation;
        cache.have |= kRotation;
    }
    return cache.rotation;
}

const glm::vec3& Node::CachedScale() const {
    if (!(cache.have & kScale)) {
        cache.scale = parent ? parent->CachedScale() * localScale : localScale;
        cache.have |= kScale;
    }
    return cache.scale;
}

const glm::mat4& Node::CachedToWorld() const {
    if (!(cache.have & kToWorld)) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::toMat4(localRotation) *
                                glm::scale(glm::mat4(1.0f), localScale);
        cache.toWorld = parent ? parent->CachedToWorld() * local : local;
        cache.have |= kToWorld;
    }
    return cache.toWorld;
}

Node* Node::Find(std::string_view childName) const {
    for (Node* child : children)
        if (child->entity->name == childName) return child;
    return nullptr;
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parent)
        if (n == &ancestor) return true;
    return false;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    const bool wasActive = entity->ActiveInHierarchy();
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    if (parent) parent->children.push_back(this);
    ++Entity::structureVersion;
    if (!cache.stale) MarkStale();
    if (watcher || watchedBelow)
        for (Node* n = parent; n && !n->watchedBelow; n = n->parent) n->watchedBelow = true;
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        glm::vec3 scale;
        for (int i = 0; i < 3; ++i)
            scale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        SetLocalScale(scale);
    } else {
        Changed();
    }
    entity->HierarchyActivityMayHaveChanged(wasActive);
}

glm::mat4 Node::LocalToWorld() const {
    Refresh();
    return CachedToWorld();
}

glm::mat4 Node::WorldToLocal() const {
    Refresh();
    if (!(cache.have & kToLocal)) {
        cache.toLocal = glm::inverse(CachedToWorld());
        cache.have |= kToLocal;
    }
    return cache.toLocal;
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    // Scale, turn and move through each node up the chain: the same as the matrix product, without
    // building a 4x4 matrix per level (positions are asked for all the time: targets, reach, aim).
    const glm::vec3 p = localPosition + localRotation * (localScale * local);
    return parent ? parent->TransformPoint(p) : p;
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Node::Position() const {
    if (!parent) return localPosition;
    Refresh();
    if (!(cache.have & kPosition)) {
        cache.position = parent->TransformPoint(localPosition);
        cache.have |= kPosition;
    }
    return cache.position;
}

void Node::SetPosition(const glm::vec3& worldPosition) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(worldPosition) : worldPosition);
}

glm::quat Node::Rotation() const {
    if (!parent) return localRotation;
    Refresh();
    return CachedRotation();
}

void Node::SetRotation(const glm::quat& worldRotation) {
    SetLocalRotation(parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRotation) : worldRotation);
}

glm::vec3 Node::LossyScale() const {
    if (!parent) return localScale;
    Refresh();
    return CachedScale();
}

glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

void Node::SetUp(const glm::vec3& direction) { SetRotation(FromToRotation(WorldUp, direction)); }

float Node::LocalAngle() const {
    glm::vec3 right = localRotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(right.y, right.x));
}

void Node::SetLocalAngle(float degrees) { SetLocalRotation(AngleZ(degrees)); }

glm::quat Node::AngleZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

glm::quat Node::FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 a = from / lf, b = to / lt;
    float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Half a turn: any axis perpendicular to `from`; prefer z so 2D turns stay in the plane.
        glm::vec3 axis = glm::cross(a, glm::vec3(0.0f, 0.0f, 1.0f));
        if (glm::length(axis) < 1e-6f) axis = glm::cross(a, glm::vec3(1.0f, 0.0f, 0.0f));
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

}  // namespace engine
