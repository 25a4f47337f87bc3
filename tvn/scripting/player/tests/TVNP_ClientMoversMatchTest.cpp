// The client movers in a hosted harbor match with the mission's client
// script: a helicopter flown by the game stands at the height the game
// flies it, turned by its heading, and tilts its model by the pitch and
// bank of its unit, eased frame by frame as the copter mover's rule gives
// (checked against the rule written out here from its description), the
// pitch and bank its unit frames bring (the game's look pitch and roll). The
// scout drone, driven by the server script's DroneMover, is presented by the
// client script's HarborMover on the springs that class asks for, its body
// where the server script put the unit, frame after frame. Units the view
// made before the client script started get their script movers when it
// starts.
#include "TVNP_ClientScript.h"
#include "TVNP_PythonMover.h"

#include "PLCO_RecordingPlayer.h"
#include "PLG_Game.h"
#include "PLG_MatchContext.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_Player.h"
#include "PLP_SpringManager.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_Pose.h"
#include "PLP_CopterMover.h"
#include "ScriptTestInterpreter.h"

#include <Python.h>

#include <cmath>
#include <memory>

namespace
{
	constexpr f32 locPi = 3.14159265f;
	constexpr f32 locTwoPi = 6.2831853f;

	// One frame's easing of an angle towards its target, as described: the
	// largest step aMaxStep; within pi / 10 the difference times 10 / pi
	// times aMaxStep, never past the target; further down than pi / 10 half
	// the difference when aMaxStep is larger than it.
	f32 locEase(f32 aCurrent, f32 aTarget, f32 aMaxStep)
	{
		f32 d = aTarget - aCurrent;
		while (d >= locPi)
			d -= locTwoPi;
		while (d < -locPi)
			d += locTwoPi;
		if (d == 0.0f)
			return aCurrent;
		const f32 slow = locPi / 10.0f;
		f32 step;
		if (d > 0.0f)
			step = std::fmin(d < slow ? d * 3.1830988f * aMaxStep : aMaxStep, d);
		else if (-d < slow)
			step = std::fmax(d * 3.1830988f * aMaxStep, d);
		else
			step = aMaxStep > -d ? d / 2.0f : -aMaxStep;
		f32 value = std::fmod(aCurrent + step, locTwoPi);
		return value < 0.0f ? value + locTwoPi : value;
	}
	// |a - b| the short way round.
	f32 locAngleApart(f32 anA, f32 aB)
	{
		const f32 d = std::fmod(std::fabs(anA - aB), locTwoPi);
		return std::fmin(d, locTwoPi - d);
	}
	// An angle of [0, 2 pi) as a signed one.
	f32 locSigned(f32 anAngle)
	{
		return anAngle >= locPi ? anAngle - locTwoPi : anAngle;
	}

	class TVNP_ClientMoversMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			// The units (and their script movers) go before the client
			// script, the script before the interpreter.
			if (myView)
				myView->GetUnitTable().DeleteAllUnits();
			myScript.Stop();
			std::unique_ptr<PL_CAI_BotContainer> noBots;
			std::unique_ptr<TVNO_BotOptions> noOptions;
			ReleaseViewAndMatch(myView, noBots, noOptions);
			myOwner.reset();
			PLP_HarborMatchTest::TearDown();
		}
		PLG_Unit* Spawn(PLG_Game& aGame, const char* aType, const QC_Vector3f& aPosition, const QC_Vector3f& aTarget)
		{
			const PLG_MatchContext::Scope entered(aGame);
			PLG_Unit::CreateArgs args;
			args.myOwner = aGame.GetPlayers().GetSlot(1);
			args.myType = myBuilder->GetUnitTypes()->GetUnitTypeByName(aType);
			args.myPosition = aPosition;
			args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
			PLG_Unit* unit = aGame.GetUnits().CreateUnit(args);
			EXPECT_NE(unit, nullptr) << aType << myLog.Joined();
			if (unit)
			{
				EXPECT_TRUE(unit->MoveToPosition(aTarget, 0.0f, 0.0f, false, PLG_Unit::NO_PATH_TYPE, true, aTarget)) << aType;
			}
			return unit;
		}

		std::unique_ptr<PLP_Player> myView;
		std::unique_ptr<PLCO_RecordingPlayer> myOwner;
		TVNP_ClientScript myScript;
	};
}

