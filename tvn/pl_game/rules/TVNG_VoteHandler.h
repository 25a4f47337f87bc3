// Votes of a hosted match: the game's one running vote (TVNG_Vote), who may
// start one and who may vote, the weighted result, the announcements to the
// players and carrying out a passed vote.
//
// A player starts a vote with MakeVote (the initiator's own ballot is yes);
// types 0 to 12 only an administrator may start, and an administrator's
// vote aborts a running one. A non-administrator waits out the vote
// cooldown between his votes. The vote ends when it is decided (every
// player who may vote has voted, or an administrator voted yes), when its
// duration has run out, or, aborted, when its initiator left; the players
// hear VoteEnded, and a passed vote is carried out.
//
// A passed kick or ban vote removes the player through the player container
// (KickByVote, KickBanByVote), which also hands a ban to the host's client
// connections. What a vote changes on the host's side beyond the match (the
// game controller's match mode, the next map, the remote administration
// console and the server's own settings) goes through TVNG_IVoteHost; a
// match without one (no host controller yet) carries out only what the
// match itself holds. Times are game seconds of the frame clock. Owned by
// the game; main thread only.
//
// The running vote and the cooldowns are saved with the match (persistent
// type "TVNG_VoteHandler", id 1), as dynamic members:
//
//   record "TVNG_VoteHandler::myVote", key 1, while a vote runs:
//   parameter                      meaning
//   "type", "initiator"            the vote type (0..19) and its initiator
//                                  (slot 0..15, 255, or SERVER_INITIATOR)
//   "teamRestriction"              the team that may vote; 0 every team
//   "valueUInt", "valueInt",       the vote's parameters
//   "valueFloat", "text"
//   "age"                          game seconds since the vote started
//   "duration", "cooldown"         its duration and the player cooldown
//   "yesWeight", "noWeight",       the weights that decide it
//   "blankWeight", "kickWeight"
//   "levelLimit", "value", "flag"  the simulation's own values
//   "voted", "yes"                 the ballots: bit n for slot n
//
//   record "TVNG_VoteHandler::myCooldowns", key 1..17 (slot 0..15, then the
//   observer), per running cooldown: "timeLeft", game seconds.
//
// A saved vote or cooldown that is not whole or out of range refuses the
// load (logged). A loaded cooldown belongs to the player the slot holds at
// the first vote or update after the load.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "TVNO_Vote.h"

class PLG_MatchContext;

// What the host's controller does for a passed vote.
class TVNG_IVoteHost
{
public:
	virtual ~TVNG_IVoteHost() = default;
	// The game controller enters (or leaves) match mode; the next map
	// becomes the map the server settings name for it.
	virtual void SetMatchMode(bool aMatchModeFlag) = 0;
	// The next map of the map cycle.
	virtual void SetNextMap(const char* aMapName) = 0;
	// The server settings' flag that ends the server's game.
	virtual void SetServerGameOver() = 0;
	// The server's setting that lets a vote pause the match.
	virtual bool IsPauseAllowed() const = 0;
	// Each remote administration connection is sent the server settings.
	virtual void ReportServerSettings() = 0;
};

class TVNG_Vote : public TVNO_Vote
{
public:
	enum : s32
	{
		TYPE_NO_SPECTATING = 0,
		TYPE_ALLOW_SPECTATING = 1,
		TYPE_LOCK_FREE_SPEC = 2,
		TYPE_ALLOW_FREE_SPEC = 3,
		TYPE_LOCK_TEAM_FROM_SPEC = 4,
		TYPE_UNLOCK_TEAM_FROM_SPEC = 5,
		TYPE_SET_MATCH_MODE = 6,
		TYPE_EXIT_MATCH_MODE = 7,
		TYPE_LOCK_TEAMS = 8,
		TYPE_UNLOCK_TEAMS = 9,
		TYPE_KICK_BAN = 10,
		TYPE_PAUSE = 11,
		TYPE_RESUME = 12,
		TYPE_KICK = 13,
		TYPE_CHANGE_MAP = 14,
		TYPE_LOCK_CHAT_FROM_SPEC = 15,
		TYPE_UNLOCK_CHAT_FROM_SPEC = 16,
		TYPE_TIME_LIMIT = 17,
		TYPE_INVITE_PLAYER = 18,
		TYPE_SERVER_GAME_OVER = 19,
		// Only in VoteEnded: the vote was aborted.
		TYPE_ABORTED = 20,
		// The initiator of a vote the server started.
		SERVER_INITIATOR = 0x7fffffff,
		OBSERVER_SLOT = 255,
	};

