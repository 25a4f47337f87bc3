// Client movers written in the client script: a harbor scout drone (its
// data name the class HarborMover of the module "client") gets its mover
// from the class the running client script defines. The class's Init runs
// once and its Update every frame through the real interpreter; classes
// that cannot be made, or whose Init raises, cost the unit; missing methods
// are logged. A script that keeps its mover after the unit went gets an
// error, and the movers drop their scripts with the client script host.
#include "TVNP_PythonMover.h"

#include "PLP_UnitHarborTestSupport.h"
#include "PLP_Pose.h"
#include "PLP_VisualRep.h"
#include "ScriptTestInterpreter.h"
#include "TVNP_ClientScriptTestSupport.h"
#include "TestTempFolder.h"

#include <Python.h>

#include <cmath>
#include <string>

namespace
{
	class TVNP_PythonMoverTest : public PLP_UnitHarborTest
	{
	protected:
		void TearDown() override
		{
			myTable.reset();
			StopHost();
			PLP_UnitHarborTest::TearDown();
		}
		// The client script host running aScript as the module "client".
		void StartHost(const std::string& aScript)
		{
			StopHost();
			myHost = TVNP_ClientScriptTest::StartHost(myScripts.Path(), aScript);
			ASSERT_NE(myHost, nullptr) << myLog.Joined();
			ASSERT_EQ(PLP_Mover::ourScriptMoverFactory, &TVNP_PythonMover::Create);
		}
		void StopHost()
		{
			delete myHost;
			myHost = nullptr;
		}
		// An expression over the client module, as text.
		std::string Client(const std::string& anExpression)
		{
			return ScriptTest::Text(PyModule_GetDict(myHost->GetModule()), anExpression);
		}

		TestTempFolder myScripts;
		TVNP_Python* myHost = nullptr;
	};

	// The body of every client script below: the log of the mover's calls.
	const char* const locPrelude = "import tvn.player\n"
								   "log = []\n"
								   "kept = []\n";
}

TEST_F(TVNP_PythonMoverTest, TheClassNamedByTheUnitDataMakesTheMoverOrCostsTheUnit)
{
	struct ClassCase
	{
		const char* myName;
		const char* myClass; // the source of HarborMover
		bool myUnitFlag; // the unit is made
		const char* myLogged; // a log line holds this ("" none expected)
		const char* myCalls; // the client's log after two frames
	};
	const ClassCase cases[] = {
		{ "a full class",
			"class HarborMover(tvn.player.MoverBase):\n"
			"    def Init(self):\n"
			"        log.append('init')\n"
			"    def Update(self):\n"
			"        log.append('update')\n",
			true, "", "['init', 'update', 'update']" },
		{ "without Init",
			"class HarborMover(tvn.player.MoverBase):\n"
			"    def Update(self):\n"
			"        log.append('update')\n",
			true, "is missing the mandatory >>Init<< method", "['update', 'update']" },
		{ "Init not callable",
			"class HarborMover(tvn.player.MoverBase):\n"
			"    Init = 3\n"
			"    def Update(self):\n"
			"        log.append('update')\n",
			true, "is missing the mandatory >>Init<< method", "['update', 'update']" },
		// Every frame's update fails and says so.
		{ "without Update",
			"class HarborMover(tvn.player.MoverBase):\n"
			"    def Init(self):\n"
			"        log.append('init')\n",
			true, "is missing the mandatory >>Update<< method", "['init']" },
		{ "Init raises",
			"class HarborMover(tvn.player.MoverBase):\n"
			"    def Init(self):\n"
			"        log.append('init')\n"
			"        raise ValueError('no drone today')\n"
			"    def Update(self):\n"
			"        log.append('update')\n",
			false, "no drone today", "['init']" },
		{ "no such class", "class OtherMover(tvn.player.MoverBase):\n    pass\n", false, "HarborMover", "[]" },
		// A class of another base has no room for the mover.
		{ "not a MoverBase",
			"class HarborMover:\n"
			"    def Init(self):\n"
			"        log.append('init')\n",
			false, "must derive from tvn.player.MoverBase", "[]" },
	};
	for (const ClassCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		StartHost(std::string(locPrelude) + c.myClass);
		myLog.Clear();
		PLP_Unit* drone = Make(7, "duneDrone", QC_Vector3f(300.0f, 0.0f, 300.0f));
		ASSERT_EQ(drone != nullptr, c.myUnitFlag) << myLog.Joined();
		if (c.myLogged[0])
		{
			EXPECT_TRUE(myLog.Contains(c.myLogged)) << myLog.Joined();
		}
		if (!drone)
		{
			EXPECT_TRUE(myLog.Contains("PLP_Unit::Infest(): failed to create mover for unit of type")) << myLog.Joined();
			EXPECT_EQ(Client("log"), c.myCalls);
			continue;
		}
		auto* mover = dynamic_cast<TVNP_PythonMover*>(drone->GetMover());
		ASSERT_NE(mover, nullptr);
		EXPECT_EQ(drone->myMoverClass, 0);
		EXPECT_EQ(drone->myPathType, 1);
		const s32 errorsBefore = myLog.CountContaining("has no Update method");
		Frame(0.1f);
		Frame(0.1f);
		EXPECT_EQ(Client("log"), c.myCalls);
		// A class without Update reports once a frame.
		const bool updateFlag = std::string(c.myClass).find("def Update") != std::string::npos;
		EXPECT_EQ(myLog.CountContaining("has no Update method") - errorsBefore, updateFlag ? 0 : 2);
		ASSERT_TRUE(myTable->RemoveUnit(7));
	}
}

