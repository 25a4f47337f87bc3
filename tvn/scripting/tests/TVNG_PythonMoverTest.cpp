// The script-driven mover with script classes made in the test: the four
// methods get their arguments and move the mover, a class missing methods
// still makes a mover whose missing methods are never called, a failing or
// missing Stop answers the current position, and a missing class makes no
// mover. A MoverBase class reads and writes the mover's state through the
// type (live views, refusals, an instance kept after its mover went) and
// drives a unit of the harbor match to the point ordered.
#include "ScriptTestInterpreter.h"

#include "TVNG_PythonC.h"
#include "TVNG_PythonMover.h"

#include "LogCapture.h"
#include "PLG_GameTestSupport.h"
#include "PLG_Mover.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	// Drives TVNG_PythonMover with Python classes written as text into a module. The fixture
	// starts the interpreter and defines the module, and each test then creates a mover by class
	// name, calls it from C++ and checks the result through the script instance's attributes or
	// the captured log. The movers here are locals of the tests, so they are gone before TearDown
	// shuts the interpreter down. A second fixture repeats the setup inside a match, where the
	// game holds the mover and has to be released before the interpreter stops.
	class TVNG_PythonMoverTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Must come before DefineModule: the source below is run at once and imports MoverBase
			// from tvn.game.
			ScriptTest::StartWithGame();
			// A module "movers" with the test's classes.
			const char* source =
				"class Walker:\n"
				"    def __init__(self, data, start):\n"
				"        self.position = start\n"
				"        self.calls = []\n"
				"    def NewMoveOrder(self, destination, waypoint, speed, backwards):\n"
				"        self.calls.append(('order', destination.X, waypoint.Z, speed, backwards))\n"
				"    def Stop(self):\n"
				"        return self.position\n"
				"    def UpdatePositionState(self, dt):\n"
				"        self.calls.append(('position', dt))\n"
				"    def UpdateHeadingState(self, dt):\n"
				"        self.calls.append(('heading', dt))\n"
				"class NoStop:\n"
				"    def __init__(self, data, start):\n"
				"        pass\n"
				"    def NewMoveOrder(self, destination, waypoint, speed, backwards):\n"
				"        pass\n"
				"    def UpdatePositionState(self, dt):\n"
				"        pass\n"
				"    def UpdateHeadingState(self, dt):\n"
				"        pass\n"
				"class BadStop(NoStop):\n"
				"    def Stop(self):\n"
				"        raise RuntimeError('no')\n"
				"class Broken:\n"
				"    def __init__(self, data, start):\n"
				"        raise RuntimeError('broken')\n"
				"from tvn.game import MoverBase\n"
				"class Based(MoverBase, NoStop):\n"
				"    def Stop(self):\n"
				"        return self.GetPosition()\n";
			// DefineModule answers the error text, so an empty string means that the whole source
			// ran. A failure here is fatal and gtest then skips the test body.
			ASSERT_EQ(ScriptTest::DefineModule("movers", source), "");
		}
		void TearDown() override { TVNO_PythonC::Shutdown(); }

		// Only the planar start is given; the height is 0 and the other arguments keep their
		// defaults.
		static PLG_AbstractUnitMover::Args At(f32 aX, f32 aZ)
		{
			PLG_AbstractUnitMover::Args args;
			args.myPosition = QC_Vector3f(aX, 0.0f, aZ);
			return args;
		}

		std::string Joined() const
		{
			std::string text;
			for (const std::string& line : myLog.Lines())
				text += line + "\n";
			return text;
		}

		LogCapture myLog;
	};
}

