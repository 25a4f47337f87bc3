/*
 * Keeps the match state the game reports, and its setters act on it at once: SetInt also switches
 * the mode's screens, and SetScore turns drops of the local score into a rate-limited warning
 * signalled by its return value.
 */
#include "PLP_GameModeData.h"

PLP_GameModeData::PLP_GameModeData() = default;

void PLP_GameModeData::SetInt(u8 aType, s32 aValue)
{
	if (aType == 6 && aValue != 0)
	{
		myDominationPlatesFlag = false;
		myScreenStates.fill(SCREEN_STATE_CLOSED_BY_MODE);
	}
	else if (aType == 6)
	{
		myDominationPlatesFlag = true;
		myScreenStates.fill(SCREEN_STATE_OPEN);
	}
	myInts[aType] = aValue;
	myIntSetFlags[aType] = true;
}

bool PLP_GameModeData::SetScore(u8 aSlot, s32 aScore, u8 aLocalSlot, bool aMultiplayerFlag, f32 aNow)
{
	if (aSlot < NUM_SLOTS)
		myScores[aSlot] = aScore;
	if (aSlot != aLocalSlot)
		return false;
	bool warnFlag = false;
	if (aScore < myLastScore)
	{
		myScoreLoss += f32(myLastScore - aScore);
		// The sum survives gains in between: drops of 2 and 2 reach 4 and pass the limit, while
		// exactly 3 does not.
		if (myScoreLoss > 3.0f)
		{
			// The loss restarts even when the warning is suppressed.
			myScoreLoss = 0.0f;
			if (aMultiplayerFlag && aNow - myLastWarningTime >= 5.0f)
			{
				myLastWarningTime = aNow;
				++myFriendlyFireWarnings;
				warnFlag = true;
			}
		}
	}
	myLastScore = aScore;
	return warnFlag;
}

void PLP_GameModeData::SetEndScore(u8 aSlot, const EndScore& aScore)
{
	if (aSlot < NUM_SLOTS)
	{
		myEndScores[aSlot] = aScore;
		myEndScores[aSlot].mySetFlag = true;
	}
}

bool PLP_GameModeData::AcceptRequest(u32 anId, u8 aPlayer)
{
	for (Request& request : myRequests)
		if (request.myId == anId)
		{
			if (aPlayer < 32)
				request.myAcceptedBy |= 1u << aPlayer;
			return true;
		}
	return false;
}
