// Effect types and projectile effects read from hit effect sets and
// projectile data: the impact orientations, the debris values a gust gives,
// the sets chosen by name, the materials and the failures that stop a load.
#include "PLP_EffectTestSupport.h"

#include "PLP_EffectType.h"
#include "PLP_ProjectileEffect.h"
#include "PL3D_DecalManager.h"

#include "QC_Hash.h"

#include <cmath>

namespace
{
	// A hit effects file: "shell" twice (the second with two materials),
	// "empty" with a type that has neither explosions nor sounds, "broken"
	// with a type that lacks its post effects (a class without the list).
	const char* const locEffectSchema = R"(
SCRIPTCLASS TextList
{
	TEXT
}
CLASS WindEffect
{
	DECIMAL myWindSpeed
	DECIMAL myWindExpandTime
	DECIMAL myWindTime
	DECIMAL myWindRadius
	DECIMAL myExploDebrisRadius
	DECIMAL myExploDebrisForce
	DECIMAL myExploDebrisSpreadSpeed
	DECIMAL myExploDebrisTime
}
CLASS ExplosionEntry
{
	DECIMAL myTimeToLive
	TEXT myFile
	TEXT myImpactOrientation
	TEXT myPhysFile
	TextList myRandomStates
	WindEffect myWindEffect
}
SCRIPTCLASS ExplosionList
{
	ExplosionEntry
}
CLASS HitEffectMaterial
{
	TEXT myMaterial
	ExplosionList myExplosions
	ExplosionList myPostEffects
	NUMBER myPostEffectsSpawningPercentage
	TextList myHitSounds
	TextList myScorchMarkImages
	DECIMAL myScorchMarkMinRadius
	DECIMAL myScorchMarkMaxRadius
	TextList myEffectScript
}
CLASS BareMaterial
{
	TEXT myMaterial
	ExplosionList myExplosions
	TextList myHitSounds
}
SCRIPTCLASS HitEffectMaterialList
{
	HitEffectMaterial
	BareMaterial
}
CLASS HitEffect
{
	TEXT myName
	HitEffectMaterialList myHitEffects
}
SCRIPTCLASS HitEffectList
{
	HitEffect
}
CLASS Projectile
{
	TEXT myModelFile
	DECIMAL myPostHitTimeToLive
	TEXT myHitEffect
}
)";

	// The sets count from 0 in file order: shell, shell, empty, broken. The tests depend on that
	// order, on the lower-case world_aligned, and on what is left out: ROCK gives no time to live,
	// wind or scorch images, and BareMaterial declares no myPostEffects at all. An edit here moves
	// expected values further down.
	const char* const locEffectHitSets = R"(
HitEffectList myHitEffects
{
	HitEffect
	{
		myName shell
		myHitEffects
		{
			HitEffectMaterial
			{
				myMaterial MUD
				myExplosions
				{
					ExplosionEntry
					{
						myTimeToLive 1.0
						myFile first.qrb
					}
				}
				myPostEffects
				{
				}
				myHitSounds
				{
					TEXT boom
				}
			}
		}
	}
	HitEffect
	{
		myName shell
		myHitEffects
		{
			HitEffectMaterial
			{
				myMaterial SAND
				myExplosions
				{
					ExplosionEntry
					{
						myTimeToLive 2.0
						myFile sand.qrb
						myImpactOrientation world_aligned
						myWindEffect
						{
							myWindRadius 10.0
							myWindExpandTime 2.0
							myWindTime 5.0
						}
					}
				}
				myPostEffects
				{
					ExplosionEntry
					{
						myTimeToLive 4.0
						myFile dust.qrb
					}
				}
				myPostEffectsSpawningPercentage 40
				myHitSounds
				{
					TEXT thud
					TEXT crunch
				}
				myScorchMarkImages
				{
					TEXT scorch_a
					TEXT scorch_b
				}
				myScorchMarkMinRadius 1.5
				myScorchMarkMaxRadius 3.0
				myEffectScript
				{
					TEXT "shake 1"
					TEXT "flash"
				}
			}
			HitEffectMaterial
			{
				myMaterial ROCK
				myExplosions
				{
					ExplosionEntry
					{
						myFile rock.qrb
						myImpactOrientation HIT_ALIGNED_AND_DIRECTED
					}
				}
				myPostEffects
				{
				}
				myHitSounds
				{
				}
			}
		}
	}
	HitEffect
	{
		myName empty
		myHitEffects
		{
			HitEffectMaterial
			{
				myMaterial MUD
				myExplosions
				{
				}
				myPostEffects
				{
				}
				myHitSounds
				{
				}
			}
		}
	}
	HitEffect
	{
		myName broken
		myHitEffects
		{
			BareMaterial
			{
				myMaterial MUD
				myExplosions
				{
				}
				myHitSounds
				{
				}
			}
		}
	}
}
)";

	// Gives each test the hit effect sets already loaded, and builds projectile data on request
	// that names one of them.
	class PLP_EffectTypeTest : public PLP_EffectTest
	{
	protected:
		// The base runs first: it moves into the temporary folder and installs the text
		// conversion, and both the write and the load below need them.
		void SetUp() override
		{
			PLP_EffectTest::SetUp();
			// The schema has to be on disk before the load, since the loaded text includes it by
			// name.
			Write("effecttypes.zadiv", locEffectSchema);
			myRoot = Load("hiteffects", std::string("INCLUDE effecttypes.zadiv\n") + locEffectHitSets);
		}
		// A projectile data node with the model and the hit effect set.
		const Ice* Projectile(const char* aModel, const char* aSet)
		{
			// The file includes the same schema as the hit sets, so its Projectile class is the
			// one declared there.
			std::string text = "INCLUDE effecttypes.zadiv\nProjectile myProjectile\n{\n";
			// An empty model name leaves the field out of the text altogether, which is how the
			// failure test gets a projectile without a model.
			if (aModel[0])
				text += std::string("\tmyModelFile ") + aModel + "\n";
			text += std::string("\tmyHitEffect ") + aSet + "\n\tmyPostHitTimeToLive 0.5\n}\n";
			// The number of files loaded so far keeps the names apart: the hit sets are file one,
			// so the first projectile is projectile1 and the next projectile2. The returned node
			// lies inside a file that myFiles holds, so it is valid until TearDown.
			return Ice::GetMember(Load((std::string("projectile") + std::to_string(myFiles.size())).c_str(), text), "myProjectile",
				Ice::FAIL_LOG);
		}

		// Borrowed from myFiles, which deletes it in TearDown; do not delete it here.
		const Ice* myRoot = nullptr;
	};
}

