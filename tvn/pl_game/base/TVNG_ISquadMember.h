// TVNG_ISquadMember: what the squad container needs of a unit: its squad id
// (a member of the unit, saved with it), read and set. The simulation's unit
// implements it; the container never owns a member.
#pragma once

#include "QC_Types.h"

class TVNG_ISquadMember
{
public:
	virtual s32 GetSquadId() const = 0;
	virtual void SetSquadId(s32 aSquadId) = 0;

protected:
	~TVNG_ISquadMember() = default;
};
