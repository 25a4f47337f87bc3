// The script-driven shooter kind with script classes made in the test, on a
// unit of the shooters' test match: Aim and FireProjectile answer what the
// script answers, a failing call answers false, the script's Reload may
// refuse new data, and a class that cannot be made or lacks a mandatory
// method makes no shooter. A ShooterBase class steers the aim and fires a
// ballistic shell that the match announces, flies and bursts; the type's
// attributes refuse what they must, and an instance kept after its shooter
// went raises.
#include "ScriptTestInterpreter.h"

#include "TVNG_PythonC.h"
#include "TVNG_PythonShooter.h"

#include "PLG_ShooterTestSupport.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Runs TVNG_PythonShooter on a tank of a test match, with its behaviour split between Python
	// classes in a module and weapon blocks that name those classes. SetUp defines the module,
	// writes and loads the weapon text and spawns the tank; Make then turns a block's name into a
	// shooter that the fixture owns. Tests call the shooter from C++ or run Python against its
	// script instance, and read results from the return values, the log and the lines the match
	// sends. The shooters must be destroyed before the interpreter shuts down, because they hold
	// script objects.
	class TVNG_PythonShooterTest : public PLG_ShooterTest
	{
	protected:
		void SetUp() override
		{
			PLG_ShooterTest::SetUp();
			// Each fatal failure above has to be tested here, because an assertion leaves only the
			// function it stands in and SetUp would go on with a half-made match.
			if (HasFatalFailure())
				return;
			ScriptTest::StartWithGame();
			if (HasFatalFailure())
				return;
			// A module "weapons" with the test's classes; each instance keeps
			// the weapon block it was made with.
			const char* source =
				"class Gun:\n"
				"    aimed = True\n"
				"    def __init__(self, data):\n"
				"        self.data = data\n"
				"        self.reloads = 0\n"
				"    def Aim(self):\n"
				"        return self.aimed\n"
				"    def FireProjectile(self):\n"
				"        return 1\n"
				"    def Reload(self, data):\n"
				"        self.reloads += 1\n"
				"        return self.reloads < 2\n"
				"class Plain:\n"
				"    def __init__(self, data):\n"
				"        pass\n"
				"    def Aim(self):\n"
				"        raise RuntimeError('jammed')\n"
				"    def FireProjectile(self):\n"
				"        return False\n"
				"class NoAim:\n"
				"    def __init__(self, data):\n"
				"        pass\n"
				"    def FireProjectile(self):\n"
				"        return True\n"
				"class NoFire:\n"
				"    def __init__(self, data):\n"
				"        pass\n"
				"    def Aim(self):\n"
				"        return True\n"
				"    FireProjectile = 3\n"
				"class Broken:\n"
				"    def __init__(self, data):\n"
				"        raise RuntimeError('broken')\n"
				// Lobs a shell at 45 degrees that lands on the target on flat
				// ground, after turning the aim toward it.
				"import math\n"
				"from tvn.game import ShooterBase\n"
				"from tvn.common.math import Vector3\n"
				"class Mortar(ShooterBase):\n"
				"    def __init__(self, data):\n"
				"        self.data = data\n"
				"    def Aim(self):\n"
				"        target = self.GetTargetPosition()\n"
				"        host = self.Host.Position\n"
				"        self.AimingForHeading = math.atan2(target.X - host.X, target.Z - host.Z)\n"
				"        self.AimingForPitch = -math.pi / 4\n"
				"        self.CurrentAimingHeading = self.AimingForHeading\n"
				"        self.CurrentAimingPitch = self.AimingForPitch\n"
				"        return True\n"
				"    def FireProjectile(self):\n"
				"        start = self.GetFiringPosition()\n"
				"        offset = self.GetTargetPosition() - start\n"
				"        distance = math.sqrt(offset.X * offset.X + offset.Z * offset.Z)\n"
				"        speed = math.sqrt(9.81 * distance)\n"
				"        side = speed / math.sqrt(2.0) / distance\n"
				"        velocity = Vector3(offset.X * side, speed / math.sqrt(2.0), offset.Z * side)\n"
				"        return self.CreateBallisticProjectile(start, velocity)\n";
			// Three details of these classes matter to the tests. Gun's Reload answers True on its
			// first call and False from the second on. Plain has no Reload at all. NoFire does
			// have a FireProjectile, but it is the number 3, which cannot be called and so counts
			// as missing.
			ASSERT_EQ(ScriptTest::DefineModule("weapons", source), "");

			// Both files must be complete before Ice::Create, since the types text includes the
			// classes text. Each stream is a temporary that closes at the end of its statement,
			// which flushes the file.
			std::ofstream("python_shooter_classes.zadiv", std::ios::binary) << ourClasses;
			std::ofstream("python_shooter_types.zadiv", std::ios::binary) << ourWeapons;
			myWeapons.Reset(Ice::Create("python_shooter_types.ice"));
			ASSERT_NE(myWeapons.Get(), nullptr) << myLog.Joined();
			// The tank's place is the origin for the aiming numbers in the mortar test.
			myUnit = Spawn("testTank", 1, QC_Vector3f(300.0f, 0.0f, 300.0f));
			ASSERT_NE(myUnit, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			// The script objects go while the interpreter runs.
			myScriptShooters.clear();
			TVNO_PythonC::Shutdown();
			PLG_ShooterTest::TearDown();
		}

		// Answers a block inside myWeapons, which callers do not release. An unknown name is
		// logged, so a typing error in a test shows up in its output.
		const Ice* WeaponBlock(const char* aName) const { return Ice::GetMember(myWeapons, aName, Ice::FAIL_LOG); }

		// Answers null when no shooter can be made. Otherwise the fixture keeps ownership, and the
		// pointer is good until myScriptShooters is cleared.
		TVNG_PythonShooter* Make(const char* aWeapon)
		{
			PLG_ShooterCreationValues values;
			// The match's own container, so that a shell fired by a script is flown by the match's
			// steps and can be counted by the test.
			values.myProjectiles = &myGame->GetProjectiles();
			// The id depends on the unit alone, so two shooters made in one test share it.
			PLG_Shooter* shooter = TVNG_PythonShooter::Create(*myUnit, myUnit->GetInstanceId() * 24 + 1, values, WeaponBlock(aWeapon), 0);
			if (shooter)
				myScriptShooters.emplace_back(shooter);
			// Create answers the base type, but it was called on the script kind, so the cast
			// needs no check at run time. A null stays null.
			return static_cast<TVNG_PythonShooter*>(shooter);
		}

		// Declares the fields of a script weapon. AmmoTypeList is used but not declared here,
		// which is why the weapon text includes types/agents.zadiv ahead of this one.
		static inline const char* ourClasses = R"(CLASS PythonShooter
{
	AmmoTypeList myAmmoTypes
	TEXT myPythonModule
	TEXT myPythonClass
}
)";

		// The blocks pair with the classes of the module, apart from two: nowhere names a class
		// that does not exist, and noAmmo names the working Gun but has no ammo types, so only its
		// data can be at fault. The mortar's two ammo types have different speeds, 60 and 40, so
		// that a test can tell which one is selected.
		static inline const char* ourWeapons = R"(INCLUDE types/agents.zadiv
INCLUDE python_shooter_classes.zadiv

PythonShooter gun
{
	myPythonModule weapons
	myPythonClass Gun
	myAmmoTypes
	{
		AmmoType round
		{
			myMaxRange 100.0
			myParasites
			{
			}
		}
	}
}

PythonShooter plain
{
	myPythonModule weapons
	myPythonClass Plain
	myAmmoTypes
	{
		AmmoType round
		{
			myMaxRange 100.0
			myParasites
			{
			}
		}
	}
}

PythonShooter noAim
{
	myPythonModule weapons
	myPythonClass NoAim
	myAmmoTypes
	{
		AmmoType round
		{
			myParasites
			{
			}
		}
	}
}

PythonShooter noFire
{
	myPythonModule weapons
	myPythonClass NoFire
	myAmmoTypes
	{
		AmmoType round
		{
			myParasites
			{
			}
		}
	}
}

PythonShooter broken
{
	myPythonModule weapons
	myPythonClass Broken
	myAmmoTypes
	{
		AmmoType round
		{
			myParasites
			{
			}
		}
	}
}

PythonShooter mortar
{
	myPythonModule weapons
	myPythonClass Mortar
	myAmmoTypes
	{
		AmmoType shell
		{
			myMaxRange 300.0
			myAccuracy 2.0
			myProjectileSpeed 60.0
			myParasites
			{
				PP_BlastDamage
				{
					myDamage 5
					myBlastRadius 4.0
				}
			}
		}
		AmmoType smoke
		{
			myMaxRange 200.0
			myProjectileSpeed 40.0
			myParasites
			{
			}
		}
	}
}

PythonShooter nowhere
{
	myPythonModule weapons
	myPythonClass Nowhere
	myAmmoTypes
	{
		AmmoType round
		{
			myParasites
			{
			}
		}
	}
}

PythonShooter noAmmo
{
	myPythonModule weapons
	myPythonClass Gun
}
)";

		IceOwner myWeapons;
		// Belongs to the match, unlike the shooters below.
		PLG_Unit* myUnit = nullptr;
		// Owns what Make creates. TearDown empties it, and the last test empties it early to see
		// what a kept script instance does.
		std::vector<std::unique_ptr<PLG_Shooter>> myScriptShooters;
	};
}

