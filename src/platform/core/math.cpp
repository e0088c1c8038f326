/*
 * Steps a damped spring towards a target and converts between Euler angles in degrees and
 * quaternions. The scalar spring runs the vector one along x, so both share one set of limits. The
 * two conversions undo each other only while they agree on the rotation order.
 */
#include "platform/core/math.h"

namespace sw {

namespace Mathf {
Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of exp(-x).
  float expo = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTo = target;
  // Caps the distance the spring feels, and with it the speed. The target shifts to match, so the
  // real one stays in originalTo for the overshoot test.
  float maxChange = maxSpeed * smoothTime;
  float len = glm::length(change);
  if (len > maxChange && len > 0) change *= maxChange / len;
  target = current - change;
  Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * expo;
  Vector3 output = target + (change + temp) * expo;
  // Never overshoot the target.
  if (glm::dot(originalTo - current, output - originalTo) > 0) {
    output = originalTo;
    // The velocity becomes zero here; the test avoids 0/0 when deltaTime is 0.
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vector3(0);
  }
  return output;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  Vector3 v(velocity, 0, 0);
  Vector3 r = SmoothDamp(Vector3(current, 0, 0), Vector3(target, 0, 0), v, smoothTime, deltaTime, maxSpeed);
  velocity = v.x;
  return r.x;
}
}  // namespace Mathf

Quaternion EulerDegrees(const Vector3& d) {
  Quaternion qx = glm::angleAxis(d.x * Mathf::Deg2Rad, Vector3(1, 0, 0));
  Quaternion qy = glm::angleAxis(d.y * Mathf::Deg2Rad, Vector3(0, 1, 0));
  Quaternion qz = glm::angleAxis(d.z * Mathf::Deg2Rad, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
  // Inverse of Y * X * Z.
  glm::mat3 m = glm::mat3_cast(q);
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near 90 degrees of X, Y and Z turn about the same axis, so Y takes the whole turn: (90, 30,
    // 10) comes back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return Vector3(x, y, z) * Mathf::Rad2Deg;
}

}  // namespace sw
