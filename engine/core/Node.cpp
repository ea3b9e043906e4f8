#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

void Node::KeepOnlyMoved() {
    onlyMoved = localRotation.w == 1.0f && localRotation.x == 0.0f && localRotation.y == 0.0f &&
                localRotation.z == 0.0f && localScale.x == 1.0f && localScale.y == 1.0f && localScale.z == 1.0f;
}

void Node::MarkStale() {
    cache.state = kStale;
    cache.have = 0;
    for (Node* child : children)
        if (child->cache.state != kStale) child->MarkStale();
}

void Node::MarkMoved() {
    cache.state = kMoved;
    cache.have &= kRotation | kScale;
    for (Node* child : children)
        if (child->cache.state == kFresh) child->MarkMoved();
}

void Node::SetLocalRotation(const glm::quat& rotation) {
    // The same bits again (a child held upright under a settled parent, say) leave every world value as it is.
    const bool same = std::memcmp(&localRotation, &rotation, sizeof rotation) == 0;
    localRotation = rotation;
    KeepOnlyMoved();
    if (!same) {
        StampReshape();
        Reshaped(kPosition | kScale);
    }
    else if (watchedBelow) TellWatchers(false);
}

void Node::SetLocalScale(const glm::vec3& scale) {
    localScale = scale;
    KeepOnlyMoved();
    StampReshape();
    Reshaped(kPosition | kRotation);
}

// The node's own rotation or scale changed. Its world position depends only on its local position and its
// ancestors, so it stays, as do the values in `keep`; everything below goes stale.
void Node::Reshaped(std::uint8_t keep) {
    if (cache.state != kStale) {
        cache.have &= keep;
        for (Node* child : children)
            if (child->cache.state != kStale) child->MarkStale();
    }
    if (watchedBelow) TellWatchers(false);
}

void Node::RefreshChain() const {
    if (parent) parent->Refresh();
    cache.state = kFresh;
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
    StampReshape();
    if (parent) parent->children.push_back(this);
    entity->UpdateActiveInHierarchy();
    ++Entity::structureVersion;
    if (cache.state != kStale) MarkStale();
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
    // A node that is only moved (no turn, scale 1, as most holders of units are) adds its position:
    // for a finite point without a -0 the turn adds only zeros, so the bits are the same.
    const auto plain = [](float v) { return std::isfinite(v) && (v != 0.0f || !std::signbit(v)); };
    const glm::vec3 p = onlyMoved && plain(local.x) && plain(local.y) && plain(local.z)
                            ? localPosition + local
                            : localPosition + localRotation * (localScale * local);
    return parent ? parent->TransformPoint(p) : p;
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Node::InverseTransformVector(const glm::vec3& world) const {
    // Undo each level's scale and turn from the top of the chain down: the inverse of the product,
    // without making and inverting a 4x4 matrix.
    const glm::vec3 v = parent ? parent->InverseTransformVector(world) : world;
    if (onlyMoved) return v;
    const bool turned = localRotation.w != 1.0f || localRotation.x != 0.0f || localRotation.y != 0.0f ||
                        localRotation.z != 0.0f;
    return (turned ? glm::inverse(localRotation) * v : v) / localScale;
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
    if (!parent) {
        SetLocalRotation(worldRotation);
        return;
    }
    // glm::normalize(glm::inverse(parent rotation) * worldRotation), skipping the divisions by a squared
    // length of exactly 1 (an upright parent, say): dividing by 1 keeps every bit.
    const glm::quat parentRotation = parent->Rotation();
    const float parentLength2 = glm::dot(parentRotation, parentRotation);
    const glm::quat inverse =
        parentLength2 == 1.0f ? glm::conjugate(parentRotation) : glm::conjugate(parentRotation) / parentLength2;
    const glm::quat local = inverse * worldRotation;
    const float length2 = glm::dot(local, local);
    if (length2 == 1.0f) {
        SetLocalRotation(local);
        return;
    }
    const float length = std::sqrt(length2);
    if (length <= 0.0f) {
        SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const float oneOverLength = 1.0f / length;
    SetLocalRotation(glm::quat(local.w * oneOverLength, local.x * oneOverLength, local.y * oneOverLength,
                               local.z * oneOverLength));
}

glm::vec3 Node::LossyScale() const {
    if (!parent) return localScale;
    Refresh();
    return CachedScale();
}

glm::vec3 Node::Up() const {
    // glm's q * (0, 1, 0) with the products by the known zeros and ones left out. For a finite turn they
    // add only zeros, and only zeros whose sign the final sum with (0, 1, 0) drops, so the bits are the same.
    const glm::quat q = Rotation();
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        return q * glm::vec3(0.0f, 1.0f, 0.0f);
    const float uvx = -q.z, uvz = q.x;
    const float uuvx = q.y * q.x, uuvy = q.z * uvx - q.x * q.x, uuvz = q.z * q.y;
    return glm::vec3(0.0f + (uvx * q.w + uuvx) * 2.0f, 1.0f + uuvy * 2.0f, 0.0f + (uvz * q.w + uuvz) * 2.0f);
}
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
    // A squared length of exactly 1 (world up, say) has length 1, and dividing by 1 keeps every bit.
    const float lf2 = glm::dot(from, from), lt2 = glm::dot(to, to);
    const float lf = lf2 == 1.0f ? 1.0f : std::sqrt(lf2), lt = lt2 == 1.0f ? 1.0f : std::sqrt(lt2);
    if (lf < 1e-6f || lt < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 a = lf2 == 1.0f ? from : from / lf, b = lt2 == 1.0f ? to : to / lt;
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
