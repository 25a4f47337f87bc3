// Drawing model instances: the meshes of the bones queued in the current
// view (dropped by distance, faded near their limit, a level of detail
// chosen, skin groups drawn once at their last bone), the light sets, and
// the bounding-sphere queries that cull whole objects.
#include "QR_MainObject.h"

#include "QR_Camera.h"
#include "QR_Light.h"
#include "QI_Time.h"
#include "QR_Mesh.h"
#include "QR_ModelMeshDraw.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"
#include "QR_ViewItem.h"

#include <cmath>

namespace
{
	// Left squared to save the root: Render compares it with draw limits and level distances,
	// which must be squared as well.
	f32 PrivDistanceSquared(const f32* aFirst, const f32* aSecond)
	{
		const f32 x = aFirst[0] - aSecond[0], y = aFirst[1] - aSecond[1], z = aFirst[2] - aSecond[2];
		return x * x + y * y + z * z;
	}

	// The point x the view-projection matrix, as clip coordinates.
	void PrivClip(const f32 aPoint[3], const QC_Matrix44& aMatrix, f32 (&aClipOut)[4])
	{
		const f32 point[4] = {aPoint[0], aPoint[1], aPoint[2], 1.0f};
		aMatrix.MultiplyVector4(point, aClipOut);
	}

	void PrivTransformPoint(const f32 aPoint[3], const QC_Matrix44& aMatrix, f32 anOut[3])
	{
		for (s32 c = 0; c < 3; ++c)
			anOut[c] = aPoint[0] * aMatrix.m[0][c] + aPoint[1] * aMatrix.m[1][c] + aPoint[2] * aMatrix.m[2][c]
				+ aMatrix.m[3][c];
	}
}

// Starts from the radius ComputeBoundingRadius stored, lets the drawn bones' spheres shrink it,
// and with aWithEffectsFlag lets lights and emitters grow it. A stored 10 with bones reaching 4
// gives 4; effects reaching 7 then give 7.
f32 QR_MainObject::GetBoundingRadius(bool aWithEffectsFlag) const
{
	f32 r = myBoundingRadius;
	if (!myTemplate)
		return r;
	if ((myFlags & QR_OBJECTFLAG_BONE_SPHERES) && (myFlags & QR_OBJECTFLAG_BONE_FLAGS_VALID) && myBoneFlags)
	{
		f32 centre[3];
		PrivTransformPoint(myTemplate->myBoundCentre, myMatrix, centre);
		// The floor of 1 keeps an object with tiny meshes, or none drawn, from shrinking to
		// nothing; a stored radius below 1 still wins.
		f32 t = 1.0f;
		for (u32 b = 0; b < myBoneCountAtBind; ++b)
		{
			if (!myBones[b].myMesh || !(myBoneFlags[b] & QR_BONESTATE_DRAWN))
				continue;
			const f32 reach = std::sqrt(PrivDistanceSquared(centre, myBones[b].myMatrix.m[3])) + myBones[b].myMesh->myRadius;
			t = reach > t ? reach : t;
		}
		r = r < t ? r : t;
	}
	// This flag means ComputeBoundingRadius left the effects out of the stored radius, so a caller
	// that wants them has to get them measured here.
	if ((myFlags & QR_OBJECTFLAG_EFFECTS_BEYOND) && aWithEffectsFlag)
	{
		f32 e = 0.0f;
		for (u32 l = 0; myLights && l < myTemplate->myLightCount; ++l)
		{
			const QR_Light& light = *myLights[l].myLight;
			const bool blackFlag =
				light.myColor[0] < 0.002f && light.myColor[1] < 0.002f && light.myColor[2] < 0.002f;
			// A negative start time marks a light that is off. Black lights and ranges under 0.1
			// add next to nothing, so they don't widen the sphere.
			if (myLights[l].myStartTime < 0.0f || light.myType == 0 || blackFlag || light.myRange < 0.1f)
				continue;
			const f32 reach = std::sqrt(PrivDistanceSquared(myMatrix.m[3], light.myPosition)) + light.myRange;
			e = reach > e ? reach : e;
		}
		const f32 emitters = PrivEmitterReach(true);
		e = emitters > e ? emitters : e;
		if (r < e)
			return e;
	}
	return r;
}

