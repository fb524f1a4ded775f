#pragma once
// The join tested pair by pair: the reference that the application's windowed join
// must equal, and the yardstick its benchmark is set against. Header only: the fuzz
// targets and the benchmarks use it without the test support library.

#include <cmath>
#include <vector>

#include "ofGraphicsTypes.h"
#include "ofVec3f.h"

// Each pair (i, j) with i < j, in order of i then j, whose distance is at most
// `maxDistance`, as index pairs; `distances`, when given, gets each joined pair's
// distance in the same order. The distance is summed as the application sums it.
inline std::vector<ofIndexType> allPairsJoin(const std::vector<ofVec3f>& vertices, int maxDistance,
                                             std::vector<float>* distances = nullptr) {
    std::vector<ofIndexType> indices;
    const float threshold = float(maxDistance);
    for (size_t i = 0; i < vertices.size(); ++i)
        for (size_t j = i + 1; j < vertices.size(); ++j) {
            const ofVec3f& p = vertices[i];
            const ofVec3f& q = vertices[j];
            const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
            const float dist = std::sqrt((dx * dx + dy * dy) + dz * dz);
            if (dist <= threshold) {
                indices.push_back(ofIndexType(i));
                indices.push_back(ofIndexType(j));
                if (distances) distances->push_back(dist);
            }
        }
    return indices;
}
