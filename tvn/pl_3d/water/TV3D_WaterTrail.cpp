// A wake's points: laid and moved as the vessel goes, aged and dropped, and
// turned into two strips of quads.
#include "TV3D_WaterTrail.h"

#include "QC_Random.h"
#include "TV3D_Water.h"
#include "TV3D_WaterTrailVertex.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Turns a moving vessel into two fading foam strips. Update compares the position with the
	// last frame's, ages the old points, then lets PrivLay insert a new point or move the newest
	// along, and counts the geometry. BuildGeometry follows in the same frame and writes that many
	// vertices and indices. The two share the point arrays, where a strength of zero marks a dead
	// point and also serves as a strip's invisible end.
	QC_Vector3f locUnit(const QC_Vector3f& aVector, f32& aLengthOut)
	{
		aLengthOut = aVector.Length();
		// A zero vector is returned unchanged, which avoids a division by zero; callers then get a
		// zero dot product or a strip of no width.
		return aLengthOut > 0.0f ? aVector * (1.0f / aLengthOut) : aVector;
	}

	bool locDead(const TV3D_WaterTrailPoint& aPoint) { return aPoint.myStrength <= 0.0f; }
}

TV3D_WaterTrail::TV3D_WaterTrail()
{
	for (s32 t = 0; t < TRAIL_COUNT; ++t)
	{
		(void)myTrails[t].Init(4, 4, true);
		for (s32 k = 0; k < 2; ++k)
		{
			// For a non-negative random number this gives -3.0 to 2.997, and the speed below 0.3
			// to just under 0.42.
			myTextureOffsets[t][k] = f32(QC_Rand15() % 2000 - 1000) * 0.003f;
			myTextureOffsetSpeeds[t][k] = f32(QC_Rand15() % 1000) * 0.00012f + 0.3f;
		}
	}
	myWater = TV3D_Water::GetInstance();
	// Joins last, when the trails and offsets are already set up.
	if (myWater)
		myWater->PrivAddTrail(this);
}

TV3D_WaterTrail::~TV3D_WaterTrail()
{
	if (myWater)
		myWater->PrivRemoveTrail(this);
}

// The root is the width times 1.414. A width of 10 and length of 30 put the emitters at 3 to
// either side and 12 behind, with a v scale of 1.67, width scale 0.79, growth scale 2.76 and base
// lifetime 11.07. The + 5 keeps the divisor above zero for a width of zero.
void TV3D_WaterTrail::SetVesselSize(f32 aWidth, f32 aLength)
{
	myEmitterOffsets[LEFT] = QC_Vector3f(-0.3f * aWidth, 0.0f, -0.4f * aLength);
	myEmitterOffsets[RIGHT] = QC_Vector3f(0.3f * aWidth, 0.0f, -0.4f * aLength);
	myVScale = 25.0f / (aWidth + 5.0f);
	const f32 s = std::sqrt(2.0f * aWidth * aWidth);
	myWidthScale = 0.035f * s + 0.3f;
	myGrowthScale = 0.16f * s + 0.5f;
	myLifetimeBase = 0.5f * s + 4.0f;
	myLifetimePerSpeed = 0.02f * s + 0.05f;
}

void TV3D_WaterTrail::Reset()
{
	for (QC_GrowingArray<TV3D_WaterTrailPoint>& trail : myTrails)
		if (trail.Count() > 0)
			trail[0].myStrength = 0.0f;
	myTriangleCount = 0;
}

void TV3D_WaterTrail::Empty()
{
	for (QC_GrowingArray<TV3D_WaterTrailPoint>& trail : myTrails)
		(void)trail.SetSize(0);
	myMovingFlag = false;
	// With the counts at zero the wake asks for no room in the batch until the next Update.
	myVertexCount = myIndexCount = 0;
}

// Tests for points, not strength, so a faded end still counts.
bool TV3D_WaterTrail::HasLivePoints() const
{
	return myTrails[LEFT].Count() > 0 || myTrails[RIGHT].Count() > 0;
}

void TV3D_WaterTrail::PrivAgeAndDrop(QC_GrowingArray<TV3D_WaterTrailPoint>& aTrail, f32 aDt)
{
	for (TV3D_WaterTrailPoint& point : aTrail)
	{
		point.myAge += aDt;
		if (point.myAge >= point.myLifetime)
			point.myStrength = 0.0f;
	}
	// A dead point between dead neighbours (or the trail's ends) goes; one
	// beside a live point stays as the strip's faded end.
	s32 i = 0;
	// The index stays put after a removal because the next point moves into its place. Strengths
	// 0, 0, 1, 0, 0 become 0, 1, 0: one faded end is left on each side.
	while (i < aTrail.Count())
	{
		const bool goneFlag = locDead(aTrail[i]) && (i == 0 || locDead(aTrail[i - 1]))
			&& (i == aTrail.Count() - 1 || locDead(aTrail[i + 1]));
		if (goneFlag)
			(void)aTrail.RemoveAtIndex(i);
		else
			++i;
	}
}