bool QR_MainObject::IsVisible() const
{
	const QR_View* view = QR_View::ourCurrentView;
	if (!view || !myTemplate)
		return false;
	f32 centre[3];
	PrivTransformPoint(myTemplate->myBoundCentre, myMatrix, centre);
	f32 clip[4];
	PrivClip(centre, view->myCullViewProjection, clip);
	if (!view->myCamera.IsSphereCulled(clip, GetBoundingRadius(true)))
		return true;
	for (s32 c = 0; myChildren && c < myChildren->Count(); ++c)
		if (((*myChildren)[c]->myFlags & QR_CHILDFLAG_ACTIVE) && (*myChildren)[c]->myObject->IsVisible())
			return true;
	return false;
}

// The record lives in the bone, so PrivQueueMesh can hand out its address after this returns;
// filling it again for the same bone overwrites what a queued item points to. A run of bones 4 to
// 7 gives first bone 4 and length 4, a bone outside groups length 0.
QR_MeshInstance& QR_MainObject::PrivFillDrawRecord(u32 aDrawn, u32 aLast, s32 aGroupStart, f32 aDistance)
{
	QR_MainObjectBone& bone = myBones[aDrawn];
	QR_MeshInstance& record = bone.myDrawRecord;
	record.myObject = this;
	record.myBone = &bone;
	record.myTemplateBone = &myTemplate->myBones[aDrawn];
	record.myMesh = bone.myMesh;
	record.myFirstBone = aGroupStart >= 0 ? aGroupStart : s32(aDrawn);
	record.myPaletteLength = aGroupStart >= 0 ? s32(aLast) - aGroupStart + 1 : 0;
	record.myDistance = aDistance;
	record.myDepthOffset = ourDepthOffsetFactor;
	return record;
}

void QR_MainObject::PrivDrawMeshNow(u32 aDrawn, u32 aLast, s32 aGroupStart, f32 aDistance, u32 aColor, u32 aLevel,
	const QR_LightSet* aLightSet)
{
	QR_View* view = QR_View::ourCurrentView;
	QR_MainObjectBone& bone = myBones[aDrawn];
	const QR_MeshInstance& record = PrivFillDrawRecord(aDrawn, aLast, aGroupStart, aDistance);
	// A depth offset pushes the view's own camera back by near x factor
	// while the mesh draws.
	QR_Camera& camera = view->myCamera;
	const f32 savedNear = camera.myNearPlane;
	const f32 savedFar = camera.myFarPlane;
	const f32 factor = ourDepthOffsetFactor;
	// Near 2, far 1000 and factor 0.5 become 3 and 1001. The projection has to be rebuilt before
	// QR_PrepareModelMesh is given myRenderProjection.
	if (factor != 0.0f)
	{
		camera.myNearPlane = savedNear + savedNear * factor;
		camera.myFarPlane = savedFar + savedNear * factor;
		camera.myFarPlaneSquared = camera.myFarPlane * camera.myFarPlane;
		camera.UpdateProjection(0.0f);
	}
	const f32 age = QI_Time::ourCurrentTime.load() - bone.myStartTime;
	// The mesh's per-object block: what its shader's object constants read.
	QR_DrawObjectRecord& block = record.myMesh->myObjectRecord;
	block.myLightSet = aLightSet;
	block.myAnimationTime = age;
	if (QR_PrepareModelMesh(record, aLevel, *view, camera.myRenderProjection, block))
	{
		if (QR_Render::ourRenderer)
			QR_Render::ourRenderer->SetObjectConstants(bone.mySurfaceInstance, aColor, age, -1);
		(void)QR_DrawModelMesh(record, aDistance);
	}
	if (factor != 0.0f)
	{
		// The camera belongs to the view and serves later draws too, so the saved planes go back
		// whether or not the mesh was drawn.
		camera.myNearPlane = savedNear;
		camera.myFarPlane = savedFar;
		camera.myFarPlaneSquared = savedFar * savedFar;
		camera.UpdateProjection(0.0f);
	}
}