TEST_F(TVNG_PythonShooterTest, AimAndFireAnswerTheScriptsTrueAndAFailingCallAnswersFalse)
{
	TVNG_PythonShooter* gun = Make("gun");
	ASSERT_NE(gun, nullptr) << myLog.Joined();
	EXPECT_TRUE(gun->IsLOFRequired());
	EXPECT_TRUE(gun->Aim());
	// 1 is not the script's True.
	EXPECT_FALSE(gun->FireProjectile());
	// Sets the attribute on this instance, where it hides the class's True, so the next Aim
	// answers False without a new class.
	PyObject_SetAttrString(gun->GetScriptInstance(), "aimed", Py_False);
	EXPECT_FALSE(gun->Aim());

	TVNG_PythonShooter* plain = Make("plain");
	ASSERT_NE(plain, nullptr) << myLog.Joined();
	// Creation may have logged something; after this the text found can only come from Aim.
	myLog.Clear();
	// The exception must not escape into the game: it is logged and the call counts as a plain
	// false.
	EXPECT_FALSE(plain->Aim());
	EXPECT_NE(myLog.Joined().find("jammed"), std::string::npos) << myLog.Joined();
	EXPECT_FALSE(plain->FireProjectile());
}

TEST_F(TVNG_PythonShooterTest, TheScriptsReloadRunsAfterTheWeaponDataAndMayRefuseIt)
{
	TVNG_PythonShooter* gun = Make("gun");
	ASSERT_NE(gun, nullptr) << myLog.Joined();
	// Made with the data before the instance existed: no script reload yet.
	PyObject* reloads = PyObject_GetAttrString(gun->GetScriptInstance(), "reloads");
	// If the attribute were missing, PyLong_AsLong would answer -1 for the null and the check
	// would fail.
	EXPECT_EQ(PyLong_AsLong(reloads), 0);
	Py_XDECREF(reloads);
	// The script's counter becomes 1, which is below 2, so it accepts the data.
	EXPECT_TRUE(gun->Reload(WeaponBlock("gun")));
	// The script answers False the second time.
	EXPECT_FALSE(gun->Reload(WeaponBlock("gun")));
	// Bad weapon data stops before the script is asked.
	EXPECT_FALSE(gun->Reload(WeaponBlock("noAmmo")));
	reloads = PyObject_GetAttrString(gun->GetScriptInstance(), "reloads");
	// Three reloads were asked for but only two were counted, which proves that the block without
	// ammo types never reached the script.
	EXPECT_EQ(PyLong_AsLong(reloads), 2);
	Py_XDECREF(reloads);

	// Without a script reload the weapon data decides.
	TVNG_PythonShooter* plain = Make("plain");
	ASSERT_NE(plain, nullptr) << myLog.Joined();
	// Plain defines no Reload, and that must not be taken as a refusal.
	EXPECT_TRUE(plain->Reload(WeaponBlock("plain")));
}