void TV3D_WaterTrail::PrivLay(s32 aTrail, const QC_Vector3f& anEmitter, const QC_Vector3f& aUnitMovement, f32 aDt, f32 aK, bool aDueFlag)
{
	QC_GrowingArray<TV3D_WaterTrailPoint>& trail = myTrails[aTrail];
	f32 length = 0.0f;
	const QC_Vector3f unit = locUnit(anEmitter - myPreviousEmitterPositions[aTrail], length);
	// Grows with distance travelled, whether the point is inserted or replaced, so the foam isn't
	// stretched by speed. At v scale 1, 50 units add 1.
	myVAccumulators[aTrail] += length * myVScale * 0.02f;
	// The cosine between the emitter's motion and the vessel's: 1 when going straight, less when
	// the stern swings, 0 if either stood still.
	const f32 a = std::max(0.0f, aUnitMovement.Dot(unit));
	const f32 speed = aDt > 0.0f ? length / aDt : 0.0f;
	TV3D_WaterTrailPoint point;
	point.myLifetime = myLifetimeBase + myLifetimePerSpeed * speed;
	point.myAge = 0.0f;
	point.myPosition[0] = anEmitter.x;
	point.myPosition[1] = anEmitter.y;
	point.myPosition[2] = anEmitter.z;
	for (s32 k = 0; k < 3; ++k)
		point.myStartDrift[k] = point.myEndDrift[k] = point.myDrift[k] = 0.0f;
	point.myLeftU = aTrail == LEFT ? 1.0f : 0.0f;
	point.myRightU = aTrail == LEFT ? 0.0f : 1.0f;
	point.myV = myVAccumulators[aTrail];
	point.myStartHalfWidth = (0.1f * speed + 1.0f) * myWidthScale;
	point.myGrowth = (0.15f * speed + 1.0f) * myGrowthScale * a;
	// A cosine of 1 gives 0.9, 0.75 gives 0.425, and about 0.526 or less gives 0. The first point
	// after a stop gets zero strength, since myMovingFlag is still false.
	point.myStrength = std::clamp(1.9f * a - 1.0f, 0.0f, 1.0f) * myIntensity * (myMovingFlag ? aK * 0.998f + 0.001f : 0.0f);
	if (trail.Count() == 1)
		trail[0].myStrength = 0.0f;
	// Between due points the newest one is overwritten, so the strip's front rides with the
	// emitter.
	if (aDueFlag || trail.Count() < 2 || !myMovingFlag)
		(void)trail.InsertAt(0, point);
	else
		trail[0] = point;
}

void TV3D_WaterTrail::Update(f32 aDt, s32& aVertexCountOut, s32& anIndexCountOut)
{
	// 1. - 3.
	f32 distance = 0.0f;
	const QC_Vector3f movement = locUnit(myPosition - myPreviousPosition, distance);
	QC_Vector3f emitters[TRAIL_COUNT];
	for (s32 t = 0; t < TRAIL_COUNT; ++t)
		emitters[t] = myPosition + myRight * myEmitterOffsets[t].x + myForward * myEmitterOffsets[t].z;
	myTimeSinceLastPoint += aDt;
	myDistanceSinceLastPoint += distance;
	// 4. - 5.
	for (QC_GrowingArray<TV3D_WaterTrailPoint>& trail : myTrails)
		PrivAgeAndDrop(trail, aDt);
	// At 10 units a second the distance triggers a point about every 0.4 seconds; at 2 units a
	// second the time does, after one second.
	const bool dueFlag = myDistanceSinceLastPoint > 4.0f || myTimeSinceLastPoint > 1.0f;
	if (dueFlag)
		myTimeSinceLastPoint = myDistanceSinceLastPoint = 0.0f;
	// 6. - 7.
	const f32 speed = aDt > 0.0f ? distance / aDt : 0.0f;
	if (myIntensity > 0.0f && speed > 0.8f)
	{
		// Ramps from 0 at speed 0.8 to 1 at 1.4; speed 1.1 gives 0.5.
		const f32 k = std::min((speed - 0.8f) * 1.6666667f, 1.0f);
		for (s32 t = 0; t < TRAIL_COUNT; ++t)
			PrivLay(t, emitters[t], movement, aDt, k, dueFlag);
		// Set after both trails are laid, so that both see the same old value.
		myMovingFlag = true;
	}
	else
	{
		for (QC_GrowingArray<TV3D_WaterTrailPoint>& trail : myTrails)
			if (trail.Count() > 0)
				trail[0].myStrength = 0.0f;
		myMovingFlag = false;
	}
	// 8. - 9.
	myVertexCount = myIndexCount = 0;
	for (const QC_GrowingArray<TV3D_WaterTrailPoint>& trail : myTrails)
		if (trail.Count() >= 2)
		{
			// Five points need 10 vertices and 24 indices. BuildGeometry skips trails by the same
			// limit of two points, and the two must agree.
			myVertexCount += 2 * trail.Count();
			myIndexCount += 6 * trail.Count() - 6;
		}
	myPreviousPosition = myPosition;
	// Kept until the end because PrivLay needs the previous emitter positions.
	for (s32 t = 0; t < TRAIL_COUNT; ++t)
		myPreviousEmitterPositions[t] = emitters[t];
	aVertexCountOut = myVertexCount;
	anIndexCountOut = myIndexCount;
}

