// The transport part on the demo harbor: the pier squad boards the tide
// runner through the meeting point, rides and leaves fanned out behind it;
// admission, the load's deadline, a dying transport and a saved transport
// with passengers.
#include "PLG_Container.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentStateDump.h"
#include "PLCO_UnitType.h"
#include "PLG_Mover.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "TVNG_Python.h"
#include "TVNO_NullDebugRenderer.h"

#include "PLG_HarborMatchTest.h"
#include "TVNG_RecordingScriptHost.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Open ground south of the harbor basin.
	const QC_Vector3f locContainerSquadPlace(300.0f, 0.0f, 300.0f);
	const QC_Vector3f locTransportPlace(330.0f, 0.0f, 300.0f);
	const QC_Vector3f locDrive(360.0f, 0.0f, 380.0f);
	// Steps of 0.25 s a load or a drive may take.
	constexpr s32 locMaxSteps = 400;

	f32 locContainerFlatDistance(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return std::sqrt((aA.x - aB.x) * (aA.x - aB.x) + (aA.z - aB.z) * (aA.z - aB.z));
	}

	// Notes the start colour of every line of two colours.
	class LineDrawer : public TVNO_NullDebugRenderer
	{
	public:
		void DrawLine(const QC_Vector3f&, const QC_Vector3f&, float, u32 aStartColour, u32 anEndColour, bool) override
		{
			EXPECT_EQ(anEndColour, 0x88FF8800u);
			myColours.push_back(aStartColour);
		}
		std::vector<u32> myColours;
	};

	class PLG_ContainerTest : public PLG_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			TVNG_Python::ourInstance = nullptr;
			PLG_HarborMatchTest::TearDown();
		}

		// The tide runner and a pier squad (the sergeant and its three men)
		// of the slots given.
		bool MakeTransportAndSquad(u32 aSquadSlot = 1)
		{
			myTransport = Spawn("tideRunner", locTransportPlace);
			PLG_Unit* leader = Spawn("pierSquad", locContainerSquadPlace, aSquadSlot);
			if (!myTransport || !leader)
				return false;
			mySquadId = leader->GetSquadId();
			(void)mySquad.Init(4, 4);
			(void)myGame->GetUnits().GetUnitsInSquad(mySquad, mySquadId);
			myContainer = PLG_Container::Of(*myTransport);
			return myContainer && mySquad.Count() == 4;
		}

		s32 Passengers() const
		{
			QC_GrowingArray<PLG_Unit*> passengers;
			myContainer->GetPassengers(passengers);
			return passengers.Count();
		}

		// Steps until aDone holds; false when it never does.
		template <typename Done>
		bool StepUntil(Done aDone)
		{
			for (s32 i = 0; i < locMaxSteps; ++i)
			{
				if (aDone())
					return true;
				if (Step() != 0)
					return false;
			}
			return aDone();
		}

		PLG_Unit* myTransport = nullptr;
		PLG_Container* myContainer = nullptr;
		s32 mySquadId = 0;
		QC_GrowingArray<PLG_Unit*> mySquad;
	};
}

