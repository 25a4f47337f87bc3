// The stencil template's instances and its distances for a model and light.
#include "TV3D_ShadowStencilTemplate.h"

#include "QC_Debug.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilInstance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
	// Looks for ".qrb" anywhere in the name, in either case: OR with 0x20 folds a letter to lower
	// case. The tests for zero stop the look-ahead at the terminator.
	bool locContainsQrb(const char* aName)
	{
		for (const char* c = aName; *c; ++c)
			if (c[0] == '.' && c[1] && (c[1] | 0x20) == 'q' && c[2] && (c[2] | 0x20) == 'r' && c[3] && (c[3] | 0x20) == 'b')
				return true;
		return false;
	}

	// The box of positions (min x, y, z, max x, y, z); false when empty.
	bool locBox(const std::vector<f32>& aPositions, f32 (&aBox)[6])
	{
		// aBox is left untouched in this case, so a caller that ignores the result must fill it
		// beforehand.
		if (aPositions.size() < 3)
			return false;
		for (s32 k = 0; k < 3; ++k)
		{
			// Starts inside out, so the first position sets both ends of each axis.
			aBox[k] = FLT_MAX;
			aBox[k + 3] = -FLT_MAX;
		}
		for (std::size_t i = 0; i + 2 < aPositions.size(); i += 3)
			for (s32 k = 0; k < 3; ++k)
			{
				aBox[k] = std::min(aBox[k], aPositions[i + std::size_t(k)]);
				aBox[k + 3] = std::max(aBox[k + 3], aPositions[i + std::size_t(k)]);
			}
		return true;
	}

	f32 locBoxVolume(const f32 (&aBox)[6])
	{
		return (aBox[3] - aBox[0]) * (aBox[4] - aBox[1]) * (aBox[5] - aBox[2]);
	}

	// Soft distance t and level-1 distance u for a remove distance.
	void locSoftAndSwitch(f32 aRemove, f32 aSoftPercent, f32 aLod1Percent, bool aBoostFlag, f32& aSoftOut,
		f32& aSwitchOut)
	{
		// The boost lengthens short soft distances, fades out towards 150 and is capped at the
		// level-1 distance. With percentages 0.2 and 0.5, a remove distance of 700 gives t = 140,
		// raised to about 177; one of 100 gives t = 20, raised to about 89 and capped at 50.
		f32 t = aRemove * aSoftPercent;
		const f32 u = aRemove * aLod1Percent;
		if (aBoostFlag && t < 150.0f)
			t = std::min(t + 4.0f * t * (1.0f - t / 150.0f), u);
		aSoftOut = t;
		aSwitchOut = u;
	}
}

f32 TV3D_ShadowStencilTemplate::GetPartSwitchDistance(s32 aPart) const
{
	// An index outside the list, or an empty list, falls back to the distance of the whole
	// template.
	if (aPart >= 0 && aPart < s32(myPartLods.size()))
		return myPartLods[std::size_t(aPart)].mySwitchDistance;
	return mySwitchDistance;
}

f32 TV3D_ShadowStencilTemplate::ShadowReach(f32 aSize, const f32 (&aLight)[3])
{
	// A light that does not travel downwards never meets the ground plane:
	// the reach is the size itself.
	if (!(aLight[1] < -1.0e-6f))
		return aSize;
	// The shadow's length is the size times horizontal over downward travel, but not less than the
	// size. For size 2, light (0.8, -0.6, 0) gives about 2.67, while the steeper (0.6, -0.8, 0)
	// gives 1.5, raised to 2.
	const f32 horizontal = std::sqrt(aLight[0] * aLight[0] + aLight[2] * aLight[2]);
	return std::max(aSize, aSize * horizontal / -aLight[1]);
}

f32 TV3D_ShadowStencilTemplate::ModelDrawDistance(const QR_MainObject* aModel)
{
	f32 largest = 0.0f;
	bool anyFlag = false;
	const QR_TemplateObject* shape = aModel ? aModel->myTemplate : nullptr;
	for (u32 b = 0; shape && b < shape->myBoneCount; ++b)
		if (shape->myBones[b].myMesh)
		{
			largest = std::max(largest, shape->myBones[b].myDrawDistanceLimit);
			anyFlag = true;
		}
	// The limits are squared distances, hence the root. Without a model, a template or any bone
	// with a mesh the result is about 3.2e7, large enough to act as no limit.
	return anyFlag ? std::sqrt(largest) : std::sqrt(1.0e15f);
}

