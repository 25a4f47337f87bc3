// Animation control of model instances: playing an animation id on the
// bones that have it (with cross-fades, random sets and start offsets), the
// follow-up choice of an ending motion, bone overrides and rest poses.
#include "QR_MainObject.h"

#include "QC_Math.h"
#include "QI_Time.h"
#include "QR_Light.h"
#include "QR_PoseBlend.h"
#include "QR_SplinePath.h"
#include "QR_TemplateObject.h"

#include <cmath>
#include <cstring>

namespace
{
	f32 PrivNow()
	{
		return QI_Time::ourCurrentTime.load();
	}

	// A zero elapsed time reads as 0.00001, so the step compared with a motion's blend time in
	// PrivPlayOnBone is never exactly zero.
	f32 PrivFrameStep()
	{
		const f32 step = QI_Time::ourElapsedTime.load();
		return step != 0.0f ? step : 0.00001f;
	}

	// A motion without a path counts as not looping.
	bool PrivCyclic(const QR_TemplateMotion& aMotion)
	{
		return aMotion.myPath && aMotion.myPath->myLoop != 0;
	}

	f32 PrivScale(const QR_TemplateMotion& aMotion)
	{
		return aMotion.myPath ? aMotion.myPath->myTimeScale : 1.0f;
	}

	// The variant number a random draw picks: the last threshold it reaches.
	u32 PrivChooseVariant(const QR_AnimationVariants& aSet)
	{
		// With thresholds 0, 0.5 and 0.8, a draw of 0.6 reaches the first two and gives variant 1.
		// The loop does not stop early, so the thresholds must ascend for the ranges to hold. An
		// empty list gives variant 0.
		const f32 draw = QR_MainObject::GetRandom();
		u32 variant = 0;
		for (u32 j = 0; j < aSet.myThresholdCount; ++j)
			if (draw >= aSet.myThresholds[j])
				variant = j;
		return variant;
	}
}

// Restarts the bone's lights that belong to the new motion and puts out its other lights. A
// matching light starts over from the current time even if it was already lit.
void QR_MainObject::PrivSwitchLights(u32 aBone, const QR_TemplateMotion& aMotion)
{
	for (u32 l = 0; myLights && l < myTemplate->myLightCount; ++l)
	{
		const QR_TemplateLight& entry = myTemplate->myLights[l];
		if (entry.myBoneIndex != s32(aBone))
			continue;
		if (entry.myAnimationId == aMotion.myAnimationId && aMotion.myAnimatedFlag)
		{
			myLights[l].myStartTime = PrivNow();
			myFlags |= QR_OBJECTFLAG_BOUNDS_DIRTY;
		}
		else
		{
			// A light that was already off changes nothing in the object's extent, so the radius
			// is marked for recomputing just when a lit one goes out.
			if (myLights[l].myStartTime >= 0.0f)
				myFlags |= QR_OBJECTFLAG_BOUNDS_DIRTY;
			myLights[l].myStartTime = -1.0f;
		}
	}
}

