// A projectile's impact on the harbor's world objects: the scorch mark a
// meshed object's model takes from the decal manager (where the last flight
// meets it, its size and group) and its refusals, the decals leaving with
// the object, and the effect script: its kill zone over the harbor's
// buildings, its bloom flashes and its war-filter areas.
#include "TVNP_HarborObjectsTestSupport.h"

#include "Ice.h"
#include "PL3D_DecalManager.h"
#include "PL3D_DecalTestModel.h"
#include "PL3D_Rep.h"
#include "PLP_BuildingContainer.h"
#include "PLP_Building.h"
#include "PLP_EffectRandom.h"
#include "PLP_EffectType.h"
#include "QC_Hash.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_Utility.h"
#include "QR_DecalManager.h"
#include "TV3D_BloomManager.h"
#include "TV3D_BloomSetup.h"
#include "TV3D_WarFilter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	// The members an effect type reads, as a Zadiv schema.
	const char* const locSchema = R"(
SCRIPTCLASS TextList
{
	TEXT
}
CLASS ExplosionEntry
{
	DECIMAL myTimeToLive
	TEXT myFile
	TEXT myImpactOrientation
}
SCRIPTCLASS ExplosionList
{
	ExplosionEntry
}
CLASS ImpactMaterial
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
)";

	// A meshed object whose model is a bare representation (or none).
	class MeshedObject : public TVNP_GameObject_Meshed
	{
	public:
		explicit MeshedObject(PL3D_Rep* aModel)
			: TVNP_GameObject_Meshed(nullptr)
			, myModel(aModel)
		{
		}
		PL3D_Rep* GetModel() const override { return myModel; }

	private:
		PL3D_Rep* myModel;
	};
}

class TVNP_GameObjectImpactTest : public TVNP_HarborObjectsTest
{
protected:
	void SetUp() override
	{
		TVNP_HarborObjectsTest::SetUp();
		PLP_EffectRandom::Seed(3);
	}
	void TearDown() override
	{
		PL3D_DecalManager::Destroy();
		for (Ice* file : myFiles)
			Ice::Delete(file);
		TVNP_HarborObjectsTest::TearDown();
	}

	// An effect type with the members' Zadiv lines.
	std::unique_ptr<PLP_EffectType> Type(const std::string& aMembers)
	{
		const std::string name = "impact" + std::to_string(myFiles.size());
		std::ofstream("impactschema.zadiv") << locSchema;
		const bool ownSoundsFlag = aMembers.find("myHitSounds") != std::string::npos;
		std::ofstream(name + ".zadiv") << "INCLUDE impactschema.zadiv\nImpactMaterial myType\n{\n\tmyMaterial STEEL\n"
										 "\tmyExplosions\n\t{\n\t}\n\tmyPostEffects\n\t{\n\t}\n"
									  << (ownSoundsFlag ? "" : "\tmyHitSounds\n\t{\n\t}\n") << aMembers << "}\n";
		Ice* file = Ice::Create((name + ".ice").c_str());
		EXPECT_NE(file, nullptr) << myLog.Joined();
		if (!file)
			return nullptr;
		myFiles.push_back(file);
		return std::unique_ptr<PLP_EffectType>(PLP_EffectType::Create(Ice::GetMember(file, "myType", Ice::FAIL_LOG)));
	}

	// An effect type whose effect script has aScript's lines.
	std::unique_ptr<PLP_EffectType> ScriptType(const char* aScript)
	{
		std::string lines;
		for (const char* at = aScript; *at;)
		{
			const char* end = at;
			while (*end && *end != '\n' && *end != '\r')
				++end;
			if (end > at)
				lines += "\t\tTEXT \"" + std::string(at, end) + "\"\n";
			at = *end ? end + 1 : end;
		}
		return Type("\tmyEffectScript\n\t{\n" + lines + "\t}\n");
	}

	// The renderer's decal manager and the game's, its atlas naming the
	// image; the decals of the set, over its groups.
	void MakeDecals(const char* anImage)
	{
		ASSERT_TRUE(QR_DecalManager::Create());
		myDecalSet = QR_DecalManager::ourManager->AddDecalSetWithInstance(nullptr, nullptr);
		PL3D_DecalAtlas* atlas = new PL3D_DecalAtlas();
		atlas->myEntries.push_back({anImage, QC_HashString(anImage), 0.0f, 0.0f, 0.5f, 0.5f});
		ASSERT_TRUE(PL3D_DecalManager::CreateInstance(atlas, myDecalSet));
	}
	std::vector<const QR_Decal*> Decals() const
	{
		std::vector<const QR_Decal*> decals;
		for (const QR_DecalGroup* group : QR_DecalManager::ourManager->FindSet(myDecalSet)->myGroups)
			for (const QR_Decal* decal : group->myDecals)
				decals.push_back(decal);
		return decals;
	}

