#pragma once

// The heading and pitch of a direction, as the LightWave texture-mapping formulas define them (radians).
// Heading: 0 for x = z = 0; pi/2 for z = 0, x < 0; -pi/2 for z = 0, x > 0; -atan(x / z) for z > 0;
// pi - atan(x / z) for z < 0.
double HeadingAngle(double x, double z);
// Heading of (x, z) and pitch atan(y / sqrt(x^2 + z^2)); straight up or down (x = z = 0) gives +-pi/2, and 0 when
// y is 0 too.
void HeadingPitchAngles(double x, double y, double z, double& heading, double& pitch);