// Needs no fixture, as the function is static and works on the text alone.
TEST(PLP_EffectTypeOrientation, OnlyTheExactNamesChooseAnOrientation)
{
	// The comparison respects case, so world_aligned does not give WORLD_ALIGNED. Unknown, empty
	// and null text all end at WORLD_Y_UP_RANDOM_ROT.
	const struct
	{
		const char* myText;
		PLP_EffectType::Orientation myOrientation;
	} cases[] = {
		{"WORLD_Y_UP_RANDOM_ROT", PLP_EffectType::WORLD_Y_UP_RANDOM_ROT},
		{"HIT_ALIGNED_AND_DIRECTED", PLP_EffectType::HIT_ALIGNED_AND_DIRECTED},
		{"HIT_ALIGNED_RANDOM_ROT", PLP_EffectType::HIT_ALIGNED_RANDOM_ROT},
		{"WORLD_ALIGNED", PLP_EffectType::WORLD_ALIGNED},
		{"world_aligned", PLP_EffectType::WORLD_Y_UP_RANDOM_ROT},
		{"", PLP_EffectType::WORLD_Y_UP_RANDOM_ROT},
		{nullptr, PLP_EffectType::WORLD_Y_UP_RANDOM_ROT},
	};
	for (const auto& test : cases)
		EXPECT_EQ(PLP_EffectType::ReadOrientation(test.myText), test.myOrientation) << (test.myText ? test.myText : "(null)");
}

