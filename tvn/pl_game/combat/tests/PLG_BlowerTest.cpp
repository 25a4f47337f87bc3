// The blowers on the demo harbor: the dune sapper's charge goes off by
// order, by an enemy trigger and in a chain through other charges; its
// blast hurts every other unit around in full; a saved armed charge goes off
// at its saved time.
#include "PLG_Blower.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_UnitType.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include "PLG_HarborMatchTest.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
	constexpr f32 locX = 300.0f;
	constexpr f32 locZ = 300.0f;
	constexpr f32 locDelay = 0.7f;

	class PLG_BlowerTest : public PLG_HarborMatchTest
	{
	protected:
		PLG_Unit* Place(const char* aTypeName, f32 aDx, f32 aDz, u32 aSlot = 1)
		{
			PLG_Unit* unit = Spawn(aTypeName, QC_Vector3f(locX + aDx, 0.0f, locZ + aDz), aSlot, false);
			EXPECT_NE(unit, nullptr) << aTypeName << myLog.Joined();
			return unit;
		}
		static PLG_Blower* BlowerOf(const PLG_Unit* aUnit) { return aUnit ? dynamic_cast<PLG_Blower*>(aUnit->myBlower) : nullptr; }
		static PLG_BlowerTrigger* TriggerOf(const PLG_Unit& aUnit)
		{
			for (PLG_UnitParasite* part : aUnit.GetParasites())
			{
				if (PLG_BlowerTrigger* trigger = dynamic_cast<PLG_BlowerTrigger*>(part))
					return trigger;
			}
			return nullptr;
		}
		// Steps of aStep until the unit is no longer alive; its time of death,
		// or -1 when it lives on for aSeconds.
		f32 TimeOfDeath(const PLG_Unit& aUnit, f32 aSeconds, f32 aStep = 0.05f)
		{
			const u16 id = aUnit.GetUnitId();
			for (f32 end = QI_Time::ourCurrentTime + aSeconds; QI_Time::ourCurrentTime < end;)
			{
				EXPECT_EQ(Step(aStep), 0);
				const PLG_Unit* unit = myGame->GetUnits().GetUnit(id);
				if (!unit || unit->GetLifeState() != PLG_Unit::ALIVE)
					return QI_Time::ourCurrentTime;
			}
			return -1.0f;
		}
	};
}

TEST_F(PLG_BlowerTest, AnArmedChargeGoesOffJustAfterItsTimeAndBlastsOnce)
{
	PLG_Unit* sapper = Place("duneSapper", 0.0f, 0.0f);
	PLG_Unit* rifle = Place("pierRifles", 6.0f, 0.0f, 2);
	ASSERT_TRUE(sapper && rifle);
	PLG_Blower& blower = *BlowerOf(sapper);
	EXPECT_EQ(blower.GetDamage(), 400);
	EXPECT_FLOAT_EQ(blower.GetBlastRadius(), 12.0f);
	EXPECT_FALSE(blower.IsArmed());

	ASSERT_TRUE(myGame->BlowerBlow(myLinePlayers[0].get(), sapper->GetUnitId())) << myLog.Joined();
	EXPECT_EQ(CountLinesWith("BlowerBlew(" + std::to_string(sapper->GetUnitId()) + ")"), 1);
	EXPECT_TRUE(blower.IsArmed());
	const f32 due = blower.GetTimeOfDeath();
	EXPECT_FLOAT_EQ(due, QI_Time::ourCurrentTime + locDelay);

	// At its time the charge still stands; just after it, it goes off.
	QI_Time::ourCurrentTime = due;
	EXPECT_TRUE(blower.Update());
	EXPECT_EQ(sapper->GetLifeState(), PLG_Unit::ALIVE);
	const s32 health = rifle->GetHealth();
	QI_Time::ourCurrentTime = due + 0.01f;
	EXPECT_TRUE(blower.Update());
	EXPECT_NE(sapper->GetLifeState(), PLG_Unit::ALIVE);
	// One blast of 400 in full: the rifleman (fewer points) is dead, and
	// was hit once.
	EXPECT_EQ(rifle->GetLifeState(), PLG_Unit::DEAD);
	EXPECT_LT(health, 400);
	EXPECT_EQ(CountLinesWith("UnitHealth(" + std::to_string(rifle->GetUnitId()) + ", 0"), 1) << myLog.Joined();
}

