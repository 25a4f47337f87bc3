// The props of the demo harbor match: which instances become plain and
// blastable props, how blastable props take damage and tell the players,
// and how craters stamped through the game's crater records lower the props
// standing on them (the harbor's cargo crate sinks, its mooring post keeps
// its height, the bollard stands off the map).
#include "TVNG_PropContainer.h"

#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_ObjectGrid.h"
#include "PLG_Projectile.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "TVNG_BlastableProp.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNG_NukeGroundEffectManager.h"
#include "TVNG_Prop.h"
#include "TVNO_PropType.h"

#include "PLG_GameTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	class TVNG_PropContainerTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadPropTypes();
			ASSERT_TRUE(QC_ImageFactory::Create());
			ASSERT_TRUE(PLCO_Map::Create(myMission)) << myLog.Joined();
			QI_Time::ourCurrentTime = 10.0f;
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myPlayer = &JoinWithLines(1);
			// The game's first step only starts it.
			(void)Step(0.25f);
		}
		void TearDown() override
		{
			myGame.reset();
			PLCO_Map::Release();
			QC_ImageFactory::Destroy();
			PLG_GameTest::TearDown();
		}

		TVNG_PropContainer& Props() { return *myGame->GetProps(); }
		TVNG_Prop* Plain(const char* anInstance)
		{
			for (s32 i = 0; i < Props().GetPropCount(); ++i)
			{
				if (Props().GetProp(i)->GetObjectId() == QC_HashString(anInstance))
					return Props().GetProp(i);
			}
			return nullptr;
		}
		static bool Holds(const QC_GrowingArray<TVNG_GameObject*>& aList, const TVNG_GameObject* anObject)
		{
			return std::find(aList.begin(), aList.end(), anObject) != aList.end();
		}
		std::vector<std::string> Take(const std::string& anEvent)
		{
			std::vector<std::string> lines;
			for (const std::string& line : myPlayer->myLines)
			{
				if (line.find("] " + anEvent + "(") != std::string::npos)
					lines.push_back(line);
			}
			myPlayer->myLines.clear();
			return lines;
		}
		// Stamps a crater of aRadius at aCentre and lets the map apply it.
		bool Stamp(const QC_Vector3f& aCentre, f32 aRadius)
		{
			TVNG_NukeGroundEffectManager::Effect effect;
			effect.myPosition = aCentre;
			effect.myRadius = aRadius;
			effect.myOuterRadius = aRadius * 1.5f;
			if (!myGame->GetNukeGroundEffects().NukeExplosionOccurred(effect))
				return false;
			for (s32 step = 0; step < 12; ++step)
			{
				QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 1.0f;
				PLCO_Map::GetInstance()->UpdateDeformations();
			}
			return true;
		}

		PLG_RecordingPlayer* myPlayer = nullptr;
	};
}

TEST_F(TVNG_PropContainerTest, InstancesBecomePlainOrBlastablePropsByTheirType)
{
	// The crate and the mooring post are plain props in the match's grid;
	// the bollard, blastable and destroyable, is a blastable prop here and a
	// destroyable object there; destroyables and buildings are not props.
	ASSERT_EQ(Props().GetPropCount(), 2);
	EXPECT_NE(Plain("northCrate"), nullptr);
	EXPECT_NE(Plain("northPost"), nullptr);
	ASSERT_EQ(Props().GetBlastablePropCount(), 1);
	const TVNG_BlastableProp& bollard = *Props().GetBlastableProp(0);
	EXPECT_EQ(bollard.GetObjectId(), QC_HashString("bollard1"));
	EXPECT_EQ(bollard.GetHealth(), 200);
	EXPECT_NE(myGame->GetDestroyables()->FindByObjectId(QC_HashString("bollard1")), nullptr);
	EXPECT_TRUE(myLog.Contains("2 props from a set of")) << myLog.Joined();

	QC_GrowingArray<TVNG_GameObject*> found;
	(void)found.Init(8, 8);
	myGame->GetObjectGrid().GetGrid().FindInRadius(found, QC_Vector3f(1403.0f, 10.0f, 300.0f), 10.0f);
	EXPECT_TRUE(Holds(found, Plain("northCrate")));
	(void)found.SetSize(0);
	Props().GetBlastableGrid().GetGrid().FindInRadius(found, QC_Vector3f(110.0f, 19.5f, -30.0f), 1.0f);
	EXPECT_TRUE(Holds(found, Props().GetBlastableProp(0)));

	// Making the props again keeps the one blastable prop and its damage.
	Props().GetBlastableProp(0)->TakeDirectDamage(50, 512, -1, QC_Vector3f(), nullptr, false);
	ASSERT_TRUE(Props().ReloadProps());
	EXPECT_EQ(Props().GetPropCount(), 2);
	ASSERT_EQ(Props().GetBlastablePropCount(), 1);
	EXPECT_EQ(Props().GetBlastableProp(0)->GetHealth(), 155);
}