TEST_F(PLG_ContainerTest, ASquadBoardsAtTheMeetingPointRidesAndLeavesFannedOutBehindTheTransport)
{
	RecordingScriptHost script;
	TVNG_Python::ourInstance = &script;
	ASSERT_TRUE(MakeTransportAndSquad()) << myLog.Joined();
	PLCO_IPlayer* owner = myLinePlayers[0].get();
	ASSERT_TRUE(myGame->ContainerLoad(owner, myTransport->GetUnitId(), u16(mySquadId), false)) << myLog.Joined();
	EXPECT_EQ(CountLinesWith("ContainerWillLoad(" + std::to_string(myTransport->GetUnitId()) + ", " + std::to_string(mySquadId)), 1);
	QC_GrowingArray<PLG_Unit*> targets;
	myContainer->GetLoadTargets(targets);
	EXPECT_EQ(targets.Count(), 4);
	EXPECT_GT(myContainer->GetMeetingDistance(), 0.0f);
	// The debug view joins the transport and each boarder: two marks and a
	// line each, from yellow to orange.
	LineDrawer drawer;
	TVNO_DebugRenderer::SetCurrent(&drawer);
	myContainer->DebugDraw();
	TVNO_DebugRenderer::SetCurrent(nullptr);
	EXPECT_EQ(drawer.myColours, std::vector<u32>(12, 0x88FFFF00u));

	ASSERT_TRUE(StepUntil([&] { return Passengers() == 4; })) << myLog.Joined();
	EXPECT_TRUE(myContainer->IsFull());
	for (const PLG_Unit* unit : mySquad)
	{
		EXPECT_TRUE(unit->IsInsideContainer());
		EXPECT_GT(unit->GetIgnoreLineTestsCount(), 0);
	}
	s32 entries = 0;
	for (const std::string& call : script.myEvents)
		entries += call.rfind("OnUnitEnterContainer", 0) == 0 ? 1 : 0;
	EXPECT_EQ(entries, 4);
	// The last boarder gone, the load's flags clear.
	Step();
	EXPECT_FALSE(myContainer->IsSquadFollowing());
	EXPECT_FALSE(myContainer->IsLoadingStarted());

	// The passengers ride along.
	ASSERT_TRUE(myGame->MoveToPosition(owner, myTransport->GetUnitId(), locDrive.x, 0.0f, locDrive.z, 100.0f, 0.0f, false, 0)) << myLog.Joined();
	ASSERT_TRUE(StepUntil([&] { return !PLG_Mover::Of(*myTransport)->IsMoving(); })) << myLog.Joined();
	EXPECT_LT(locContainerFlatDistance(*myTransport->GetPosition(), locDrive), 10.0f);
	for (const PLG_Unit* unit : mySquad)
	{
		EXPECT_EQ(unit->GetPosition()->x, myTransport->GetPosition()->x);
		EXPECT_EQ(unit->GetPosition()->z, myTransport->GetPosition()->z);
		EXPECT_FLOAT_EQ(unit->GetBodyHeading(), myTransport->GetBodyHeading());
	}

	ASSERT_TRUE(myGame->ContainerUnloadAll(owner, myTransport->GetUnitId(), false)) << myLog.Joined();
	EXPECT_EQ(Passengers(), 0);
	// Behind the transport: from its left side round its back, each on its
	// own spot next to the transport.
	const QC_Vector3f& at = *myTransport->GetPosition();
	const QC_Vector3f forward(std::sin(myTransport->GetBodyHeading()), 0.0f, std::cos(myTransport->GetBodyHeading()));
	for (s32 i = 0; i < mySquad.Count(); ++i)
	{
		const PLG_Unit& unit = *mySquad[i];
		EXPECT_FALSE(unit.IsInsideContainer());
		EXPECT_EQ(unit.GetIgnoreLineTestsCount(), 0);
		const QC_Vector3f away = *unit.GetPosition() - at;
		EXPECT_LT(away.x * forward.x + away.z * forward.z, 1.0f) << i;
		EXPECT_LT(locContainerFlatDistance(*unit.GetPosition(), at), 20.0f) << i;
		for (s32 k = 0; k < i; ++k)
			EXPECT_GT(locContainerFlatDistance(*unit.GetPosition(), *mySquad[k]->GetPosition()), 1.0f) << i << " " << k;
	}
	s32 exits = 0;
	for (const std::string& call : script.myEvents)
		exits += call.rfind("OnUnitExitContainer", 0) == 0 ? 1 : 0;
	EXPECT_EQ(exits, 4);
}

// With capacity 4 and no slot file the i-th passenger leaves at -45 i
// degrees from the point beside the transport: round its back.
TEST_F(PLG_ContainerTest, ExitPositionsFanOutOverAHalfCircleBehindTheTransport)
{
	ASSERT_TRUE(MakeTransportAndSquad()) << myLog.Joined();
	myTransport->SetBodyHeading(0.0f);
	PLG_Unit& rifle = *mySquad[1];
	const f32 reach = myTransport->GetType()->GetRadius() + rifle.GetType()->GetRadius() + 3.0f;
	const f32 half = std::sqrt(0.5f) * reach;
	struct Case
	{
		s32 myIndex;
		f32 myX;
		f32 myZ;
	};
	const Case cases[] = {{0, -reach, 0.0f}, {1, -half, -half}, {2, 0.0f, -reach}, {3, half, -half}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myIndex);
		QC_Vector3f exit;
		ASSERT_TRUE(myContainer->FindExitPosition(rifle, c.myIndex, false, exit));
		EXPECT_NEAR(exit.x - myTransport->GetPosition()->x, c.myX, 1e-3f);
		EXPECT_NEAR(exit.z - myTransport->GetPosition()->z, c.myZ, 1e-3f);
	}
}

