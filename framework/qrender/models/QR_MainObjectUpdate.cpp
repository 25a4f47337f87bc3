// The per-frame update of model instances: whether the object updates itself
// this call (distance to the camera and its own movement), follow-up
// motions, local poses, bone world matrices, overrides, the ground rules,
// the child objects, the lights and the bounding radius.
#include "QR_MainObject.h"

#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_Expression.h"
#include "QR_Light.h"
#include "QR_Mesh.h"
#include "QR_PoseBlend.h"
#include "QR_SplinePath.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"

#include <cmath>
#include <cstring>

namespace
{
	f32 PrivUpdateNow()
	{
		return QI_Time::ourCurrentTime.load();
	}

	f32 PrivUpdateFrameStep()
	{
		const f32 step = QI_Time::ourElapsedTime.load();
		return step != 0.0f ? step : 0.00001f;
	}

	f32 PrivDistance(const f32* aFirst, const f32* aSecond)
	{
		const f32 x = aFirst[0] - aSecond[0], y = aFirst[1] - aSecond[1], z = aFirst[2] - aSecond[2];
		return std::sqrt(x * x + y * y + z * z);
	}

	void PrivUpdateTransformPoint(const f32 aPoint[3], const QC_Matrix44& aMatrix, f32 anOut[3])
	{
		for (s32 c = 0; c < 3; ++c)
			anOut[c] = aPoint[0] * aMatrix.m[0][c] + aPoint[1] * aMatrix.m[1][c] + aPoint[2] * aMatrix.m[2][c]
				+ aMatrix.m[3][c];
	}

	void PrivRotate(const f32 aVector[3], const QC_Matrix44& aMatrix, f32 anOut[3])
	{
		f32 v[3];
		for (s32 c = 0; c < 3; ++c)
			v[c] = aVector[0] * aMatrix.m[0][c] + aVector[1] * aMatrix.m[1][c] + aVector[2] * aMatrix.m[2][c];
		std::memcpy(anOut, v, sizeof(v));
	}

	void PrivCross(const f32* a, const f32* b, f32* anOut)
	{
		const f32 x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
		anOut[0] = x, anOut[1] = y, anOut[2] = z;
	}
}

// Turns distance into a level from 0 to 15 and counts it down over calls. At level 3 the countdown
// goes 2, 1, 0 and the third call updates; levels 0 and 1 update on every call. A lower level
// replaces the countdown at once instead of waiting it out.
bool QR_MainObject::PrivDecideUpdate()
{
	const QR_View* view = QR_View::ourCurrentView;
	if (!ourUpdateRateFlag || !view)
		return true;
	const f32* camera = view->GetCamera().myWorldMatrix.m[3];
	const f32 d = PrivDistance(myMatrix.m[3], camera);
	const f32 r = myBoundingRadius;
	f32 moved = 0.0f;
	for (s32 row : {0, 2, 3})
		for (s32 c = 0; c < 3; ++c)
		{
			const f32 diff = myPrevMatrix.m[row][c] - myMatrix.m[row][c];
			moved += diff * diff;
		}
	s32 level = 0;
	if (!(myFlags & QR_OBJECTFLAG_FULL_RATE))
	{
		// A larger reach keeps a moving or animated object at a low level for longer. With base
		// 20, scale 1 and radius 2 at distance 60, a still object gets 60 / 20 = 3, an animated
		// one 60 / 24, cut to 2.
		f32 reach = 0.0f;
		if (moved >= 0.001f)
			reach = r + (std::sqrt(moved) + 1.0f) * r * ourUpdateLODScale;
		else if (myFlags & (QR_OBJECTFLAG_ANIMATED | QR_OBJECTFLAG_OVERRIDDEN))
			reach = r * ourUpdateLODScale + r;
		level = s32(std::trunc(d / (ourUpdateLODBase + reach)));
	}
	if (myDrawnMeshCount == 0)
		level *= 2;
	if (level > 15)
		level = 15;
	if (level < myUpdateCountdown)
		myUpdateCountdown = level;
	else
		--myUpdateCountdown;
	if (myUpdateCountdown > 0)
	{
		++ourSkippedUpdates;
		return false;
	}
	myUpdateCountdown = level;
	return true;
}

