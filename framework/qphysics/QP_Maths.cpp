/*
 * Computes the thin-shape test and the explosion impulse from their arguments alone, while the
 * random draws all advance one file-wide sequence, so their results depend on the order of calls.
 */
#include "QP_Maths.h"

#include "QC_Random.h"

#include <cmath>

namespace
{
QC_Rand15Sequence locSequence;
}

bool QP_IsThinShape(const QC_Vector3f& aHalfExtents)
{
	const float x = std::fabs(aHalfExtents.x);
	const float y = std::fabs(aHalfExtents.y);
	const float z = std::fabs(aHalfExtents.z);
	// Comes before the ratios, so 100 x 1 x 1 is not thin.
	if (x >= 1.0f && y >= 1.0f && z >= 1.0f)
		return false;
	// A zero extent makes the ratio infinite (thin) or undefined (0 / 0 is
	// neither above 10 nor below 0.1).
	const float xy = x / y;
	const float xz = x / z;
	return xy > 10.0f || xz > 10.0f || xy < 0.1f || xz < 0.1f;
}

bool QP_ExplosionImpulse(const QC_Vector3f& aCentre, float aStrength, const QC_Vector3f& aPosition, float aSize,
	const QC_Vector3f& aJitter, const QC_Vector3f& aSpin, QC_Vector3f& aLinear, QC_Vector3f& anAngular)
{
	const QC_Vector3f d = aPosition - aCentre;
	const float distance = d.Length();
	// Written negated so that a NaN distance is refused too.
	if (!(distance > 0.0f))
		return false;
	QC_Vector3f bent = d + aJitter * (0.1f * aSize) + QC_Vector3f(0.0f, 0.1f * aSize, 0.0f);
	// Jitter and lift can cancel d exactly; the linear impulse is then zero.
	if (bent.Length2() > 0.0f)
		bent.Normalize();
	// Size 1, strength 10 and distance 3 give 20 / 4 = 5.
	aLinear = bent * (aSize * aStrength * 2.0f / (distance + 1.0f));
	anAngular = aSpin * (aSize * aStrength * 0.1f);
	return true;
}

float QP_RandomUnit()
{
	return float(locSequence.Next()) / 32767.0f;
}

float QP_RandomRange(float aMin, float aMax)
{
	return aMin + (aMax - aMin) * QP_RandomUnit();
}

QC_Vector3f QP_RandomUnitVector()
{
	return QC_UnitVectorFromRandBits(u32(locSequence.Next()));
}

void QP_SeedRandom(u32 aSeed)
{
	locSequence = QC_Rand15Sequence(aSeed);
}