TEST_F(PLP_EffectTypeTest, TheLastSetOfANameIsChosenWithEveryValueOfItsTypes)
{
	PLP_ProjectileEffect effect(Projectile("shell.qrb", "shell"));
	ASSERT_TRUE(effect.Init(myRoot, &myWorld)) << myLog.Joined();
	// Both set 0 and set 1 are called shell; index 1 shows that the later one wins.
	EXPECT_EQ(effect.GetHitEffectIndex(), 1);
	// An effect's name is the hash of its model file, not of its hit effect set.
	EXPECT_EQ(effect.GetName(), int(QC_HashString("shell.qrb")));
	EXPECT_FLOAT_EQ(effect.GetPostHitTimeToLive(), 0.5f);
	// SAND and ROCK only: the MUD type of the first shell set is not merged in.
	ASSERT_EQ(effect.GetNumEffectTypes(), 2);

	const PLP_EffectType* sand = effect.GetEffectType(QC_HashString("SAND"));
	ASSERT_NE(sand, nullptr);
	EXPECT_EQ(sand->GetMaterial(), QC_HashString("SAND"));
	EXPECT_EQ(sand->GetPostEffectChance(), 40);
	ASSERT_EQ(sand->GetNumExplosions(), 1);
	const PLP_EffectType::Explosion& entry = *sand->GetExplosion(0);
	EXPECT_EQ(entry.myFile, "sand.qrb");
	EXPECT_FLOAT_EQ(entry.myTimeToLive, 2.0f);
	// A wrong-case orientation reads as the first one.
	EXPECT_EQ(entry.myOrientation, PLP_EffectType::WORLD_Y_UP_RANDOM_ROT);
	// The push follows the gust: radius 10, spread 10 / 2 x 0.21, force 5,
	// time 5 x 0.2.
	EXPECT_FLOAT_EQ(entry.myDebrisRadius, 10.0f);
	// The data names none of the myExploDebris fields, so the debris values here are derived ones.
	// The spread is 10 / 2 = 5, times 0.21 = 1.05, compared with a tolerance because the product
	// is rounded.
	EXPECT_NEAR(entry.myDebrisSpreadSpeed, 1.05f, 1e-6f);
	EXPECT_FLOAT_EQ(entry.myDebrisForce, 5.0f);
	EXPECT_FLOAT_EQ(entry.myDebrisTime, 1.0f);
	// An index past the last entry gives null instead of failing.
	EXPECT_EQ(sand->GetExplosion(1), nullptr);
	EXPECT_EQ(sand->GetPostEffect(0)->myFile, "dust.qrb");
	EXPECT_EQ(sand->GetHitSounds(), (std::vector<u32>{QC_HashString("thud"), QC_HashString("crunch")}));
	ASSERT_EQ(sand->GetScorchMarks().size(), 2u);
	EXPECT_EQ(sand->GetScorchMarks()[1].myImageName, "scorch_b");
	// The radii belong to the material, so both of its images carry the same pair.
	EXPECT_FLOAT_EQ(sand->GetScorchMarks()[1].myMinRadius, 1.5f);
	EXPECT_FLOAT_EQ(sand->GetScorchMarks()[1].myMaxRadius, 3.0f);
	// The script's entries are joined in order with a line break after each one, the last
	// included.
	EXPECT_EQ(sand->GetEffectScript(), "shake 1\nflash\n");

	// A material the set lacks falls back on its first type; the rock's
	// entry has no time to live and no states.
	EXPECT_EQ(effect.GetEffectType(QC_HashString("MUD")), sand);
	// ROCK is second in the set, so finding it proves a lookup by material and not the fallback on
	// the first type.
	const PLP_EffectType* rock = effect.GetEffectType(QC_HashString("ROCK"));
	ASSERT_NE(rock, nullptr);
	EXPECT_EQ(rock->GetExplosion(0)->myOrientation, PLP_EffectType::HIT_ALIGNED_AND_DIRECTED);
	EXPECT_TRUE(rock->GetExplosion(0)->myRandomStates.empty());
	// With an empty list the random picks have defined answers: 0 for a sound and null for a post
	// effect. Callers have to expect both.
	EXPECT_EQ(rock->GetRandomHitSound(), 0u);
	EXPECT_EQ(rock->GetRandomPostEffect(), nullptr);
}

TEST_F(PLP_EffectTypeTest, ATypeWithoutModelsOrSoundsLoadsWithAWarning)
{
	PLP_ProjectileEffect effect(Projectile("shell.qrb", "empty"));
	ASSERT_TRUE(effect.Init(myRoot, &myWorld)) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("PLP_EffectType::Init(): warning, effect had zero models and zero sounds"));
	// The set holds a single type, which material 0 reaches through the fallback. Its explosion
	// list is empty, so the pick gives null.
	EXPECT_EQ(effect.GetEffectType(0)->GetRandomExplosion(), nullptr);
}

TEST_F(PLP_EffectTypeTest, WhatStopsAProjectileEffectIsLoggedWithItsName)
{
	// Each row has one cause of failure: a set name that is not in the file, a type without its
	// post effects list, and a projectile without a model. The last names an existing set, so only
	// the model can stop it.
	const struct
	{
		const char* myModel;
		const char* mySet;
		const char* myLine;
	} cases[] = {
		{"shell.qrb", "missing", "Could not find hiteffect set for missing"},
		{"shell.qrb", "broken", "Failed to Create Hit effect 0"},
		{"", "shell", "ARTTEAM: myModelFile not set for projectile used by hit effect: 'shell'"},
	};
	for (const auto& test : cases)
	{
		// Cleared for each row, so that a line logged by an earlier row cannot satisfy the check.
		myLog.Clear();
		PLP_ProjectileEffect effect(Projectile(test.myModel, test.mySet));
		EXPECT_FALSE(effect.Init(myRoot, &myWorld)) << test.mySet;
		EXPECT_TRUE(myLog.Contains(test.myLine)) << myLog.Joined();
	}
}

