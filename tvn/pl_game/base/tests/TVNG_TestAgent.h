// A plain agent for the world-object tests: a team, a facing and nothing
// else of its own.
#pragma once

#include "PLG_Player.h"
#include "TVNG_Agent.h"

class TVNG_TestAgent : public TVNG_Agent
{
public:
	TVNG_TestAgent(TVNO_CollisionObject* aShape, const QC_Vector3f& aPosition, u32 anObjectId, s32 aTeam = 0)
		: TVNG_Agent(aShape, aPosition, anObjectId)
	{
		myTeam = aTeam;
	}

	f32 GetRadiusSquared() const override { return GetRadius() * GetRadius(); }
	f32 GetFacing() const override { return myFacing; }
	void SetFacing(f32 aFacing) override { myFacing = aFacing; }
	bool IsAvailable(s32) const override { return true; }
	s32 GetUnitType() const override { return 1; }
	void SetOwner(PLG_Player* anOwner) override { myOwner = anOwner; }

	f32 myFacing = 0.0f;
};
