// A recording stand-in for the bot player of the computer players'
// container (PL_AIPlayer): a player object of the match that owns one AI
// root, hands it the game events that concern the AI, and writes every
// event as a line like the simulation tests' recording player. The test
// steps the root once per frame, as the container does.
#pragma once

#include "PL_CAI_AI.h"
#include "PLG_RecordingPlayer.h"

#include <memory>

class RecordingAIPlayer : public PLG_RecordingPlayer
{
public:
	using PLG_RecordingPlayer::PLG_RecordingPlayer;

	bool AddCommandPoint(s32 aName, const char* aDefinition, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool anIsCapturableFlag) override
	{
		if (myAI)
			(void)myAI->AddCommandPoint(aName, QC_Vector3f(aX, aY, aZ), aTeam, anIsCapturableFlag);
		return PLG_RecordingPlayer::AddCommandPoint(aName, aDefinition, aX, aY, aZ, aTeam, anIsCapturableFlag);
	}
	bool AddPerimeterPoint(s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam) override
	{
		if (myAI)
			(void)myAI->AddPerimeterPoint(aName, aParent, QC_Vector3f(aX, aY, aZ), aRadius, aTeam);
		return PLG_RecordingPlayer::AddPerimeterPoint(aName, aParent, aX, aY, aZ, aRadius, aTeam);
	}
	bool AddCNMH_Zone(s32 aCommandPointName, s32 aZoneId, s32 aLevel) override
	{
		if (myAI)
			(void)myAI->AddCNMH_Zone(aCommandPointName, aZoneId);
		return PLG_RecordingPlayer::AddCNMH_Zone(aCommandPointName, aZoneId, aLevel);
	}
	bool SetCommandPointOwner(s32 aName, s32 aTeam) override
	{
		if (myAI)
			(void)myAI->SetCommandPointOwner(aName, aTeam);
		return PLG_RecordingPlayer::SetCommandPointOwner(aName, aTeam);
	}
	bool SetCommandPointActive(s32 aName, bool anActiveFlag) override
	{
		if (myAI)
			(void)myAI->SetCommandPointHidden(aName, anActiveFlag);
		return PLG_RecordingPlayer::SetCommandPointActive(aName, anActiveFlag);
	}

	std::unique_ptr<PL_CAI_AI> myAI;
};