// Poses the bones at most once a frame unless forced, then handles children, lights and bounds
// even when the object's own update is skipped. aParent is the frame for bones without a parent.
void QR_MainObject::Update(const QC_Matrix44& aParent, bool aWithLightsFlag)
{
	if (!myTemplate)
		return;
	if (myFlags & QR_OBJECTFLAG_FROZEN)
		myLastUpdateFrame = s32(ourRenderFrame);
	bool updateFlag = false;
	if (myLastUpdateFrame != s32(ourRenderFrame) || ourForceUpdateFlag)
	{
		// The bone loops run to the count at bind time, so a template whose count changed is bound
		// again. The extra reference keeps it alive across PrivRelease.
		if (myTemplate->myBoneCount != myBoneCountAtBind)
		{
			QR_TemplateObject* bound = myTemplate;
			QR_TemplateObject::AddRef(bound);
			PrivRelease();
			(void)SetTemplate(bound);
			QR_TemplateObject::Release(bound);
		}
		if (!(myFlags & QR_OBJECTFLAG_BONE_FLAGS_VALID))
			ComputeBoneFlags();
		// PrivDecideUpdate stands first so its countdown runs even when forced, and before the
		// reset below because it reads myDrawnMeshCount.
		updateFlag = PrivDecideUpdate() || ourForceUpdateFlag;
		myLastUpdateFrame = s32(ourRenderFrame);
		myDrawnMeshCount = 0;
		myDrawnParticleCount = 0;
	}
	if (updateFlag)
	{
		myFlags &= ~u32(QR_OBJECTFLAG_ANIMATED | QR_OBJECTFLAG_OVERRIDDEN);
		bool movedFlag = false;
		if ((myFlags & QR_OBJECTFLAG_GROUND_ENABLED) && (myFlags & QR_OBJECTFLAG_USES_GROUND) && ourGroundHeight)
		{
			// Has to run before myPrevMatrix is overwritten. The comparison is exact, so the
			// slightest change makes the ground be queried again.
			for (s32 row : {3, 0, 1, 2})
				for (s32 c = 0; c < 3; ++c)
					movedFlag |= myMatrix.m[row][c] != myPrevMatrix.m[row][c];
			movedFlag |= (myFlags & QR_OBJECTFLAG_MOVED) != 0;
		}
		f32 previous[3];
		std::memcpy(previous, myPrevMatrix.m[3], sizeof(previous));
		myPrevMatrix = myMatrix;
		const f32 now = PrivUpdateNow();
		for (u32 s = 0; myRandomSetStates && s < myTemplate->myVariantCount; ++s)
		{
			bool usedFlag = false;
			for (u32 b = 0; b < myBoneCountAtBind && !usedFlag; ++b)
				usedFlag = myBones[b].myRandomSet == s32(s);
			// A set keeps a start time and a duration, and -1 in either switches its timer off. A
			// start of 10 with duration 4 plays the set's animation again once the time passes 14.
			f32& start = myRandomSetStates[2 * s];
			const f32 duration = myRandomSetStates[2 * s + 1];
			if (!usedFlag || std::fabs(duration + 1.0f) < 0.01f)
				start = -1.0f;
			if (std::fabs(start + 1.0f) >= 0.01f && now - start > duration)
				(void)PlayAnimation(myTemplate->myVariants[s].myAnimationId, -1, true, true);
		}
		// The template's expressions run once an update: they drive the
		// shared registers and variables of the expression context.
		for (u32 x = 0; myExpressions && x < myTemplate->myExpressionCount; ++x)
			if (myExpressions[x])
				(void)myExpressions[x]->Evaluate();
		// One update in twelve is a full one, and subtracting myId spreads that work over the
		// instances: id 5 gets it at counts 5, 17 and 29.
		const bool partialFlag = (myUpdateCount - myId) % 12 != 0 && !ourForceUpdateFlag;
		++myUpdateCount;
		// Index order matters: PrivUpdateBone multiplies by the parent's matrix, which is this
		// update's only if the parent comes first.
		for (u32 b = 0; b < myBoneCountAtBind; ++b)
			PrivUpdateBone(b, aParent, previous, movedFlag, partialFlag);
	}
	PrivUpdateChildren(aWithLightsFlag);
	if (aWithLightsFlag)
		UpdateLights(aParent);
	// Comes after UpdateLights, which moves the lights measured here and sets the flag for lights
	// on a position path.
	if (myFlags & QR_OBJECTFLAG_BOUNDS_DIRTY)
	{
		ComputeBoundingRadius();
		myFlags &= ~u32(QR_OBJECTFLAG_BOUNDS_DIRTY);
	}
}

