// TVNP_ProducerStatsSource: what the producer's statistics lines read of the
// running match, as plain records: the two team ids, the local team's
// domination share and game mode, the command points, the fortification
// slots, the client units, the game's players (only where a game simulation
// runs here), the player table and the support things' names.
//
// GetInstance answers the source installed with SetInstance (tests), else
// the one that reads the current player view (PLP_Player::GetCurrent), the
// game (PLG_Game) and the support manager; without a view every list is
// empty. Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class TVNP_ProducerStatsSource
{
public:
	struct CommandPoint
	{
		s32 myOwnerTeam = 0;
		bool myActiveFlag = false;
		s32 myNumPerimeterPoints = 0;
	};
	struct FortificationSlot
	{
		// The owner team of the command point of the slot's perimeter
		// point; 0 when the slot has no perimeter point or that no command
		// point.
		s32 myOwnerTeam = 0;
		// The unit id stored in the slot (-1 none) and whether the client
		// unit table holds that unit.
		s32 myUnit = -1;
		bool myUnitPresentFlag = false;
		s32 myUnitTeam = 0; // the team owning that unit
	};
	struct Unit
	{
		s32 myTeam = 0;
		u32 myExperienceLevel = 0;
		u32 myNumExperienceLevels = 0; // of the unit's type
	};
	// A player of the game's player container that counts: present, not
	// removed from the match, no spectator.
	struct Player
	{
		s32 myTeam = 0;
		f32 myCredits = 0.0f; // available reinforcement points
		f32 myTAPoints = 0.0f;
		bool myStatsFlag = false; // the statistics manager has a record
		f32 myTAScore = 0.0f; // of the record: score earned by tactical aids
		f32 myTAPointsSpent = 0.0f;
	};
	// A record of the player table.
	struct PlayerRecord
	{
		bool mySpectatorFlag = true;
		bool myInUseFlag = false;
		s32 myTeam = 0;
		s32 myKind = 0; // 0 human
		s32 myClanId = 0;
		s32 myProfileId = 0;
		std::u16string myName;
	};

	// Fills the counted players of the game simulation of this process;
	// the program installs it (the game lies above the player view).
	using PlayerReader = void (*)(std::vector<Player>& aListOut);

	static TVNP_ProducerStatsSource* GetInstance();
	// Installs aSource (not owned; null: the match's own again).
	static void SetInstance(TVNP_ProducerStatsSource* aSource) { ourInstalled = aSource; }
	static void SetPlayerReader(PlayerReader aReader) { ourPlayerReader = aReader; }

	virtual ~TVNP_ProducerStatsSource() = default;

	// The match's first and second team ids (1 and 2 without a match).
	virtual void GetTeams(s32& aLeftOut, s32& aRightOut) const;
	// The local player's team, its domination share (0 to 1) and the
	// client game mode's type (0 Domination, 1 Assault, 2 TugOfWar,
	// 3 TeamDeathmatch; -1 none).
	virtual s32 GetLocalTeam() const;
	virtual f32 GetDominationBalance() const;
	virtual s32 GetGameModeType() const;
	virtual void GetCommandPoints(std::vector<CommandPoint>& aListOut) const;
	virtual void GetFortificationSlots(std::vector<FortificationSlot>& aListOut) const;
	// The client units with ids 0 to 511.
	virtual void GetUnits(std::vector<Unit>& aListOut) const;
	// Whether a game simulation runs in this process (single player, host)
	// and no replay plays.
	virtual bool HasSimulation() const;
	// Whether the game has a statistics manager.
	virtual bool HasStatsManager() const;
	// The counted players (HasSimulation only; none without a reader).
	virtual void GetPlayers(std::vector<Player>& aListOut) const;
	// The 16 records of the player table (none without a table).
	virtual void GetPlayerRecords(std::vector<PlayerRecord>& aListOut) const;
	// The number of support things and the display name of one; false
	// (logged by the support manager) for an index outside its list.
	virtual s32 GetSupportThingCount() const;
	virtual bool GetSupportThingName(s32 anIndex, std::u16string& aNameOut) const;

private:
	static inline TVNP_ProducerStatsSource* ourInstalled = nullptr;
	static inline PlayerReader ourPlayerReader = nullptr;
};
