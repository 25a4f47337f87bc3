// The physics wrapper's own arithmetic, apart from the physics library: the
// size measure of shapes (explosion impulses scale with it), the thin-shape
// rule that gives flat debris continuous collision, the explosion impulse on
// one body, and the wrapper's random numbers.
//
// The random numbers come from a sequence of the wrapper's own (the steps of
// the engine's 15-bit generator), never from the process-wide one: physics is
// presentation only, and the process-wide sequence belongs to the match (a
// save keeps it). One thread at a time, as the rest of the wrapper.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

inline constexpr float QP_PI = 3.1415927f;

// Size measures: sphere 4 pi r^2; box pi (x^2 + y^2 + z^2) of its half
// extents (also any shape by the half extents of its box); capsule and
// cylinder pi (d^2 + 2 r^2), d the distance between the end points.
[[nodiscard]] inline float QP_SphereSizeMeasure(float aRadius) { return 4.0f * QP_PI * aRadius * aRadius; }
[[nodiscard]] inline float QP_BoxSizeMeasure(const QC_Vector3f& aHalfExtents) { return QP_PI * aHalfExtents.Length2(); }
[[nodiscard]] inline float QP_CapsuleSizeMeasure(float aRadius, float aLength) { return QP_PI * (aLength * aLength + 2.0f * aRadius * aRadius); }

// Whether a dynamic body with a shape of these half extents (of its box in
// body space) is thin: not when all three are at least 1; otherwise when x/y
// or x/z lies above 10 or below 0.1 (only x is compared with the others).
[[nodiscard]] bool QP_IsThinShape(const QC_Vector3f& aHalfExtents);

// The impulse of an explosion at aCentre of aStrength on a body at
// aPosition whose shape has size measure aSize, with the two random unit
// vectors aJitter (bends the direction) and aSpin (the angular impulse's
// direction). False (no impulse) when the body lies at the centre.
[[nodiscard]] bool QP_ExplosionImpulse(const QC_Vector3f& aCentre, float aStrength, const QC_Vector3f& aPosition, float aSize,
	const QC_Vector3f& aJitter, const QC_Vector3f& aSpin, QC_Vector3f& aLinear, QC_Vector3f& anAngular);

// A uniform draw in [0, 1] (k / 32767 for k in 0 to 32767).
[[nodiscard]] float QP_RandomUnit();
// min + (max - min) * QP_RandomUnit().
[[nodiscard]] float QP_RandomRange(float aMin, float aMax);
// A random unit vector, as the engine's generator makes them.
[[nodiscard]] QC_Vector3f QP_RandomUnitVector();
// Restarts the wrapper's sequence (tests).
void QP_SeedRandom(u32 aSeed);