TEST_F(TVNG_PythonShooterTest, AClassThatCannotBeMadeOrLacksAMandatoryMethodMakesNoShooter)
{
	// A weapon block and a text that must be logged when its shooter is refused.
	struct Case
	{
		const char* myWeapon;
		const char* myLogText;
	};
	// The first two fail on the check of the methods, the next two while the instance is made, and
	// the last on the weapon data although its class is fine.
	const Case cases[] = {
		{"noAim", "The given class NoAim in module weapons is missing the mandatory >>Aim<< method"},
		{"noFire", "The given class NoFire in module weapons is missing the mandatory >>FireProjectile<< method"},
		{"broken", "broken"},
		{"nowhere", "Nowhere"},
		{"noAmmo", "ammo types scripted in shooter parasite"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myWeapon);
		// Keeps a message of one case from satisfying the next.
		myLog.Clear();
		EXPECT_EQ(Make(c.myWeapon), nullptr);
		EXPECT_NE(myLog.Joined().find(c.myLogText), std::string::npos) << myLog.Joined();
	}
}

TEST_F(TVNG_PythonShooterTest, AShooterBaseClassAimsAndFiresABallisticShellThatFliesAndBursts)
{
	TVNG_PythonShooter* mortar = Make("mortar");
	ASSERT_NE(mortar, nullptr) << myLog.Joined();
	// The target has to be set before Aim, because the script reads it and GetTargetPosition
	// raises without one.
	ASSERT_TRUE(mortar->AttackPosition(QC_Vector3f(360.0f, 0.0f, 380.0f), true, false, nullptr, false)) << myLog.Joined();
	ASSERT_TRUE(mortar->Aim()) << myLog.Joined();
	// The target lies 60 along X and 80 along Z from the tank, so the heading is atan2(60, 80),
	// about 0.6435. Heading 0 points along positive Z, hence X comes first.
	EXPECT_NEAR(mortar->GetAimingForHeading(), std::atan2(60.0f, 80.0f), 1e-5f);
	// Minus a quarter pi. The script pairs this negative pitch with an upward velocity, so
	// negative means that the barrel is raised.
	EXPECT_FLOAT_EQ(mortar->GetCurrentAimingPitch(), -0.78539819f);
	(void)TakeLines();
	// On flat ground a shot at 45 degrees carries speed squared over gravity, so the script takes
	// the root of 9.81 times the distance. For a distance of 100 that is about 31.3, or 22.1 both
	// forward and up, and the shell is in the air for about 4.5.
	ASSERT_TRUE(mortar->FireProjectile()) << myLog.Joined();
	const QC_GrowingArray<PLG_Projectile*>& shells = myGame->GetProjectiles().GetList(PLG_ProjectileContainer::LIST_BALLISTIC);
	ASSERT_EQ(shells.Count(), 1);
	const std::vector<std::string> created = TakeLines("ProjectileBallisticCreate");
	ASSERT_EQ(created.size(), 2u);
	// The closing bracket makes the unit's id the last value and matches it whole, so id 1 is not
	// found in 12.
	EXPECT_NE(created[0].find(", 0, " + std::to_string(myUnit->GetUnitId()) + ")"), std::string::npos) << created[0];
	// The shell comes down near the target: it bursts within the flight
	// time and the list is empty again.
	for (s32 step = 0; step < 60 && myGame->GetProjectiles().CountProjectiles() > 0; ++step)
		ASSERT_EQ(Step(0.1f), 0) << myLog.Joined();
	// The loop allows 60 steps of 0.1, so 6 in all, against a flight of about 4.5. An empty
	// container alone could mean that the shell just vanished, so the explosion line is checked as
	// well.
	EXPECT_EQ(myGame->GetProjectiles().CountProjectiles(), 0);
	EXPECT_FALSE(TakeLines("SpawnExplosion").empty()) << myLog.Joined();
}

