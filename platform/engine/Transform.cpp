/*
 * Keeps a tree of transforms that store local values and work out world values on demand by
 * walking up parent_. Nothing is cached, so a change to a parent shows in its descendants at the
 * next read, and the cost of a read grows with depth. World setters convert back to local values
 * through the parent. setParent() keeps parent_ and children_ in step, and both are plain pointers
 * that own nothing.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"

namespace bc {

Vector3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().multiplyPoint3x4(localPosition_)
                   : localPosition_;
}

void Transform::setPosition(const Vector3& p) {
    // With an unrotated parent at (10,0,0) and scale 2, world (12,0,0) is stored as local (1,0,0).
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().multiplyPoint3x4(p) : p;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quaternion& q) {
    // Solves parent * local = q for local; normalizing keeps rounding errors from building up.
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vector3 p = parent_->lossyScale();
    return Vector3(p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::transformPoint(const Vector3& p) const {
    return localToWorldMatrix().multiplyPoint3x4(p);
}

Vector3 Transform::inverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().multiplyPoint3x4(p);
}

void Transform::translate(const Vector3& delta, Space space) {
    // The delta is turned but not scaled, so one unit moves one world unit even under a parent of
    // scale 2.
    Vector3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

void Transform::rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion turn = Quaternion::angleAxis(degrees, axis);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world axes.
        setLocalRotation(localRotation_ * turn);
    } else {
        Quaternion world = rotation();
        setRotation(turn * world);
    }
}

void Transform::rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion turn = Quaternion::euler(eulerDegrees);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::lookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation is left as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(dir, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        // A transform counts as its own child here, which also makes setParent() refuse an object
        // as its own parent.
        if (t == &other) return true;
    }
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make root() and the recursive world getters run without end.
    if (parent && parent->isChildOf(*this)) {
        logError("Cannot make '" + parent->gameObject().name() + "' the parent of '" +
                 gameObject().name() + "': it is inside its subtree");
        return;
    }
    // Read these before parent_ changes, since the getters follow the current chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
        // World scale 6 under parent scale 2 gives local 3; under parent scale 0 it stays 6 to
        // avoid dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ =
            Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
    }
    owner_->refreshActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

// An empty path returns this transform, and "a/" finds the same child as "a". Among children with
// equal names the first in children_ wins.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

void Transform::detachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

}  // namespace bc
