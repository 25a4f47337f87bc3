// Shadow queueing of the world's representations, the slot, wreck-part and
// add-on timers of the per-frame attachments and the death objects' fade.
#include "PL3D_WorldShadows.h"

#include "TV3D_ShadowManager_StandIn.h"

#include <algorithm>
#include <cmath>

bool PL3D_ShadowFadeAllows(f32 aFadeSpeed, u32 anAlpha)
{
	if (aFadeSpeed < 0.0f)
		return anAlpha >= 64;
	if (aFadeSpeed > 0.0f)
		return anAlpha >= 32;
	return anAlpha >= 196;
}

f32 PL3D_ShadowCameraDistance(const f32 (&aCamera)[3], const f32 (&aPosition)[3], f32 aRadius, const f32 (&aSun)[3],
	const f32 (&aSunHorizontal)[3], f32 aLongestReach)
{
	// 1.
	f32 u[3] = {aCamera[0] - aPosition[0], 0.0f, aCamera[2] - aPosition[2]};
	const f32 uLength = std::sqrt(u[0] * u[0] + u[2] * u[2]);
	if (uLength > 0.0f)
	{
		u[0] /= uLength;
		u[2] /= uLength;
	}
	// 2.
	const f32 t = std::max(0.0f, aSunHorizontal[0] * u[0] + aSunHorizontal[2] * u[2]);
	// 3.
	f32 reach = aLongestReach;
	if (t > 0.0f && aSun[1] != 0.0f)
	{
		const f32 top = aPosition[1] + aRadius;
		const f32 s = -top / aSun[1];
		if (s >= 0.0f)
		{
			const f32 hx = aPosition[0] + s * aSun[0];
			const f32 hz = aPosition[2] + s * aSun[2];
			reach = std::min(t * std::hypot(hx - aPosition[0], hz - aPosition[2]), aLongestReach);
		}
	}
	// 4.
	const f32 d[3] = {aCamera[0] - aPosition[0], aCamera[1] - aPosition[1], aCamera[2] - aPosition[2]};
	const f32 distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
	return std::max(0.0f, distance - std::max(aRadius, reach));
}