// Switches one bone to the first motion that fits the id and moves its blend, start time, random
// set, emitters and lights along with it. False means the bone keeps what it plays; true is also
// returned when the motion was already running and nothing had to change.
bool QR_MainObject::PrivPlayOnBone(u32 aBone, u32 anId, u32 aBaseId, s32 aSet, u32 aVariant, f32 aTime,
	bool anAtTimeFlag, bool aKeepFlag, bool aTriggerFlag)
{
	const QR_TemplateBone& source = myTemplate->myBones[aBone];
	QR_MainObjectBone& bone = myBones[aBone];
	// A keeping call must not take over a bone that is playing from the random set of another id.
	if (aKeepFlag && bone.myRandomSet != -1 && myTemplate->myVariants[bone.myRandomSet].myAnimationId != aBaseId)
		return false;
	s32 next = -1;
	// The first fit in template order wins. Id 0 takes motion 0. A motion with the base id stands
	// in for a variant when the variant number is above its fallback value: variant 3 is accepted
	// by a base motion with fallback 1, variant 1 is not.
	for (u32 m = 0; m < source.myMotionCount && next < 0; ++m)
	{
		const QR_TemplateMotion& motion = source.myMotions[m];
		if (anId == 0 || motion.myAnimationId == anId
			|| (motion.myAnimationId == aBaseId && aVariant > motion.myVariantFallback))
			next = s32(m);
	}
	if (next < 0)
		return false;
	const f32 now = PrivNow();
	const s32 current = bone.myAnimation;
	const QR_TemplateMotion& from = source.myMotions[current];
	const QR_TemplateMotion& to = source.myMotions[next];
	// Notes where the motion being left had got to, so that a later motion whose next index is -2
	// can return to it through ChooseNextAnimation. If it is already the noted one, the earlier
	// time stays.
	if (from.myRememberFlag && bone.myResumeAnimation != current)
	{
		bone.myResumeAnimation = current;
		bone.myResumeTime = now - bone.myStartTime;
	}
	f32 phase = anAtTimeFlag ? aTime : 0.0f;
	if (!anAtTimeFlag)
	{
		// Id 0 writes the bone's world matrix at once, under the parent bone's current matrix or,
		// without a valid parent index, under the object's.
		if (anId == 0)
		{
			QC_Matrix44 local;
			if (from.myPath)
				from.myPath->GetMatrix(0.0f, local);
			const QC_Matrix44& parent = from.myParentIndex >= 0 && from.myParentIndex < s32(myBoneCountAtBind)
				? myBones[from.myParentIndex].myMatrix
				: myMatrix;
			QC_Matrix44::Multiply(bone.myMatrix, local, parent);
		}
		else
		{
			if (PrivCyclic(from) && PrivCyclic(to) && !to.myRestartFlag)
			{
				const f32 elapsed = now - bone.myStartTime;
				phase = (elapsed - std::trunc(elapsed)) / PrivScale(to) * PrivScale(from);
			}
			// Asking again for the running motion leaves start time, blend, emitters and lights
			// alone, so repeated calls don't make it stutter. Calls with an explicit time don't
			// come through here and do restart it.
			if (next == current && !to.myRestartFlag)
				return true;
		}
		if (aKeepFlag)
			phase = 0.0f;
	}
	// A cross-fade mixes local matrices, which needs both motions to hang from the same parent. A
	// fade no longer than one frame step is not worth starting. When any condition fails, the else
	// branch drops a running blend, unless a rotation override is set: then the blend is left as
	// it is.
	if (!bone.myRotationOverride && anId != 0 && from.myParentIndex == to.myParentIndex
		&& to.myBlendTime > PrivFrameStep() && to.myAnimatedFlag && from.myPath && to.myPath)
	{
		// The paths belong to the template and are shared by its instances, so this bone's own
		// rates must be written into them before they are used.
		from.myPath->myTimeScale = bone.myRates[current];
		to.myPath->myTimeScale = bone.myRates[next];
		if (!bone.myBlend)
			bone.myBlend = new QR_PoseBlend();
		bone.myBlend->BeginMotionBlend(from.myPath, to.myPath, now - bone.myStartTime, phase, to.myBlendTime);
	}
	else if (!bone.myRotationOverride)
	{
		delete bone.myBlend;
		bone.myBlend = nullptr;
	}
	bone.myAnimation = next;
	// The start is dated back so that elapsed time equals the phase from the first frame: with
	// phase 0.4 the motion counts as started 0.4 seconds ago.
	bone.myStartTime = now - phase;
	myFlags &= ~u32(QR_OBJECTFLAG_BONE_FLAGS_VALID);
	// When the bone leaves a random set for a motion that will return to the remembered one, the
	// set's start is moved to at least 1.1 cycles of that motion ahead: at scale 0.5 that is 2.2
	// seconds from now. This must come before myRandomSet is overwritten, since it needs the old
	// set.
	if (bone.myRandomSet != -1 && to.myNextIndex == -2 && myRandomSetStates[2 * bone.myRandomSet] > 0.0f)
	{
		f32& start = myRandomSetStates[2 * bone.myRandomSet];
		const f32 later = now + 1.1f / PrivScale(to);
		start = start > later ? start : later;
	}
	bone.myRandomSet = aSet;
	PrivSwitchEmitters(aBone, to, aTriggerFlag);
	PrivSwitchLights(aBone, to);
	return true;
}