	std::vector<Ice*> myFiles;
	s32 myDecalSet = -1;
};

TEST_F(TVNP_GameObjectImpactTest, AScorchMarkIsLaidWhereTheLastFlightMeetsTheModel)
{
	std::unique_ptr<PLP_EffectType> marked = Type("\tmyScorchMarkImages\n\t{\n\t\tTEXT scorch_small\n\t}\n"
												  "\tmyScorchMarkMinRadius 1.5\n\tmyScorchMarkMaxRadius 2.5\n");
	std::unique_ptr<PLP_EffectType> bare = Type("");
	ASSERT_NE(marked, nullptr);
	ASSERT_NE(bare, nullptr);
	MakeDecals("scorch_small");
	// A wall of 12 x 12 facing -z at z = 20, in front of one at z = 24; the
	// representation owns the instance.
	using namespace PL3D_DecalTestModels;
	DecalModel wall({DecalBone{{{{{20.0f, 5.0f, 20.0f}, 'z', 6.0f}, {{20.0f, 5.0f, 24.0f}, 'z', 6.0f}}}}});
	PL3D_Rep model(PL3D_Rep::KIND_PROP);
	model.myModel = wall.myInstance;
	wall.myInstance = nullptr;
	MeshedObject object(&model);
	MeshedObject modelless(nullptr);

	// The last flight (3, 0, 4) ends short of the wall: the mark is
	// projected on to 25 past it, onto the wall's nearer face.
	TVNP_ProjectileImpact impact;
	impact.myPrevious = QC_Vector3f(7.0f, 5.0f, 2.0f);
	impact.myCurrent = QC_Vector3f(10.0f, 5.0f, 6.0f);
	object.CreateScorchMark(*marked, impact);
	ASSERT_EQ(Decals().size(), 1u);
	const QR_Decal& decal = *Decals()[0];
	EXPECT_EQ(decal.myModel, model.myModel);
	EXPECT_EQ(decal.myKey, object.GetObjectId());
	EXPECT_NEAR(decal.myPosition[0], 7.0f + 18.0f * 0.75f, 1e-4f);
	EXPECT_NEAR(decal.myPosition[2], 20.0f, 1e-4f);
	// The radius is the half size.
	EXPECT_GE(decal.mySize, 3.0f);
	EXPECT_LT(decal.mySize, 5.0f);

	// No model, no images, an image the atlas lacks or a flight shorter
	// than 0.001: no mark.
	modelless.CreateScorchMark(*marked, impact);
	object.CreateScorchMark(*bare, impact);
	TVNP_ProjectileImpact still = impact;
	still.myCurrent = still.myPrevious + QC_Vector3f(0.0009f, 0.0f, 0.0f);
	object.CreateScorchMark(*marked, still);
	std::unique_ptr<PLP_EffectType> unknown = Type("\tmyScorchMarkImages\n\t{\n\t\tTEXT scorch_large\n\t}\n");
	ASSERT_NE(unknown, nullptr);
	object.CreateScorchMark(*unknown, impact);
	EXPECT_EQ(Decals().size(), 1u);

	// An object's decals go with it, and when it detaches its effects.
	{
		MeshedObject other(&model);
		other.CreateScorchMark(*marked, impact);
		EXPECT_EQ(Decals().size(), 2u);
	}
	EXPECT_EQ(Decals().size(), 1u);
	object.DetachEffects();
	EXPECT_TRUE(Decals().empty());
}