TEST_F(TVNG_PythonMoverTest, TheScriptGetsTheOrderAndTheStepsAndArrivalIsThePlanarTest)
{
	// The null is the mover's data. Walker keeps its second argument, the start (5, 0, 6), and its
	// Stop hands that back at the end of the test.
	std::unique_ptr<TVNG_PythonMover> mover(TVNG_PythonMover::Create(nullptr, At(5.0f, 6.0f), "movers", "Walker"));
	ASSERT_NE(mover, nullptr) << Joined();
	// The script records X of the destination and Z of the waypoint, 1.0 and 4.0. All four
	// coordinates differ, so swapped vectors or components would show in the list.
	mover->NewMoveOrder(QC_Vector3f(1.0f, 0.0f, 2.0f), QC_Vector3f(3.0f, 0.0f, 4.0f), 7.0f, true);
	// The script moves nothing: the unit stands within 2 of the destination
	// set by the handler and has arrived.
	mover->SetDestination(QC_Vector3f(6.0f, 0.0f, 7.0f));
	// From (5, 6) to (6, 7) is about 1.41, which is below the limit of 2.
	EXPECT_TRUE(mover->HasArrived());
	// Now about 45 away, so the two updates below run on a mover that has not arrived.
	mover->SetDestination(QC_Vector3f(50.0f, 0.0f, 7.0f));
	// While the forced turn is set, Update calls the script's heading method and not its position
	// method; once it is cleared the choice is reversed. The different steps 0.5 and 0.25 show
	// which update made which call.
	mover->SetForceTurn(true);
	(void)mover->Update(0.5f, nullptr);
	mover->SetForceTurn(false);
	(void)mover->Update(0.25f, nullptr);
	PyObject* calls = PyObject_GetAttrString(mover->GetScriptInstance(), "calls");
	ASSERT_NE(calls, nullptr);
	PyObject* text = PyObject_Repr(calls);
	// Comparing the whole list checks the order and the number of calls as well as their
	// arguments. The UTF-8 buffer belongs to the string object, so the reference is dropped only
	// after the comparison.
	EXPECT_STREQ(PyUnicode_AsUTF8(text), "[('order', 1.0, 4.0, 7.0, True), ('heading', 0.5), ('position', 0.25)]");
	Py_DECREF(text);
	Py_DECREF(calls);
	const QC_Vector3f stop = mover->Stop();
	EXPECT_EQ(stop, QC_Vector3f(5.0f, 0.0f, 6.0f));
}

TEST_F(TVNG_PythonMoverTest, AMissingOrFailingStopAnswersThePositionAndAMissingClassMakesNoMover)
{
	// One script class, whether Create must give a mover for it, and a text the log must hold by
	// the end of the case.
	struct Case
	{
		const char* myClass;
		bool myMoverFlag;
		const char* myLogText;
	};
	// NoStop lacks just Stop, BadStop inherits the rest and raises in Stop, Broken raises in its
	// constructor, and Nowhere is not defined in the module at all.
	const Case cases[] = {
		{"NoStop", true, "is missing the mandatory >>Stop<< method"},
		{"BadStop", true, "RuntimeError"},
		{"Broken", false, "broken"},
		{"Nowhere", false, "Nowhere"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myClass);
		// Without this, a message left by an earlier class could satisfy the check of a later one.
		myLog.Clear();
		std::unique_ptr<TVNG_PythonMover> mover(TVNG_PythonMover::Create(nullptr, At(8.0f, 9.0f), "movers", c.myClass));
		ASSERT_EQ(mover != nullptr, c.myMoverFlag) << Joined();
		if (mover)
		{
			// The point ordered is 32 away, but the movement methods of both classes do nothing.
			// The position therefore stays at the start (8, 0, 9), which is what the fallback of
			// Stop must answer.
			mover->NewMoveOrder(QC_Vector3f(40.0f, 0.0f, 9.0f), QC_Vector3f(40.0f, 0.0f, 9.0f), 3.0f, false);
			(void)mover->Update(0.1f, nullptr);
			EXPECT_EQ(mover->Stop(), QC_Vector3f(8.0f, 0.0f, 9.0f));
		}
		// Checked last because the error of BadStop is raised only when Stop is called.
		EXPECT_NE(Joined().find(c.myLogText), std::string::npos) << Joined();
	}
}