void QR_MainObject::PrivQueueMesh(u32 aDrawn, u32 aLast, s32 aGroupStart, f32 aDistance, u32 aColor, u32 aLevel,
	const QR_LightSet* aLightSet)
{
	QR_View* view = QR_View::ourCurrentView;
	QR_MainObjectBone& bone = myBones[aDrawn];
	QR_Mesh* mesh = bone.myMesh;
	const f32 radius = mesh->myRadius > 0.0f ? mesh->myRadius : 1.0f;
	QR_MeshInstance& record = PrivFillDrawRecord(aDrawn, aLast, aGroupStart, aDistance);
	record.myFlags = 0;
	if (mesh->myNormalMapFlag)
		record.myFlags |= QR_MESHITEM_NORMAL_MAP;
	// aDistance is squared, so 64 means more than 8 radii away: with radius 2, beyond 256, or 16
	// units at a level scale of 1.
	if (aDistance / (radius * radius) > 64.0f)
		record.myFlags |= QR_MESHITEM_FAR;
	if (aLevel + 1 == mesh->myLodCount && !(mesh->myFlags & 0x40) && bone.mySurfaceInstance)
		record.myFlags |= QR_MESHITEM_LAST_LEVEL_TEXTURES;
	if (mesh->myKey.myDiffuseMode == 0)
		record.myFlags |= QR_MESHITEM_UNLIT;

	QR_ViewItem item;
	item.myMesh = &record;
	item.myBoneCount = record.myPaletteLength;
	item.myLightSet = aLightSet;
	item.myLod = u8(aLevel);
	item.myDepthBias = ourDepthOffsetFactor;
	item.myFlags = (record.myFlags & QR_MESHITEM_UNLIT) ? u16(0) : u16(QR_VIEWITEM_LIT_PER_LIGHT | QR_VIEWITEM_AMBIENT);
	const bool transparentFlag = (aColor >> 24) < 255 || (bone.mySortKey & 0x80000000u);
	if (transparentFlag)
	{
		// Blended meshes are keyed by distance. The bias puts a flagged mesh slightly farther than
		// others at the same place: a squared distance of 400 with bias 0.07 gives 30.07 squared,
		// about 904.2.
		f32 bias = 0.0f;
		if (mesh->myFlags & 0x80000000u)
			bias = 0.07f;
		else if (mesh->myFlags & 0x100)
			bias = 0.04f;
		const f32 far = std::sqrt(aDistance) + 10.0f + bias;
		item.myDistanceKey = far * far;
		item.myColor = aColor;
		view->AddDepthSorted(item);
		return;
	}
	// Bits 17 and up take 5 minus the light count, so two lights add 3 << 17. This relies on at
	// most 5 lights, as a sixth would wrap the unsigned value and fill the high bits.
	u32 key = bone.mySortKey;
	if (aLightSet)
		key |= u32(5 - aLightSet->myLightCount) << 17;
	if (record.myFlags & (QR_MESHITEM_FAR | QR_MESHITEM_LAST_LEVEL_TEXTURES))
		key |= 1;
	item.myOrderKey = s32(key);
	item.myDistanceKey = aDistance;
	item.myColor = aColor | 0xFF000000u;
	view->AddObject(item);
}

