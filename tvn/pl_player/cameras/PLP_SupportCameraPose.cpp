/*
 * Works out a trailing camera's place and angles from a support weapon's spline path at the
 * current time. The overload taking a support description only unpacks it and forwards to the
 * second one, which does the work. That one first rejects types and moments not worth showing,
 * then turns the path's offset to the attack heading and builds the pose around it. The outputs
 * are written only after the last rejection.
 */
#include "PLP_SupportCameraPose.h"

#include "PLCO_SupportThing.h"
#include "PLP_CameraMath.h"
#include "QC_Geometry.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_SplinePath.h"

#include <cmath>

using namespace PLP_CameraMath;

namespace
{
	// The support types whose flight is not shown, hashed once.
	const u32* locExcludedHashes()
	{
		static const char* const names[] = {"Tankbuster_NATO", "Tankbuster_USSR", "Paratrooper_NATO", "Paratrooper_US",
			"Paratrooper_USSR", "CarpetBombing_NATO", "CarpetBombing_US", "CarpetBombing_USSR", "GasAttack_USSR"};
		static u32 hashes[9];
		// The initialiser of this static fills the table on the first call only. The 9 must match
		// the name list and the caller's loop.
		static const bool ourMadeFlag = [] {
			for (u32 i = 0; i < 9; ++i)
				hashes[i] = QC_HashString(names[i]);
			return true;
		}();
		(void)ourMadeFlag;
		return hashes;
	}

	QC_Vector3f locNormalised(const QC_Vector3f& aVector)
	{
		// A zero vector has no direction and comes back as it is, which avoids a division by zero.
		return aVector.Length2() > 0.0f ? aVector.GetNormalized() : aVector;
	}
}

bool PLP_GetSupportCameraPose(const PLCO_SupportThing& aSupport, f32 anOrderTime, const QC_Vector3f& aTarget,
	const QC_Vector3f& anAttackDirection, QC_Vector3f& aPositionOut, f32 (&anAnglesOut)[2])
{
	return PLP_GetSupportCameraPose(aSupport.GetNameHash(), aSupport.GetSplinePath(), aSupport.GetMarkerTimeToLive(),
		aSupport.GetInitialTimeDelay(), anOrderTime, aTarget, anAttackDirection, aPositionOut, anAnglesOut);
}

bool PLP_GetSupportCameraPose(u32 aNameHash, const TVNO_SplinePath* aPath, f32 aMarkerTimeToLive, f32 anInitialTimeDelay,
	f32 anOrderTime, const QC_Vector3f& aTarget, const QC_Vector3f& anAttackDirection, QC_Vector3f& aPositionOut,
	f32 (&anAnglesOut)[2])
{
	// 1. Types without a flight to show.
	if (!aPath)
		return false;
	const u32* excluded = locExcludedHashes();
	for (u32 i = 0; i < 9; ++i)
	{
		if (excluded[i] == aNameHash)
			return false;
	}
	// 2. and 3. The interesting part of the flight.
	const f32 l = aMarkerTimeToLive - anInitialTimeDelay;
	// Time along the path: with l 5, an order at 100 and now 102, m is 7. A duration of 20 then
	// accepts 1.5 to 15.5.
	const f32 m = QI_Time::ourCurrentTime - (anOrderTime - l);
	const f32 duration = 1.0f / aPath->GetTimeScale();
	if (m > duration || duration < 7.0f || m < 0.3f * l || m > l + 0.7f * (duration - l))
		return false;
	// 4. The weapon's offset from the target.
	const QC_Vector3f offset = aPath->GetPosition(m);
	// 5. Turned by the attack direction's heading.
	QC_Vector3f angles;
	QC_DirectionToAngles(angles, anAttackDirection);
	f32 h = angles.y + ourPi;
	if (h >= ourTwoPi)
		h -= ourTwoPi;
	else if (h < 0.0f)
		h += ourTwoPi;
	const f32 c = std::cos(-h);
	const f32 s = std::sin(-h);
	const QC_Vector3f turned(offset.x * c + offset.z * s, offset.y, offset.z * c - offset.x * s);
	// 6. The side vector.
	const f32 sc = std::cos(-ourPi * 0.5f);
	const f32 ss = std::sin(-ourPi * 0.5f);
	const QC_Vector3f flat(anAttackDirection.x, 0.0f, anAttackDirection.z);
	// A quarter turn: direction (0, 0, 1) gives side (-1, 0, 0). A vertical attack gives zero, so
	// no side shift.
	const QC_Vector3f side = locNormalised(QC_Vector3f(flat.x * sc + flat.z * ss, 0.0f, flat.z * sc - flat.x * ss));
	// 7. The side shift fades out with the horizontal distance.
	const f32 length = std::sqrt(turned.x * turned.x + turned.z * turned.z);
	f32 w = 0.0f;
	if (length < 400.0f)
	{
		const f32 k = 1.0f - 0.0025f * length;
		// Smoothstep: 1 above the target, 0.5 at 200 units, 0 from 400 on.
		w = 3.0f * k * k - 2.0f * k * k * k;
	}
	// 8. to 10. The camera behind and beside the weapon.
	const QC_Vector3f weapon = aTarget + turned;
	QC_Vector3f direction = locNormalised(QC_Vector3f(10.0f * turned.x, turned.y, 10.0f * turned.z));
	direction.y += 0.5f;
	direction = locNormalised(direction);
	aPositionOut = weapon + direction * 25.0f + side * (35.0f * w);
	// 11. Looking at the target.
	QC_Vector3f look;
	QC_DirectionToAngles(look, locNormalised(aTarget - aPositionOut));
	anAnglesOut[0] = -look.x;
	anAnglesOut[1] = -look.y;
	return true;
}