void QR_MainObject::PrivLocalPose(u32 aBone, const QR_TemplateMotion& aMotion, QC_Matrix44& aLocalOut)
{
	QR_MainObjectBone& bone = myBones[aBone];
	if (bone.myBlend)
	{
		if (bone.myBlend->Evaluate(aLocalOut, PrivUpdateNow() - bone.myBlend->myStartTime))
		{
			delete bone.myBlend;
			bone.myBlend = nullptr;
		}
		return;
	}
	if (!aMotion.myPath)
		return;
	// The path hangs on the template's motion, so its time scale is shared between instances and
	// this bone's rate has to be set right before the read.
	aMotion.myPath->myTimeScale = bone.myRates[bone.myAnimation];
	aMotion.myPath->GetMatrix(PrivUpdateNow() - bone.myStartTime, aLocalOut);
}

void QR_MainObject::PrivUpdateBone(u32 aBone, const QC_Matrix44& aParent, const f32 aPreviousTranslation[3],
	bool aMovedFlag, bool aPartialFlag)
{
	const QR_TemplateBone& source = myTemplate->myBones[aBone];
	QR_MainObjectBone& bone = myBones[aBone];
	const u8 flags = myBoneFlags ? myBoneFlags[aBone] : 0xFF;
	// A bone with none of these states keeps its matrix. A switch below clears the valid flag, so
	// the bones after it in the same update aren't skipped here.
	if ((myFlags & QR_OBJECTFLAG_BONE_FLAGS_VALID)
		&& !(flags & (QR_BONESTATE_ANIMATED | QR_BONESTATE_HAS_NEXT | QR_BONESTATE_EFFECTS | QR_BONESTATE_PARENT)))
		return;
	if (!source.myMotionCount)
		return;
	// Bones unused for more than 5 renders wait for the full update. One that follows the parent
	// still takes its translation: a parent moved from x 10 to 12 shifts it by 2.
	if (aPartialFlag && myBoneIdleFrames && !(flags & (QR_BONESTATE_HAS_NEXT | QR_BONESTATE_EFFECTS))
		&& myBoneIdleFrames[aBone] > 5)
	{
		if (source.myFlags & QR_BONEFLAG_FOLLOW_PARENT)
			for (s32 c = 0; c < 3; ++c)
				bone.myMatrix.m[3][c] += aParent.m[3][c] - aPreviousTranslation[c];
		return;
	}
	const f32 now = PrivUpdateNow();
	const QR_TemplateMotion* motion = &source.myMotions[bone.myAnimation];
	if (motion->myNextIndex != -1 && now - bone.myStartTime > motion->myEndTime)
	{
		const s32 next = ChooseNextAnimation(*motion, s32(aBone));
		const QR_TemplateMotion& to = source.myMotions[next];
		if (bone.myRandomSet != -1 && std::fabs(myTemplate->myVariants[bone.myRandomSet].myLength + 2.0f) < 0.01f)
		{
			myRandomSetStates[2 * bone.myRandomSet] = now;
			myRandomSetStates[2 * bone.myRandomSet + 1] = myTemplate->GetAnimationLength(to.myAnimationId);
		}
		if (myBoneIdleFrames)
			myBoneIdleFrames[aBone] = 0;
		f32 phase = 0.0f;
		if (!bone.myRotationOverride)
		{
			// Going back to a loop picks up as if it had kept running: 1.5 seconds in when left,
			// plus 2 seconds of the motion between, gives 3.5, and myStartTime is set that far
			// back.
			if (motion->myNextIndex == -2 && to.myPath && to.myPath->myLoop && !to.myRestartFlag)
				phase = bone.myResumeTime + now - bone.myStartTime;
			// Local poses can be mixed only in the same parent's space, and a blend no longer than
			// a frame would hardly show. Otherwise a running blend is dropped, or PrivLocalPose
			// would keep using it instead of the new motion.
			if (motion->myParentIndex == to.myParentIndex && to.myBlendTime > PrivUpdateFrameStep() && to.myAnimatedFlag
				&& motion->myPath && to.myPath)
			{
				motion->myPath->myTimeScale = bone.myRates[bone.myAnimation];
				to.myPath->myTimeScale = bone.myRates[next];
				if (!bone.myBlend)
					bone.myBlend = new QR_PoseBlend();
				bone.myBlend->BeginMotionBlend(motion->myPath, to.myPath, now - bone.myStartTime, phase, to.myBlendTime);
			}
			else
			{
				delete bone.myBlend;
				bone.myBlend = nullptr;
			}
		}
		// Must follow the phase above, which needs the old resume time, and precede the change of
		// myAnimation.
		if (bone.myResumeAnimation != bone.myAnimation && motion->myRememberFlag)
		{
			bone.myResumeAnimation = bone.myAnimation;
			bone.myResumeTime = now - bone.myStartTime;
		}
		bone.myAnimation = next;
		myFlags &= ~u32(QR_OBJECTFLAG_BONE_FLAGS_VALID);
		bone.myStartTime = now - phase;
		PrivSwitchEmitters(aBone, to, true);
		PrivSwitchLights(aBone, to);
		motion = &to;
	}
	if (!motion->myAnimatedFlag && !(flags & QR_BONESTATE_PARENT))
		return;
	PrivRestartLoopEmitters(aBone, *motion);
	QC_Matrix44 local;
	PrivLocalPose(aBone, *motion, local);
	if (motion->myPath && motion->myPath->myAnimatedMask)
		myFlags |= QR_OBJECTFLAG_ANIMATED;
	const s32 parent = motion->myParentIndex;
	const QC_Matrix44& parentMatrix = parent >= 0 && parent < s32(myBoneCountAtBind) ? myBones[parent].myMatrix : aParent;
	QC_Matrix44::Multiply(bone.myMatrix, local, parentMatrix);
	// Both overrides are in world space: applied after the product with the parent, they replace
	// its result rather than add to it.
	if (bone.myRotationOverride)
	{
		for (s32 r = 0; r < 3; ++r)
			for (s32 c = 0; c < 3; ++c)
				bone.myMatrix.m[r][c] = bone.myRotationOverride[3 * r + c];
		myFlags |= QR_OBJECTFLAG_OVERRIDDEN;
	}
	if (bone.myPositionOverride)
	{
		std::memcpy(bone.myMatrix.m[3], bone.myPositionOverride, 3 * sizeof(f32));
		myFlags |= QR_OBJECTFLAG_OVERRIDDEN;
	}
	if ((myFlags & QR_OBJECTFLAG_GROUND_ENABLED) && (source.myFlags & QR_BONEFLAG_GROUND_ANY) && ourGroundHeight
		&& !bone.myPositionOverride && bone.myGround)
		PrivApplyGround(aBone, aMovedFlag);
}