// Passes the animation on to the child objects, or to those on one bone. Children already active
// or pending play it on all their bones, and so on down through their own children; an inactive
// child wakes up when its activate state equals the id.
void QR_MainObject::PrivPlayOnChildren(u32 anId, f32 aTime, s32 aBoneIndex, bool anAtTimeFlag)
{
	if (!myChildren)
		return;
	// Upper-casing removes the 32 that a variant adds to a letter, so a child is woken by
	// whichever variant was drawn. The fifth byte ends the text for strcmp.
	const u32 upper = UpperCaseId(anId);
	char text[5];
	std::memcpy(text, &upper, 4);
	text[4] = 0;
	for (s32 c = 0; c < myChildren->Count(); ++c)
	{
		QR_ChildObject* child = (*myChildren)[c];
		if (aBoneIndex != -1 && child->myParentBoneIndex != aBoneIndex)
			continue;
		if (child->myFlags & (QR_CHILDFLAG_ACTIVE | QR_CHILDFLAG_PENDING))
		{
			if (anAtTimeFlag)
				(void)child->myObject->PlayAnimationAtTime(anId, aTime, -1, false, true);
			else
				(void)child->myObject->PlayAnimation(anId, -1, false, true);
			continue;
		}
		if (std::strcmp(child->myDescription.myActivateState, text) != 0)
			continue;
		// A delayed child is given its activation time here but, like an undelayed one, starts its
		// animation right away from time 0.
		if (child->myDescription.myActivateDelay > 0.0f)
		{
			child->myFlags |= QR_CHILDFLAG_PENDING;
			child->myActivateTime = PrivNow() + child->myDescription.myActivateDelay;
		}
		else
			child->myFlags |= QR_CHILDFLAG_ACTIVE;
		(void)child->myObject->PlayAnimationAtTime(upper, 0.0f, -1, false, true);
	}
}

bool QR_MainObject::PlayAnimation(u32 anId, s32 aBoneIndex, bool aKeepFlag, bool aTriggerFlag)
{
	if (!myTemplate)
		return false;
	// An id with a start offset record begins at a random point, so that many instances don't move
	// in step: a largest start of 2 seconds and a draw of 0.25 give 0.5 seconds. This route always
	// triggers the emitters, whatever the caller passed.
	for (u32 s = 0; s < myTemplate->myStartOffsetCount; ++s)
		if (myTemplate->myStartOffsets[s].myAnimationId == anId)
			return PlayAnimationAtTime(anId, myTemplate->myStartOffsets[s].myLargestStart * GetRandom(), aBoneIndex,
				aKeepFlag, true);
	return PrivPlay(anId, 0.0f, false, aBoneIndex, aKeepFlag, aTriggerFlag);
}

bool QR_MainObject::PlayAnimationAtTime(u32 anId, f32 aTime, s32 aBoneIndex, bool aKeepFlag, bool aTriggerFlag)
{
	if (!myTemplate)
		return false;
	return PrivPlay(anId, aTime, true, aBoneIndex, aKeepFlag, aTriggerFlag);
}

// Draws the variant once, before the bone loop, so that all bones of the object play the same one.
// Callers must have checked that a template is bound.
bool QR_MainObject::PrivPlay(u32 anId, f32 aTime, bool anAtTimeFlag, s32 aBoneIndex, bool aKeepFlag, bool aTriggerFlag)
{
	const u32 base = anId;
	s32 set = -1;
	u32 variant = 0;
	for (u32 s = 0; s < myTemplate->myVariantCount && set < 0; ++s)
		if (myTemplate->myVariants[s].myAnimationId == anId)
			set = s32(s);
	if (set >= 0)
	{
		const QR_AnimationVariants& variants = myTemplate->myVariants[set];
		variant = PrivChooseVariant(variants);
		// Variant 5 has bits 0 and 2 set, so 32 is added to bytes 0 and 2 of the id. Variant 0 is
		// the base id itself.
		anId = VariantId(base, variant);
		myRandomSetStates[2 * set] = QI_Time::ourCurrentTime.load();
		// A record length of -2 (within 0.01) means the length of the drawn animation itself;
		// other values are used as they stand.
		myRandomSetStates[2 * set + 1] =
			std::fabs(variants.myLength + 2.0f) < 0.01f ? myTemplate->GetAnimationLength(anId) : variants.myLength;
	}
	bool anyFlag = false;
	// The or-assignment does not short-circuit, so every selected bone is switched even after one
	// has succeeded. Bones without motions are left out because PrivPlayOnBone indexes their
	// motion list.
	for (u32 b = 0; b < myBoneCountAtBind; ++b)
		if ((aBoneIndex == -1 || aBoneIndex == s32(b)) && myTemplate->myBones[b].myMotionCount)
			anyFlag |= PrivPlayOnBone(b, anId, base, set, variant, aTime, anAtTimeFlag, aKeepFlag, aTriggerFlag);
	if (!aKeepFlag)
		PrivPlayOnChildren(anId, aTime, aBoneIndex, anAtTimeFlag);
	return anyFlag;
}

