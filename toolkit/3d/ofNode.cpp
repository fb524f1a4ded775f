#include "ofNode.h"

#include <glm/gtc/matrix_transform.hpp>

glm::mat4 ofNode::getGlobalTransformMatrix() const {
    glm::mat4 transform = glm::mat4_cast(orientation);
    transform[3] = glm::vec4(position, 1.0f);
    return transform;
}

glm::mat4 ofNode::getInverseTransformMatrix() const {
    // A rotation's inverse is its transpose; the translation follows in rotated space.
    glm::mat4 inverse = glm::mat4_cast(glm::conjugate(orientation));
    inverse[3] = glm::vec4(-glm::vec3(inverse * glm::vec4(position, 0.0f)), 1.0f);
    return inverse;
}