void QR_MainObject::PrivApplyGround(u32 aBone, bool aMovedFlag)
{
	const QR_TemplateBone& source = myTemplate->myBones[aBone];
	QR_MainObjectBone& bone = myBones[aBone];
	f32* row = bone.myMatrix.m[3];
	const f32 y = row[1];
	const f32 down = source.myLowerLimit;
	const f32 up = source.myUpperLimit;
	// The height in myGround[0] and the normal after it are kept between updates, so an object
	// standing still costs no query unless the bone asks for one.
	if (aMovedFlag || (source.myFlags & QR_BONEFLAG_QUERY_EVERY_UPDATE))
	{
		const s32 mode = (source.myFlags & QR_BONEFLAG_GROUND_MODE) ? 1 : 0;
		if ((source.myFlags & QR_BONEFLAG_ALIGN_TO_GROUND) && ourGroundNormal)
			bone.myGround[0] = ourGroundNormal(row, bone.myGround + 1, mode);
		else
			bone.myGround[0] = ourGroundHeight(row, mode);
	}
	f32 g = bone.myGround[0];
	if (source.myFlags & QR_BONEFLAG_FADE_AT_LIMIT)
	{
		// Opaque up to half of down, then fading: with down 4, a gap of 1 gives 255, 3 gives 2 x
		// trunc(63.75) = 126, and 5 goes negative and is clamped to 0.
		const f32 e = g - y;
		s32 alpha = 255;
		if (e < 0.0f && -e > down / 2.0f)
			alpha = s32(2.0f * std::trunc(255.0f * (1.0f - (-e) / down)));
		else if (e >= 0.0f && e > down / 2.0f)
			alpha = s32(2.0f * std::trunc(255.0f * (1.0f - e / down)));
		SetAlpha(u32(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha), s32(aBone));
	}
	// Holds the ground height between y - down and y + up, which limits how far the ground can
	// move the bone. With y 10, down 2 and up 1, ground at 5 becomes 8 and at 12 becomes 11.
	g = g > y - down ? g : y - down;
	g = g < y + up ? g : y + up;
	if (source.myFlags & QR_BONEFLAG_CLAMP_TO_GROUND)
		row[1] = source.myGroundOffset + g;
	if (source.myFlags & QR_BONEFLAG_ALIGN_TO_GROUND)
	{
		f32(&m)[4][4] = bone.myMatrix.m;
		// The normal becomes row 1. Row 0 has to come from the old row 2 before row 2 is rebuilt
		// from it, which leaves the three at right angles.
		std::memcpy(m[1], bone.myGround + 1, 3 * sizeof(f32));
		PrivCross(m[1], m[2], m[0]);
		PrivCross(m[0], m[1], m[2]);
	}
}

