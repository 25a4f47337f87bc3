// The candidate points of a new unit's placement search: the base point
// itself, then rings around it. Ring radii grow by aRingStep world units
// (4 for units of a squad definition, 10 for others) up to and including
// 1500; the first ring has 5 points and each further ring 4 more, up to 101
// points a ring. Each ring starts at angle 0 (direction +x) and turns the
// direction by 6.2830338 / n before every point, so its last point lies at
// angle 0 again. Candidates have height 0.
//
// PLG_SearchPlacementRings offers the candidates in that order to anAccept
// (a callable taking const QC_Vector3f& and answering bool) and returns the
// first one accepted; when none is, the base point (height 0). The search
// is deterministic: the directions are turned with float steps only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <cmath>

struct PLG_PlacementRings
{
	static constexpr f32 ourSquadRingStep = 4.0f;
	static constexpr f32 ourRingStep = 10.0f;
	static constexpr f32 ourMaxRadius = 1500.0f;
	static constexpr s32 ourMaxPointsPerRing = 101;
	static constexpr f32 ourFullTurn = 6.2830338f;
};

template <typename Accept>
QC_Vector3f PLG_SearchPlacementRings(const QC_Vector3f& aBase, f32 aRingStep, Accept&& anAccept)
{
	const QC_Vector3f base(aBase.x, 0.0f, aBase.z);
	if (anAccept(base))
		return base;
	if (!(aRingStep > 0.0f))
		return base;
	s32 pointsPerRing = 1;
	for (f32 radius = aRingStep; radius <= PLG_PlacementRings::ourMaxRadius; radius += aRingStep)
	{
		if (pointsPerRing < 100)
			pointsPerRing += 4;
		const f32 step = PLG_PlacementRings::ourFullTurn / f32(pointsPerRing);
		const f32 cosine = std::cos(step);
		const f32 sine = std::sin(step);
		f32 directionX = 1.0f;
		f32 directionZ = 0.0f;
		for (s32 point = 0; point < pointsPerRing; ++point)
		{
			const f32 turnedX = directionX * cosine - directionZ * sine;
			directionZ = directionX * sine + directionZ * cosine;
			directionX = turnedX;
			const QC_Vector3f candidate(base.x + directionX * radius, 0.0f, base.z + directionZ * radius);
			if (anAccept(candidate))
				return candidate;
		}
	}
	return base;
}
