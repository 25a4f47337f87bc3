// Rifle rounds of the hosted harbor match's view against a world object in
// the view's object grid: a round whose flight meets the object ends on its
// surface with its material's impact, one beside it lands on the ground, and
// an object that is ignored (a destroyed building) lets the round through;
// a round at one of the harbor's buildings ends on its wall.
#include "PLP_Player.h"
#include "PLP_HarborMatchTestSupport.h"

#include "PLCO_DataDirectory.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "TVNO_PropTypeSet.h"

#include "PLCO_Map.h"
#include "PLCO_UnitTypeSet.h"
#include "PLP_EffectContainer.h"
#include "PLP_Explosion.h"
#include "Ice.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_GameObject_Meshed.h"

#include <memory>

namespace
{
	constexpr f32 locStep = 0.25f;

	// The first ammunition of a unit type's first primary shooter, as its
	// client shooter loads it; null when the type has none.
	const Ice* locFirstAmmo(const PLCO_UnitType& aType)
	{
		const Ice* parasites = aType.GetParasites();
		const u32 count = parasites ? Ice::GetNumMembers(parasites, true) : 0;
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* parasite = Ice::GetMemberAtIndex(parasites, i);
			const Ice* shooters = Ice::IsType(parasite, "MultipleShooter") ? Ice::GetMember(parasite, "myPrimaryShooter", Ice::FAIL_SILENT) : nullptr;
			const Ice* shooter = shooters && Ice::GetNumMembers(shooters, true) > 0 ? Ice::GetMemberAtIndex(shooters, 0) : nullptr;
			const Ice* ammo = Ice::GetMember(shooter, "myAmmoTypes", Ice::FAIL_SILENT);
			if (ammo && Ice::GetNumMembers(ammo, true) > 0)
				return Ice::GetMemberAtIndex(ammo, 0);
		}
		return nullptr;
	}

	class TVNP_ProjectileImpactMatchTest : public PLP_HarborMatchTest
	{
	protected:
		// The hosted harbor match with its view's effects, and a shot of the
		// harbor's rifles' first ammunition.
		void StartViewWithRifleShot(PLP_EffectContainer::Shot& aShot)
		{
			ASSERT_TRUE(BuildHarborMatch(false)) << myLog.Joined();
			myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
			ASSERT_TRUE(myView->InitEffects()) << myLog.Joined();
			ASSERT_NE(PLCO_Map::GetInstance(), nullptr);
			const PLCO_UnitType* rifles = myBuilder->GetUnitTypes()->GetUnitTypeByName("pierRifles");
			ASSERT_NE(rifles, nullptr);
			aShot.myAmmo = locFirstAmmo(*rifles);
			ASSERT_NE(aShot.myAmmo, nullptr);
		}

		void TearDown() override
		{
			myBuilder.reset();
			myView.reset();
			PLP_HarborMatchTest::TearDown();
		}

		s32 myStep = 0;
		std::unique_ptr<PLP_Player> myView;
	};
}

TEST_F(TVNP_ProjectileImpactMatchTest, ARoundEndsOnTheWorldObjectItMeetsWithTheImpactOfItsMaterial)
{
	PLP_EffectContainer::Shot shot;
	ASSERT_NO_FATAL_FAILURE(StartViewWithRifleShot(shot));
	const PLCO_Map* map = PLCO_Map::GetInstance();

	// A box of sand 4 wide and 6 high on the dry ground by the western road,
	// in the view's object grid.
	const QC_Vector3f place(140.0f, map->GetGroundY(140.0f, 760.0f, false, true), 760.0f);
	ASSERT_GT(place.y, map->GetWaterLevel() + 2.0f);
	TVNP_GameObject_Meshed box(new TVNO_CollisionObject_AABB(QC_Vector3f(2.0f, 3.0f, 2.0f), QC_Vector3f(0.0f, 3.0f, 0.0f),
		QC_HashString("SAND")));
	box.SetPosition(place);
	TVNP_GameObjectContainer& objects = myView->GetObjectContainer();
	objects.Add(&box);
	PLP_EffectContainer& effects = myView->GetEffects();
	effects.GetContext().myObjectImpact = [&](const PLP_Projectile& aProjectile, const QC_Vector3f& aFrom, const QC_Vector3f& aTo,
											  QC_Vector3f& aHitOut) {
		return objects.StrikeObject(aProjectile, aFrom, aTo, effects, aHitOut);
	};

	const QC_Vector3f down(0.0f, -40.0f, 0.0f);
	struct Case
	{
		const char* myName;
		QC_Vector3f myStart;
		bool myIgnoredFlag;
		f32 myImpactHeight; // above the ground under the impact
	};
	const Case cases[] = {
		{ "onto the box", place + QC_Vector3f(0.5f, 12.0f, -0.5f), false, 6.0f },
		{ "beside the box", place + QC_Vector3f(6.0f, 12.0f, 0.0f), false, 0.0f },
		{ "onto the box while it is ignored", place + QC_Vector3f(0.5f, 12.0f, -0.5f), true, 0.0f },
	};
	u32 id = 700000;
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		if (test.myIgnoredFlag)
			box.SetIgnoreLineTests(true);
		effects.DeleteAllEffects();
		ASSERT_TRUE(effects.CreateStraightProjectile(shot, ++id, test.myStart, down));
		for (s32 step = 0; step < 8 && effects.FindProjectile(id); ++step)
		{
			++myStep;
			QI_Time::ourElapsedTime = locStep;
			QI_Time::ourCurrentTime = f32(myStep) * locStep;
			effects.Update();
		}
		EXPECT_EQ(effects.FindProjectile(id), nullptr);
		ASSERT_EQ(effects.GetEffects().Count(), 1);
		const QC_Vector3f& at = static_cast<const PLP_Explosion*>(effects.GetEffects()[0])->GetPosition();
		const f32 ground = map->GetGroundY(at.x, at.z, false, false);
		EXPECT_NEAR(at.y - ground, test.myImpactHeight, 0.3f);
	}
	effects.DeleteAllEffects();
	objects.Remove(&box);
}

