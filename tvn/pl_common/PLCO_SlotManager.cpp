/*
 * Turns the slot files named by a mission's props into a list of slot sets, and translates between
 * a representation and one plain number. Init fills mySlots and uses Find to keep one set per
 * file. GetRep and GetRepIndex undo each other over that list, so a running index depends on the
 * order in which Init met the files.
 */
#include "PLCO_SlotManager.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QF_File.h"

namespace
{
	const s32 locInitialRoom = 50;
}

PLCO_SlotManager::PLCO_SlotManager()
{
	mySlots.Init(locInitialRoom);
}

PLCO_SlotManager::~PLCO_SlotManager()
{
	Clear();
}

bool PLCO_SlotManager::Init(const PLCO_MissionInfo& aMission)
{
	Clear();
	for (s32 layer = 0; layer < PLCO_MissionInfo::NUM_PROP_LAYERS; ++layer)
	{
		const Ice* props = aMission.GetPropInstances(layer);
		const u32 count = Ice::GetNumMembers(props, true);
		for (u32 index = 0; index < count; ++index)
		{
			const Ice* prop = Ice::GetMemberAtIndex(props, index);
			const char* typeName = Ice::GetMemberValue(prop, "myType", Ice::FAIL_SILENT);
			// A prop without a type name takes the same failure path as one whose type is unknown.
			const Ice* type = typeName ? aMission.GetPropTypeByHash(QC_HashString(typeName)) : nullptr;
			if (!type)
			{
				QC_ERROR("PLCO_SlotManager::Init(): failed to find building type data '%s'", typeName ? typeName : "");
				// Sets made for earlier props stay in mySlots until the next Init, Clear or
				// destruction.
				return false;
			}
			const char* slotFile = Ice::GetMemberValue(type, "mySlotFile", Ice::FAIL_SILENT);
			if (!slotFile || !slotFile[0] || Find(slotFile))
				continue;
			PLCO_Slot* slot = PLCO_Slot::Create(slotFile);
			// A set that Add refuses is still owned here; deleting null does nothing, so both
			// failures share the branch.
			if (!slot || !mySlots.Add(slot))
			{
				delete slot;
				QC_ERROR("PLCO_SlotManager::Init(): failed to create slot for file '%s'", slotFile);
			}
		}
	}
	return true;
}

const PLCO_Slot* PLCO_SlotManager::Find(const char* aFileName) const
{
	for (s32 index = 0; index < mySlots.Count(); ++index)
	{
		if (QF_File::NamesEqual(mySlots[index]->GetFileName(), aFileName))
			return mySlots[index];
	}
	return nullptr;
}

const PLCO_Slot::RotatedRep* PLCO_SlotManager::GetRep(s32 aRunningIndex) const
{
	// The sign is tested first because integer division truncates toward zero: -1 / 4 is 0 and
	// would pass as set 0.
	if (aRunningIndex < 0 || aRunningIndex / PLCO_Slot::ourNumOrientations >= mySlots.Count())
		return nullptr;
	// With 4 orientations, index 9 is set 2, orientation 1.
	return mySlots[aRunningIndex / PLCO_Slot::ourNumOrientations]->GetRep(aRunningIndex % PLCO_Slot::ourNumOrientations);
}

s32 PLCO_SlotManager::GetRepIndex(const PLCO_Slot::RotatedRep* aRep) const
{
	if (!aRep)
		return -1;
	for (s32 index = 0; index < mySlots.Count(); ++index)
	{
		for (s32 orientation = 0; orientation < PLCO_Slot::ourNumOrientations; ++orientation)
		{
			// Compares addresses, not contents.
			if (mySlots[index]->GetRep(orientation) == aRep)
				return index * PLCO_Slot::ourNumOrientations + orientation;
		}
	}
	return -1;
}

void PLCO_SlotManager::Clear()
{
	mySlots.DeleteAll();
}