TEST_F(PLG_ContainerTest, OnlyASquadOfTheContainersTypeNotRidingElsewhereBoardsAnEmptyContainer)
{
	ASSERT_TRUE(MakeTransportAndSquad()) << myLog.Joined();
	PLG_Unit* other = Spawn("tideRunner", QC_Vector3f(300.0f, 0.0f, 340.0f));
	PLG_Unit* secondLeader = Spawn("pierSquad", QC_Vector3f(280.0f, 0.0f, 320.0f));
	PLG_Unit* tank = Spawn("breakwaterTank", QC_Vector3f(360.0f, 0.0f, 320.0f));
	ASSERT_TRUE(other && secondLeader && tank) << myLog.Joined();
	PLG_Container& second = *PLG_Container::Of(*other);

	// A unit that cannot ride is refused.
	EXPECT_FALSE(myContainer->CanLoad(*tank));
	EXPECT_TRUE(myContainer->CanLoad(*mySquad[0]));
	ASSERT_TRUE(myContainer->Load(mySquadId, true));
	EXPECT_EQ(Passengers(), 4);
	// Full, and not empty: no second squad, and no unit of the first squad
	// boards another container.
	EXPECT_FALSE(myContainer->Load(secondLeader->GetSquadId(), true));
	EXPECT_FALSE(myContainer->CanLoad(*secondLeader));
	EXPECT_FALSE(second.CanLoad(*mySquad[2]));
	EXPECT_TRUE(second.CanLoad(*secondLeader));

	// One out: still not empty, so still no second squad.
	ASSERT_TRUE(myContainer->Unload(mySquad[3], false)) << myLog.Joined();
	EXPECT_FALSE(myContainer->IsFull());
	EXPECT_FALSE(myContainer->Load(secondLeader->GetSquadId(), true));
	EXPECT_FALSE(myContainer->Unload(mySquad[3], false));
}

TEST_F(PLG_ContainerTest, ALoadPastItsDeadlineStopsTheBoardersAndPutsBackWhoEntered)
{
	ASSERT_TRUE(MakeTransportAndSquad()) << myLog.Joined();
	ASSERT_TRUE(myContainer->Load(mySquadId, false)) << myLog.Joined();
	const f32 deadline = myContainer->GetLoadDeadline();
	EXPECT_FLOAT_EQ(deadline, QI_Time::ourCurrentTime + 100.0f);
	ASSERT_TRUE(StepUntil([&] { return Passengers() > 0; })) << myLog.Joined();
	ASSERT_GT(myContainer->GetEntryPositions().Count(), 0);
	const QC_Vector3f firstEntry = myContainer->GetEntryPositions()[0];
	QC_GrowingArray<PLG_Unit*> inside;
	myContainer->GetPassengers(inside);
	QC_GrowingArray<PLG_Unit*> waiting;
	myContainer->GetLoadTargets(waiting);
	if (waiting.Count() == 0)
		GTEST_SKIP() << "the whole squad entered in one step";

	// At the deadline the load goes on; just past it, it ends.
	QI_Time::ourCurrentTime = deadline - 0.25f;
	ASSERT_EQ(Step(), 0);
	myContainer->GetLoadTargets(waiting);
	ASSERT_GT(waiting.Count() + Passengers(), 0);
	QI_Time::ourCurrentTime = deadline + 0.001f - 0.25f;
	myContainer->GetPassengers(inside);
	ASSERT_EQ(Step(), 0);
	EXPECT_EQ(Passengers(), 0);
	myContainer->GetLoadTargets(waiting);
	EXPECT_EQ(waiting.Count(), 0);
	EXPECT_FALSE(myContainer->IsSquadFollowing());
	for (const PLG_Unit* unit : mySquad)
		EXPECT_FALSE(unit->IsInsideContainer());
	ASSERT_GT(inside.Count(), 0);
	EXPECT_EQ(inside[0]->GetPosition()->x, firstEntry.x);
	EXPECT_EQ(inside[0]->GetPosition()->z, firstEntry.z);
}

// A dying transport: passengers of its owner die with it; those of another
// player get out alive.
TEST_F(PLG_ContainerTest, KillingTheTransportKillsThePassengersOfItsOwnerOnly)
{
	struct Case
	{
		u32 mySquadSlot;
		bool myDeadFlag;
	};
	const Case cases[] = {{1, true}, {2, false}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.mySquadSlot);
		ASSERT_TRUE(MakeMatch(false));
		ASSERT_TRUE(MakeTransportAndSquad(c.mySquadSlot)) << myLog.Joined();
		ASSERT_TRUE(myContainer->Load(mySquadId, true));
		ASSERT_EQ(Passengers(), 4);
		myTransport->Kill(PLG_Unit::NO_UNIT, QC_Vector3f(0.0f, 0.0f, 1.0f), nullptr);
		for (const PLG_Unit* unit : mySquad)
		{
			EXPECT_EQ(unit->GetLifeState() != PLG_Unit::ALIVE, c.myDeadFlag);
			EXPECT_EQ(unit->IsInsideContainer(), c.myDeadFlag);
		}
		if (!c.myDeadFlag)
		{
			EXPECT_EQ(Passengers(), 0);
		}
	}
}

