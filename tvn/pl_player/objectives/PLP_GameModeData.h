// PLP_GameModeData: what the game and the game-mode scripts tell the player
// view about the match beyond its units: the game-mode integers by type (the
// floats are the client game mode's, TVNP_GameMode), tick speed and balance
// factor, the players' scores with the friendly-fire warning of the local
// player, the final score table, the team requests and the states of the
// three screens the game mode closes.
//
// The friendly-fire warning: a local score that drops adds the drop to an
// accumulated loss; a loss above 3 is reset and, in multiplayer and at most
// once every 5 seconds, warns.
//
// Until the HUD screens exist, this record is the view's own. Main thread
// only.
#pragma once

#include "QC_Types.h"

#include <array>
#include <string>
#include <vector>

class PLP_GameModeData
{
public:
	enum : s32
	{
		NUM_SLOTS = 16,
		NUM_INT_TYPES = 256,
		NUM_END_SCORES = 13,
	};
	// The screens the game mode closes: "Reinforcements_Menu",
	// "TacticalAids", "MiniMap".
	enum Screen : s32
	{
		SCREEN_REINFORCEMENTS,
		SCREEN_TACTICAL_AIDS,
		SCREEN_MINIMAP,
		NUM_SCREENS,
	};
	enum : s32
	{
		// A screen state: open, or closed by the game mode.
		SCREEN_STATE_OPEN = 0,
		SCREEN_STATE_CLOSED_BY_MODE = 2,
	};
	enum RequestType : u32
	{
		REQ_SORRY,
		REQ_THANKYOU,
		REQ_ATTENTION,
		REQ_IMGOINGHERE,
		REQ_ADVANCEHERE,
		REQ_DEFENDHERE,
		REQ_CEASEFIRE,
		REQ_NEEDARTILLERY,
		REQ_NEEDANTIAIR,
		REQ_NEEDGROUNDSUPPORT,
		REQ_NEEDAIRSUPPORT,
		REQ_NEEDREPAIRS,
		REQ_TACAID,
		REQ_WRITETOPOS,
	};
	struct Request
	{
		u32 myType = 0;
		u32 myId = 0;
		u8 myCreator = 0;
		f32 myExpiryTime = 0.0f;
		s32 myUnitId = 0;
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		u32 myTacAidName = 0;
		std::u16string myText;
		// The players that accepted it (bit per slot).
		u32 myAcceptedBy = 0;
	};
	struct EndScore
	{
		bool mySetFlag = false;
		s32 myRoleId = 0;
		s32 myTotalScore = 0;
		std::array<u32, 11> myParts = {};
	};

	PLP_GameModeData();

	// Stores the value; type 6 closes (non-zero) or reopens (0) the mode's
	// screens. The tactical aids are not reopened.
	void SetInt(u8 aType, s32 aValue);
	s32 GetInt(u8 aType) const { return myInts[aType]; }
	bool IsIntSet(u8 aType) const { return myIntSetFlags[aType]; }

	// The slot's score; for the local slot the loss is accumulated. True
	// when the friendly-fire warning is to be given now (aNow: the frame
	// clock, aMultiplayerFlag: only in multiplayer).
	bool SetScore(u8 aSlot, s32 aScore, u8 aLocalSlot, bool aMultiplayerFlag, f32 aNow);
	s32 GetScore(u8 aSlot) const { return aSlot < NUM_SLOTS ? myScores[aSlot] : 0; }
	f32 GetScoreLoss() const { return myScoreLoss; }
	u32 GetFriendlyFireWarnings() const { return myFriendlyFireWarnings; }
	void SetEndScore(u8 aSlot, const EndScore& aScore);
	const EndScore& GetEndScore(u8 aSlot) const { return myEndScores[aSlot < NUM_SLOTS ? aSlot : 0]; }

	void SetBalanceFactor(f32 aFactor)
	{
		myBalanceFactor = aFactor;
		myBalanceSnapshot = -1.0f;
	}
	f32 GetBalanceFactor() const { return myBalanceFactor; }
	// The producer's fixed share of the first team (0 to 1; negative: none),
	// dropped by the next balance the game sends.
	f32 GetBalanceSnapshot() const { return myBalanceSnapshot; }
	void SetBalanceSnapshot(f32 aShare) { myBalanceSnapshot = aShare; }
	s32 myTickSpeed = 0;

	void AddRequest(const Request& aRequest) { myRequests.push_back(aRequest); }
	// False when no request has that id.
	bool AcceptRequest(u32 anId, u8 aPlayer);
	const std::vector<Request>& GetRequests() const { return myRequests; }

	s32 GetScreenState(s32 aScreen) const { return myScreenStates[size_t(aScreen)]; }
	bool AreDominationPlatesShown() const { return myDominationPlatesFlag; }
	// Whether a screen may open again: the combat screen is up and neither
	// the team nor the role choice.
	bool myCombatScreenFlag = true;

private:
	std::array<s32, NUM_INT_TYPES> myInts = {};
	std::array<bool, NUM_INT_TYPES> myIntSetFlags = {};
	std::array<s32, NUM_SLOTS> myScores = {};
	std::array<EndScore, NUM_SLOTS> myEndScores = {};
	s32 myLastScore = 0;
	f32 myScoreLoss = 0.0f;
	f32 myLastWarningTime = -1.0e9f;
	u32 myFriendlyFireWarnings = 0;
	f32 myBalanceFactor = 0.5f;
	f32 myBalanceSnapshot = -1.0f;
	std::vector<Request> myRequests;
	std::array<s32, NUM_SCREENS> myScreenStates = {};
	bool myDominationPlatesFlag = true;
};
