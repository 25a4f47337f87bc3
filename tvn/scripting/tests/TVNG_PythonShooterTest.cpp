// The script-driven shooter kind with script classes made in the test, on a
// unit of the shooters' test match: Aim and FireProjectile answer what the
// script answers, a failing call answers false, the script's Reload may
// refuse new data, and a class that cannot be made or lacks a mandatory
// method makes no shooter.
#include "ScriptTestInterpreter.h"

#include "TVNG_PythonShooter.h"

#include "PLG_ShooterTestSupport.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class TVNG_PythonShooterTest : public PLG_ShooterTest
	{
	protected:
		void SetUp() override
		{
			PLG_ShooterTest::SetUp();
			if (HasFatalFailure())
				return;
			ScriptTest::Start();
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
				"        raise RuntimeError('broken')\n";
			ASSERT_EQ(ScriptTest::DefineModule("weapons", source), "");

			std::ofstream("python_shooter_classes.zadiv", std::ios::binary) << ourClasses;
			std::ofstream("python_shooter_types.zadiv", std::ios::binary) << ourWeapons;
			myWeapons.Reset(Ice::Create("python_shooter_types.ice"));
			ASSERT_NE(myWeapons.Get(), nullptr) << myLog.Joined();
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

		const Ice* WeaponBlock(const char* aName) const { return Ice::GetMember(myWeapons, aName, Ice::FAIL_LOG); }

		TVNG_PythonShooter* Make(const char* aWeapon)
		{
			PLG_ShooterCreationValues values;
			PLG_Shooter* shooter = TVNG_PythonShooter::Create(*myUnit, myUnit->GetInstanceId() * 24 + 1, values, WeaponBlock(aWeapon), 0);
			if (shooter)
				myScriptShooters.emplace_back(shooter);
			return static_cast<TVNG_PythonShooter*>(shooter);
		}

		static inline const char* ourClasses = R"(CLASS PythonShooter
{
	AmmoTypeList myAmmoTypes
	TEXT myPythonModule
	TEXT myPythonClass
}
)";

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
		PLG_Unit* myUnit = nullptr;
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
	PyObject_SetAttrString(gun->GetScriptInstance(), "aimed", Py_False);
	EXPECT_FALSE(gun->Aim());

	TVNG_PythonShooter* plain = Make("plain");
	ASSERT_NE(plain, nullptr) << myLog.Joined();
	myLog.Clear();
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
	EXPECT_EQ(PyLong_AsLong(reloads), 0);
	Py_XDECREF(reloads);
	EXPECT_TRUE(gun->Reload(WeaponBlock("gun")));
	// The script answers False the second time.
	EXPECT_FALSE(gun->Reload(WeaponBlock("gun")));
	// Bad weapon data stops before the script is asked.
	EXPECT_FALSE(gun->Reload(WeaponBlock("noAmmo")));
	reloads = PyObject_GetAttrString(gun->GetScriptInstance(), "reloads");
	EXPECT_EQ(PyLong_AsLong(reloads), 2);
	Py_XDECREF(reloads);

	// Without a script reload the weapon data decides.
	TVNG_PythonShooter* plain = Make("plain");
	ASSERT_NE(plain, nullptr) << myLog.Joined();
	EXPECT_TRUE(plain->Reload(WeaponBlock("plain")));
}

TEST_F(TVNG_PythonShooterTest, AClassThatCannotBeMadeOrLacksAMandatoryMethodMakesNoShooter)
{
	struct Case
	{
		const char* myWeapon;
		const char* myLogText;
	};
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
		myLog.Clear();
		EXPECT_EQ(Make(c.myWeapon), nullptr);
		EXPECT_NE(myLog.Joined().find(c.myLogText), std::string::npos) << myLog.Joined();
	}
}