// Call once a frame, after Update: it also moves the points by their drift. Indices count from the
// batch's start and are 16 bits wide, so the batch must stay within 65536 vertices.
void TV3D_WaterTrail::BuildGeometry(f32 aDt, f32 aWaterY, TV3D_WaterTrailVertex* aVerticesOut, u16* anIndicesOut, s32 aFirstVertex,
	s32& aVertexCountOut, s32& anIndexCountOut)
{
	s32 vertices = 0;
	s32 indices = 0;
	myTriangleCount = 0;
	const f32 y = aWaterY + 0.08f;
	for (s32 t = 0; t < TRAIL_COUNT; ++t)
	{
		QC_GrowingArray<TV3D_WaterTrailPoint>& trail = myTrails[t];
		const s32 n = trail.Count();
		if (n < 2)
			continue;
		const s32 first = aFirstVertex + vertices;
		QC_Vector3f side;
		for (s32 i = 0; i < n; ++i)
		{
			TV3D_WaterTrailPoint& p = trail[i];
			if (i + 1 < n)
			{
				const TV3D_WaterTrailPoint& q = trail[i + 1];
				f32 length = 0.0f;
				// The direction from the next older point, turned a quarter circle in the
				// horizontal plane. The last point has no older neighbour and reuses the previous
				// side.
				side = locUnit(QC_Vector3f(-(p.myPosition[2] - q.myPosition[2]), 0.0f, p.myPosition[0] - q.myPosition[0]), length);
			}
			// The point's fade, drift and width.
			const f32 f = p.myLifetime > 0.0f ? std::max(1.0f - p.myAge / p.myLifetime, 0.0f) : 0.0f;
			// Cubing makes the strip widen fast at first: at half the lifetime g is 0.125, so
			// 87.5% of the growth is reached.
			const f32 g = f * f * f;
			for (s32 k = 0; k < 3; ++k)
			{
				p.myDrift[k] = p.myStartDrift[k] * g + p.myEndDrift[k] * (1.0f - g);
				p.myPosition[k] += p.myDrift[k] * aDt;
			}
			const f32 half = p.myStartHalfWidth + p.myGrowth * (1.0f - g);
			// The age factor fades a point in over its first half second, so a point of age 0 is
			// invisible. Strength 0.9 at half of a ten-second life gives about 0.45, an alpha byte
			// of 114.
			const f32 alpha = std::clamp(p.myStrength * f * std::min(2.0f * p.myAge, 0.999f), 0.0f, 1.0f);
			const u32 colour = (u32(std::floor(alpha * 255.0f)) << 24) | 0x00FFFFFFu;
			for (s32 s = 0; s < 2; ++s)
			{
				const f32 sign = s == 0 ? 1.0f : -1.0f;
				TV3D_WaterTrailVertex& v = aVerticesOut[vertices++];
				v.myX = p.myPosition[0] + side.x * half * sign;
				v.myY = y;
				v.myZ = p.myPosition[2] + side.z * half * sign;
				v.myColor = colour;
				v.myU = s == 0 ? p.myLeftU : p.myRightU;
				v.myV = p.myV;
				// Noise follows world x and z rather than the strip's length, shifted per trail.
				v.myNoiseU = v.myX + myTextureOffsets[t][0];
				v.myNoiseV = v.myZ + myTextureOffsets[t][1];
			}
		}
		for (s32 i = 0; i + 1 < n; ++i)
		{
			const s32 base = first + 2 * i;
			// Two triangles sharing the edge between the second and third vertex; for base 0 they
			// are 0, 2, 1 and 1, 2, 3.
			const s32 quad[6] = {base, base + 2, base + 1, base + 1, base + 2, base + 3};
			for (s32 index : quad)
				anIndicesOut[indices++] = u16(index);
		}
		myTriangleCount += 2 * (n - 1);
	}
	aVertexCountOut = vertices;
	anIndexCountOut = indices;
}
