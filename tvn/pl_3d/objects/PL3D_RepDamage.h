// How damage reaches what hangs off a representation: a damage state name
// ("STND", "HUR0" to "HUR3") drives its wreck parts, add-on props and slots
// and plays on its model; an explosion advances the parts within its
// radius; slots open and close by name. A prop's parts only get worse; a
// unit's wreck parts may return to lower states.
//
// A wreck part reaching its spawn state breaks off its physics group (the
// debris of a broken part): one member of its physics parts table, chosen
// by rand(), queued with the world as a physics part where the part's model
// stands (PL3D_PhysPartQueue, the world's QueuePhysPart). A part whose table
// is missing or empty queues nothing; either way it counts as spawned.
//
// Main thread only. Times are seconds of the frame clock.
#pragma once

#include "QC_Types.h"

class PL3D_Rep;
struct PL3D_AddonEntry;
struct PL3D_WreckFx;

// The wreck list's modes.
enum : s32
{
	PL3D_WRECK_MODE_PROP = 0, // parts only get worse
	PL3D_WRECK_MODE_UNIT = 1, // parts may return to lower states
};

// Drives the representation's attached lists from the state name, then
// plays the name on its model.
void PL3D_SetAnimationState(PL3D_Rep& aRep, const char* aName, f32 aNow);
// Moves one wreck part to aState (refused as the mode says; false then) and
// plays the state's name on it.
bool PL3D_SetWreckPartState(s32 aMode, s32 aHighest, PL3D_WreckFx& aPart, s32 aState, f32 aNow);
// Moves one add-on prop to aState (never back, never past aHighest + 1;
// false when refused) and plays "HUR1" to "HUR3" for states 2 to 4.
bool PL3D_SetAddonState(PL3D_AddonEntry& anEntry, s32 aState, s32 aHighest, f32 aNow);
// Advances the wreck parts and add-on props within aRadius of aCentre by
// one damage step.
void PL3D_ApplyExplosion(PL3D_Rep& aRep, const f32 (&aCentre)[3], f32 aRadius, f32 aNow);
// "CLOS" closes the slot once its open requests are used up; any other
// name opens it and plays the name. Ignored for an index outside the slots.
void PL3D_SetSlotState(PL3D_Rep& aRep, s32 anIndex, const char* aName, f32 aNow);