// An object with alpha 0 returns at once, so its children aren't drawn and its idle counters don't
// advance either.
void QR_MainObject::Render(u32 aPassMask)
{
	QR_View* view = QR_View::ourCurrentView;
	if (!view || !myTemplate || (myColor >> 24) == 0)
		return;
	const f32 radius = GetBoundingRadius(false);
	const QR_LightSet* lightSet = nullptr;
	if (myTemplate->myLitFlag)
	{
		const f32(&position)[3] = *reinterpret_cast<const f32(*)[3]>(myMatrix.m[3]);
		lightSet = myTemplate->myPointLighting ? view->GetLightSet(position, 0.0f, myLightMask)
											   : view->GetLightSetNearest(radius, position, myLightMask,
													 (myTemplate->myFlags & QR_TEMPLATEFLAG_PROJECTED_LIGHTS) != 0);
	}
	if (myDrawImmediately && !myKeepRenderStates && QR_Render::ourRenderer)
		(void)QR_Render::ourRenderer->SetRenderStates(QR_RenderStates(), -21);
	if (!(myFlags & QR_OBJECTFLAG_BONE_FLAGS_VALID))
		ComputeBoneFlags();
	const f32* eye = view->GetCamera().myWorldMatrix.m[3];
	const u32 objectAlpha = myColor >> 24;
	s32 groupStart = -1;
	// The bones of a skin group must be neighbours. With bones 3 to 5 in a group, 3 records
	// groupStart, 4 passes, and 5 draws the mesh held by bone 3 with 3 to 5 as its palette.
	for (u32 i = 0; i < myBoneCountAtBind; ++i)
	{
		// Counts renders since a drawn mesh last used the bone and stops at 255 instead of
		// wrapping. PrivUpdateBone may skip a bone once this passes 5.
		if (myBoneIdleFrames && myBoneIdleFrames[i] != 255)
			++myBoneIdleFrames[i];
		if ((myBoneFlags[i] & (QR_BONESTATE_ANIMATED | QR_BONESTATE_DRAWN))
			!= (QR_BONESTATE_ANIMATED | QR_BONESTATE_DRAWN))
			continue;
		const s32 group = myTemplate->myBones[i].myBoneGroup;
		u32 drawn = i;
		if (group == -1)
			groupStart = -1;
		else if (i + 1 < myBoneCountAtBind && myTemplate->myBones[i + 1].myBoneGroup == group)
		{
			if (i == 0 || myTemplate->myBones[i - 1].myBoneGroup != group)
				groupStart = s32(i);
			continue;
		}
		else if (groupStart != -1)
			drawn = u32(groupStart);
		else
			groupStart = s32(i);
		const s32 start = groupStart;
		groupStart = -1;
		QR_MainObjectBone& bone = myBones[drawn];
		const QR_TemplateBone& source = myTemplate->myBones[drawn];
		QR_Mesh* mesh = bone.myMesh;
		if (!mesh || mesh->myReplacedFlag || !mesh->myLodCount)
			continue;
		const f32 dist = PrivDistanceSquared(bone.myMatrix.m[3], eye) * view->myLodScaleSquared;
		const f32 limit = source.myDrawDistanceLimit;
		if (!myNoDistanceCull && dist >= limit)
			continue;
		if (source.myBoneGroup == -1 && myBoundingRadius > ourPerMeshCullingRadius)
		{
			f32 clip[4];
			PrivClip(bone.myMatrix.m[3], view->myCullViewProjection, clip);
			if (view->myCamera.IsSphereCulled(clip, mesh->myRadius))
				continue;
		}
		u32 alpha = (bone.myColor >> 24) * objectAlpha / 255;
		const u32 rgb = (bone.myColorSetFlag ? bone.myColor : myColor) & 0x00FFFFFFu;
		// Fades from 0.4 of the limit, where 0.6 x 1.6666666 is still about 1, down to 0 at the
		// limit. With limit 1000 and distance 700, alpha 255 becomes 127. The cull above keeps the
		// factor positive.
		if (!myNoDistanceCull && dist > 0.4f * limit)
			alpha = u32(std::trunc(f32(alpha) * (1.0f - dist / limit) * 1.6666666f));
		const bool transparentFlag = alpha < 255 || (bone.mySortKey & 0x80000000u);
		const bool unlitFlag = mesh->myKey.myDiffuseMode == 0;
		// Bit 0x2 lets transparent meshes through and 0x1 opaque ones. An unlit opaque mesh needs
		// 0x8 as well. A mesh that is fading counts as transparent here.
		if (transparentFlag ? !(aPassMask & 0x2) : !(aPassMask & 0x1) || (unlitFlag && !(aPassMask & 0x8)))
			continue;
		if ((alpha < 255 && (mesh->myFlags & 0x20)) || alpha == 0)
			continue;
		// PrivDecideUpdate reads this count: a distant object that drew no mesh is updated less
		// often.
		++myDrawnMeshCount;
		u32 level = 0;
		if (!myNoDistanceCull)
		{
			// The levels must be in rising distance. With 100, 400 and 900, a distance of 250
			// picks level 1, and 2000 keeps the coarsest, 2.
			level = mesh->myLodCount - 1;
			for (u32 l = 0; l < mesh->myLodCount; ++l)
				if (mesh->myLods[l].myDistance >= dist)
				{
					level = l;
					break;
				}
		}
		if (myBoneIdleFrames)
		{
			const u32 first = start >= 0 ? u32(start) : i;
			for (u32 b = first; b <= i; ++b)
				if (!mesh->myBoneMasks || (b - first < mesh->myBoneMaskLength && mesh->myBoneMasks[level][b - first]))
					myBoneIdleFrames[b] = 0;
		}
		if (myDrawImmediately)
			PrivDrawMeshNow(drawn, i, start, dist, (alpha << 24) | rgb, level, lightSet);
		else
			PrivQueueMesh(drawn, i, start, dist, (alpha << 24) | rgb, level, lightSet);
	}
	// Going down the indices lets a used bone wake its whole chain in one pass, 5 to 3 to 0,
	// provided parents have lower indices than their children. Otherwise a parent could stop
	// updating under a bone still drawn.
	if (myBoneIdleFrames && myBoneParents)
		for (u32 b = myBoneCountAtBind; b-- > 0;)
			if (myBoneParents[b] >= 0 && myBoneParents[b] < s32(myBoneCountAtBind) && myBoneIdleFrames[b] == 0)
				myBoneIdleFrames[myBoneParents[b]] = 0;
	if (aPassMask & 0x4)
		PrivRenderEmitters();
	for (s32 c = 0; myChildren && c < myChildren->Count(); ++c)
	{
		QR_ChildObject* child = (*myChildren)[c];
		if (!(child->myFlags & QR_CHILDFLAG_ACTIVE))
			continue;
		child->myObject->myLightMask = myLightMask;
		child->myObject->Render(aPassMask);
	}
}
