/*
 * Turns a damage state name or a blast into numbered states on the attached wreck parts, add-ons
 * and slots, and plays the matching four-letter animations. State names and blasts both move wreck
 * parts through PL3D_SetWreckPartState, which checks the limits and spawns the debris once. The
 * state that PL3D_SetAnimationState stores in a list is the ceiling for later blasts, which may
 * push a part one state beyond it. Lists whose myFlag is clear ignore state names; a wreck list is
 * woken by "HUR1" or a blast, a slot list by its first opening.
 */
#include "PL3D_RepDamage.h"

#include "PL3D_PropEntries.h"
#include "PL3D_RenderInstance.h"
#include "PL3D_Rep.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "QC_Hash.h"
#include "QC_Matrix44.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

#include <cstdlib>
#include <cstring>

namespace
{
	// Indexed by state number, so the digit in a name is one less than its state: state 2 plays
	// "HUR1".
	const char* const locStateNames[5] = {"STND", "HUR0", "HUR1", "HUR2", "HUR3"};

	void locPlay(PL3D_Rep& aRep, const char* aName, f32 aNow)
	{
		// The fifth zero keeps the id terminated; longer names are cut to four characters and
		// shorter ones stay padded with zeros.
		char id[5] = {0, 0, 0, 0, 0};
		for (s32 i = 0; i < 4 && aName[i]; ++i)
			id[i] = aName[i];
		aRep.SetAnimationState(QR_MakeAnimationId(id), aNow);
	}

	// The model's position of a representation; false without a model.
	bool locPosition(const PL3D_Rep* aRep, f32 (&aPositionOut)[3])
	{
		if (!aRep || !aRep->myModel)
			return false;
		for (s32 k = 0; k < 3; ++k)
			aPositionOut[k] = aRep->myModel->myMatrix.m[3][k];
		return true;
	}

	// Compares squared distances, so no root is needed, and the edge itself is outside: an offset
	// of (3, 0, 4) gives 25, which fails a radius of 5. Without a model the answer is false.
	bool locWithin(const PL3D_Rep* aRep, const f32 (&aCentre)[3], f32 aRadius)
	{
		f32 position[3];
		if (!locPosition(aRep, position))
			return false;
		f32 sum = 0.0f;
		for (s32 k = 0; k < 3; ++k)
			sum += (position[k] - aCentre[k]) * (position[k] - aCentre[k]);
		return sum < aRadius * aRadius;
	}

	// A bound part's model follows its bone before it is measured.
	void locFollowBone(PL3D_WreckFx& aPart, const QR_MainObject* anOwner)
	{
		QR_MainObject* model = aPart.myRep ? aPart.myRep->myModel : nullptr;
		QC_Matrix44 bone;
		if (!model || !anOwner || !aPart.myAttachedFlag || !anOwner->GetBoneMatrix(aPart.myBoneIndex, bone))
			return;
		QC_Matrix44 local;
		for (s32 r = 0; r < 3; ++r)
		{
			for (s32 c = 0; c < 3; ++c)
				local.m[r][c] = aPart.myLocalRotation[r][c];
			local.m[3][r] = aPart.myLocalOffset[r];
		}
		QC_Matrix44::Multiply(model->myMatrix, local, bone);
	}

	// The wreck part's physics group breaks off: one member of its physics
	// parts table (the mission's "myPhysFxGroups" entry of the part's group
	// name), chosen by rand(), queued with the world where the part's model
	// stands now. A missing or empty table queues nothing.
	void locSpawnPhysics(const PL3D_WreckFx& aPart)
	{
		const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
		const Ice* table = mission && !aPart.myPhysGroupName.empty() ? mission->GetPhysFxGroup(aPart.myPhysGroupName.c_str()) : nullptr;
		const u32 count = Ice::GetNumMembers(table, true);
		if (count == 0 || !PL3D_PhysPartQueue::ourQueue)
			return;
		// The early return for a count of 0 also protects this modulo. With 3 members, a rand() of
		// 7 picks index 1.
		const Ice* member = Ice::GetMemberAtIndex(table, u32(std::rand()) % count);
		const char* model = Ice::GetMemberValue(member, "myPhysMRB", Ice::FAIL_SILENT);
		const char* file = Ice::GetMemberValue(member, "myPhysFile", Ice::FAIL_SILENT);
		const char* sound = Ice::GetMemberValue(member, "mySoundName", Ice::FAIL_SILENT);
		PL3D_PhysPartDefinition part;
		part.myModelFile = model ? model : "";
		part.myPhysFile = file ? file : "";
		part.myLifeTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPhysTimeToLive", member);
		PL3D_RenderInstance record;
		if (const QR_MainObject* partModel = aPart.myRep ? aPart.myRep->myModel : nullptr)
			std::memcpy(record.myTransform, partModel->myMatrix.m, sizeof(record.myTransform));
		record.myDeathKind = PL3D_RENDER_INSTANCE_PHYS_PART;
		// The definition lives on this stack frame, so the pointer is good only until the queue
		// call returns.
		record.myPart = &part;
		if (sound && sound[0] && std::strcmp(sound, "<empty>") != 0)
			record.myDeathSound = s32(QC_HashString(sound));
		PL3D_PhysPartQueue::ourQueue(record);
	}
}