void QR_MainObject::PlayAnimationOnAncestors(s32 aBoneIndex, u32 anId, f32 aTime)
{
	s32 bone = aBoneIndex;
	// The guard ends the walk after as many steps as there are bones, even if the parent indices
	// form a loop.
	for (u32 guard = 0; guard < myBoneCountAtBind && bone >= 0 && bone < s32(myBoneCountAtBind); ++guard)
	{
		const QR_TemplateBone& source = myTemplate->myBones[bone];
		if (!source.myMotionCount)
			return;
		// The parent comes from the motion the bone plays now. From the second step on, that is
		// the motion the previous step may just have started.
		const s32 parent = source.myMotions[myBones[bone].myAnimation].myParentIndex;
		if (parent == -1)
			return;
		(void)PlayAnimationAtTime(anId, aTime, parent, false, true);
		bone = parent;
	}
}

s32 QR_MainObject::ChooseNextAnimation(const QR_TemplateMotion& anEnding, s32 aBoneIndex)
{
	const QR_TemplateBone& source = myTemplate->myBones[aBoneIndex];
	QR_MainObjectBone& bone = myBones[aBoneIndex];
	// Next index -2 means back to the motion remembered by PrivPlayOnBone.
	s32 next = anEnding.myNextIndex == -2 ? bone.myResumeAnimation : anEnding.myNextIndex;
	// An index outside the list is clamped: with 3 motions, 5 becomes 2 and a negative one becomes
	// 0.
	if (next < 0 || next >= s32(source.myMotionCount))
		return next < 0 ? 0 : s32(source.myMotionCount) - 1;
	if (!myTemplate->myVariantCount)
		return next;
	const u32 base = UpperCaseId(source.myMotions[next].myAnimationId);
	s32 set = -1;
	for (u32 s = 0; s < myTemplate->myVariantCount && set < 0; ++s)
		if (myTemplate->myVariants[s].myAnimationId == base)
			set = s32(s);
	if (set < 0)
		return next;
	QR_AnimationVariants& variants = myTemplate->myVariants[set];
	u32 chosen = 0;
	const u32 frame = QI_Time::ourFrameCounter.load();
	// Several bones can end their motions in the same frame and must agree on one variant. The
	// choice is therefore cached in the template's record, for one object and one frame at a time.
	if (variants.myCacheFrame == frame && variants.myCacheObject == myId)
		chosen = variants.myCacheChosen;
	else
	{
		// If a bone, the ending one included, is already playing some variant of this id, that
		// variant is taken over; a new one is drawn only when none is.
		bool playingFlag = false;
		for (u32 b = 0; b < myBoneCountAtBind && !playingFlag; ++b)
		{
			const QR_TemplateBone& other = myTemplate->myBones[b];
			if (!other.myMotionCount)
				continue;
			const u32 id = other.myMotions[myBones[b].myAnimation].myAnimationId;
			if (UpperCaseId(id) == base)
			{
				chosen = id;
				playingFlag = true;
			}
		}
		if (!playingFlag)
			chosen = VariantId(base, PrivChooseVariant(variants));
		variants.myCacheFrame = frame;
		variants.myCacheObject = myId;
		variants.myCacheChosen = chosen;
	}
	bone.myRandomSet = set;
	for (u32 m = 0; m < source.myMotionCount; ++m)
		if (source.myMotions[m].myAnimationId == chosen)
			return s32(m);
	// This bone has no motion for the chosen variant, so it plays the unvaried follow-up.
	return next;
}

