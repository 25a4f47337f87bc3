// The script-driven mover with script classes made in the test: the four
// methods get their arguments and move the mover, a class missing methods
// still makes a mover whose missing methods are never called, a failing or
// missing Stop answers the current position, and a missing class makes no
// mover.
#include "ScriptTestInterpreter.h"

#include "TVNG_PythonMover.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	class TVNG_PythonMoverTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ScriptTest::Start();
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
				"        raise RuntimeError('broken')\n";
			ASSERT_EQ(ScriptTest::DefineModule("movers", source), "");
		}
		void TearDown() override { TVNO_PythonC::Shutdown(); }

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
	std::unique_ptr<TVNG_PythonMover> mover(TVNG_PythonMover::Create(nullptr, At(5.0f, 6.0f), "movers", "Walker"));
	ASSERT_NE(mover, nullptr) << Joined();
	mover->NewMoveOrder(QC_Vector3f(1.0f, 0.0f, 2.0f), QC_Vector3f(3.0f, 0.0f, 4.0f), 7.0f, true);
	// The script moves nothing: the unit stands within 2 of the destination
	// set by the handler and has arrived.
	mover->SetDestination(QC_Vector3f(6.0f, 0.0f, 7.0f));
	EXPECT_TRUE(mover->HasArrived());
	mover->SetDestination(QC_Vector3f(50.0f, 0.0f, 7.0f));
	mover->SetForceTurn(true);
	(void)mover->Update(0.5f, nullptr);
	mover->SetForceTurn(false);
	(void)mover->Update(0.25f, nullptr);
	PyObject* calls = PyObject_GetAttrString(mover->GetScriptInstance(), "calls");
	ASSERT_NE(calls, nullptr);
	PyObject* text = PyObject_Repr(calls);
	EXPECT_STREQ(PyUnicode_AsUTF8(text), "[('order', 1.0, 4.0, 7.0, True), ('heading', 0.5), ('position', 0.25)]");
	Py_DECREF(text);
	Py_DECREF(calls);
	const QC_Vector3f stop = mover->Stop();
	EXPECT_EQ(stop, QC_Vector3f(5.0f, 0.0f, 6.0f));
}

TEST_F(TVNG_PythonMoverTest, AMissingOrFailingStopAnswersThePositionAndAMissingClassMakesNoMover)
{
	struct Case
	{
		const char* myClass;
		bool myMoverFlag;
		const char* myLogText;
	};
	const Case cases[] = {
		{"NoStop", true, "is missing the mandatory >>Stop<< method"},
		{"BadStop", true, "RuntimeError"},
		{"Broken", false, "broken"},
		{"Nowhere", false, "Nowhere"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myClass);
		myLog.Clear();
		std::unique_ptr<TVNG_PythonMover> mover(TVNG_PythonMover::Create(nullptr, At(8.0f, 9.0f), "movers", c.myClass));
		ASSERT_EQ(mover != nullptr, c.myMoverFlag) << Joined();
		if (mover)
		{
			mover->NewMoveOrder(QC_Vector3f(40.0f, 0.0f, 9.0f), QC_Vector3f(40.0f, 0.0f, 9.0f), 3.0f, false);
			(void)mover->Update(0.1f, nullptr);
			EXPECT_EQ(mover->Stop(), QC_Vector3f(8.0f, 0.0f, 9.0f));
		}
		EXPECT_NE(Joined().find(c.myLogText), std::string::npos) << Joined();
	}
}