bool PL3D_SetWreckPartState(s32 aMode, s32 aHighest, PL3D_WreckFx& aPart, s32 aState, f32 aNow)
{
	// 1.
	if (aMode == PL3D_WRECK_MODE_PROP)
	{
		// A prop's part must rise, and by the ceiling at most one past aHighest: with aHighest 1,
		// a part in state 0 may go to 2 but not to 3.
		if (aPart.myValue >= aState || aState > aHighest + 1)
			return false;
	}
	else if (aMode == PL3D_WRECK_MODE_UNIT)
	{
		// Only the state the part already has is refused from below, which lets a unit's part go
		// back from 3 to 1.
		if (aPart.myValue == aState || aState > aHighest + 1)
			return false;
	}
	else
		return false;
	// 2. The physics group breaks off; the part counts as spawned even when
	// nothing could be, so its table is read once.
	if (!aPart.myFlag && aState == aPart.mySpawnState)
	{
		locSpawnPhysics(aPart);
		aPart.myFlag = true;
	}
	// 3.
	aPart.myValue = aState;
	// The range check guards the name table; a state outside it is stored without an animation.
	if (aPart.myRep && aState >= 0 && aState <= 4)
		locPlay(*aPart.myRep, locStateNames[aState], aNow);
	return true;
}

bool PL3D_SetAddonState(PL3D_AddonEntry& anEntry, s32 aState, s32 aHighest, f32 aNow)
{
	if (anEntry.myValue >= aState || aState > aHighest + 1)
		return false;
	anEntry.myValue = aState;
	// State 1 is recorded silently, since add-ons play nothing before "HUR1".
	if (anEntry.myRep && aState >= 2 && aState <= 4)
		locPlay(*anEntry.myRep, locStateNames[aState], aNow);
	return true;
}

void PL3D_SetAnimationState(PL3D_Rep& aRep, const char* aName, f32 aNow)
{
	if (!aName)
		return;
	const s32 state = PL3D_DamageStateOf(aName);
	// 1. Wreck parts: a prop's list wakes at the first "HUR1".
	if (PL3D_WreckPartList* list = aRep.myWreckParts)
	{
		if (!list->myFlag && std::strncmp(aName, "HUR1", 4) == 0)
			list->myFlag = true;
		// States 0 and 5 are not passed to the parts, and a repeated state is dropped so that the
		// times below are stamped once per change.
		if (list->myFlag && state != 5 && state != 0 && state != list->myState)
		{
			// Kept because myState is overwritten before the comparison with the earlier state
			// further down.
			const s32 old = list->myState;
			list->myState = state;
			for (PL3D_WreckFx* part : list->myParts)
			{
				if (part)
					(void)PL3D_SetWreckPartState(list->mySecondValue, state, *part, state, aNow);
			}
			if (state == 4)
				list->myTime = aNow;
			// Coming back to state 1 from 2 or higher stamps the time in whole seconds: 12.7 is
			// stored as 12.
			if (state == 1 && old > 1)
				list->myFourthValue = s32(aNow);
		}
	}
	// 2. Add-on props.
	if (PL3D_AddonList* addons = aRep.myAddons; addons && addons->myFlag)
	{
		addons->myState = state;
		for (PL3D_AddonEntry& entry : addons->myEntries)
			(void)PL3D_SetAddonState(entry, state, state, aNow);
		if (state == 4)
		{
			addons->myTime = aNow;
			for (PL3D_AddonEntry& entry : addons->myEntries)
			{
				// The argument is a speed in full alphas per second, so -1/2 fades from opaque to
				// nothing in two seconds.
				if (entry.myRep)
					entry.myRep->FadeOut(-1.0f / 2.0f);
			}
		}
	}
	// 3. Slots close when the object is destroyed.
	if (PL3D_SlotList* slots = aRep.mySlots; slots && slots->myFlag && state == 4)
	{
		for (PL3D_SlotPart& slot : slots->myParts)
		{
			if (!slot.myActiveFlag)
				continue;
			slot.myStartTime = aNow;
			// Marks the slot as closing, so a later "CLOS" in PL3D_SetSlotState does not restart
			// its time.
			slot.myTimedFlag = true;
			if (slot.myRep)
				slot.myRep->FadeOut(-1.0f / 3.0f);
		}
	}
	// 4.
	locPlay(aRep, aName, aNow);
}