void QR_MainObject::PrivUpdateChildren(bool aWithLightsFlag)
{
	if (!myChildren)
		return;
	const f32 now = PrivUpdateNow();
	for (s32 c = 0; c < myChildren->Count(); ++c)
	{
		QR_ChildObject* child = (*myChildren)[c];
		if ((child->myFlags & QR_CHILDFLAG_PENDING) && now > child->myActivateTime)
			child->myFlags = (child->myFlags & ~u32(QR_CHILDFLAG_PENDING)) | QR_CHILDFLAG_ACTIVE;
		if (!(child->myFlags & QR_CHILDFLAG_ACTIVE))
			continue;
		const s32 parent = child->myParentBoneIndex;
		const QC_Matrix44& m = parent >= 0 && parent < s32(myBoneCountAtBind) ? myBones[parent].myMatrix : myMatrix;
		QR_MainObject* object = child->myObject;
		if (child->myFlags & QR_CHILDFLAG_RELATIVE)
			QC_Matrix44::Multiply(object->myMatrix, child->myRelativeMatrix, m);
		else
			object->myMatrix = m;
		const f32* s = child->myScale;
		if (s[0] != 1.0f || s[1] != 1.0f || s[2] != 1.0f)
		{
			QC_Matrix44 scaled = object->myMatrix;
			for (s32 r = 0; r < 3; ++r)
				for (s32 col = 0; col < 3; ++col)
					scaled.m[r][col] *= s[col];
			object->Update(scaled, aWithLightsFlag);
		}
		else
			object->Update(object->myMatrix, aWithLightsFlag);
		if (parent >= 0 && parent < s32(myBoneCountAtBind) && (myBones[parent].myColor >> 24) != 255)
			object->SetAlpha(myBones[parent].myColor >> 24, -1);
	}
}

void QR_MainObject::UpdateScaled(const f32 aScale[3])
{
	if (!(myColor >> 24))
		return;
	QC_Matrix44 parent = myMatrix;
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			parent.m[r][c] *= aScale[r];
	Update(parent, true);
}