TEST_F(TVNG_PropContainerTest, ABlastablePropLosesHealthPastItsArmourAndReportsEveryHit)
{
	TVNG_BlastableProp& bollard = *Props().GetBlastableProp(0);
	(void)Take("");
	struct Hit
	{
		s32 myAmount;
		s32 myHealth;
		const char* myReportedState; // null: nothing reported
	};
	// Armour 5 swallows that much of every hit; maximum 200, so the state
	// is 0 above 132, 1 above 66, 2 above 0.
	const Hit hits[] = {
		{ 3, 200, "0" }, // all swallowed, still reported
		{ 75, 130, "1" },
		{ 40, 95, "1" },
		{ 40, 60, "2" },
		{ 100, -35, "3" },
		{ 10, -40, nullptr }, // destroyed stays destroyed
	};
	for (size_t i = 0; i < std::size(hits); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_TRUE(bollard.TakeDamage(512, -1, nullptr, hits[i].myAmount, 0.0f, 0.0f, 0, QC_Vector3f(), QC_Vector3f(), 0, -1, false, 0.0f, false));
		EXPECT_EQ(bollard.GetHealth(), hits[i].myHealth);
		const std::vector<std::string> lines = Take("PropDamaged");
		if (!hits[i].myReportedState)
		{
			EXPECT_TRUE(lines.empty());
			continue;
		}
		EXPECT_EQ(lines, (std::vector<std::string>{ "[slot 1] PropDamaged(" + std::to_string(s32(bollard.GetObjectId())) + ", " + hits[i].myReportedState + ", true)" }));
	}
}

TEST_F(TVNG_PropContainerTest, AShellsBlastReachesABlastablePropWithinItsRadiusOnly)
{
	// The blastable props are listed in the prop container's own grid, not
	// in the match's: a blast must look there too.
	TVNG_BlastableProp& bollard = *Props().GetBlastableProp(0);
	PLG_ProjectileServices services;
	services.myGame = myGame.get();
	services.myPlayers = &myGame->GetPlayers();
	PLG_Projectile shell(1);
	shell.Init(nullptr, services, PLG_ProjectileValues());
	struct Case
	{
		f32 myDistance;
		s32 myHealth;
	};
	// Damage 40 over radius 5, fall-off 1 - s / 5, armour 5 taken off.
	const Case cases[] = {
		{ 8.0f, 200 }, // beyond the radius
		{ 2.0f, 181 }, // 24 - 5
		{ 0.0f, 146 }, // 40 - 5
	};
	for (const Case& c : cases)
	{
		const QC_Vector3f impact = *bollard.GetPosition() + QC_Vector3f(c.myDistance, 0.0f, 0.0f);
		shell.Explode(impact, 5.0f, 40, 0.0f, 0.0f, 0.0f, false);
		EXPECT_EQ(bollard.GetHealth(), c.myHealth) << c.myDistance << myLog.Joined();
	}
}

TEST_F(TVNG_PropContainerTest, ABlastablePropIgnoresTestsWithTheFirstTwoFlagBits)
{
	const TVNG_BlastableProp& bollard = *Props().GetBlastableProp(0);
	const QC_Vector3f from = *bollard.GetPosition() - QC_Vector3f(5.0f, 0.0f, 0.0f);
	const QC_Vector3f to = *bollard.GetPosition() + QC_Vector3f(5.0f, 0.0f, 0.0f);
	for (u32 flags : { 0u, 4u, 8u })
		EXPECT_TRUE(bollard.TouchesThickSegment(from, to, 0.5f, flags, nullptr)) << flags;
	for (u32 flags : { 1u, 2u, 3u, 5u })
		EXPECT_FALSE(bollard.TouchesThickSegment(from, to, 0.5f, flags, nullptr)) << flags;
	// Its radius is 0: only a thick segment reaches it.
	EXPECT_FALSE(bollard.TouchesSegment(from + QC_Vector3f(0.0f, 0.0f, 0.1f), to + QC_Vector3f(0.0f, 0.0f, 0.1f), 0, nullptr));
}