TEST_F(TVNP_ClientMoversMatchTest, TheCopterEasesIntoItsUnitsTiltAtTheGamesHeightAndTheScriptMoverCarriesTheDrone)
{
	PLG_Game* game = BuildHarborMatch(false);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
	myOwner = std::make_unique<PLCO_RecordingPlayer>(myBuilder->GetMission().GetPlayerTable(), 1, myBuilder->GetTeams(), -1.0f);
	ASSERT_TRUE(game->AddPlayer(myOwner.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myOwner.get()));
	ASSERT_TRUE(game->PlayerJoinTeam(myOwner.get(), 1, false, false));
	// The mission's client script, as the play modes start it.
	ASSERT_TRUE(myScript.Start(myBuilder->GetMission())) << myLog.Joined();
	ASSERT_EQ(PLP_Mover::ourScriptMoverFactory, &TVNP_PythonMover::Create) << myLog.Joined();

	// A helicopter sent across the harbor and back, and a drone sent along
	// the quay.
	PLG_Unit* gameCopter = Spawn(*game, "gullCopter", QC_Vector3f(400.0f, 0.0f, 600.0f), QC_Vector3f(520.0f, 0.0f, 700.0f));
	PLG_Unit* gameDrone = Spawn(*game, "duneDrone", QC_Vector3f(300.0f, 0.0f, 300.0f), QC_Vector3f(340.0f, 0.0f, 330.0f));
	ASSERT_TRUE(gameCopter && gameDrone);
	const u16 copterId = gameCopter->GetUnitId();
	const u16 droneId = gameDrone->GetUnitId();
	const PLP_UnitContainer& table = myView->GetUnitTable();
	PLP_Unit* copter = table.GetUnit(copterId);
	PLP_Unit* drone = table.GetUnit(droneId);
	ASSERT_TRUE(copter && drone) << myLog.Joined();
	auto* copterMover = dynamic_cast<PLP_CopterMover*>(copter->GetMover());
	auto* droneMover = dynamic_cast<TVNP_PythonMover*>(drone->GetMover());
	ASSERT_NE(copterMover, nullptr);
	ASSERT_NE(droneMover, nullptr) << myLog.Joined();
	PLP_SpringManager* springs = PLP_SpringManager::GetInstance();
	ASSERT_NE(springs, nullptr);
	// HarborMover put the drone on two axles of spring type 1.
	const PLP_SpringVehicle* vehicle = springs->GetVehicle(droneMover->GetSpringVehicle());
	ASSERT_NE(vehicle, nullptr);
	EXPECT_EQ(vehicle->myAxles, 2);
	EXPECT_EQ(springs->GetPoint(vehicle->myFirstPoint).myType, 1);
	PyObject* client = PyImport_ImportModule("client");
	ASSERT_NE(client, nullptr);
	PyObject* names = PyModule_GetDict(client);
	EXPECT_EQ(ScriptTest::Text(names, "(len(movers), movers[-1].springs, movers[-1].updates)"), "(1, True, 0)");

	// Forty seconds at 20 frames a second; the copter compared every frame.
	const f32 step = 0.05f;
	f32 pitch = 0.0f;
	f32 bank = 0.0f;
	f32 largestPitch = 0.0f;
	f32 largestBank = 0.0f;
	f32 highest = 0.0f;
	const QC_Vector3f droneStart = drone->myPosition;
	s32 frames = 0;
	for (s32 k = 1; k <= 800; ++k)
	{
		QI_Time::ourElapsedTime = step;
		QI_Time::ourCurrentTime = f32(k) * step;
		ASSERT_EQ(game->Update(), PLG_Game::GAME_RUNNING);
		if (k == 400)
		{
			const PLG_MatchContext::Scope entered(*game);
			const QC_Vector3f back(400.0f, 0.0f, 600.0f);
			EXPECT_TRUE(gameCopter->MoveToPosition(back, 0.0f, 0.0f, false, PLG_Unit::NO_PATH_TYPE, true, back));
		}
		ASSERT_EQ(table.GetUnit(copterId), copter);
		ASSERT_EQ(table.GetUnit(droneId), drone);
		// The step's unit frame brought the game's look pitch and roll: the
		// body's pitch and bank.
		ASSERT_EQ(copter->GetPitch(), gameCopter->myLookPitch);
		ASSERT_EQ(copter->GetBank(), gameCopter->myRoll);
		pitch = locEase(pitch, copter->GetPitch(), step * locPi);
		bank = locEase(bank, copter->GetBank(), step * locPi);
		myView->GetUnitTable().Update();
		springs->Update(step);
		++frames;
		SCOPED_TRACE(k);
		// The copter's model: where the game flies it, turned by its
		// heading, eased into its pitch and bank.
		const PLP_Pose& copterPose = copter->GetModelPose();
		const QC_Vector3f& flying = *gameCopter->GetPosition();
		ASSERT_EQ(copterPose.myPosition[0], flying.x);
		ASSERT_EQ(copterPose.myPosition[1], flying.y);
		ASSERT_EQ(copterPose.myPosition[2], flying.z);
		ASSERT_EQ(copterPose.myHeading, copter->myHeading);
		ASSERT_LT(locAngleApart(copterPose.myPitch, pitch), 1e-4f);
		ASSERT_LT(locAngleApart(copterPose.myBank, bank), 1e-4f);
		largestPitch = std::fmax(largestPitch, std::fabs(locSigned(copterPose.myPitch)));
		largestBank = std::fmax(largestBank, std::fabs(locSigned(copterPose.myBank)));
		highest = std::fmax(highest, flying.y);
		// The drone's body: where the server script moved the unit.
		const PLP_Pose& dronePose = drone->GetModelPose();
		const QC_Vector3f& driven = *gameDrone->GetPosition();
		ASSERT_EQ(dronePose.myPosition[0], driven.x);
		ASSERT_EQ(dronePose.myPosition[2], driven.z);
		ASSERT_EQ(dronePose.myHeading, drone->myHeading);
	}
	std::printf("copter: largest pitch %.4f, bank %.4f, highest %.1f; drone moved %.1f\n", largestPitch, largestBank, highest,
		(drone->myPosition - droneStart).Length());
	// The flight tilted the copter visibly, high above the water.
	EXPECT_GT(largestPitch, 0.05f);
	EXPECT_GT(largestBank, 0.01f);
	EXPECT_GT(highest, 10.0f);
	// The drone drove off and HarborMover stepped it every frame.
	EXPECT_GT((drone->myPosition - droneStart).Length(), 20.0f);
	EXPECT_EQ(ScriptTest::Text(names, "movers[-1].updates"), std::to_string(frames));

	// The drone goes; the HarborMover the client script keeps raises.
	{
		const PLG_MatchContext::Scope entered(*game);
		game->GetUnits().RemoveAllUnits();
	}
	EXPECT_EQ(table.GetUnit(droneId), nullptr);
	const std::string error = ScriptTest::Run(names, "movers[-1].UpdatePhysVehicle()\n");
	EXPECT_EQ(error, "RuntimeError: This MoverBase belongs to no mover.");
	Py_DECREF(client);
}