void TV3D_ShadowStencilTemplate::ClampToModelRange(f32 aDistance)
{
	TV3D_ShadowStencilTemplate* companion = myCompanion && myCompanion->GetType() == TYPE_STENCIL
		? static_cast<TV3D_ShadowStencilTemplate*>(myCompanion)
		: nullptr;
	if (myCompanion)
	{
		// The smaller factor makes this template hand over before its companion ends: a range of
		// 300 gives 285 here and 299.7 for the companion.
		if (aDistance < mySwitchDistance)
			mySwitchDistance = 0.95f * aDistance;
		if (companion && aDistance < companion->mySwitchDistance)
			companion->mySwitchDistance = 0.999f * aDistance;
	}
	else if (aDistance < mySwitchDistance)
		mySwitchDistance = 0.999f * aDistance;
	// The fade belongs to the last stencil level drawn, the companion if there is one. The flag is
	// only set here; CalculateLods is what can clear it.
	TV3D_ShadowStencilTemplate* used = companion ? companion : this;
	if (used->mySwitchDistance < 406.2f)
		used->myFadeFlag = true;
}

TV3D_ShadowInstance* TV3D_ShadowStencilTemplate::CreateInstance(QR_MainObject* aModel)
{
	if (!aModel)
		return nullptr;
	// Softness needs both the template's flag and the global setting, and is fixed for this
	// instance at creation.
	const bool softFlag = mySoftFlag && TV3D_ShadowManager::ourSettings.mySoftEnabledFlag;
	auto* instance = new TV3D_ShadowStencilInstance(aModel, this, softFlag);
	// The instance keeps the caller's reference (TV3D_ShadowTemplate::Get's).
	instance->myBoneStamp = aModel->myBoneCountAtBind;
	const char* modelFile = aModel->myTemplate && aModel->myTemplate->myName ? aModel->myTemplate->myName : "";
	std::vector<TV3D_ShadowStencilPartState>& states = instance->GetPartStates();
	s64 size = TV3D_ShadowStencilInstance::BASE_MEMORY;
	for (std::size_t p = 0; p < myParts.size(); ++p)
	{
		// Non-const because the lookup below may clear the part's bone name in the shared
		// template.
		TV3D_ShadowStencilPart& part = myParts[p];
		TV3D_ShadowStencilPartState& state = states[p];
		// Parts without a bone follow the model's own matrix. The state keeps a pointer into the
		// model, so the model must outlive the instance's use of it.
		state.mySource = &aModel->myMatrix;
		state.myBoneIndex = -1;
		if (part.myBoneName[0])
		{
			const s32 bone = aModel->GetBoneIndex(part.myBoneName);
			// The index is checked against the bone count taken at bind time before it is used on
			// myBones.
			if (bone >= 0 && bone < s32(aModel->myBoneCountAtBind))
			{
				state.myBoneIndex = bone;
				state.mySource = &aModel->myBones[bone].myMatrix;
			}
			else if (locContainsQrb(part.myBoneName))
				part.myBoneName[0] = 0;
			else
			{
				// One missing bone refuses the whole instance. A name containing ".qrb" is instead
				// cleared above, so that part follows the model, and later instances skip the
				// lookup.
				QC_ERROR("ARTTEAM: Shadow \"%s\" couldn't find bone name \"%s\" in QRB \"%s\"", GetName(),
					part.myBoneName, modelFile);
				QC_ERROR("ARTTEAM: Shadow \"%s\" does not match QRB \"%s\": Update shadow file!", GetName(), modelFile);
				// Deleting the instance gives its reference back: the caller
				// releases its own on failure.
				AddReference();
				// This instance's size has not been added to the instance memory yet, so it is
				// zeroed before the delete.
				instance->myMemorySize = 0;
				delete instance;
				return nullptr;
			}
		}
		// 24 bytes per vertex and 12 per edge and face, plus another 24 per vertex when soft. 100
		// vertices, 300 edges and 200 faces come to 8400, or 10800 soft, on top of PART_MEMORY.
		size += TV3D_ShadowStencilInstance::PART_MEMORY + s64(part.myVertexCount) * 24
			+ s64(part.myEdgeCount + part.myFaceCount) * 12 + (softFlag ? s64(part.myVertexCount) * 24 : 0);
	}
	instance->myMemorySize = size > 0x7fffffff ? 0x7fffffff : s32(size);
	myLastInstanceSize = instance->myMemorySize;
	TV3D_ShadowManager::AddInstanceMemory(instance->myMemorySize);
	return instance;
}