bool QR_MainObject::SetBoneOverride(const f32 aRotation[9], s32 aBoneIndex, f32 aBlendTime)
{
	if (aBoneIndex < 0 || aBoneIndex >= s32(myBoneCountAtBind))
		return false;
	QR_MainObjectBone& bone = myBones[aBoneIndex];
	f32 rotation[9];
	std::memcpy(rotation, aRotation, sizeof(rotation));
	for (s32 row = 0; row < 3; ++row)
	{
		bool badFlag = false;
		for (s32 c = 0; c < 3; ++c)
		{
			f32& v = rotation[3 * row + c];
			if (!std::isfinite(v))
				badFlag = true;
			else if (std::fpclassify(v) == FP_SUBNORMAL)
				v = 0.0f;
		}
		if (badFlag)
			break;
	}
	// The blend starts from the pose the bone has now: the running blend or else the current
	// motion, with existing overrides laid on top because they replace what the motion gives.
	if (aBlendTime > 0.0f)
	{
		const QR_TemplateBone& source = myTemplate->myBones[aBoneIndex];
		QC_Matrix44 from;
		if (bone.myBlend)
			(void)bone.myBlend->Evaluate(from, QI_Time::ourCurrentTime.load() - bone.myBlend->myStartTime);
		else if (source.myMotionCount && source.myMotions[bone.myAnimation].myPath)
		{
			QR_SplinePath* path = source.myMotions[bone.myAnimation].myPath;
			path->myTimeScale = bone.myRates[bone.myAnimation];
			path->GetMatrix(QI_Time::ourCurrentTime.load() - bone.myStartTime, from);
		}
		if (bone.myRotationOverride)
			for (s32 r = 0; r < 3; ++r)
				for (s32 c = 0; c < 3; ++c)
					from.m[r][c] = bone.myRotationOverride[3 * r + c];
		if (bone.myPositionOverride)
			for (s32 c = 0; c < 3; ++c)
				from.m[3][c] = bone.myPositionOverride[c];
		// The target differs from the start in its rotation rows alone, so the fade turns the bone
		// without moving it.
		QC_Matrix44 to = from;
		for (s32 r = 0; r < 3; ++r)
			for (s32 c = 0; c < 3; ++c)
				to.m[r][c] = aRotation[3 * r + c];
		if (!bone.myBlend)
			bone.myBlend = new QR_PoseBlend();
		bone.myBlend->BeginMatrixBlend(from, to, aBlendTime);
	}
	else
	{
		delete bone.myBlend;
		bone.myBlend = nullptr;
	}
	if (!bone.myRotationOverride)
		bone.myRotationOverride = new f32[9];
	std::memcpy(bone.myRotationOverride, aRotation, 9 * sizeof(f32));
	return true;
}

// The rates are cycles per second, so the smallest one gives the longest duration: rates 0.5 and 2
// give 2 seconds. Each bone counts with its first motion that fits, id 0 taking motion 0. Without
// a match the result is -1.
f32 QR_MainObject::GetAnimationLength(u32 anId) const
{
	f32 smallest = 1e31f;
	for (u32 b = 0; myTemplate && b < myBoneCountAtBind; ++b)
	{
		const QR_TemplateBone& source = myTemplate->myBones[b];
		for (u32 m = 0; m < source.myMotionCount; ++m)
			if (anId == 0 || source.myMotions[m].myAnimationId == anId)
			{
				if (myBones[b].myRates[m] < smallest)
					smallest = myBones[b].myRates[m];
				break;
			}
	}
	return smallest < 1e31f ? 1.0f / smallest : -1.0f;
}

