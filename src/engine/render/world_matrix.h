#pragma once

#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"

namespace engine {

class Transform;

// The object-to-world matrix of a transform: the product of the local
// position, rotation and scale of it and every parent. Exact where a rotated
// parent scales unevenly, which lossyScale is not.
Matrix4x4 LocalToWorldMatrix(const Transform& transform);

// The world box around a local box carried by an affine matrix.
Bounds TransformBounds(const Matrix4x4& matrix, const Bounds& local);

}  // namespace engine
