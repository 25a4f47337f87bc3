// TVNP_VoteHandler: the client side of the match votes. It keeps the vote in
// progress as the host reports it (MakeVote, Vote, VoteEnded), builds the
// localised vote texts, shows them (the game events screen's messages and
// vote line; admin votes as chat lines), lets the local player answer with
// the vote keys, holds the local player's starting cooldown and applies the
// settings a passed vote changes on the client.
//
// The host's events are outside input: any vote type and slot is taken;
// types without a start text show the fallback text, slots that name no
// record show "HC: Invalid player" (logged). Texts come from the vote texts
// node ("myVoteMessages.*"); missing members give empty texts. Settings come
// from "myPlayState.myVoteSettings" of the game data: without that node the
// defaults hold, a missing member reads 0.
//
// One per player view, which forwards the events and calls Update each
// frame. Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>

class Ice;
class PLP_Player;
class TVNO_MapList;

class TVNP_VoteHandler
{
public:
	enum : s32
	{
		// Types 0 to 12 only an administrator starts.
		LAST_ADMIN_TYPE = 12,
		TYPE_KICK_BAN = 10,
		TYPE_PAUSE = 11,
		TYPE_RESUME = 12,
		TYPE_KICK = 13,
		TYPE_CHANGE_MAP = 14,
		TYPE_SERVER_GAME_OVER = 19,
		TYPE_COOLDOWN_RESET = 20,
		TYPE_NONE = 21,
		NUM_SLOTS = 16,
		OBSERVER_SLOT = 255,
	};

	// aTexts: the view's game text root; aGameData: the game data root
	// (either may be null).
	TVNP_VoteHandler(PLP_Player& aView, const Ice* aTexts, const Ice* aGameData);
	TVNP_VoteHandler(const TVNP_VoteHandler&) = delete;
	TVNP_VoteHandler& operator=(const TVNP_VoteHandler&) = delete;

	// The host's events. Always true.
	bool MakeVote(u8 aStarter, s32 aType, s32 aFirst, s32 aSecond, f32 aFloat, const char* aText);
	bool Vote(u8 aVoter, bool aYesFlag);
	bool VoteEnded(s32 aType, s32 aFirst, const char* aText, bool aPassedFlag);
	// Each frame: the vote keys, the vote line's clearing. True.
	bool Update();
	// Asked before a vote is started here; a refusal is posted.
	bool CanStartVote();

	// The player's name of a slot (0 to 15 or 255), else "HC: Invalid player"
	// (logged).
	std::u16string GetStringForSlot(u32 aSlot) const;
	// The maps a map vote's name is looked up in (not owned; null: none).
	void SetMapList(const TVNO_MapList* aMapList) { myMapList = aMapList; }

	bool IsVoteInProgress() const { return myVoteInProgressFlag; }
	bool IsServerGameOver() const { return myServerGameOverFlag; }
	bool HasLocalPlayerVoted() const { return !myLocalNotVotedFlag; }
	s32 GetVoteType() const { return myType; }
	const std::u16string& GetVoteText() const { return myVoteText; }
	u8 GetYesCount() const { return myYesCount; }
	u8 GetNoCount() const { return myNoCount; }
	f32 GetYesExtraWeight() const { return myYesExtraWeight; }
	f32 GetNoExtraWeight() const { return myNoExtraWeight; }
	bool MayVote(u32 aSlot) const { return aSlot < NUM_SLOTS && myMayVote[aSlot]; }
	f32 GetCooldownEnd() const { return myCooldownEnd; }
	// The host's start and end events heard (every one, any type).
	u32 GetStartedCount() const { return myStartedCount; }
	u32 GetEndedCount() const { return myEndedCount; }
	// The vote line as last refreshed.
	const std::u16string& GetVoteLine() const { return myVoteLine; }
	// The yes percentage of the current counts (the vote line's).
	s32 GetPercentage() const;

	static constexpr const char* ourFallbackText = "ASSERT: VOTE NOT DEFINED - GAME MAY OR MAY NOT CRASH";

private:
	static bool PrivIsAdminType(s32 aType) { return aType >= 0 && aType <= LAST_ADMIN_TYPE; }
	static bool PrivIsKickType(s32 aType) { return aType == TYPE_KICK_BAN || aType == TYPE_KICK; }
	std::u16string PrivText(const char* aMember) const;
	std::u16string PrivBuildVoteText(u8 aStarter) const;
	std::u16string PrivTeamName() const;
	f32 PrivKickWeight(u32 aVoter, bool aYesFlag) const;
	s32 PrivEligibleCount() const;
	std::u16string PrivKeyName(s32 anAction) const;
	void PrivRefreshVoteLine();
	void PrivPostEvent(const std::u16string& aText);
	void PrivPostMessage(const std::u16string& aText);
	void PrivApplyPassed(s32 aType, s32 aFirst);

	PLP_Player& myView;
	const Ice* myTexts;
	const Ice* myGameData;
	const TVNO_MapList* myMapList = nullptr;
	bool myVoteInProgressFlag = false;
	u8 myYesCount = 0;
	u8 myNoCount = 0;
	f32 myYesExtraWeight = 0.0f;
	f32 myNoExtraWeight = 0.0f;
	bool myLocalNotVotedFlag = false;
	std::u16string myVoteText;
	f32 myPlayerCooldown = 120.0f;
	f32 myYesWeight = 1.0f;
	f32 myNoWeight = -1.0f;
	f32 myBlankWeight = -0.5f;
	f32 myKickTeamExtraWeight = 0.5f;
	f32 myClearTime = 0.0f;
	bool myServerGameOverFlag = false;
	s32 myType = TYPE_NONE;
	s32 myFirst = 0;
	s32 mySecond = 0;
	f32 myFloat = 0.0f;
	std::string myString;
	// The local player may start a vote again from this time on.
	f32 myCooldownEnd = 0.0f;
	// Which of the 16 records may answer the vote in progress.
	bool myMayVote[NUM_SLOTS] = {};
	std::u16string myVoteLine;
	u32 myStartedCount = 0;
	u32 myEndedCount = 0;
};