TEST_F(PLG_BlowerTest, TwoChargesFiveMetresApartGoOffSevenTenthsOfASecondApart)
{
	PLG_Unit* first = Place("duneSapper", 0.0f, 0.0f);
	PLG_Unit* second = Place("duneSapper", 5.0f, 0.0f);
	ASSERT_TRUE(first && second);
	ASSERT_TRUE(myGame->BlowerBlow(myLinePlayers[0].get(), first->GetUnitId()));
	const f32 firstDeath = TimeOfDeath(*first, 2.0f);
	ASSERT_GT(firstDeath, 0.0f);
	ASSERT_EQ(second->GetLifeState(), PLG_Unit::ALIVE);
	const f32 secondDeath = TimeOfDeath(*second, 2.0f);
	ASSERT_GT(secondDeath, 0.0f);
	EXPECT_GT(secondDeath - firstDeath, locDelay);
	EXPECT_LE(secondDeath - firstDeath, locDelay + 0.051f);
}

// A trigger arms the charges of the other team within its radius, once: a
// trigger that stays near does not hold the blast back.
TEST_F(PLG_BlowerTest, ATriggerArmsOnlyEnemyChargesAndOnlyOnce)
{
	struct Case
	{
		const char* myName;
		s32 mySecondTeam;
		u32 myTriggerSlot;
		f32 myDistance;
		bool myArmedFlag;
	};
	const Case cases[] = {
		{"enemy within the radius", 2, 2, 6.0f, true},
		{"enemy beyond the radius", 2, 2, 9.0f, false},
		{"same team", 1, 2, 6.0f, false},
		{"no team", 2, 0, 6.0f, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ASSERT_TRUE(MakeMatch(false, 1, c.mySecondTeam));
		PLG_Unit* charge = Place("duneSapper", 0.0f, 0.0f, 1);
		PLG_Unit* triggerUnit = Place("duneSapper", c.myDistance, 0.0f, c.myTriggerSlot);
		ASSERT_TRUE(charge && triggerUnit);
		PLG_BlowerTrigger* trigger = TriggerOf(*triggerUnit);
		ASSERT_NE(trigger, nullptr);
		EXPECT_FLOAT_EQ(trigger->GetRadius(), 8.0f);
		EXPECT_TRUE(trigger->Update());
		PLG_Blower& blower = *BlowerOf(charge);
		EXPECT_EQ(blower.IsArmed(), c.myArmedFlag);
		if (!c.myArmedFlag)
			continue;
		const f32 due = blower.GetTimeOfDeath();
		QI_Time::ourCurrentTime += 0.5f;
		EXPECT_TRUE(trigger->Update());
		EXPECT_FLOAT_EQ(blower.GetTimeOfDeath(), due);
	}
}

TEST_F(PLG_BlowerTest, AChargeDisabledForAWhileGoesOffThatMuchLater)
{
	PLG_Unit* sapper = Place("duneSapper", 0.0f, 0.0f);
	ASSERT_NE(sapper, nullptr);
	PLG_Blower& blower = *BlowerOf(sapper);
	blower.ShiftTimes(5.0f);
	EXPECT_FLOAT_EQ(blower.GetTimeOfDeath(), 0.0f);
	blower.Arm(200.0f);
	blower.ShiftTimes(5.0f);
	EXPECT_FLOAT_EQ(blower.GetTimeOfDeath(), 205.0f);
}

TEST_F(PLG_BlowerTest, ASavedArmedChargeGoesOffAtItsTimeAndADamagedTimeIsRefused)
{
	PLG_Unit* sapper = Place("duneSapper", 0.0f, 0.0f);
	ASSERT_NE(sapper, nullptr);
	const u16 id = sapper->GetUnitId();
	// A time whose bytes are found again in the save.
	BlowerOf(sapper)->Arm(123.25f);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	const std::string bytes = TestTempFolder::Read(path);

	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	PLG_Blower* loaded = BlowerOf(myGame->GetUnits().GetUnit(id));
	ASSERT_NE(loaded, nullptr);
	EXPECT_TRUE(loaded->IsArmed());
	EXPECT_FLOAT_EQ(loaded->GetTimeOfDeath(), 123.25f);

	f32 time = 123.25f;
	std::string timeBytes(sizeof(time), '\0');
	std::memcpy(timeBytes.data(), &time, sizeof(time));
	const size_t at = bytes.find(timeBytes, bytes.find("myTimeOfDeath"));
	ASSERT_NE(at, std::string::npos);
	std::string damaged = bytes;
	const f32 notANumber = std::nanf("");
	std::memcpy(damaged.data() + at, &notANumber, sizeof(notANumber));
	TestTempFolder::Write(path, damaged);
	ASSERT_TRUE(StartReload(path)) << myLog.Joined();
	EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad());
	EXPECT_EQ(myLog.CountContaining("PLG_Blower::PLG_Blower(): unit " + std::to_string(id) + ": saved time of death is not a number, refused"), 1);
	loaded = BlowerOf(myGame->GetUnits().GetUnit(id));
	ASSERT_NE(loaded, nullptr);
	EXPECT_FALSE(loaded->IsArmed());
}