TEST_F(TVNG_PythonMoverTest, MoverBaseReadsAndWritesTheMoversStateAndRefusesWhatItMust)
{
	std::unique_ptr<TVNG_PythonMover> mover(TVNG_PythonMover::Create(nullptr, At(5.0f, 6.0f), "movers", "Based"));
	ASSERT_NE(mover, nullptr) << Joined();
	// The height 3 is there for the checks below, which read it back through Destination and
	// GetCurrentWaypoint.
	mover->SetDestination(QC_Vector3f(10.0f, 3.0f, 20.0f));
	PyObject* globals = ScriptTest::NewCheckingNamespace();
	// The dictionary takes its own reference, which keeps the script instance alive after the
	// mover is destroyed below.
	PyDict_SetItemString(globals, "mover", mover->GetScriptInstance());
	struct Case
	{
		const char* myCode;
		const char* myError;
	};
	// The cases run in order on one mover and build on each other: the tuple sets the position to
	// (1, 2, 3), then adding 4 through the view makes X 5. They also pin where attribute and
	// method differ: the CurrentWaypoint attribute reads height 0 while GetCurrentWaypoint answers
	// 3, and SetMoveBackwardsFlag takes the 1 that the attribute refuses.
	const Case cases[] = {
		// A component written through the view changes the stored value.
		{"d = mover.Destination\nd.X = 12.0\ncheck(mover.GetDestination().X == 12.0 and d.Y == 3.0)", ""},
		{"mover.Destination = 1.0", "TypeError: The Mover destination must be a Vector3"},
		{"check(mover.CurrentWaypoint.Y == 0.0 and mover.GetCurrentWaypoint().Y == 3.0)", ""},
		{"mover.MoveBackwardsFlag = 1", "TypeError: MoveBackwardsFlag is a bool"},
		{"check(mover.SetMoveBackwardsFlag(1) is True and mover.MoveBackwardsFlag is True)", ""},
		{"mover.Position = (1.0, 2.0, 3.0)\ncheck(mover.GetPosition().Z == 3.0)", ""},
		{"mover.Position = 'here'", "TypeError: A mover position must be either a Vector3 or a tuple with 3 floats"},
		{"mover.Position.X += 4.0\ncheck(mover.GetPosition().X == 5.0)", ""},
		{"mover.Velocity = Vector3(1, 0, 0)\ncheck(mover.Velocity.X == 1.0)", ""},
		{"mover.SetVelocity((1, 0, 0))", "TypeError: The mover velocity must be a Vector3"},
		{"mover.Heading = 1", "TypeError: Mover heading should be a float"},
		{"mover.Heading = 0.5\nmover.DesiredSpeed = 3.0\ncheck(mover.GetHeading() == 0.5 and mover.GetDesiredSpeed() == 3.0)", ""},
		{"check(not mover.IsMoving() and not mover.IsBrake() and mover.GetMaxSpeed() == 0.0)", ""},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myCode);
		EXPECT_EQ(ScriptTest::Run(globals, c.myCode), c.myError);
	}
	// Read from C++ to show that the script's writes reached the mover itself and not a copy held
	// in Python.
	EXPECT_EQ(mover->GetPosition(), QC_Vector3f(5.0f, 2.0f, 3.0f));
	EXPECT_TRUE(mover->GetMoveBackwardsFlag());
	// A view and the object kept after the mover went raise.
	ASSERT_EQ(ScriptTest::Run(globals, "kept = mover.Position"), "");
	// Destroys the C++ mover while the namespace still holds its script instance and a position
	// view; each must notice that and raise.
	mover.reset();
	EXPECT_EQ(ScriptTest::Run(globals, "kept.X"), "RuntimeError: This MoverBase belongs to no mover.");
	EXPECT_EQ(ScriptTest::Run(globals, "mover.GetHeading()"), "RuntimeError: This MoverBase belongs to no mover.");
	Py_DECREF(globals);
}