// The harbor's buildings as the view's building container places them in
// its object grid: a round flying level at a building's wall, 1.5 above the
// ground under it, ends where the flight meets the wall, not behind it.
TEST_F(TVNP_ProjectileImpactMatchTest, ARoundFlyingAtAHarborBuildingEndsOnItsWall)
{
	PLP_EffectContainer::Shot shot;
	ASSERT_NO_FATAL_FAILURE(StartViewWithRifleShot(shot));
	const PLCO_Map* map = PLCO_Map::GetInstance();
	TVNP_GameObjectContainer& objects = myView->GetObjectContainer();
	std::unique_ptr<TVNO_BuildingTypeSet> types(TVNO_BuildingTypeSet::Create(&myBuilder->GetMission(),
		PLCO_DataDirectory::GetInstance()->GetDataRoot()));
	ASSERT_NE(types, nullptr) << myLog.Joined();
	PLP_BuildingContainer buildings(&objects, nullptr, nullptr, myBuilder->GetMission());
	ASSERT_TRUE(buildings.Init(*types)) << myLog.Joined();
	ASSERT_EQ(buildings.GetBuildings().Count(), 3);
	PLP_EffectContainer& effects = myView->GetEffects();
	effects.GetContext().myObjectImpact = [&](const PLP_Projectile& aProjectile, const QC_Vector3f& aFrom, const QC_Vector3f& aTo,
											  QC_Vector3f& aHitOut) {
		return objects.StrikeObject(aProjectile, aFrom, aTo, effects, aHitOut);
	};
	u32 id = 710000;
	for (PLP_Building* building : buildings.GetBuildings())
	{
		SCOPED_TRACE(building->GetPropName());
		const QC_Vector3f& at = *building->GetPosition();
		const QC_Vector3f start(at.x - 30.0f, map->GetY(map->GetHeightMap(), at.x, at.z, false, false) + 1.5f, at.z);
		QC_Vector3f wall;
		QC_Vector3f normal;
		ASSERT_TRUE(building->IntersectSegment(start, start + QC_Vector3f(60.0f, 0.0f, 0.0f), wall, normal));
		effects.DeleteAllEffects();
		ASSERT_TRUE(effects.CreateStraightProjectile(shot, ++id, start, QC_Vector3f(40.0f, 0.0f, 0.0f)));
		for (s32 step = 0; step < 8 && effects.FindProjectile(id); ++step)
		{
			++myStep;
			QI_Time::ourElapsedTime = locStep;
			QI_Time::ourCurrentTime = f32(myStep) * locStep;
			effects.Update();
		}
		EXPECT_EQ(effects.FindProjectile(id), nullptr);
		ASSERT_EQ(effects.GetEffects().Count(), 1);
		const QC_Vector3f& impact = static_cast<const PLP_Explosion*>(effects.GetEffects()[0])->GetPosition();
		EXPECT_NEAR(impact.x, wall.x, 0.3f);
		EXPECT_NEAR(impact.z, wall.z, 0.3f);
	}
	effects.DeleteAllEffects();
}