void QR_MainObject::UpdateLights(const QC_Matrix44& aMatrix)
{
	QR_View* view = QR_View::ourCurrentView;
	if (!view)
		return;
	for (u32 l = 0; myLights && l < myTemplate->myLightCount; ++l)
	{
		if (myLights[l].myStartTime < 0.0f)
			continue;
		const QR_TemplateLight& entry = myTemplate->myLights[l];
		// The template's light moves along its paths to this instance's time
		// and is copied at once (every instance of a template updates on
		// this thread).
		QR_Light& shared = *entry.myLight;
		shared.Animate(PrivUpdateNow() - myLights[l].myStartTime);
		QR_Light& light = *myLights[l].myLight;
		std::memcpy(light.myColor, shared.myColor, sizeof(light.myColor));
		light.myRange = shared.myRange;
		if (shared.myPositionPath)
			myFlags |= QR_OBJECTFLAG_BOUNDS_DIRTY;
		const QC_Matrix44& m = entry.myBoneIndex >= 0 && entry.myBoneIndex < s32(myBoneCountAtBind)
			? myBones[entry.myBoneIndex].myMatrix
			: aMatrix;
		PrivUpdateTransformPoint(shared.myPosition, m, light.myPosition);
		PrivRotate(shared.myDirection, m, light.myDirection);
		if (light.myType == QR_LIGHT_PROJECTOR)
			for (s32 r = 0; r < 3; ++r)
				PrivRotate(shared.myRotation.m[r], m, light.myRotation.m[r]);
		if (light.myType == QR_LIGHT_FLARE_ONLY)
		{
			const f32 length = std::sqrt(light.myDirection[0] * light.myDirection[0]
				+ light.myDirection[1] * light.myDirection[1] + light.myDirection[2] * light.myDirection[2]);
			// The matrix may carry a scale, so the direction is brought back to length 1; a zero
			// vector is left alone to avoid dividing by zero.
			if (length > 0.0f)
				for (f32& v : light.myDirection)
					v /= length;
		}
		(void)view->AddLight(&light);
	}
}

// Takes the larger of the template's radius and the farthest drawn mesh, then includes effects
// unless they reach beyond twice the meshes. With meshes 5 and template 6, effects of 8 give 8;
// effects of 30 leave 6 and set the flag that makes GetBoundingRadius measure them on request.
void QR_MainObject::ComputeBoundingRadius()
{
	if (!myBoneFlags)
		ComputeBoneFlags();
	if (!myBoneFlags)
		return;
	const f32* centre = myMatrix.m[3];
	f32 a = 0.0f;
	for (u32 b = 0; b < myBoneCountAtBind; ++b)
	{
		if (!myBones[b].myMesh || !(myBoneFlags[b] & QR_BONESTATE_DRAWN))
			continue;
		const f32 reach = PrivDistance(centre, myBones[b].myMatrix.m[3]) + myBones[b].myMesh->myRadius;
		a = reach > a ? reach : a;
	}
	f32 effects = PrivEmitterReach(false);
	for (u32 l = 0; myLights && l < myTemplate->myLightCount; ++l)
	{
		const QR_Light& light = *myLights[l].myLight;
		if (myLights[l].myStartTime < 0.0f || light.myType == 0)
			continue;
		const f32 reach = PrivDistance(centre, light.myPosition) + light.myRange;
		effects = reach > effects ? reach : effects;
	}
	const f32 radius = myTemplate->myBoundRadius;
	// The template's sphere is loose compared with the meshes, so GetBoundingRadius is told to try
	// a tighter fit around the drawn bones.
	if (radius > myBoneBoundsRatio * a)
		myFlags |= QR_OBJECTFLAG_BONE_SPHERES;
	const f32 c = radius > a ? radius : a;
	myBoundingRadius = c;
	if (2.0f * a < effects)
		myFlags |= QR_OBJECTFLAG_EFFECTS_BEYOND;
	else
	{
		myFlags &= ~u32(QR_OBJECTFLAG_EFFECTS_BEYOND);
		myBoundingRadius = c > effects ? c : effects;
	}
}
