// The statistics lines' tests: a match source whose records the tests fill,
// installed for the fixture's life, the counts set to zero and the frame
// clock's millisecond stamp stepped by hand.
#pragma once

#include "TVNP_PSL_ResetCounters.h"
#include "TVNP_ProducerGuiHandler.h"
#include "TVNP_ProducerStatsSource.h"

#include "QI_Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A match source answered from plain fields. Each getter reads its field at the moment of the
// call, so a test can change a value between two updates, and the list getters assign the whole
// vector, replacing what the caller's list held.
class TVNP_FakeStatsSource : public TVNP_ProducerStatsSource
{
public:
	void GetTeams(s32& aLeftOut, s32& aRightOut) const override
	{
		aLeftOut = myLeftTeam;
		aRightOut = myRightTeam;
	}
	s32 GetLocalTeam() const override { return myLocalTeam; }
	f32 GetDominationBalance() const override { return myBalance; }
	s32 GetGameModeType() const override { return myModeType; }
	void GetCommandPoints(std::vector<CommandPoint>& aListOut) const override { aListOut = myCommandPoints; }
	void GetFortificationSlots(std::vector<FortificationSlot>& aListOut) const override { aListOut = mySlots; }
	void GetUnits(std::vector<Unit>& aListOut) const override { aListOut = myUnits; }
	bool HasSimulation() const override { return mySimulationFlag; }
	bool HasStatsManager() const override { return myStatsManagerFlag; }
	void GetPlayers(std::vector<Player>& aListOut) const override { aListOut = myPlayers; }
	void GetPlayerRecords(std::vector<PlayerRecord>& aListOut) const override { aListOut = myRecords; }
	s32 GetSupportThingCount() const override { return s32(mySupportNames.size()); }
	// Valid indices run from 0 to the size minus one. With two names, 0 and 1 succeed while -1 and
	// 2 return false, and the name is cleared first so a failed call leaves it empty instead of
	// stale.
	bool GetSupportThingName(s32 anIndex, std::u16string& aNameOut) const override
	{
		aNameOut.clear();
		if (anIndex < 0 || size_t(anIndex) >= mySupportNames.size())
			return false;
		aNameOut = mySupportNames[size_t(anIndex)];
		return true;
	}

	s32 myLeftTeam = 1;
	s32 myRightTeam = 2;
	s32 myLocalTeam = 1;
	f32 myBalance = 0.5f;
	s32 myModeType = 0;
	std::vector<CommandPoint> myCommandPoints;
	std::vector<FortificationSlot> mySlots;
	std::vector<Unit> myUnits;
	bool mySimulationFlag = true;
	bool myStatsManagerFlag = true;
	std::vector<Player> myPlayers;
	std::vector<PlayerRecord> myRecords;
	std::vector<std::u16string> mySupportNames;
};

class TVNP_ProducerStatsTest : public ::testing::Test
{
protected:
	// The source pointer, the counters and the GUI settings outlive a single test, so they are
	// reset here as well as in TearDown. From a stamp of 0 the step gives 5000. A derived fixture
	// calls this before its own set-up.
	void SetUp() override
	{
		TVNP_ProducerStatsSource::SetInstance(&mySource);
		TVNP_PSL_ResetCounters();
		TVNP_ProducerGuiHandler::EditSettings().myLeftTeam.Clear();
		TVNP_ProducerGuiHandler::EditSettings().myRightTeam.Clear();
		Step(5000);
	}
	void TearDown() override
	{
		// The installed source is a member of this fixture, so the global pointer has to be
		// dropped before the fixture is destroyed.
		TVNP_ProducerStatsSource::SetInstance(nullptr);
		TVNP_PSL_ResetCounters();
		TVNP_ProducerGuiHandler::EditSettings().myLeftTeam.Clear();
		TVNP_ProducerGuiHandler::EditSettings().myRightTeam.Clear();
		QI_Time::ourLastUpdateStamp = 0;
	}
	// Moves the frame clock's millisecond stamp on (wrapping as it does).
	static void Step(u32 aMilliseconds) { QI_Time::ourLastUpdateStamp = QI_Time::ourLastUpdateStamp.load() + aMilliseconds; }
	// A human of the team in the player table.
	void AddHuman(s32 aTeam, const char16_t* aName, s32 aClan = 0)
	{
		// Marked as in use and not a spectator; the record is appended, so calling order is table
		// order.
		TVNP_ProducerStatsSource::PlayerRecord record;
		record.mySpectatorFlag = false;
		record.myInUseFlag = true;
		record.myTeam = aTeam;
		record.myName = aName;
		record.myClanId = aClan;
		mySource.myRecords.push_back(record);
	}

	TVNP_FakeStatsSource mySource;
};

// UTF-8 of a line's text, for readable failures.
inline std::string TVNP_Narrow(const std::u16string& aText)
{
	// ASCII units pass through and every other UTF-16 unit becomes one '?', so a surrogate pair
	// yields two.
	std::string text;
	for (char16_t c : aText)
		text.push_back(c < 128 ? char(c) : '?');
	return text;
}
