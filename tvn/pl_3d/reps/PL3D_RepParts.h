// What hangs off a representation: its wreck parts (models shown when the
// object is damaged or destroyed, with the physics group that breaks off),
// its add-on representations (models placed at named positions of a prop),
// its slot parts (models attached at slots of a prop) and a unit's per-class
// motion records. The lists belong to the representation that made them
// (PL3D_Rep deletes them with their parts); the world's per-frame attachment
// operations read and switch them.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class PL3D_Rep;

struct PL3D_WreckFx
{
	PL3D_Rep* myRep = nullptr; // owned
	std::string myPhysGroupName; // the wreck member's physics group
	// The member's spawn state: "HUR3" 4, "HUR2" 3, "HUR1" 2, "HUR0" 1,
	// "STND" 0, anything else 5.
	s32 mySpawnState = 0;
	bool myFlag = false; // used by the representation's damage code
	s32 myValue = 0;
	void* myPointer = nullptr;
	bool myAttachedFlag = false; // bound to a bone of its owner
	s32 myBoneIndex = -1;
	// The local transform of a bound part (rows; the offset is row 3).
	f32 myLocalRotation[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
	f32 myLocalOffset[3] = {};
};

struct PL3D_WreckPartList
{
	std::vector<PL3D_WreckFx*> myParts; // owned by the representation
	s32 myState = 0; // 4: the state the per-frame timer reacts to
	s32 mySecondValue = 0; // 1 for a unit: its parts never time out
	f32 myTime = 0.0f; // seconds of the frame clock
	s32 myFourthValue = 0;
	bool myFlag = false; // processed each frame while set
};

struct PL3D_AddonEntry
{
	PL3D_Rep* myRep = nullptr; // owned by the list's representation
	s32 myValue = 0;
};

struct PL3D_AddonList
{
	std::vector<PL3D_AddonEntry> myEntries;
	s32 myState = 0;
	f32 myTime = 0.0f;
	bool myFlag = true;
};

struct PL3D_SlotPart
{
	PL3D_Rep* myRep = nullptr; // owned by the list's representation
	bool myActiveFlag = false;
	bool myTimedFlag = false;
	f32 myStartTime = 0.0f; // seconds of the frame clock
	bool mySingleAnimationFlag = false;
	s32 myValue = 0;
};

struct PL3D_SlotList
{
	std::vector<PL3D_SlotPart> myParts;
	bool myFlag = false;
};

// A unit's per-class motion records (classes 1, 4 and 5 get the pair;
// classes 1 and 4 a parameter record too).
struct PL3D_MotionRecords
{
	f32 myPair[2][4] = {};
	bool myHasParametersFlag = false;
	u32 myParameterWord = 0;
	f32 myParameters[4] = {};
};