void TV3D_ShadowStencilTemplate::CalculateLods(TV3D_ShadowStencilTemplate* aTemplate, const QR_MainObject* aModel,
	const f32 (&aLight)[3], const TV3D_ShadowLodSettings& aSettings, bool aFadeAllowedFlag)
{
	if (!aTemplate || !aModel)
		return;
	// 1. The size; the box is that of the template's hulls, which enclose
	// the model's meshes.
	f32 size = aModel->GetBoundingRadius(false);
	// The threshold is compared with the radius here, or with the box volume if myUseVolume is
	// set. The height option replaces only the size used for the reach, not this choice.
	bool smallFlag = size < aSettings.myLargeObjectThreshold;
	if (aSettings.myUseVolume || aSettings.myUseHeight)
	{
		std::vector<f32> all;
		for (const TV3D_ShadowStencilPart& part : aTemplate->myParts)
			all.insert(all.end(), part.myPositions.begin(), part.myPositions.end());
		f32 box[6];
		if (locBox(all, box))
		{
			if (aSettings.myUseVolume)
				smallFlag = locBoxVolume(box) < aSettings.myLargeObjectThreshold;
			if (aSettings.myUseHeight)
				size = box[4] - box[1];
		}
	}
	// 2. and 3.
	const f32 reach = ShadowReach(size, aLight);
	f32 remove = reach * (smallFlag ? aSettings.mySmallRemoveDistanceScale : aSettings.myLargeRemoveDistanceScale);
	// 4.
	const f32 drawDistance = ModelDrawDistance(aModel);
	// Pulls the shadow's end inside the model's own range: a remove distance of 50 with a draw
	// distance of 40 becomes 34.
	if (drawDistance < remove)
		remove = 0.85f * drawDistance;
	TV3D_ShadowStencilTemplate* companion = aTemplate->myCompanion && aTemplate->myCompanion->GetType() == TYPE_STENCIL
		? static_cast<TV3D_ShadowStencilTemplate*>(aTemplate->myCompanion)
		: nullptr;
	(companion ? companion : aTemplate)->myFadeFlag = smallFlag && aFadeAllowedFlag;
	// 5. and 6.
	f32 soft = 0.0f;
	f32 level1 = 0.0f;
	locSoftAndSwitch(remove, smallFlag ? aSettings.mySmallObjectSoftPercent : aSettings.myLargeObjectSoftPercent,
		smallFlag ? aSettings.mySmallObjectLod1Percent : aSettings.myLargeObjectLod1Percent, true, soft, level1);
	// The offset is stored whenever shadow offsets are on, but is added to the soft and level-1
	// distances only with the edge option as well. The remove distance is not moved by it.
	const f32 offset = aSettings.myUseShadowOffset ? reach * 0.5f : 0.0f;
	if (aSettings.myUseShadowOffset && aSettings.myUseDistanceFromShadowEdge)
	{
		soft += offset;
		level1 += offset;
	}
	aTemplate->myOffset = offset;
	aTemplate->myRemoveDistance = remove;
	// 7.
	aTemplate->mySoftDistance = soft;
	if (companion)
	{
		// With a companion this template ends at level 1 and the companion carries on to the
		// remove distance. Without one, the template itself lasts until the remove distance.
		aTemplate->mySwitchDistance = level1;
		companion->mySoftDistance = soft;
		companion->mySwitchDistance = remove;
		companion->myRemoveDistance = remove;
		// Forcing can only turn capping on. A flag already set, by the file or by an earlier call,
		// is kept.
		if (smallFlag && !companion->myAlwaysCappedFlag)
			companion->myAlwaysCappedFlag = aSettings.mySmallForceCapRendering;
	}
	else
	{
		// A companion that is not a stencil template also ends up here and is given no distances.
		aTemplate->mySwitchDistance = remove;
		if (smallFlag && !aTemplate->myAlwaysCappedFlag)
			aTemplate->myAlwaysCappedFlag = aSettings.mySmallForceCapRendering;
	}
	// 8.
	if (aTemplate->myPartLodsFlag)
		PrivCalculatePartLods(aTemplate, aModel, aLight, aSettings, aFadeAllowedFlag);
}

