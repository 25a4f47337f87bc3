// The positioning key of a unit class and the range bands of the
// engagement kinds, for single-player and other AIs.
#include "PL_CAI_PlatoonStateHelpers.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Type.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(PL_CAI_PlatoonStateHelpersTest, PositioningKeysByClass)
{
	const s32 keys[][2] = { { 0, 3 }, { 1, 4 }, { 2, 2 }, { 3, 6 }, { 4, 7 }, { 5, 9 }, { -1, 9 } };
	for (const auto& key : keys)
		EXPECT_EQ(PL_CAI_PlatoonStateHelpers::GetPositioningKey(key[0]), key[1]) << key[0];
}

TEST(PL_CAI_PlatoonStateHelpersTest, RangeBandsByKindAndTheReachOfTheUnits)
{
	// Types: a gun of range 50 seeing 100 (reach 50); a gun of range 300
	// seeing 100 (beyond sight: reach 100); no gun, seeing 80; one that
	// sees 200000.
	PL_CAI_Type gun, longGun, unarmed, farSight;
	PL_CAI_ShooterEntry shooter;
	shooter.myMaxRange = 50.0f;
	gun.myShooters.push_back(shooter);
	gun.myBestShooterIndex = 0;
	gun.myViewRange = 100.0f;
	shooter.myMaxRange = 300.0f;
	longGun.myShooters.push_back(shooter);
	longGun.myBestShooterIndex = 0;
	longGun.myViewRange = 100.0f;
	unarmed.myViewRange = 80.0f;
	farSight.myViewRange = 200000.0f;
	std::vector<std::unique_ptr<PL_CAI_GameUnit>> owned;
	auto unit = [&owned](const PL_CAI_Type& aType) {
		PL_CAI_BaseUnit::Identity identity;
		identity.myId = u16(owned.size() + 1);
		identity.myType = &aType;
		owned.push_back(std::make_unique<PL_CAI_GameUnit>(0, identity));
		return owned.back().get();
	};
	const std::vector<PL_CAI_GameUnit*> none;
	const std::vector<PL_CAI_GameUnit*> gunOnly = { unit(gun) };
	const std::vector<PL_CAI_GameUnit*> mixed = { unit(gun), unit(unarmed), unit(longGun) };
	const std::vector<PL_CAI_GameUnit*> far = { unit(gun), unit(farSight) };

	PL_CAI_CommanderAI_Data::Setup single;
	single.mySinglePlayerFlag = true;
	PL_CAI_CommanderAI_Data singleData(single);
	PL_CAI_CommanderAI_Data otherData((PL_CAI_CommanderAI_Data::Setup()));
	struct Case
	{
		const char* myWhat;
		s32 myKind;
		bool mySingleFlag;
		const std::vector<PL_CAI_GameUnit*>* myUnits;
		f32 myMinimum, myMaximum;
	};
	const Case cases[] = {
		{ "kind 0", 0, true, &none, 0, 40 },
		{ "kind 1, single player", 1, true, &none, 45, 75 },
		{ "kind 1, other", 1, false, &none, 45, 65 },
		{ "kind 2, other", 2, false, &mixed, 70, 100 },
		{ "kind 2, single player, no units", 2, true, &none, -21, -1 },
		{ "kind 2, single player, one gun", 2, true, &gunOnly, 30, 50 },
		{ "kind 2, single player, view range where the gun outreaches sight", 2, true, &mixed, 80, 100 },
		{ "kind 2, single player, far sight", 2, true, &far, 0, 0 },
		{ "kind 3", 3, false, &none, 17, 37 },
		{ "another kind leaves the band", 4, true, &mixed, -5, -6 },
	};
	for (const Case& c : cases)
	{
		f32 minimum = -5.0f, maximum = -6.0f;
		PL_CAI_PlatoonStateHelpers::GetRangeBand(c.myKind, c.mySingleFlag ? singleData : otherData, *c.myUnits, 40.0f, 7.0f, minimum, maximum);
		EXPECT_FLOAT_EQ(minimum, c.myMinimum) << c.myWhat;
		EXPECT_FLOAT_EQ(maximum, c.myMaximum) << c.myWhat;
	}
}
