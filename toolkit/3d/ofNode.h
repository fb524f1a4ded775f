#pragma once
// A placement in space: a position and an orientation. Its axes are the orientation
// applied to the world's x, y and z.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class ofNode {
public:
    virtual ~ofNode() = default;

    const glm::vec3& getPosition() const { return position; }

    const glm::quat& getOrientation() const { return orientation; }

    glm::vec3 getXAxis() const { return orientation * glm::vec3(1, 0, 0); }
    glm::vec3 getYAxis() const { return orientation * glm::vec3(0, 1, 0); }
    glm::vec3 getZAxis() const { return orientation * glm::vec3(0, 0, 1); }

    // Node space to world space: the rotation, then the translation.
    glm::mat4 getGlobalTransformMatrix() const;
    // World space to node space, the exact inverse of the placement (no general inversion).
    glm::mat4 getInverseTransformMatrix() const;

protected:
    glm::vec3 position{0.0f};
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
};