TEST_F(PLG_ContainerTest, ASavedTransportKeepsItsPassengersAndRefusesADamagedSeatMap)
{
	ASSERT_TRUE(MakeTransportAndSquad()) << myLog.Joined();
	ASSERT_TRUE(myContainer->Load(mySquadId, true));
	const u16 transportId = myTransport->GetUnitId();
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const std::string bytes = TestTempFolder::Read(path);

	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, PLCO_PersistentStateDump::Lines()), std::vector<std::string>());
	PLG_Unit* transport = myGame->GetUnits().GetUnit(transportId);
	ASSERT_NE(transport, nullptr);
	myContainer = PLG_Container::Of(*transport);
	ASSERT_NE(myContainer, nullptr);
	EXPECT_EQ(Passengers(), 4);
	EXPECT_EQ(myContainer->GetGameOwnerSlot(), 1);
	QC_GrowingArray<PLG_Unit*> passengers;
	myContainer->GetPassengers(passengers);
	for (const PLG_Unit* unit : passengers)
		EXPECT_TRUE(unit->IsInsideContainer());

	// The free seat map (20 times -1) is the one run of 80 bytes 0xff that
	// follows its name: a seat given to unit 4096 is refused.
	const std::string name = "myUnitSlotDoorMapping";
	const size_t at = bytes.find(std::string(80, '\xff'), bytes.find(name));
	ASSERT_NE(at, std::string::npos);
	std::string damaged = bytes;
	damaged.replace(at, 4, std::string("\x00\x10\x00\x00", 4));
	TestTempFolder::Write(path, damaged);
	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad());
	EXPECT_EQ(myLog.CountContaining("PLG_Container::PLG_Container(): unit " + std::to_string(transportId) + ": saved seat map out of range, refused"), 1)
		<< myLog.Joined();
}

// Seats from a slot file: each passenger takes the first free one and
// leaves from it; a short file is dropped, a capacity beyond the seat map
// refused.
TEST_F(PLG_ContainerTest, PassengersTakeTheSeatsOfTheSlotFileInOrderAndLeaveFromThem)
{
	ASSERT_TRUE(MakeTransportAndSquad()) << myLog.Joined();
	struct Case
	{
		const char* myFile;
		u32 myCapacity;
		bool myMadeFlag;
		bool mySeatsFlag;
		const char* myError;
	};
	const Case cases[] = {
		{"seats4.slt", 4, true, true, nullptr},
		{"seats21.slt", 20, true, true, nullptr},
		{"seats2.slt", 4, true, false, "PLG_Container::PLG_Container(): Illegal slot file: "},
		{"missing.slt", 4, true, false, "PLG_Container::PLG_Container(): Failed to load slot file "},
		{"seats21.slt", 21, false, false, "capacity 21 with slot file "},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.myFile) + " " + std::to_string(c.myCapacity));
		const std::string file = std::string(TVN_SLOT_FIXTURES) + "/" + c.myFile;
		PLG_Container::Settings settings;
		settings.myCapacity = c.myCapacity;
		settings.mySlotFile = file.c_str();
		const s32 errors = c.myError ? myLog.CountContaining(c.myError) : 0;
		std::unique_ptr<PLG_Container> seats(PLG_Container::CreateWith(*myTransport, 0, settings));
		EXPECT_EQ(seats != nullptr, c.myMadeFlag);
		if (c.myError)
		{
			EXPECT_EQ(myLog.CountContaining(c.myError), errors + 1) << myLog.Joined();
		}
		if (!seats)
			continue;
		EXPECT_EQ(seats->HasSlotFile(), c.mySeatsFlag);
		if (!c.mySeatsFlag)
			continue;
		myTransport->SetBodyHeading(0.0f);
		ASSERT_TRUE(seats->Load(mySquadId, true));
		for (s32 i = 0; i < mySquad.Count(); ++i)
			EXPECT_EQ(seats->GetSeatOf(*mySquad[i]), i);
		// The first seat of the four-seat file: (1, 0.5, -2) in the frame.
		PLG_Unit& first = *mySquad[0];
		QC_Vector3f exit;
		(void)seats->FindExitPosition(first, 0, false, exit);
		if (c.myCapacity == 4)
		{
			EXPECT_FLOAT_EQ(exit.x, myTransport->GetPosition()->x + 1.0f);
			EXPECT_FLOAT_EQ(exit.z, myTransport->GetPosition()->z - 2.0f);
		}
		ASSERT_TRUE(seats->Unload(&first, false)) << myLog.Joined();
		EXPECT_EQ(seats->GetSeatOf(first), -1);
		// The seat is free again for the next to enter.
		seats->Enter(first);
		EXPECT_EQ(seats->GetSeatOf(first), 0);
		ASSERT_TRUE(seats->UnloadAll()) << myLog.Joined();
	}
}