// A joined client or a replay starts the client script once the match has
// loaded: the units the host described before then are already there. Those
// whose type names a client script mover get it when the script starts; the
// others keep the movers they have.
TEST_F(TVNP_ClientMoversMatchTest, UnitsMadeBeforeTheClientScriptStartedGetTheirScriptMoversWhenItStarts)
{
	PLG_Game* game = BuildHarborMatch(false);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
	myOwner = std::make_unique<PLCO_RecordingPlayer>(myBuilder->GetMission().GetPlayerTable(), 1, myBuilder->GetTeams(), -1.0f);
	ASSERT_TRUE(game->AddPlayer(myOwner.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myOwner.get()));
	ASSERT_TRUE(game->PlayerJoinTeam(myOwner.get(), 1, false, false));
	ASSERT_EQ(PLP_Mover::ourScriptMoverFactory, nullptr);

	PLG_Unit* gameDrone = Spawn(*game, "duneDrone", QC_Vector3f(300.0f, 0.0f, 300.0f), QC_Vector3f(340.0f, 0.0f, 330.0f));
	PLG_Unit* gameCopter = Spawn(*game, "gullCopter", QC_Vector3f(400.0f, 0.0f, 600.0f), QC_Vector3f(520.0f, 0.0f, 700.0f));
	ASSERT_TRUE(gameDrone && gameCopter);
	const PLP_UnitContainer& table = myView->GetUnitTable();
	PLP_Unit* drone = table.GetUnit(gameDrone->GetUnitId());
	PLP_Unit* copter = table.GetUnit(gameCopter->GetUnitId());
	ASSERT_TRUE(drone && copter) << myLog.Joined();
	EXPECT_EQ(drone->GetMover(), nullptr) << "no client script yet";
	PLP_Mover* copterMover = copter->GetMover();
	ASSERT_NE(dynamic_cast<PLP_CopterMover*>(copterMover), nullptr);

	ASSERT_TRUE(myScript.Start(myBuilder->GetMission())) << myLog.Joined();
	auto* droneMover = dynamic_cast<TVNP_PythonMover*>(drone->GetMover());
	ASSERT_NE(droneMover, nullptr) << myLog.Joined();
	EXPECT_EQ(copter->GetMover(), copterMover) << "a unit's own mover stays";
	PyObject* client = PyImport_ImportModule("client");
	ASSERT_NE(client, nullptr);
	PyObject* names = PyModule_GetDict(client);
	EXPECT_EQ(ScriptTest::Text(names, "(len(movers), movers[-1].springs)"), "(1, True)");

	// It presents its unit from then on, as a unit made later would be.
	const QC_Vector3f droneStart = drone->myPosition;
	for (s32 k = 1; k <= 200; ++k)
	{
		QI_Time::ourElapsedTime = 0.05f;
		QI_Time::ourCurrentTime = f32(k) * 0.05f;
		ASSERT_EQ(game->Update(), PLG_Game::GAME_RUNNING);
		myView->GetUnitTable().Update();
	}
	EXPECT_GT((drone->myPosition - droneStart).Length(), 5.0f);
	EXPECT_EQ(ScriptTest::Text(names, "movers[-1].updates"), "200");
	Py_DECREF(client);
}
