#pragma once
// A perspective camera placed by its node. Between begin and end the renderer draws
// through it; end brings back the view that was in force at the begin.

#include <glm/mat4x4.hpp>

#include "ofNode.h"
#include "ofRectangle.h"

class ofCamera : public ofNode {
public:
    ofCamera() = default;
    ~ofCamera() override = default;

    // A zero rectangle stands for the renderer's current viewport. Near and far clipping
    // distances still at 0 are fixed here from that viewport.
    virtual void begin(ofRectangle viewport = ofRectangle());
    virtual void end();

    float getFov() const { return fov; }
    float getNearClip() const { return nearClip; }
    float getFarClip() const { return farClip; }

    // The distance at which one unit covers one pixel of a viewport this high.
    float getImagePlaneDistance(const ofRectangle& viewport) const;

    glm::mat4 getProjectionMatrix(const ofRectangle& viewport) const;
    glm::mat4 getModelViewMatrix() const { return getInverseTransformMatrix(); }

protected:
    ofRectangle viewport;

private:
    float fov = 60.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
};

namespace of::priv {

// The distance at which one unit covers one pixel of a viewport this high.
float imagePlaneDistance(float viewportHeight, float fovDegrees);

}  // namespace of::priv