TEST_F(TVNP_PythonMoverTest, TheScriptPutsItsDroneOnSpringsAndStepsThemEveryFrame)
{
	StartHost(std::string(locPrelude) +
		"class HarborMover(tvn.player.MoverBase):\n"
		"    def Init(self):\n"
		"        log.append(('init', self.InitSpringVehicle(2, 1)))\n"
		"        kept.append(self)\n"
		"    def Update(self):\n"
		"        log.append(('update', self.UpdatePhysVehicle()))\n");
	const QC_Vector3f start(300.0f, 0.0f, 300.0f);
	PLP_Unit* drone = Make(7, "duneDrone", start);
	ASSERT_NE(drone, nullptr) << myLog.Joined();
	PLP_Mover* mover = drone->GetMover();
	ASSERT_NE(mover, nullptr);
	// The vehicle the script asked for: two axles of spring type 1.
	PLP_SpringManager& springs = *PLP_SpringManager::GetInstance();
	const s32 index = mover->GetSpringVehicle();
	ASSERT_GE(index, 0);
	const PLP_SpringVehicle* vehicle = springs.GetVehicle(index);
	ASSERT_NE(vehicle, nullptr);
	EXPECT_EQ(vehicle->myAxles, 2);
	EXPECT_EQ(springs.GetPoint(vehicle->myFirstPoint).myType, 1);
	// Asking again trades the vehicle for a new one: one at a time.
	const auto usedVehicles = [&springs] {
		s32 used = 0;
		for (s32 i = 0; i < springs.GetVehicleCount(); ++i)
			used += springs.GetVehicle(i) && springs.GetVehicle(i)->myAxles >= 0 ? 1 : 0;
		return used;
	};
	EXPECT_EQ(usedVehicles(), 1);
	ASSERT_EQ(ScriptTest::Run(PyModule_GetDict(myHost->GetModule()), "again = kept[0].InitSpringVehicle(3, 0)\n"), "");
	EXPECT_EQ(Client("again"), "True");
	EXPECT_EQ(usedVehicles(), 1);
	ASSERT_GE(mover->GetSpringVehicle(), 0);
	EXPECT_EQ(springs.GetVehicle(mover->GetSpringVehicle())->myAxles, 3);
	const s32 current = mover->GetSpringVehicle();

	// Driving off: each frame the body stands where the unit is, leaning as
	// its springs lean.
	for (s32 k = 1; k <= 4; ++k)
	{
		SCOPED_TRACE(k);
		const QC_Vector3f position = start + QC_Vector3f(2.0f * f32(k * k), 0.0f, 1.0f * f32(k));
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.25f;
		drone->ApplyFrame(position, 1.0f, 1.0f, 0.0f, 0.0f);
		Frame(0.25f);
		const PLP_Pose& pose = drone->GetModelPose();
		EXPECT_EQ(pose.myPosition[0], position.x);
		EXPECT_EQ(pose.myPosition[2], position.z);
		EXPECT_EQ(pose.myHeading, 1.0f);
		const PLP_SpringFrame& frame = springs.GetVehicle(current)->myFrame;
		EXPECT_NEAR(std::sin(-pose.myPitch), frame.myRows[2][1], 1e-5f);
		EXPECT_NEAR(std::sin(pose.myBank), frame.myRows[0][1], 1e-5f);
		springs.Update(0.25f);
	}
	EXPECT_EQ(Client("log"), "[('init', True), ('update', True), ('update', True), ('update', True), ('update', True)]");

	// The unit goes, its vehicle with it; the mover the script kept raises.
	ASSERT_TRUE(myTable->RemoveUnit(7));
	EXPECT_LT(springs.GetVehicle(current) ? springs.GetVehicle(current)->myAxles : -1, 0);
	PyObject* names = PyModule_GetDict(myHost->GetModule());
	for (const char* call : { "kept[0].UpdatePhysVehicle()\n", "kept[0].InitSpringVehicle(2, 0)\n" })
		EXPECT_EQ(ScriptTest::Run(names, call), "RuntimeError: This MoverBase belongs to no mover.") << call;
}

TEST_F(TVNP_PythonMoverTest, TheMoversDropTheirScriptsWhenTheClientScriptHostGoes)
{
	StartHost(std::string(locPrelude) +
		"class HarborMover(tvn.player.MoverBase):\n"
		"    def Init(self):\n"
		"        kept.append(self)\n"
		"    def Update(self):\n"
		"        log.append('update')\n");
	PLP_Unit* drone = Make(7, "duneDrone", QC_Vector3f(300.0f, 0.0f, 300.0f));
	ASSERT_NE(drone, nullptr) << myLog.Joined();
	auto* mover = dynamic_cast<TVNP_PythonMover*>(drone->GetMover());
	ASSERT_NE(mover, nullptr);
	Frame(0.1f);
	PyObject* module = myHost->GetModule();
	Py_INCREF(module);
	StopHost();
	EXPECT_EQ(PLP_Mover::ourScriptMoverFactory, nullptr);
	EXPECT_EQ(mover->GetScriptInstance(), nullptr);
	// The unit stays and its frames go on without the script; the kept
	// instance is detached.
	Frame(0.1f);
	EXPECT_EQ(ScriptTest::Text(PyModule_GetDict(module), "log"), "['update']");
	EXPECT_EQ(ScriptTest::Text(PyModule_GetDict(module), "len(kept)"), "1");
	EXPECT_EQ(ScriptTest::Run(PyModule_GetDict(module), "kept[0].UpdatePhysVehicle()\n"), "RuntimeError: This MoverBase belongs to no mover.");
	Py_DECREF(module);
	// Without a host a new drone has no mover: its frames place the model.
	PLP_Unit* other = Make(8, "duneDrone", QC_Vector3f(320.0f, 0.0f, 300.0f));
	ASSERT_NE(other, nullptr) << myLog.Joined();
	EXPECT_EQ(other->GetMover(), nullptr);
}