TEST_F(TVNG_PropContainerTest, ACraterLowersThePropsOnItOnceTheMapHasAppliedIt)
{
	TVNG_Prop& crate = *Plain("northCrate");
	TVNG_Prop& post = *Plain("northPost");
	const f32 crateHeight = crate.GetPosition()->y;
	const f32 postHeight = post.GetPosition()->y;

	// A shallow crater far away is handled once and dropped.
	ASSERT_TRUE(Stamp(QC_Vector3f(1400.0f, 0.0f, 900.0f), 4.0f));
	EXPECT_EQ(Props().GetGroundOverlayCount(), 1);
	(void)Step(0.25f);
	EXPECT_EQ(Props().GetGroundOverlayCount(), 0);
	EXPECT_EQ(crate.GetPosition()->y, crateHeight);

	// A large crater under the crate and the post: the crate goes down by
	// the depth, the post stays.
	ASSERT_TRUE(Stamp(QC_Vector3f(1403.0f, 0.0f, 300.0f), 30.0f));
	// Not handled before the map has finished it.
	const QC_Vector3f same(1403.0f, 0.0f, 300.0f);
	TVNG_NukeGroundEffectManager::Effect again;
	again.myPosition = same + QC_Vector3f(5.0f, 0.0f, 0.0f);
	again.myRadius = 25.0f;
	EXPECT_FALSE(myGame->GetNukeGroundEffects().NukeExplosionOccurred(again));
	(void)Step(0.25f);
	EXPECT_EQ(Props().GetGroundOverlayCount(), 0);
	EXPECT_LT(crate.GetPosition()->y, crateHeight - TVNG_PropContainer::ourMinHeightChange + 0.001f);
	EXPECT_EQ(crate.GetPosition()->y, crateHeight - crate.GetGroundDepth());
	EXPECT_EQ(post.GetPosition()->y, postHeight);
}

TEST(TVNG_NukeGroundEffectManager, TheTemplateRadiusIsAWholeNumberOfCellsOfAtLeastOne)
{
	const std::pair<f32, f32> cases[] = { { 0.5f, 3.0f }, { 2.0f, 3.0f }, { 5.9f, 3.0f }, { 6.0f, 6.0f }, { 10.0f, 9.0f }, { 31.0f, 30.0f } };
	for (const auto& c : cases)
		EXPECT_EQ(TVNG_NukeGroundEffectManager::TemplateRadius(c.first), c.second) << c.first;
}

TEST_F(TVNG_PropContainerTest, ACraterIsStampedOnceAndSentToAJoiningPlayer)
{
	TVNG_NukeGroundEffectManager& craters = myGame->GetNukeGroundEffects();
	TVNG_NukeGroundEffectManager::Effect first;
	first.myPosition = QC_Vector3f(600.0f, 0.0f, 600.0f);
	first.myRadius = 10.0f;
	first.myOuterRadius = 15.0f;
	first.myHitEffectIndex = 2;
	ASSERT_TRUE(craters.NukeExplosionOccurred(first));
	struct Case
	{
		const char* myName;
		QC_Vector3f myPosition;
		f32 myRadius;
		s32 myBrush;
		bool myStampedFlag;
	};
	const Case cases[] = {
		{ "same place", QC_Vector3f(600.0f, 0.0f, 600.0f), 10.0f, 0, false },
		{ "inside, radius within half", QC_Vector3f(606.0f, 0.0f, 600.0f), 14.0f, 0, false },
		{ "another brush", QC_Vector3f(600.0f, 0.0f, 600.0f), 10.0f, 1, true },
		{ "radius more than half off", QC_Vector3f(600.0f, 0.0f, 600.0f), 22.0f, 0, true },
		{ "outside the new radius", QC_Vector3f(620.0f, 0.0f, 600.0f), 10.0f, 0, true },
	};
	s32 count = 1;
	for (const Case& c : cases)
	{
		TVNG_NukeGroundEffectManager::Effect effect;
		effect.myPosition = c.myPosition;
		effect.myRadius = c.myRadius;
		effect.myBrushIndex = c.myBrush;
		EXPECT_EQ(craters.NukeExplosionOccurred(effect), c.myStampedFlag) << c.myName;
		count += c.myStampedFlag ? 1 : 0;
		EXPECT_EQ(craters.GetEffects().Count(), count) << c.myName;
	}
	PLG_RecordingPlayer& late = JoinWithLines(2);
	std::vector<std::string> lines;
	for (const std::string& line : late.myLines)
	{
		if (line.find("NukeGroundEffectBeforeJoin") != std::string::npos)
			lines.push_back(line);
	}
	ASSERT_EQ(lines.size(), size_t(count));
	EXPECT_EQ(lines[0], "[slot 2] NukeGroundEffectBeforeJoin(600, 0, 600, 10, 15, 2, 0)");
}

