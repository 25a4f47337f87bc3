// The vote commands of the players, the host's and the remote
// administration's votes, and the online service's kick. The vote handler
// (TVNG_VoteHandler) keeps the rules; the game hands it the sender's slot
// and tells the players what it accepted. A refused vote or ballot logs one
// line.
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLG_Game.h"
#include "QC_Debug.h"
#include "TVNG_VoteHandler.h"

#include <new>

namespace
{
	TVNO_VoteParams locParams(u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText)
	{
		TVNO_VoteParams params;
		params.myValueUInt = aValueUInt;
		params.myValueInt = aValueInt;
		params.myValueFloat = aValueFloat;
		params.myText = aText ? aText : "";
		return params;
	}
}

TVNG_VoteHandler* PLG_Game::PrivVoteHandler()
{
	if (!myVoteHandler)
		myVoteHandler.reset(new (std::nothrow) TVNG_VoteHandler(*this, myVoteHost));
	return myVoteHandler.get();
}

void PLG_Game::SetVoteHost(TVNG_IVoteHost* aHost)
{
	myVoteHost = aHost;
	if (myVoteHandler)
		myVoteHandler->SetHost(aHost);
}

bool PLG_Game::MakeVote(PLCO_IPlayer* aPlayer, s32 aVoteType, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText)
{
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "MakeVote");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	TVNG_VoteHandler* handler = PrivVoteHandler();
	if (!handler)
		return PrivIgnore("MakeVote", "no vote handler");
	// The handler logs its refusal, "Another Vote in progress" among them.
	if (!handler->MakeVote(s32(slot), aVoteType, locParams(aValueUInt, aValueInt, aValueFloat, aText)))
		return true;
	QC_LOG("Sending vote to players");
	myPlayers.MakeVote(*handler->GetVote(), aPlayer);
	return true;
}

bool PLG_Game::Vote(PLCO_IPlayer* aPlayer, bool aYesFlag)
{
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "Vote");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	TVNG_Vote* vote = myVoteHandler ? myVoteHandler->GetVote() : nullptr;
	if (!vote)
		return PrivIgnore("Vote", "a ballot without a running vote ignored");
	if (!vote->CanVote(s32(slot)))
		return PrivIgnore("Vote", "a ballot of a player who may not vote ignored");
	if (!myVoteHandler->RegisterVote(s32(slot), aYesFlag))
		return PrivIgnore("Vote", "a ballot the vote did not take ignored");
	myPlayers.Vote(aPlayer, aYesFlag);
	return true;
}

void PLG_Game::StartServerVote(u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText)
{
	if (TVNG_VoteHandler* handler = PrivVoteHandler())
		handler->StartServerGameOverVote(locParams(aValueUInt, aValueInt, aValueFloat, aText));
}

bool PLG_Game::AdminVote(s32 aVoteType, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText)
{
	TVNG_VoteHandler* handler = PrivVoteHandler();
	return handler && handler->ExecuteVoteNow(aVoteType, locParams(aValueUInt, aValueInt, aValueFloat, aText));
}

bool PLG_Game::KickClient(s32 aProfileId)
{
	for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
	{
		const PLCO_PlayerInfo* record = myPlayers.IsPresent(slot) ? myPlayers.GetRecord(slot) : nullptr;
		if (!record || record->myProfileId != aProfileId)
			continue;
		QC_LOG("Vornhold kicked player %u on slot %u", u32(aProfileId), slot);
		myPlayers.RemovePlayer(slot, "Kicked by Vornhold", true);
		return true;
	}
	return false;
}