// Builds the pose from each bone's STFR motion at time 0, or from its motion 0 if it has none. The
// result is relative to the object, not to the world. It is written even when the return value is
// false, and true means that at least one bone has the motion, not necessarily the one asked for.
bool QR_MainObject::GetBoneRestPose(s32 aBoneIndex, QC_Matrix44& aMatrixOut) const
{
	if (!myTemplate || aBoneIndex < 0 || aBoneIndex >= s32(myBoneCountAtBind))
		return false;
	static const u32 REST = QR_MakeAnimationId("STFR");
	QC_Matrix44* work = new QC_Matrix44[myBoneCountAtBind];
	bool foundFlag = false;
	for (u32 b = 0; b < myBoneCountAtBind; ++b)
	{
		const QR_TemplateBone& source = myTemplate->myBones[b];
		if (!source.myMotionCount)
			continue;
		u32 motion = 0;
		for (u32 m = 0; m < source.myMotionCount; ++m)
			if (source.myMotions[m].myAnimationId == REST)
			{
				motion = m;
				foundFlag = true;
				break;
			}
		QC_Matrix44 local;
		if (source.myMotions[motion].myPath)
			source.myMotions[motion].myPath->GetMatrix(0.0f, local);
		const s32 parent = source.myMotions[motion].myParentIndex;
		// A parent's matrix is finished only if the parent comes earlier in the template;
		// otherwise the bone is treated as a root.
		if (parent >= 0 && parent < s32(b))
			QC_Matrix44::Multiply(local, local, work[parent]);
		work[b] = local;
	}
	aMatrixOut = work[aBoneIndex];
	delete[] work;
	return foundFlag;
}

QR_SavedAnimationState* QR_MainObject::SaveAnimationState() const
{
	QR_SavedAnimationState* state = new QR_SavedAnimationState();
	if (!myTemplate)
		return state;
	state->myModelName = myTemplate->myName;
	const f32 now = PrivNow();
	for (u32 b = 0; b < myBoneCountAtBind; ++b)
	{
		const QR_TemplateBone& source = myTemplate->myBones[b];
		const QR_MainObjectBone& bone = myBones[b];
		QR_SavedAnimationState::Bone entry;
		entry.myBoneName = source.myName;
		if (bone.myPositionOverride)
		{
			std::memcpy(entry.myPosition, bone.myPositionOverride, sizeof(entry.myPosition));
			entry.myHasPositionFlag = true;
		}
		if (bone.myRotationOverride)
		{
			std::memcpy(entry.myRotation, bone.myRotationOverride, sizeof(entry.myRotation));
			entry.myHasRotationFlag = true;
		}
		// The upper-cased id no longer tells which variant was playing, so restoring may draw a
		// different one.
		if (source.myMotionCount)
			entry.myAnimationId = UpperCaseId(source.myMotions[bone.myAnimation].myAnimationId);
		// Elapsed time, not the start time, is stored, so the state can be restored at another
		// clock time.
		entry.myElapsed = now - bone.myStartTime;
		state->myBones.push_back(entry);
	}
	return state;
}

bool QR_MainObject::RestoreAnimationState(const QR_SavedAnimationState& aState)
{
	if (!myTemplate || aState.myBones.empty())
		return true;
	bool changedFlag = false;
	for (size_t i = 0; i < aState.myBones.size(); ++i)
	{
		const QR_SavedAnimationState::Bone& entry = aState.myBones[i];
		// Bones are matched by name, so a saved bone that this model lacks is skipped and a
		// different bone order does no harm.
		const s32 b = myTemplate->FindBone(entry.myBoneName.c_str());
		if (b == -1 || b >= s32(myBoneCountAtBind))
			continue;
		QR_MainObjectBone& bone = myBones[b];
		// The overrides must go before playing: with a rotation override still set, PrivPlayOnBone
		// would keep the old blend.
		delete[] bone.myPositionOverride;
		bone.myPositionOverride = nullptr;
		delete[] bone.myRotationOverride;
		bone.myRotationOverride = nullptr;
		(void)PlayAnimationAtTime(entry.myAnimationId, entry.myElapsed, b, false, true);
		if (entry.myHasPositionFlag)
			(void)SetBonePositionOverride(entry.myPosition, b);
		if (entry.myHasRotationFlag)
			(void)SetBoneOverride(entry.myRotation, b, 0.0f);
		// The first saved bone also passes its animation up to its ancestors. Entries that follow
		// can still give those bones their own saved motion.
		if (i == 0 && b > 0)
			PlayAnimationOnAncestors(b, entry.myAnimationId, entry.myElapsed);
		changedFlag = true;
	}
	if (changedFlag)
		ComputeBoneFlags();
	return true;
}
