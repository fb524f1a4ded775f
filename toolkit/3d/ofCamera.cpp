#include "ofCamera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "ofRenderer.h"

float of::priv::imagePlaneDistance(float viewportHeight, float fovDegrees) {
    // In double: tanf of 30 degrees lies almost halfway between two floats, and C
    // libraries round it either way; this gives the nearest float to the true distance.
    const double halfAngle = double(fovDegrees) / 2.0 * 3.14159265358979323846 / 180.0;
    return float(double(viewportHeight) / (2.0 * std::tan(halfAngle)));
}

void ofCamera::begin(ofRectangle requested) {
    ofBaseRenderer& renderer = ofGetCurrentRenderer();
    viewport = requested.isZero() ? renderer.getCurrentViewport() : requested;
    // Left at 0 until a viewport is known; once set they no longer follow its size.
    const float distance = getImagePlaneDistance(viewport);
    if (nearClip == 0.0f) nearClip = 0.01f * distance;
    if (farClip == 0.0f) farClip = 10.0f * distance;

    renderer.pushView();
    renderer.viewport(viewport);
    renderer.setProjectionMatrix(getProjectionMatrix(viewport));
    renderer.setModelViewMatrix(getModelViewMatrix());
}

void ofCamera::end() { ofGetCurrentRenderer().popView(); }

float ofCamera::getImagePlaneDistance(const ofRectangle& rect) const {
    return of::priv::imagePlaneDistance(rect.getHeight(), fov);
}

glm::mat4 ofCamera::getProjectionMatrix(const ofRectangle& rect) const {
    // An empty viewport draws nothing; a finite aspect keeps the matrix finite.
    const float aspect = rect.getHeight() != 0.0f ? rect.getWidth() / rect.getHeight() : 1.0f;
    return glm::perspective(glm::radians(fov), aspect, nearClip, farClip);
}
