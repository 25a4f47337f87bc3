// The regenerator of the harbor's tide layer (10 health every 5 s): a
// wounded unit regains its heal amount once an interval and never more than
// it lacks.
#include "PLCO_UnitType.h"
#include "PLG_Regenerator.h"

#include "PLG_GameTestSupport.h"

namespace
{
	class PLG_RegeneratorTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			Step();
			PLG_Unit::CreateArgs args;
			args.myType = myTypes->GetUnitTypeByName("tideLayer");
			args.myPosition.Set(300.0f, 0.0f, 300.0f);
			myLayer = myGame->GetUnits().CreateUnit(args);
			ASSERT_NE(myLayer, nullptr) << myLog.Joined();
			myRegenerator = nullptr;
			for (PLG_UnitParasite* part : myLayer->GetParasites())
			{
				if (PLG_Regenerator* regenerator = dynamic_cast<PLG_Regenerator*>(part))
					myRegenerator = regenerator;
			}
			ASSERT_NE(myRegenerator, nullptr);
		}

		PLG_Unit* myLayer = nullptr;
		PLG_Regenerator* myRegenerator = nullptr;
	};
}

TEST_F(PLG_RegeneratorTest, AWoundedUnitRegainsItsHealAmountOnceAnIntervalNeverAboveItsMaximum)
{
	const s32 maximum = myLayer->GetType()->GetHealth();
	EXPECT_EQ(myRegenerator->GetInterval(), 5);
	EXPECT_EQ(myRegenerator->GetHealAmount(), 10);
	// The first step heals at once, then every 5 s.
	myLayer->ChangeHealth(-25, nullptr, nullptr, -1);
	Step();
	EXPECT_EQ(myLayer->GetHealth(), maximum - 15);
	const f32 next = myRegenerator->GetNextHealTime();
	while (QI_Time::ourCurrentTime <= next)
	{
		EXPECT_EQ(myLayer->GetHealth(), maximum - 15);
		Step();
	}
	EXPECT_EQ(myLayer->GetHealth(), maximum - 5);
	// The last heal takes only what the unit lacks.
	const f32 last = myRegenerator->GetNextHealTime();
	while (QI_Time::ourCurrentTime <= last)
		Step();
	EXPECT_EQ(myLayer->GetHealth(), maximum);
	// At full health a heal time only moves the timer on.
	const f32 before = myRegenerator->GetNextHealTime();
	while (QI_Time::ourCurrentTime <= before)
		Step();
	EXPECT_EQ(myLayer->GetHealth(), maximum);
	EXPECT_GT(myRegenerator->GetNextHealTime(), before);
}