void PL3D_QueueShadow(const PL3D_ShadowQuery& aQuery, TV3D_ShadowManager_StandIn& aManager)
{
	using Shadow = TV3D_ShadowInstance_StandIn;
	const Shadow* instance = aQuery.myInstance;
	// 1.
	if (!aQuery.myShadowsEnabledFlag || !instance || !instance->myTemplate || aQuery.myNoShadowFlag
		|| aQuery.myMegamapFlag)
		return;
	const Shadow::Template& shadow = *instance->myTemplate;
	if (!aQuery.myVisibleFlag && shadow.myKind != Shadow::KIND_STENCIL)
		return;
	// 2.
	if (!PL3D_ShadowFadeAllows(aQuery.myFadeSpeed, aQuery.myAlpha))
		return;
	// 3.
	const f32 light[3] = {-aQuery.mySunPosition[0], -aQuery.mySunPosition[1], -aQuery.mySunPosition[2]};
	f32 direction[3];
	TV3D_ShadowManager_StandIn::LightDirection(light, direction);
	const f32 sun[3] = {-direction[0], -direction[1], -direction[2]};
	const f32 sunHorizontal[3] = {sun[0], 0.0f, sun[2]};
	const f32(&camera)[3] = aQuery.myCamera;
	auto distanceSquaredTo = [&](const f32(&aPosition)[3], f32 anOffset) {
		if (aQuery.myCullOptimize2Flag)
		{
			const f32 d = PL3D_ShadowCameraDistance(
				camera, aPosition, aQuery.myRadius, sun, sunHorizontal, instance->myLongestReach);
			return d * d;
		}
		const f32 p[3] = {aPosition[0] + anOffset * sunHorizontal[0], aPosition[1],
			aPosition[2] + anOffset * sunHorizontal[2]};
		const f32 d[3] = {p[0] - camera[0], p[1] - camera[1], p[2] - camera[2]};
		return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
	};
	// 4.
	if (shadow.myKind == Shadow::KIND_BLOB)
	{
		const f32 d[3] = {aQuery.myPosition[0] - camera[0], aQuery.myPosition[1] - camera[1],
			aQuery.myPosition[2] - camera[2]};
		if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] < 600.0f * 600.0f)
			aManager.AddForRendering(instance, -1);
		return;
	}
	if (shadow.myKind != Shadow::KIND_STENCIL)
		return;
	// 5.1
	f32 drawDistance = shadow.myDrawDistance;
	if (shadow.myCompanion)
		drawDistance = shadow.myCompanion->myKind == Shadow::KIND_BLOB ? 600.0f : shadow.myCompanion->myDrawDistance;
	if (aQuery.myCullOptimize2Flag && !aQuery.myRecordingFlag && !aQuery.mySuperScreenshotFlag)
		drawDistance = std::min(drawDistance, 500.0f);
	// 5.2
	if (!shadow.myPerSubShadowFlag)
	{
		if (drawDistance * drawDistance > distanceSquaredTo(aQuery.myPosition, shadow.myOffset) * aQuery.myLodScale)
		{
			if (!aQuery.myVisibleFlag && aQuery.myUpdateModel)
				aQuery.myUpdateModel(aQuery.myUserValue);
			aManager.AddForRendering(instance, -1);
		}
		return;
	}
	// 5.3
	const_cast<Shadow*>(instance)->RefreshIfStale();
	bool updatedFlag = false;
	for (s32 k = 0; k < shadow.mySubShadowCount; ++k)
	{
		f32 offset = shadow.myOffset;
		f32 distance = drawDistance;
		if (k < s32(shadow.myEntries.size()))
		{
			offset = shadow.myEntries[size_t(k)].myOffset;
			distance = shadow.myEntries[size_t(k)].myDrawDistance;
			if (const Shadow::Template* companion = shadow.myCompanion)
			{
				if (companion->myKind == Shadow::KIND_BLOB)
					distance = 600.0f;
				else if (k < s32(companion->myEntries.size()))
					distance = companion->myEntries[size_t(k)].myDrawDistance;
			}
		}
		const f32* followed = k < s32(instance->mySubShadowPositions.size()) ? instance->mySubShadowPositions[size_t(k)]
																			   : aQuery.myPosition;
		const f32 position[3] = {followed[0], followed[1], followed[2]};
		if (distance * distance > distanceSquaredTo(position, offset) * aQuery.myLodScale)
		{
			if (!aQuery.myVisibleFlag && !updatedFlag && aQuery.myUpdateModel)
			{
				aQuery.myUpdateModel(aQuery.myUserValue);
				updatedFlag = true;
			}
			aManager.AddForRendering(instance, k);
		}
	}
}

void PL3D_UpdateWreckTimer(PL3D_WreckPartList& aList, f32 aNow)
{
	if (aList.myState == 4 && aList.mySecondValue == 0)
		aList.myFlag = aNow - aList.myTime < 7.0f;
}

void PL3D_UpdateAddonTimer(PL3D_AddonList& aList, f32 aNow)
{
	if (aList.myState == 4)
		aList.myFlag = aNow - aList.myTime < 2.0f;
}

s32 PL3D_UpdateSlotParts(PL3D_SlotList& aList, f32 aNow)
{
	s32 active = 0;
	for (PL3D_SlotPart& part : aList.myParts)
	{
		if (!part.myActiveFlag)
			continue;
		if (part.myTimedFlag && aNow - part.myStartTime >= 3.5f)
		{
			part.myActiveFlag = false;
			part.myTimedFlag = false;
			continue;
		}
		++active;
	}
	if (active == 0)
		aList.myFlag = false;
	return active;
}

u32 PL3D_DeathObjectAlpha(f32 aNow, f32 aFadeStart, f32 anEndTime, f32 anOverride)
{
	const f32 span = anEndTime + anOverride - aFadeStart;
	const f32 x = span > 0.0f ? (aNow - aFadeStart) / span : 1.0f;
	const s32 alpha = 255 - s32(std::trunc(x * 255.0f));
	return u32(std::clamp(alpha, 0, 255));
}