namespace
{
	// The effects' world that keeps the debris pushes and scorch marks it is
	// handed.
	class PLP_DebrisDecalWorld : public PLP_EffectWorld3D
	{
	public:
		PLP_DebrisDecalWorld() : PLP_EffectWorld3D(nullptr) {}
		// Neither override calls the base class, so what is handed over is only recorded here.
		void AddDebrisPush(const DebrisPush& aPush) override { myPushes.push_back(aPush); }
		void AddGroundDecal(u32 anImage, const QC_Vector3f& aPosition, f32 aHalfSize, f32 aLifetime) override
		{
			myDecals.push_back({ anImage, aPosition, aHalfSize, aLifetime });
		}
		// The fields stand in the order of AddGroundDecal's parameters, because the braces above
		// fill them by position.
		struct Decal
		{
			u32 myImage;
			QC_Vector3f myPosition;
			f32 myHalfSize;
			f32 myLifetime;
		};
		std::vector<DebrisPush> myPushes;
		std::vector<Decal> myDecals;
	};
}

TEST_F(PLP_EffectTypeTest, AnImpactPushesTheDebrisOfItsGustAndTheGroundKeepsAScorchMarkOfItsMaterial)
{
	PLP_DebrisDecalWorld world;
	// The container reaches its world through this pointer, so it has to be set before the first
	// spawn.
	myContainer->GetContext().myWorld = &world;
	// The effects made here go before their world.
	struct Restore
	{
		PLP_EffectContainer& myEffects;
		PLP_EffectWorld* myWorld;
		// Runs also when an ASSERT leaves the test early. Being declared after the world, this
		// object is destroyed before it; the effects are deleted while the container still points
		// at that world, and then the fixture's world is put back.
		~Restore()
		{
			myEffects.DeleteAllEffects();
			myEffects.GetContext().myWorld = myWorld;
		}
	} restore{ *myContainer, &myWorld };
	PLP_ProjectileEffect effect(Projectile("shell.qrb", "shell"));
	ASSERT_TRUE(effect.Init(myRoot, &world)) << myLog.Joined();
	const QC_Vector3f point(10.0f, 2.0f, 20.0f);
	const QC_Vector3f down(0.0f, -1.0f, 0.0f);
	const QC_Vector3f up(0.0f, 1.0f, 0.0f);
	// Image and size are drawn at random, so one impact would show little. The fixture seeds the
	// generator with 1, which makes the draws repeatable.
	for (s32 i = 0; i < 20; ++i)
	{
		myContainer->SpawnImpactEffects(&effect, QC_HashString("SAND"), point, down, up);
		// The scorch mark is a call of its own. Twenty rounds give exactly twenty decals, so the
		// spawn above adds none itself.
		myContainer->AddGroundScorchMark(&effect, QC_HashString("SAND"), point);
	}
	// The sand's explosion has a gust: every impact pushes the debris.
	ASSERT_EQ(world.myPushes.size(), 20u);
	EXPECT_FLOAT_EQ(world.myPushes[0].myRadius, 10.0f);
	EXPECT_NEAR(world.myPushes[0].mySpreadSpeed, 1.05f, 1e-6f);
	EXPECT_EQ(world.myPushes[0].myPosition.z, 20.0f);
	// Each scorch mark is one of the sand's images, between its radii, for
	// the ground decals' lifetime.
	ASSERT_EQ(world.myDecals.size(), 20u);
	// A fixed size between 1.5 and 3.0 would pass the range checks, so at least one mark must
	// differ from the first to show that the size is drawn.
	bool sizesDifferFlag = false;
	for (const PLP_DebrisDecalWorld::Decal& decal : world.myDecals)
	{
		EXPECT_TRUE(decal.myImage == QC_HashString("scorch_a") || decal.myImage == QC_HashString("scorch_b"));
		EXPECT_GE(decal.myHalfSize, 1.5f);
		EXPECT_LE(decal.myHalfSize, 3.0f);
		EXPECT_EQ(decal.myLifetime, PL3D_DecalManager::ourLifeTimeGround);
		sizesDifferFlag = sizesDifferFlag || decal.myHalfSize != world.myDecals[0].myHalfSize;
	}
	EXPECT_TRUE(sizesDifferFlag);
	// The rock has neither.
	world.myPushes.clear();
	// Both lists are emptied so that what follows counts the rock's calls alone.
	world.myDecals.clear();
	// ROCK has a type of its own in the set, so it does not fall back on the sand, whose gust and
	// images would fill both lists.
	myContainer->SpawnImpactEffects(&effect, QC_HashString("ROCK"), point, down, up);
	myContainer->AddGroundScorchMark(&effect, QC_HashString("ROCK"), point);
	EXPECT_TRUE(world.myPushes.empty());
	EXPECT_TRUE(world.myDecals.empty());
}