TEST_F(TVNG_PropContainerTest, SavedCratersComeBackAsFarAsTheyHadSunkAndAreNotNewAfterALoad)
{
	// One crater finished, one three steps into its eight.
	ASSERT_TRUE(Stamp(QC_Vector3f(600.0f, 0.0f, 600.0f), 10.0f));
	TVNG_NukeGroundEffectManager::Effect sinking;
	sinking.myPosition = QC_Vector3f(1403.0f, 0.0f, 300.0f);
	sinking.myRadius = 30.0f;
	sinking.myOuterRadius = 45.0f;
	ASSERT_TRUE(myGame->GetNukeGroundEffects().NukeExplosionOccurred(sinking));
	auto steps = [](s32 aCount) {
		for (s32 step = 0; step < aCount; ++step)
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.2f;
			PLCO_Map::GetInstance()->UpdateDeformations();
		}
	};
	steps(3);
	// The ground around both craters.
	auto ground = [] {
		std::vector<f32> heights;
		const PLCO_Map& map = *PLCO_Map::GetInstance();
		for (const QC_Vector3f& centre : {QC_Vector3f(600.0f, 0.0f, 600.0f), QC_Vector3f(1403.0f, 0.0f, 300.0f)})
			for (f32 dx = -30.0f; dx <= 30.0f; dx += 3.0f)
				for (f32 dz = -30.0f; dz <= 30.0f; dz += 3.0f)
					for (const u16* grid : {map.GetHeightMap(), map.GetDeformedHeightMap()})
						heights.push_back(map.GetY(grid, centre.x + dx, centre.z + dz, false, false));
		return heights;
	};
	const f32 savedTime = QI_Time::ourCurrentTime;
	const std::vector<f32> saved = ground();
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty()) << myLog.Joined();
	steps(6);
	const std::vector<f32> finished = ground();
	ASSERT_NE(saved, finished);

	QI_Time::ourCurrentTime = savedTime;
	myGame.reset();
	PLCO_Map::Release();
	ASSERT_TRUE(PLCO_Map::Create(myMission)) << myLog.Joined();
	ASSERT_TRUE(StartLoadFromFile(path)) << myLog.Joined();
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	TVNG_NukeGroundEffectManager& craters = myGame->GetNukeGroundEffects();
	ASSERT_EQ(craters.GetEffects().Count(), 2);
	EXPECT_EQ(craters.GetEffects()[1].myPosition, sinking.myPosition);
	EXPECT_EQ(ground(), saved);
	// An old crater is no new one; the sinking one goes on as it would have.
	EXPECT_FALSE(craters.NukeExplosionOccurred(sinking));
	steps(6);
	EXPECT_EQ(ground(), finished);
}

TEST_F(TVNG_PropContainerTest, ASavedCraterThatIsNotWholeIsDroppedAndTheLoadGoesOn)
{
	struct Case
	{
		const char* myName;
		const char* myParameter;
		const char* myValue;
	};
	const Case cases[] = {
		{ "whole", nullptr, nullptr },
		{ "radius missing", "radius", nullptr },
		{ "radius huge", "radius", "1e9" },
		{ "radius not a number", "radius", "nan" },
		{ "x with a tail", "x", "600abc" },
		{ "brush negative", "brush", "-1" },
		{ "steps beyond the last", "steps", "9" },
		{ "last step in the future", "lastStep", "3" },
	};
	TVNG_NukeGroundEffectManager& craters = myGame->GetNukeGroundEffects();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const std::pair<const char*, const char*> values[] = { { "x", "600" }, { "y", "0" }, { "z", "600" }, { "hitEffect", "0" },
			{ "brush", "0" }, { "radius", "10" }, { "outerRadius", "15" }, { "steps", "8" }, { "lastStep", "-1" } };
		PLCO_PersistentDynamicMember member("TVNG_NukeGroundEffectManager::myEffects", 1);
		for (const auto& value : values)
		{
			const bool replacedFlag = c.myParameter && std::string(c.myParameter) == value.first;
			if (!replacedFlag)
				member.AddStringParameter(value.first, value.second);
			else if (c.myValue)
				member.AddStringParameter(value.first, c.myValue);
		}
		const s32 before = craters.GetEffects().Count();
		myLog.Clear();
		EXPECT_TRUE(craters.CreateDynamicMember(member));
		EXPECT_EQ(craters.GetEffects().Count(), before + (c.myParameter ? 0 : 1));
		EXPECT_EQ(myLog.Contains("is not whole"), c.myParameter != nullptr) << myLog.Joined();
	}
}