	TVNG_Vote(PLG_MatchContext& aGame, TVNG_IVoteHost* aHost, const TVNO_VoteParams& aParams, s32 aVoteType, s32 anInitiator, f32 aStartTime);

	// Carries out the passed vote; false when a part of it failed.
	bool Execute() override;
	// Present players of slots 0..15 who have voted.
	s32 GetNumVotesCast() override;
	// The weighted sum of the ballots is above 0 (always for a server game
	// over vote); an administrator who voted decides alone.
	bool IsPassed() override;
	// An administrator voted yes, or every player who may vote has voted.
	bool HaveAllVoted() override;
	bool CanVote(s32 aPlayerSlot) override;

	// The handler's copy of a finished vote, carried out after the running
	// one is gone.
	TVNG_Vote* Clone() const;

	s32 myLevelLimit = 0;
	s32 myValue = 0;
	u8 myFlag = 0;

private:
	// The first present administrator (slot 0..15) who has voted; -1: none.
	s32 PrivDecidingAdmin();
	void PrivKick(bool aBanFlag);

	PLG_MatchContext& myGame;
	TVNG_IVoteHost* myHost;
};

class TVNG_VoteHandler : public PLCO_Persistent<TVNG_VoteHandler>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_VoteHandler";

	// While a load runs, takes the saved vote and cooldowns.
	TVNG_VoteHandler(PLG_MatchContext& aGame, TVNG_IVoteHost* aHost);
	~TVNG_VoteHandler() override;
	TVNG_VoteHandler(const TVNG_VoteHandler&) = delete;
	TVNG_VoteHandler& operator=(const TVNG_VoteHandler&) = delete;

	// A vote of aType started by the player of aSlot (0..15, 255 the
	// observer, SERVER_INITIATOR); false (logged) when refused.
	bool MakeVote(s32 aSlot, s32 aType, const TVNO_VoteParams& aParams);
	// The slot's ballot; false when no vote runs, the slot may not vote in
	// it or has voted already.
	bool RegisterVote(s32 aSlot, bool aYesFlag);
	// Once a frame: ends the vote when it is decided, its time is up or its
	// initiator left.
	void Update();
	// Announces the result, drops the vote and carries it out when passed;
	// false when the execution failed.
	bool FinishVote();
	void AbortVote();
	void CancelVote(const char* aMessage);
	// For the remote administration: the vote is carried out at once, after
	// it was announced as started and passed.
	bool ExecuteVoteNow(s32 aType, const TVNO_VoteParams& aParams);
	// For the map cycle and the host: a server game over vote.
	void StartServerGameOverVote(const TVNO_VoteParams& aParams);

	TVNG_Vote* GetVote() const { return myVote; }
	void SetHost(TVNG_IVoteHost* aHost) { myHost = aHost; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// False (logged) for a saved vote or cooldown that is not whole.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	bool PrivLoadVote(const PLCO_PersistentDynamicMember& aMember);
	bool PrivLoadCooldown(const PLCO_PersistentDynamicMember& aMember);
	// A loaded cooldown goes to the player its slot holds now.
	void PrivAdoptLoadedCooldowns();

	// The game seconds until which the player of aSlot (0..15 or the
	// observer) may not start a vote; a player new in the slot has none.
	f32 PrivCooldownEnd(s32 aSlot) const;
	void PrivSetCooldownEnd(s32 aSlot, f32 anEnd);
	u32 PrivCooldownIndex(s32 aSlot) const;
	const void* PrivSlotHolder(s32 aSlot) const;

	struct Cooldown
	{
		const void* myHolder = nullptr;
		f32 myEnd = 0.0f;
		// Loaded: the holder is the slot's player at the next look.
		bool myLoadedFlag = false;
	};

	PLG_MatchContext& myGame;
	TVNG_IVoteHost* myHost;
	TVNG_Vote* myVote;
	Cooldown myCooldowns[17];
};