TEST_F(TVNP_GameObjectImpactTest, AKillZoneDestroysTheBuildingsInsideAndHurtsThoseAround)
{
	std::unique_ptr<TVNO_BuildingTypeSet> types(TVNO_BuildingTypeSet::Create(&myHarbor.myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot()));
	ASSERT_NE(types, nullptr) << myLog.Joined();
	// The office at (120, 700), the fish market at (160, 700), the warehouse
	// at (400, 960); each script strikes at (125, 700).
	struct Case
	{
		const char* myScript;
		const char* myOffice; // the representation state afterwards
		const char* myMarket;
		const char* myWarehouse;
	};
	const Case cases[] = {
		{ "KillZone 20 50", "HUR3", "HUR2", "STND" },
		{ "killzone 300 100", "HUR3", "HUR3", "HUR3" },
		{ "KillZone", "STND", "STND", "STND" },
		{ "StartBloomFlash flash\r\n\r\nKILLZONE 20\n", "HUR3", "HUR2", "STND" },
		{ "KillZone 4", "HUR2", "HUR2", "STND" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myScript);
		PLP_BuildingContainer buildings(myMain.get(), myLineOfSight.get(), myProps.get(), myHarbor.myMission);
		ASSERT_TRUE(buildings.Init(*types)) << myLog.Joined();
		std::unique_ptr<PLP_EffectType> type = ScriptType(c.myScript);
		ASSERT_NE(type, nullptr);
		TVNP_ProjectileImpact impact;
		impact.myHit = QC_Vector3f(125.0f, 16.0f, 700.0f);
		TVNP_GameObject_Static::RunEffectScript(*type, impact);

		const std::pair<const char*, const char*> expected[] = {
			{ "harborOffice", c.myOffice }, { "fishMarket", c.myMarket }, { "harborWarehouse", c.myWarehouse } };
		for (const auto& [instance, state] : expected)
		{
			SCOPED_TRACE(instance);
			const PLP_Building* building = buildings.FindBuilding(s32(QC_HashString(instance)));
			ASSERT_NE(building, nullptr);
			const s32 maximum = building->GetMaxHealth();
			EXPECT_EQ(std::string(building->GetVisualState()), state);
			if (std::string(state) == "HUR3")
				EXPECT_EQ(building->GetHealth(), 0);
			else if (std::string(state) == "HUR2")
			{
				EXPECT_GE(building->GetHealth(), maximum / 4);
				EXPECT_LE(building->GetHealth(), maximum / 2);
			}
			else
				EXPECT_EQ(building->GetHealth(), maximum);
		}
	}
}

// The effect script's bloom flashes play a set-up of the bloom manager once
// (the name alone: a short flash of the current file's set-up), and its
// radiation areas put a war-filter area of their preset at the hit; without
// the manager or the filter the lines do nothing.
TEST_F(TVNP_GameObjectImpactTest, TheEffectScriptFlashesTheBloomAndPlacesRadiationAreas)
{
	{
		std::ofstream out("impactbloom.ini");
		out << "<bloom myVersion=\"1\">\n";
		for (const char* name : {"flash", "glow"})
			out << "\t<setup name=\"" << name << "\">\n\t\t<phase myBloomType=\"HIRES\">\n\t\t</phase>\n\t</setup>\n";
		out << "</bloom>\n";
	}
	const char presets[] = "[crater]\nstrength 0.5\nradius 60\nlifetime 5\n";
	TVNP_ProjectileImpact impact;
	impact.myHit = QC_Vector3f(125.0f, 16.0f, 700.0f);
	{
		// Neither exists: nothing to reach, nothing breaks.
		std::unique_ptr<PLP_EffectType> type = ScriptType("StartBloomFlash flash\nCreateRadiationArea crater\n");
		ASSERT_NE(type, nullptr);
		ASSERT_EQ(TV3D_BloomManager::ourInstance, nullptr);
		ASSERT_EQ(TV3D_WarFilter::GetInstance(), nullptr);
		TVNP_GameObject_Static::RunEffectScript(*type, impact);
	}
	const std::filesystem::path here = std::filesystem::current_path();
	const std::string absolute = "StartBloomFlash glow 1 2 3 4 " + (here / "impactbloom.ini").string();
	const std::string upward = "StartBloomFlash glow 1 2 3 4 ../" + here.filename().string() + "/impactbloom.ini";
	struct Case
	{
		const char* myScript;
		const char* mySetup; // the set-up played, or null
		f32 myTimes[4]; // its delay, fade-in, hold and fade-out
		const char* myArea; // the preset placed at the hit, or null
	};
	const Case cases[] = {
		{ "StartBloomFlash flash", "flash", { 0.0f, 0.2f, 0.0f, 1.5f }, nullptr },
		{ "startbloomflash glow 1 2 3 4 impactbloom.ini", "glow", { 1.0f, 2.0f, 3.0f, 4.0f }, nullptr },
		// Without all its fields the line is the name alone.
		{ "StartBloomFlash glow 1 2", "glow", { 0.0f, 0.2f, 0.0f, 1.5f }, nullptr },
		{ "StartBloomFlash nothing", nullptr, {}, nullptr },
		// The same set-up file named by an absolute path or through ".." is
		// refused.
		{ absolute.c_str(), nullptr, {}, nullptr },
		{ upward.c_str(), nullptr, {}, nullptr },
		{ "StartBloomFlash", nullptr, {}, nullptr },
		{ "CREATERADIATIONAREA crater", nullptr, {}, "crater" },
		{ "CreateRadiationArea unknown", nullptr, {}, nullptr },
		{ "CreateRadiationArea", nullptr, {}, nullptr },
		{ "CreateRadiationArea crater\r\nStartBloomFlash flash", "flash", { 0.0f, 0.2f, 0.0f, 1.5f }, "crater" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myScript);
		TV3D_BloomManager bloom;
		bloom.myFileName = "impactbloom.ini";
		TV3D_BloomManager::ourInstance = &bloom;
		TV3D_WarFilter filter;
		filter.ReadPresets(presets, u32(std::strlen(presets)));
		std::unique_ptr<PLP_EffectType> type = ScriptType(c.myScript);
		ASSERT_NE(type, nullptr);
		TVNP_GameObject_Static::RunEffectScript(*type, impact);
		TV3D_BloomManager::ourInstance = nullptr;

		ASSERT_EQ(bloom.GetSetupCount(), c.mySetup ? 1 : 0);
		if (c.mySetup)
		{
			const TV3D_BloomSetup& setup = *bloom.GetSetup(0);
			EXPECT_EQ(setup.myName, c.mySetup);
			EXPECT_FLOAT_EQ(setup.myDelay, c.myTimes[0]);
			EXPECT_FLOAT_EQ(setup.myFadeIn, c.myTimes[1]);
			EXPECT_FLOAT_EQ(setup.myHold, c.myTimes[2]);
			EXPECT_FLOAT_EQ(setup.myFadeOut, c.myTimes[3]);
		}
		ASSERT_EQ(filter.myAreas.Count(), c.myArea ? 1 : 0);
		if (c.myArea)
		{
			const TV3D_WarFilterPreset& area = filter.myAreas[0];
			EXPECT_STREQ(area.myName, c.myArea);
			EXPECT_EQ(area.myPosition[0], impact.myHit.x);
			EXPECT_EQ(area.myPosition[1], impact.myHit.y);
			EXPECT_EQ(area.myPosition[2], impact.myHit.z);
			EXPECT_EQ(area.myRadius, 60.0f);
		}
	}
	EXPECT_TRUE(myLog.Contains("Couldn't find war filter preset unknown."));
}