namespace
{
	// The harbor match with the demo's script-driven drone (its mover class
	// is "DroneMover" of the module "server"): the test's class drives the
	// drone straight to the waypoints at its desired speed.
	class TVNG_PythonMoverGameTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			// A fatal assertion returns only from the function it stands in, so a failed base
			// SetUp would otherwise run on into the code below.
			if (HasFatalFailure())
				return;
			ScriptTest::StartWithGame();
			if (HasFatalFailure())
				return;
			// UpdatePositionState caps each step at the remaining distance, so it cannot
			// overshoot: at speed 8 and dt 0.25 the step is 2, or 1 when only 1 is left. The early
			// return at distance 0 avoids a division by zero. Position is a live view, so adding
			// to X and Z moves the unit. The modulo keeps the heading from 0 up to two pi: due
			// negative X gives minus half pi, stored as one and a half pi.
			const char* source =
				"import math\n"
				"from tvn.game import MoverBase\n"
				"from tvn.common.math import Vector3\n"
				"class DroneMover(MoverBase):\n"
				"    def __init__(self, data, start):\n"
				"        self.orders = 0\n"
				"    def NewMoveOrder(self, destination, waypoint, speed, backwards):\n"
				"        self.orders += 1\n"
				"        self.Destination = destination\n"
				"        self.CurrentWaypoint = waypoint\n"
				"        self.DesiredSpeed = speed if speed > 0.0 else self.GetMaxSpeed()\n"
				"    def Stop(self):\n"
				"        self.CurrentSpeed = 0.0\n"
				"        self.Velocity = Vector3(0.0, 0.0, 0.0)\n"
				"        return self.GetPosition()\n"
				"    def UpdatePositionState(self, dt):\n"
				"        position = self.Position\n"
				"        waypoint = self.CurrentWaypoint\n"
				"        dx = waypoint.X - position.X\n"
				"        dz = waypoint.Z - position.Z\n"
				"        distance = math.sqrt(dx * dx + dz * dz)\n"
				"        step = min(distance, self.DesiredSpeed * dt)\n"
				"        if distance <= 0.0:\n"
				"            return\n"
				"        position.X += dx / distance * step\n"
				"        position.Z += dz / distance * step\n"
				"        self.CurrentSpeed = step / dt\n"
				"        self.Heading = math.atan2(dx, dz) % (2.0 * math.pi)\n"
				"    def UpdateHeadingState(self, dt):\n"
				"        self.Heading = self.GetDesiredHeading()\n";
			// The module has to exist before the drone is made, since the drone's mover looks its
			// class up there.
			ASSERT_EQ(ScriptTest::DefineModule("server", source), "");
			LoadUnitTypes();
			LoadHarborMap();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			// The script instances go with the game, while the interpreter runs.
			ReleaseHarborMap();
			TVNO_PythonC::Shutdown();
			PLG_GameTest::TearDown();
		}
	};
}

TEST_F(TVNG_PythonMoverGameTest, AScriptedMoverDrivesAUnitToThePointOrdered)
{
	PLG_RecordingPlayer& owner = JoinInTeam(1, 2);
	PLG_Unit* drone = MakeUnitAt("duneDrone", 1, 300.0f);
	ASSERT_NE(drone, nullptr);
	const PLG_Mover* mover = PLG_Mover::Of(*drone);
	ASSERT_NE(mover, nullptr) << myLog.Joined();
	// Proves that the unit is driven by the script kind; another mover could also reach the point
	// and let the test pass.
	const TVNG_PythonMover* unitMover = dynamic_cast<const TVNG_PythonMover*>(mover->GetMovementHandler().GetUnitMover());
	ASSERT_NE(unitMover, nullptr) << myLog.Joined();
	// Drops what was sent before the order, so the lines searched below belong to this move.
	owner.myLines.clear();
	ASSERT_TRUE(myGame->MoveToPosition(&owner, drone->GetUnitId(), 330.0f, 0.0f, 320.0f, 100.0f, 0.0f, false, 0)) << myLog.Joined();
	// 80 steps of 0.25 give the drone 20 of match time to arrive and stop.
	for (s32 step = 0; step < 80; ++step)
		ASSERT_EQ(Step(0.25f), 0) << myLog.Joined();
	// At least one order is asked for, not exactly one. If the attribute is missing, PyLong_AsLong
	// answers -1 for the null and the check fails, and Py_XDECREF accepts the null.
	PyObject* orders = PyObject_GetAttrString(unitMover->GetScriptInstance(), "orders");
	EXPECT_GE(PyLong_AsLong(orders), 1);
	Py_XDECREF(orders);
	const QC_Vector3f& position = *drone->GetPosition();
	// The script heads for exact waypoints, but a unit counts as arrived within 2, so the same
	// distance is allowed on each axis.
	EXPECT_NEAR(position.x, 330.0f, 2.0f) << myLog.Joined();
	EXPECT_NEAR(position.z, 320.0f, 2.0f);
	std::string moving;
	bool stoppedFlag = false;
	const std::string id = std::to_string(drone->GetUnitId());
	for (const std::string& line : owner.myLines)
	{
		// The comma after the id keeps unit 1 from matching a line of unit 12; the closing bracket
		// does the same for UnitStopped.
		if (moving.empty() && line.find("MoverIsMoving(" + id + ",") != std::string::npos)
			moving = line;
		stoppedFlag = stoppedFlag || line.find("UnitStopped(" + id + ")") != std::string::npos;
	}
	EXPECT_FALSE(moving.empty()) << myLog.Joined();
	EXPECT_TRUE(stoppedFlag) << myLog.Joined();
}
