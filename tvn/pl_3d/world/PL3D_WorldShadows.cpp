// Shadow queueing of the world's representations, the slot, wreck-part and
// add-on timers of the per-frame attachments and the death objects' fade.
#include "PL3D_WorldShadows.h"

#include "QR_MainObject.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <algorithm>
#include <cmath>

// Decides per frame which shadows are handed to the shadow manager, and works out time-driven
// flags and alpha for attachments and death objects. PL3D_QueueShadow is the centre: it rejects by
// flags and by this fade test, gets a sun direction from PL3D_ShadowLightDirection, then compares
// camera distance with a switch distance, for the whole shadow or part by part. The timer
// functions stand apart; they take the current time and change only the list passed in.
bool PL3D_ShadowFadeAllows(f32 aFadeSpeed, u32 anAlpha)
{
	if (aFadeSpeed < 0.0f)
		return anAlpha >= 64;
	if (aFadeSpeed > 0.0f)
		return anAlpha >= 32;
	return anAlpha >= 196;
}

// Takes the larger of radius and shadow reach towards the camera off the camera distance. With the
// object at the origin, radius 6, sun (0.8, -0.6, 0), camera (100, 0, 0) and a longest reach of
// 50, the top's shadow lands at x 8, the reach is 0.8 * 8 = 6.4 and the result 93.6.
f32 PL3D_ShadowCameraDistance(const f32 (&aCamera)[3], const f32 (&aPosition)[3], f32 aRadius, const f32 (&aSun)[3],
	const f32 (&aSunHorizontal)[3], f32 aLongestReach)
{
	// 1.
	f32 u[3] = {aCamera[0] - aPosition[0], 0.0f, aCamera[2] - aPosition[2]};
	const f32 uLength = std::sqrt(u[0] * u[0] + u[2] * u[2]);
	// A camera straight above has no horizontal direction; u stays zero and the longest reach
	// applies.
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
		// Solves top + s * aSun[1] = 0, where the ray from the top meets height 0. A negative s
		// lies behind the ray, so the longest reach is kept, which gives the shortest distance and
		// culls least.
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

void PL3D_ShadowLightDirection(const f32 (&aLight)[3], bool aFlattenFlag, f32 (&aOut)[3])
{
	f32 length = std::sqrt(aLight[0] * aLight[0] + aLight[1] * aLight[1] + aLight[2] * aLight[2]);
	// Avoids dividing a zero vector by zero; it stays zero, or becomes (0, 1, 0) when flattened.
	if (length <= 0.0f)
		length = 1.0f;
	f32 d[3] = {aLight[0] / length, aLight[1] / length, aLight[2] / length};
	if (aFlattenFlag && d[1] < 0.6f)
	{
		d[1] = 0.6f;
		// 0.36 is 0.6 squared. Normalising again lowers y below 0.6: (1, 0, 0) ends as about
		// (0.857, 0.514, 0).
		const f32 l = std::sqrt(d[0] * d[0] + 0.36f + d[2] * d[2]);
		d[0] /= l;
		d[1] /= l;
		d[2] /= l;
	}
	aOut[0] = d[0];
	aOut[1] = d[1];
	aOut[2] = d[2];
}

void PL3D_QueueShadow(const PL3D_ShadowQuery& aQuery, TV3D_ShadowManager& aManager)
{
	TV3D_ShadowInstance* instance = aQuery.myInstance;
	const TV3D_ShadowTemplate* shadow = instance ? instance->GetTemplate() : nullptr;
	// 1.
	if (!aQuery.myShadowsEnabledFlag || !shadow || aQuery.myNoShadowFlag || aQuery.myMegamapFlag)
		return;
	const bool stencilFlag = shadow->GetType() == TV3D_ShadowTemplate::TYPE_STENCIL;
	// A stencil shadow can reach into view while its model is outside it, so only other types are
	// dropped here.
	if (!aQuery.myVisibleFlag && !stencilFlag)
		return;
	// 2.
	if (!PL3D_ShadowFadeAllows(aQuery.myFadeSpeed, aQuery.myAlpha))
		return;
	// 3.
	const f32 light[3] = {-aQuery.mySunPosition[0], -aQuery.mySunPosition[1], -aQuery.mySunPosition[2]};
	f32 direction[3];
	PL3D_ShadowLightDirection(light, TV3D_ShadowManager::ourSettings.myLightElevationClampFlag, direction);
	const f32 sun[3] = {-direction[0], -direction[1], -direction[2]};
	const f32 sunHorizontal[3] = {sun[0], 0.0f, sun[2]};
	const f32(&camera)[3] = aQuery.myCamera;
	auto* stencilInstance = stencilFlag ? static_cast<TV3D_ShadowStencilInstance*>(instance) : nullptr;
	const f32 longestReach = stencilInstance ? stencilInstance->myExtrusionLength : 0.0f;
	auto distanceSquaredTo = [&](const f32(&aPosition)[3], f32 anOffset) {
		if (aQuery.myCullOptimize2Flag)
		{
			const f32 d = PL3D_ShadowCameraDistance(camera, aPosition, aQuery.myRadius, sun, sunHorizontal, longestReach);
			// The distance is never below 0, so squaring cannot turn a camera inside the reach
			// into a far one.
			return d * d;
		}
		const f32 p[3] = {aPosition[0] + anOffset * sunHorizontal[0], aPosition[1],
			aPosition[2] + anOffset * sunHorizontal[2]};
		const f32 d[3] = {p[0] - camera[0], p[1] - camera[1], p[2] - camera[2]};
		return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
	};
	// 4.
	if (shadow->GetType() == TV3D_ShadowTemplate::TYPE_BLOB)
	{
		const f32 d[3] = {aQuery.myPosition[0] - camera[0], aQuery.myPosition[1] - camera[1],
			aQuery.myPosition[2] - camera[2]};
		// Blobs use a fixed 600 units, without the switch distance or the camera's factor.
		if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] < 600.0f * 600.0f)
			TV3D_ShadowManager::AddForRendering(instance, &aManager, -1);
		return;
	}
	if (!stencilFlag)
		return;
	const auto* stencil = static_cast<const TV3D_ShadowStencilTemplate*>(shadow);
	const TV3D_ShadowTemplate* companion = stencil->GetCompanion();
	const auto* stencilCompanion = companion && companion->GetType() == TV3D_ShadowTemplate::TYPE_STENCIL
		? static_cast<const TV3D_ShadowStencilTemplate*>(companion)
		: nullptr;
	// 5.1
	f32 drawDistance = stencil->mySwitchDistance;
	// A companion's switch distance replaces the shadow's own, with 600 for a companion that is
	// not a stencil.
	if (companion)
		drawDistance = stencilCompanion ? stencilCompanion->mySwitchDistance : 600.0f;
	if (aQuery.myCullOptimize2Flag && !aQuery.myRecordingFlag && !aQuery.mySuperScreenshotFlag)
		drawDistance = std::min(drawDistance, 500.0f);
	// 5.2
	if (!stencil->myPartLodsFlag)
	{
		// The factor scales squared distance, so a factor of 4 halves the range: 500 becomes 250.
		if (drawDistance * drawDistance > distanceSquaredTo(aQuery.myPosition, stencil->myOffset) * aQuery.myLodScale)
		{
			if (!aQuery.myVisibleFlag && aQuery.myUpdateModel)
				aQuery.myUpdateModel(aQuery.myUserValue);
			TV3D_ShadowManager::AddForRendering(instance, &aManager, -1);
		}
		return;
	}
	// 5.3
	if (const QR_MainObject* model = instance->GetModel(); model && model->myBoneCountAtBind != stencilInstance->myBoneStamp)
		stencilInstance->RefreshBones();
	// Several parts may pass the test, but the model needs its update only once.
	bool updatedFlag = false;
	const std::vector<TV3D_ShadowPartLod>& lods = stencil->GetPartLods();
	const s32 partCount = s32(stencil->GetParts().size());
	for (s32 k = 0; k < partCount; ++k)
	{
		f32 offset = stencil->myOffset;
		f32 distance = drawDistance;
		if (k < s32(lods.size()))
		{
			offset = lods[std::size_t(k)].myOffset;
			// A part with its own entry replaces drawDistance and its 500 cap; parts past the end
			// of the list keep it.
			distance = lods[std::size_t(k)].mySwitchDistance;
			if (companion)
			{
				if (!stencilCompanion)
					distance = 600.0f;
				else if (k < s32(stencilCompanion->GetPartLods().size()))
					distance = stencilCompanion->GetPartLods()[std::size_t(k)].mySwitchDistance;
			}
		}
		f32 position[3] = {aQuery.myPosition[0], aQuery.myPosition[1], aQuery.myPosition[2]};
		if (stencilInstance->GetPartStates()[std::size_t(k)].mySource)
			stencilInstance->GetPartPosition(k, position);
		if (distance * distance > distanceSquaredTo(position, offset) * aQuery.myLodScale)
		{
			if (!aQuery.myVisibleFlag && !updatedFlag && aQuery.myUpdateModel)
			{
				aQuery.myUpdateModel(aQuery.myUserValue);
				updatedFlag = true;
			}
			// Passes the part's index where the whole shadow passes -1.
			TV3D_ShadowManager::AddForRendering(instance, &aManager, k);
		}
	}
}

void PL3D_UpdateWreckTimer(PL3D_WreckPartList& aList, f32 aNow)
{
	// In other states the flag is left as it was. Started at 10, it is on at 16.9 and off at 17.
	if (aList.myState == 4 && aList.mySecondValue == 0)
		aList.myFlag = aNow - aList.myTime < 7.0f;
}

void PL3D_UpdateAddonTimer(PL3D_AddonList& aList, f32 aNow)
{
	if (aList.myState == 4)
		aList.myFlag = aNow - aList.myTime < 2.0f;
}

// Untimed parts stay active until something else ends them. The list's flag is only ever cleared
// here, not set.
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
	// A span of zero or less counts as finished, giving alpha 0. Start 10, end 14, override 1 and
	// now 12.5 give x 0.5 and alpha 255 - 127 = 128.
	const f32 x = span > 0.0f ? (aNow - aFadeStart) / span : 1.0f;
	const s32 alpha = 255 - s32(std::trunc(x * 255.0f));
	// Before the fade starts x is negative and alpha would pass 255; after the end it would fall
	// below 0.
	return u32(std::clamp(alpha, 0, 255));
}