// An impact plays one of its effect type's hit sounds at the hit point, when
// there is a sound engine and the point is within hearing.
TEST_F(TVNP_GameObjectImpactTest, AnImpactPlaysAHitSoundWhereItStrikes)
{
	std::unique_ptr<PLP_EffectType> loud = Type("\tmyHitSounds\n\t{\n\t\tTEXT amb_waves\n\t}\n");
	std::unique_ptr<PLP_EffectType> silent = Type("");
	ASSERT_NE(loud, nullptr);
	ASSERT_NE(silent, nullptr);
	const QC_Vector3f point(120.0f, 4.0f, 690.0f);
	EXPECT_FALSE(loud->PlayHitSound(point)) << "no sound engine";

	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
	const Ice* waves = nullptr;
	const Ice* types = myHarbor.myMission.GetSoundTypes();
	for (u32 i = 0; i < Ice::GetNumMembers(types, true) && !waves; ++i)
		if (Ice::GetName(Ice::GetMemberAtIndex(types, i)) == QC_HashString("amb_waves"))
			waves = Ice::GetMemberAtIndex(types, i);
	ASSERT_NE(waves, nullptr);
	ASSERT_TRUE(QS2_Utility::AddManagedSound(waves, 0)) << myLog.Joined();
	const QS2_SoundInstance* instance = QS2_Utility::GetFirstInstance(s32(QC_HashString("amb_waves")));
	ASSERT_NE(instance, nullptr);

	// Beyond hearing, nothing; a type without hit sounds, nothing.
	QS2_Engine::ourEngine->SetListener(point.x + 2000.0f, point.y, point.z, 0.0f);
	EXPECT_FALSE(loud->PlayHitSound(point));
	QS2_Engine::ourEngine->SetListener(point.x + 5.0f, point.y, point.z, 0.0f);
	EXPECT_FALSE(silent->PlayHitSound(point));
	EXPECT_FALSE(instance->IsPlaying());
	// Within hearing it plays at the point.
	EXPECT_TRUE(loud->PlayHitSound(point));
	EXPECT_TRUE(instance->IsPlaying());
	EXPECT_EQ(instance->myX, point.x);
	EXPECT_EQ(instance->myZ, point.z);

	QS2_Utility::DestroyAll();
	QS2_Engine::Shutdown();
	QS2_MilesEngine::ourRenderOnDemandFlag = false;
}