void PL3D_ApplyExplosion(PL3D_Rep& aRep, const f32 (&aCentre)[3], f32 aRadius, f32 aNow)
{
	// 1.
	if (PL3D_WreckPartList* list = aRep.myWreckParts)
	{
		for (PL3D_WreckFx* part : list->myParts)
		{
			if (!part)
				continue;
			// A sleeping list's parts are first placed on their bones, so that the distance is
			// measured from there.
			if (!list->myFlag)
				locFollowBone(*part, aRep.myModel);
			if (!locWithin(part->myRep, aCentre, aRadius))
				continue;
			// Both undamaged states jump to 2, the first with a "HUR1" look. The list's state
			// still limits the step: at list state 1 the move to 2 passes, at 0 it is refused. The
			// else chain keeps a part to one step per blast, and only a unit's part can reach 4
			// this way.
			if (part->myValue == 0 || part->myValue == 1)
			{
				list->myFlag = true;
				(void)PL3D_SetWreckPartState(list->mySecondValue, list->myState, *part, 2, aNow);
			}
			else if (part->myValue == 2)
				(void)PL3D_SetWreckPartState(list->mySecondValue, list->myState, *part, 3, aNow);
			else if (part->myValue == 3 && list->mySecondValue == PL3D_WRECK_MODE_UNIT)
				(void)PL3D_SetWreckPartState(list->mySecondValue, list->myState, *part, 4, aNow);
		}
	}
	// 2.
	if (PL3D_AddonList* addons = aRep.myAddons)
	{
		for (PL3D_AddonEntry& entry : addons->myEntries)
		{
			if (!entry.myRep || !locWithin(entry.myRep, aCentre, aRadius))
				continue;
			// The same ceiling as in PL3D_SetAddonState, written out: state 2 needs a list state
			// of at least 1, state 3 one of at least 2.
			if (entry.myValue == 0 && addons->myState + 1 >= 2)
			{
				entry.myValue = 2;
				locPlay(*entry.myRep, "HUR1", aNow);
			}
			else if (entry.myValue == 2 && addons->myState + 1 >= 3)
			{
				entry.myValue = 3;
				locPlay(*entry.myRep, "HUR2", aNow);
			}
		}
	}
}

void PL3D_SetSlotState(PL3D_Rep& aRep, s32 anIndex, const char* aName, f32 aNow)
{
	PL3D_SlotList* slots = aRep.mySlots;
	// The negative test must come before the cast, which would turn -1 into a huge index.
	if (!slots || !aName || anIndex < 0 || size_t(anIndex) >= slots->myParts.size())
		return;
	PL3D_SlotPart& slot = slots->myParts[size_t(anIndex)];
	if (std::strncmp(aName, "CLOS", 4) == 0)
	{
		// 1.
		--slot.myValue;
		// myValue counts open requests. After two openings the first "CLOS" leaves 1 and does
		// nothing; the second reaches 0, plays the animation and starts the closing time.
		if (slot.myActiveFlag && !slot.myTimedFlag && slot.myValue == 0)
		{
			if (slot.myRep)
				locPlay(*slot.myRep, "CLOS", aNow);
			slot.myStartTime = aNow;
			slot.myTimedFlag = true;
		}
		return;
	}
	// 2.
	++slot.myValue;
	if (slot.myRep)
		locPlay(*slot.myRep, aName, aNow);
	// Opening again cancels a closing in progress. The list flag set below is what lets
	// destruction and alpha changes reach the slots.
	slot.myTimedFlag = false;
	slot.myActiveFlag = true;
	slots->myFlag = true;
}