TEST_F(TVNG_PythonShooterTest, ShooterBaseAttributesAndMethodsReadSteerAndRefuse)
{
	TVNG_PythonShooter* mortar = Make("mortar");
	ASSERT_NE(mortar, nullptr) << myLog.Joined();
	PyObject* globals = ScriptTest::NewCheckingNamespace();
	// The namespace holds its own reference, so the instance outlives its shooter further down.
	PyDict_SetItemString(globals, "shooter", mortar->GetScriptInstance());
	struct Case
	{
		const char* myCode;
		const char* myError;
	};
	// The cases share one shooter and their order matters. Index 1 selects smoke, with speed 40,
	// and ChangeAmmoType('shell') goes back to index 0, which the accuracy check needs because
	// only shell sets an accuracy, 2.0. An unknown name or an index out of range passed to
	// ChangeAmmoType answers False, while a wrong type raises.
	const Case cases[] = {
		{"check(shooter.NumAmmoTypes == 2 and shooter.AmmoTypeIndex == 0)", ""},
		{"shooter.AmmoTypeIndex = 2", "ValueError: AmmoTypeIndex must be in the range 0 - 1. Was 2."},
		{"shooter.AmmoTypeIndex = 1.0", "TypeError: AmmoTypeIndex can only be an int. Got a float"},
		{"shooter.AmmoTypeIndex = 1\ncheck(shooter.GetProjectileSpeed() == 40.0)", ""},
		{"check(shooter.ChangeAmmoType('shell') is True and shooter.AmmoTypeIndex == 0)", ""},
		{"check(shooter.ChangeAmmoType('flare') is False and shooter.ChangeAmmoType(5) is False)", ""},
		{"shooter.ChangeAmmoType(1.5)", "TypeError: Ammo type is choosen either by index( int ) or name( string ). Not float"},
		{"shooter.AimingForHeading = 1.0\nshooter.CurrentAimingHeading = 2.0\ncheck(shooter.AimingForHeading == 1.0)", ""},
		{"shooter.CurrentAimingPitch = 1", "TypeError: A unit currentaimingpitch must be a float."},
		{"check(abs(shooter.GetRawAccuracy() - 2.0 * 0.017444445) < 1e-6)", ""},
		{"check(shooter.AIM_PITCH_SPEED == 1.5707963705062866 and ShooterBase.AIM_PITCH_SPEED == shooter.AIM_PITCH_SPEED)", ""},
		{"check(shooter.Host.Id == shooter.GetHost().Id and not shooter.IsAgentMoving() and not shooter.HaveTarget())", ""},
		{"shooter.GetTargetPosition()", "RuntimeError: The shooter has no target."},
		{"shooter.CreateHomingProjectile(Vector3(0, 0, 0), 1)", "TypeError: Both arguments have to be of the type Vector3"},
		{"check(shooter.CreateHomingProjectile(Vector3(0, 0, 0), Vector3(1, 0, 0)) is False)", ""},
		{"shooter.GetAgentSlopeBonus(Vector3(0, 0, 0), (1, 2, 3))", "TypeError: Both arguments need to be of the type Vector3"},
		{"shooter.Reload(3)", "TypeError: Argument have to be an Ice"},
		{"check(shooter.Reload(shooter.data) is True)", ""},
	};
	// The namespace does not bring ShooterBase along, and both a case in the table and the
	// isinstance check below use the name.
	ASSERT_EQ(ScriptTest::Run(globals, "from tvn.game import ShooterBase"), "");
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myCode);
		// Run answers the exception as its type and message, or an empty string when the code ran
		// through, so one comparison covers both kinds of case.
		EXPECT_EQ(ScriptTest::Run(globals, c.myCode), c.myError);
	}
	// The unit's current shooter is handed out as a ShooterBase too, and a
	// kept instance raises once its shooter went.
	PyObject* unit = TVNG_PythonC::NewUnit(*myUnit);
	ASSERT_NE(unit, nullptr);
	PyDict_SetItemString(globals, "unit", unit);
	// The dictionary has its own reference, so the one from NewUnit is dropped here.
	Py_DECREF(unit);
	// None is accepted because the unit may have no primary shooter; the check is about the type
	// whenever there is one.
	EXPECT_EQ(ScriptTest::Run(globals, "check(unit.GetPrimaryShooter() is None or isinstance(unit.GetPrimaryShooter(), ShooterBase))"), "");
	// Destroys the C++ shooter while the namespace still holds the script instance, which must
	// then raise instead of reaching for it.
	myScriptShooters.clear();
	EXPECT_EQ(ScriptTest::Run(globals, "shooter.NumAmmoTypes"), "RuntimeError: This ShooterBase belongs to no shooter.");
	// Released last, after the kept instance was used and before TearDown stops the interpreter.
	Py_DECREF(globals);
}