void TV3D_ShadowStencilTemplate::PrivCalculatePartLods(TV3D_ShadowStencilTemplate* aTemplate,
	const QR_MainObject* aModel, const f32 (&aLight)[3], const TV3D_ShadowLodSettings& aSettings,
	bool aFadeAllowedFlag)
{
	TV3D_ShadowStencilTemplate* companion = aTemplate->myCompanion && aTemplate->myCompanion->GetType() == TYPE_STENCIL
		? static_cast<TV3D_ShadowStencilTemplate*>(aTemplate->myCompanion)
		: nullptr;
	// Both lists are rebuilt on each call. The companion's list gets one entry per part of
	// aTemplate, so its indices follow this template's parts, not the companion's own.
	aTemplate->myPartLods.clear();
	if (companion)
		companion->myPartLods.clear();
	for (const TV3D_ShadowStencilPart& part : aTemplate->myParts)
	{
		// Zeroed because locBox leaves it alone for a part without vertices, which then has size 0
		// and a remove distance of 0.
		f32 box[6] = {};
		(void)locBox(part.myPositions, box);
		// Half the longest side takes the place of the bounding radius. Unlike for the whole
		// model, the height option also affects the small or large choice here, unless the volume
		// decides it.
		f32 size = 0.5f * std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
		if (aSettings.myUseHeight)
			size = box[4] - box[1];
		const bool smallFlag = aSettings.myUseVolume ? locBoxVolume(box) < aSettings.myLargeObjectThreshold
													 : size < aSettings.myLargeObjectThreshold;
		const f32 reach = ShadowReach(size, aLight);
		f32 remove = reach * (smallFlag ? aSettings.mySmallRemoveDistanceScale : aSettings.myLargeRemoveDistanceScale);
		// Relies on CalculateLods having stored the remove distance first. A bone with its own
		// mesh replaces this bound with that bone's draw distance, which may be larger or smaller.
		f32 bound = aTemplate->myRemoveDistance;
		const s32 bone = part.myBoneName[0] ? aModel->GetBoneIndex(part.myBoneName) : -1;
		if (bone >= 0 && aModel->myTemplate && u32(bone) < aModel->myTemplate->myBoneCount
			&& aModel->myTemplate->myBones[bone].myMesh)
			bound = std::sqrt(aModel->myTemplate->myBones[bone].myDrawDistanceLimit);
		if (remove > bound)
			remove = 0.999f * bound;
		f32 soft = 0.0f;
		f32 level1 = 0.0f;
		// No boost for single parts: with percentages 0.2 and 0.5, a remove distance of 100 gives
		// exactly 20 and 50.
		locSoftAndSwitch(remove, smallFlag ? aSettings.mySmallObjectSoftPercent : aSettings.myLargeObjectSoftPercent,
			smallFlag ? aSettings.mySmallObjectLod1Percent : aSettings.myLargeObjectLod1Percent, false, soft, level1);
		const f32 offset = aSettings.myUseShadowOffset ? reach * 0.5f : 0.0f;
		if (aSettings.myUseShadowOffset && aSettings.myUseDistanceFromShadowEdge)
		{
			soft += offset;
			level1 += offset;
		}
		TV3D_ShadowPartLod lod;
		lod.myAlwaysCappedFlag = u8(smallFlag && aSettings.mySmallForceCapRendering);
		lod.myFadeFlag = u8(smallFlag && aFadeAllowedFlag);
		lod.mySoftDistance = soft;
		lod.mySwitchDistance = companion ? level1 : remove;
		lod.myOffset = offset;
		lod.myRemoveDistance = remove;
		aTemplate->myPartLods.push_back(lod);
		if (companion)
		{
			// The companion's entry differs only in its switch distance: it takes over at level 1
			// and lasts until the remove distance.
			lod.mySwitchDistance = remove;
			companion->myPartLods.push_back(lod);
		}
	}
}
