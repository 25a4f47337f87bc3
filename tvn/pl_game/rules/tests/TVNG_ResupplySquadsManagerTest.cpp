// Squad resupply in a hosted harbor match: slot 0 (team 1) owns a pier squad
// (a leader, two riflemen and an engineer, 105 points a member) that lost
// members; orders come through the game's commands.
#include "TVNG_ResupplySquadsManager.h"

#include "PLG_GameTestSupport.h"
#include "PLCO_PersistentDynamicMember.h"

#include <string>
#include <vector>

namespace
{
	// Orders squad refills in a real match and follows each to its end through three traces: the
	// owner's action points, the event lines he recorded and the manager's task list. MakeMatch
	// gives a fresh match with a full squad, Lose thins it out, an order is placed, and Step or
	// Play lets the delays run. An order is charged when placed, and its task outlives the drop or
	// cancel until the ready delay has passed. The last tests take orders through a save and feed
	// the manager saved data directly.
	constexpr s32 locMemberCost = 105;

	class TVNG_ResupplySquadsManagerTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			// The types must be loaded first, as MakeMatch looks up the squad's type by name.
			LoadUnitTypes();
			MakeMatch();
		}
		void MakeMatch()
		{
			// Lines counts what the current owner recorded, so a new match starts its counts from
			// zero.
			myLinePlayers.clear();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myOwner = &JoinWithLines(0);
			ASSERT_TRUE(myGame->PlayerJoinTeam(myOwner, 1, false, false));
			Step();
			// No regrowth: the action points move by the orders alone.
			myGame->SetSpawnersDisabled(true);
			PLG_Unit::CreateArgs args;
			args.myOwner = myGame->GetPlayers().GetSlot(0);
			args.myType = myTypes->GetUnitTypeByName("pierSquad");
			args.myPosition.Set(300.0f, 0.0f, 300.0f);
			// One call creates the whole squad and returns its leader; the size check below
			// confirms the four members.
			PLG_Unit* leader = myGame->GetUnits().CreateUnit(args);
			ASSERT_NE(leader, nullptr) << myLog.Joined();
			mySquad = leader->GetSquadId();
			myLeader = leader;
			ASSERT_EQ(Squad().size(), 4u);
			// The first delay runs up to the drop, the second until the squad may be resupplied
			// again.
			Resupply().SetDelays(5.0f, 10.0f);
		}
		TVNG_ResupplySquadsManager& Resupply() { return myGame->GetResupply(); }
		// The squad has an open order (not yet dropped, cancelled or ended).
		bool IsBeingResupplied()
		{
			// An ended order stays in the task list until it is ready, so finding a task is not
			// enough: its deletion mark must be unset too.
			for (s32 i = 0; i < Resupply().GetTaskCount(); ++i)
			{
				const TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask& task = *Resupply().GetTask(i);
				if (task.mySquadId == mySquad && !task.myMarkedForDeletionFlag)
					return true;
			}
			return false;
		}
		std::vector<PLG_Unit*> Squad() const
		{
			QC_GrowingArray<PLG_Unit*> units;
			units.Init(8, 8);
			myGame->GetUnits().GetUnitsInSquad(units, mySquad);
			return std::vector<PLG_Unit*>(units.begin(), units.end());
		}
		s32 AliveInSquad() const
		{
			s32 count = 0;
			for (const PLG_Unit* unit : Squad())
				count += unit->IsAlive() ? 1 : 0;
			return count;
		}
		// A member other than the leader; null when only the leader is left.
		PLG_Unit* Member() const
		{
			for (PLG_Unit* unit : Squad())
			{
				if (unit != myLeader)
					return unit;
			}
			return nullptr;
		}
		// aCount members leave the match, the leader last.
		void Lose(s32 aCount)
		{
			// Member is asked again on each pass because the unit it gave last is gone. Lose(4) on
			// a full squad removes the three others and then the leader.
			for (s32 i = 0; i < aCount; ++i)
				(void)myGame->GetUnits().RemoveUnit((Member() ? Member() : myLeader)->GetUnitId(), false);
		}
		s32 Lines(const std::string& anEvent) const
		{
			s32 count = 0;
			// The bracket before the name and the parenthesis after it make the whole event name
			// match, whatever the slot or arguments.
			for (const std::string& line : myOwner->myLines)
				count += line.find("] " + anEvent + "(") != std::string::npos ? 1 : 0;
			return count;
		}
		void Play(f32 aSeconds)
		{
			for (f32 t = 0.0f; t < aSeconds; t += 0.25f)
				Step();
		}
		// The owner's action points from commands (regrowth left out).
		s32 Points() const { return myOwner->GetAP(); }

		PLG_RecordingPlayer* myOwner = nullptr;
		PLG_Unit* myLeader = nullptr;
		s32 mySquad = 0;
	};

	// What happens to the squad or its order while a row runs. CANCEL_AFTER_DROP has no case in
	// the switch before the drop; it acts once the drop has been checked.
	enum class During
	{
		NOTHING,
		CANCEL,
		KILL_ONE,
		KILL_LAST,
		REMOVE_ALL,
		CANCEL_AFTER_DROP,
	};

	// Each order ends once: by its drop, a cancel or the end of its squad;
	// only a squad that is gone before the drop gets its cost back.
	TEST_F(TVNG_ResupplySquadsManagerTest, AnOrderEndsByItsDropACancelOrTheEndOfItsSquad)
	{
		struct Row
		{
			// myLost also sets the survivors: 2 lost leaves the leader and one other, 3 lost
			// leaves the leader alone.
			const char* myName;
			s32 myLost;
			f32 myDropDelay;
			During myDuring;
			bool myArrivedFlag;
			bool myRefundFlag;
		};
		const Row rows[] = {
			{ "the missing members drop after the delay", 1, 5.0f, During::NOTHING, true, false },
			{ "without a drop delay they arrive on the next step", 2, 0.0f, During::NOTHING, true, false },
			{ "a cancel before the drop keeps the cost", 1, 5.0f, During::CANCEL, false, false },
			{ "a cancel after the drop changes nothing", 1, 5.0f, During::CANCEL_AFTER_DROP, true, false },
			{ "one of two survivors dying ends the order", 2, 5.0f, During::KILL_ONE, false, false },
			{ "the last survivor dying refunds the order once", 3, 5.0f, During::KILL_LAST, false, true },
			{ "a squad removed before the drop is refunded once", 3, 5.0f, During::REMOVE_ALL, false, true },
		};
		for (const Row& row : rows)
		{
			SCOPED_TRACE(row.myName);
			// SetUp has already made the match for the first row.
			if (&row != &rows[0])
				MakeMatch();
			// MakeMatch puts the drop delay back to 5 s, so the row's own value has to be set
			// after it and before the order.
			Resupply().SetDelays(row.myDropDelay, 10.0f);
			Lose(row.myLost);
			const s32 before = Points();
			ASSERT_TRUE(myGame->ResupplySquad(myOwner, u16(mySquad)));
			const s32 cost = row.myLost * locMemberCost;
			EXPECT_EQ(Points(), before - cost);
			EXPECT_TRUE(IsBeingResupplied());
			EXPECT_EQ(Lines("ResupplyBegin"), 1);

			const PLCO_MissionInfo* mission = myGame->GetMissionInfo();
			switch (row.myDuring)
			{
			case During::CANCEL: EXPECT_TRUE(myGame->CancelResupplySquad(myOwner, u16(mySquad))); break;
			case During::KILL_ONE: Member()->KillUnattributed(); break;
			case During::KILL_LAST: myLeader->KillUnattributed(); break;
			// The size is taken before the first removal, so every survivor goes.
			case During::REMOVE_ALL: Lose(s32(Squad().size())); break;
			default: break;
			}
			// With no drop delay this step already brings the members; otherwise it lets the
			// manager notice what was done to the squad.
			Step();
			if (row.myDropDelay > 0.0f)
			{
				EXPECT_EQ(Lines("ResupplyFinished"), 0);
				Play(row.myDropDelay);
			}
			EXPECT_EQ(Lines("ResupplyFinished"), row.myArrivedFlag ? 1 : 0);
			EXPECT_EQ(AliveInSquad(), row.myArrivedFlag ? 4 : AliveInSquad());
			EXPECT_FALSE(IsBeingResupplied());
			if (row.myDuring == During::CANCEL_AFTER_DROP)
			{
				// The command is still accepted, but the count of ResupplyCanceled below must stay
				// at zero.
				EXPECT_TRUE(myGame->CancelResupplySquad(myOwner, u16(mySquad)));
			}
			EXPECT_EQ(Lines("ResupplyCanceled"), row.myArrivedFlag ? 0 : 1);

			// The order stays for the ready delay, then the squad may be
			// resupplied again; a refund came once.
			Play(10.5f);
			EXPECT_EQ(Lines("ResupplyReady"), 1);
			EXPECT_EQ(Resupply().GetTaskCount(), 0);
			// A refund is scaled by the upkeep factor, read here once the squad is gone, and cut
			// to whole points: three members cost 315, and a factor of 0.9 would return 283.
			const f32 factor = mission->GetUpkeepFactor(myGame->GetUnits().GetMaintenanceOfPlayer(myOwner));
			EXPECT_EQ(Points(), before - cost + (row.myRefundFlag ? s32(f32(cost) * factor) : 0));
		}
	}

	TEST_F(TVNG_ResupplySquadsManagerTest, ASquadRetiringForARoleChangeEndsItsOrderWithoutARefund)
	{
		Lose(1);
		ASSERT_TRUE(myGame->ResupplySquad(myOwner, u16(mySquad)));
		const s32 points = Points();
		// No step runs between this call and the checks, so the retirement itself has to end the
		// order.
		EXPECT_TRUE(myLeader->RetireForRoleChange(false));
		EXPECT_FALSE(IsBeingResupplied());
		EXPECT_EQ(Lines("ResupplyCanceled"), 1);
		EXPECT_EQ(Points(), points);
	}

	TEST_F(TVNG_ResupplySquadsManagerTest, ASecondOrderOrAnOrderThePlayerCannotPayChangesNothing)
	{
		Lose(1);
		const s32 before = Points();
		// -1 comes back both for an order that is placed and for one the player cannot pay, 0 for
		// a squad that already has one. The points and the event lines tell the first two apart.
		EXPECT_EQ(Resupply().ResupplySquad(mySquad, 0, false), -1);
		EXPECT_EQ(Resupply().ResupplySquad(mySquad, 0, false), 0);
		EXPECT_EQ(Points(), before - locMemberCost);
		EXPECT_EQ(Lines("ResupplyBegin"), 1);

		MakeMatch();
		Lose(2);
		(void)myOwner->ChangeAP(2 * locMemberCost - 1 - myOwner->GetCurrentAP());
		// Two members cost 210 and the owner has been left with 209, one point short.
		const s32 poor = Points();
		EXPECT_EQ(Resupply().ResupplySquad(mySquad, 0, false), -1);
		EXPECT_EQ(Resupply().GetTaskCount(), 0);
		EXPECT_EQ(Points(), poor);
		EXPECT_EQ(Lines("ResupplyBegin"), 0);
	}

	// An order saved before its drop drops after the load.
	TEST_F(TVNG_ResupplySquadsManagerTest, ASavedOrderDropsAfterTheLoad)
	{
		Lose(2);
		ASSERT_TRUE(myGame->ResupplySquad(myOwner, u16(mySquad)));
		Play(2.0f);
		const std::string path = SaveToFile();
		ASSERT_FALSE(path.empty()) << myLog.Joined();
		myGame.reset();
		// The load is opened before the game is made and finished only after the player is back in
		// slot 0.
		ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
		ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
		myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), 0, myTeams, -1.0f));
		myOwner = myLinePlayers.back().get();
		ASSERT_TRUE(myGame->AddPlayer(myOwner));
		ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
		ASSERT_EQ(Resupply().GetTaskCount(), 1);
		const TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask& task = *Resupply().GetTask(0);
		EXPECT_EQ(task.mySquadId, mySquad);
		EXPECT_EQ(task.myCost, 2 * locMemberCost);
		EXPECT_EQ(task.myUnitsToResupply.Count(), 2);
		EXPECT_TRUE(IsBeingResupplied());
		// The old leader went with the old match, so the pointer must not be used again.
		myLeader = nullptr;
		// 2 s of the 5 s delay passed before the save, so 3.5 s is enough only if the time already
		// waited was saved too.
		Play(3.5f);
		EXPECT_EQ(AliveInSquad(), 4);
		EXPECT_EQ(Lines("ResupplyFinished"), 1);
	}

	TEST_F(TVNG_ResupplySquadsManagerTest, SavedOrdersOutsideTheMatchAreRefused)
	{
		struct Row
		{
			s32 mySquad;
			s32 mySlot;
			bool myTakenFlag;
		};
		// The order of the rows matters: the second repeats the first and is refused because squad
		// 7 then has its order. The others fail on squad 0 and on slots 16 and -1.
		const Row rows[] = { { 7, 3, true }, { 7, 3, false }, { 0, 3, false }, { 8, 16, false }, { 9, -1, false } };
		for (const Row& row : rows)
		{
			PLCO_PersistentDynamicMember member("TVNG_ResupplySquadsManager::myResupplyTasks", u32(row.mySquad + 1));
			member.AddIntParameter("mySquadId", row.mySquad);
			member.AddIntParameter("myPlayerId", row.mySlot);
			myLog.Clear();
			EXPECT_EQ(Resupply().CreateDynamicMember(member), row.myTakenFlag) << row.mySquad << " " << row.mySlot;
			EXPECT_EQ(myLog.Contains("refused"), !row.myTakenFlag) << row.mySquad;
		}
		TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask task(11, 0);
		// A task checks its own saved units as well: a negative unit id is refused.
		PLCO_PersistentDynamicMember negative("TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask::myUnitsToResupply", 1);
		negative.AddIntParameter("myUnitToResupply", -4);
		EXPECT_FALSE(task.CreateDynamicMember(negative));
	}
}
