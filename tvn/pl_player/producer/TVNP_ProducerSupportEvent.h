// TVNP_ProducerSupportEvent: one tactical aid as the producer's camera array
// keeps it: its support type (whose display name the labels show), the
// owning team, the target and the strike direction, the end time (seconds of
// the frame clock QI_Time::ourCurrentTime) and the owner's name (may be
// empty). The type is the game's description and outlives the match's
// events; null is an event without a type (an aid of an unknown player),
// which makes no camera.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>

class PLCO_SupportThing;

struct TVNP_ProducerSupportEvent
{
	// The type, its name hash and its display name (copied, so that a
	// record keeps them without the type).
	const PLCO_SupportThing* mySupportType = nullptr;
	u32 myTypeHash = 0;
	std::u16string myDisplayName;
	s32 myTeam = 0;
	QC_Vector3f myTarget = QC_Vector3f(0.0f, 0.0f, 0.0f);
	QC_Vector3f myStrikeDirection = QC_Vector3f(0.0f, 0.0f, 0.0f);
	f32 myEndTime = 0.0f;
	std::u16string myOwnerName;

	// The record of a type (null: no type, no name).
	void SetType(const PLCO_SupportThing* aType);
	// The same aid: equal types and teams, end times no more than 0.5 s
	// apart, and the x and z of the targets and of the strike directions
	// each less than 0.0001 apart.
	bool IsSameAs(const TVNP_ProducerSupportEvent& anOther) const;
	// The type's display name; empty without a type or name.
	const char16_t* GetDisplayName() const { return myDisplayName.c_str(); }
};
