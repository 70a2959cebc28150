#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the
// world values derived from the parent chain.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bc {

class GameObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q) { localRotation_ = q.normalized(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::euler(e); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s) { localScale_ = s; }

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }
    // The world scale, ignoring any skew the parents' rotations bring.
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 transformPoint(const Vector3& p) const;
    Vector3 inverseTransformPoint(const Vector3& p) const;
    Vector3 transformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 inverseTransformDirection(const Vector3& d) const { return rotation().inverse() * d; }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    void translate(const Vector3& delta, Space space = Space::Self);
    // Degrees about `axis`, in local (Self) or world axes.
    void rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    // Turns so forward points at `target`, with `up` as the up hint.
    void lookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));

    Transform* parent() const { return parent_; }
    Transform& root();
    // Keeps the world position, rotation and scale when `worldPositionStays`,
    // else keeps the local values. Refuses (and logs) a parent inside its own subtree.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const { return *children_.at(index); }
    // A direct child by name, or a path of names "a/b/c"; nullptr when absent.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;

  private:
    friend class Engine;
    void detachChild(Transform* child);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_{1, 1, 1};
};

}  // namespace bc
