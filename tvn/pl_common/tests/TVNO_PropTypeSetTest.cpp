/*
 * Builds the prop and building type sets from a loaded demo mission and checks which types each
 * one keeps and with what values. Create takes the mission and the data root, gathers the types
 * the mission uses and gives null on failure; a set that was made goes back through Delete. For
 * the special cases, EditedHarbor writes other type files before the mission is loaded. A captured
 * log tells apart causes that give the same null or empty result.
 */
#include "TVNO_PropTypeSet.h"

#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_SlotFile.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	// Each set has to be freed by the Delete of its own class. Two overloads let one deleter serve
	// both pointer types, and unique_ptr does not call it for null.
	struct PropSetDeleter
	{
		void operator()(TVNO_PropTypeSet* aSet) const { TVNO_PropTypeSet::Delete(aSet); }
		void operator()(TVNO_BuildingTypeSet* aSet) const { TVNO_BuildingTypeSet::Delete(aSet); }
	};
	typedef std::unique_ptr<TVNO_PropTypeSet, PropSetDeleter> PropSet;
	typedef std::unique_ptr<TVNO_BuildingTypeSet, PropSetDeleter> BuildingSet;

	// Classes of the test's own prop type files: one without child
	// properties or slot file, one without a template.
	const char* const locTestTypes = "INCLUDE types/missiondata.zadiv\n"
									 "CLASS BarePropType\n{\n\tTEXT myTemplate\n\tTEXT myPhysModel\n\tNUMBER myHealth\n}\n"
									 "CLASS NoTemplatePropType\n{\n\tFILE mySlotFile\n}\n"
									 "SCRIPTCLASS TestPropTypeList\n{\n\tPropType\n\tBarePropType\n\tNoTemplatePropType\n}\n";

	// Gives one type instance as text, indented to stand inside the list. The members must bring
	// their own tabs and line ends, as the closing brace follows them directly; an empty string
	// gives an instance without members.
	std::string PropType(const char* aClass, const char* aName, const std::string& someMembers)
	{
		return std::string("\t") + aClass + " " + aName + "\n\t{\n" + someMembers + "\t}\n";
	}

	// The demo mission with its prop types replaced by the given ones (the
	// harbor places bollard, pier, warehouse and, in its cinematics,
	// lighthouse), loaded. The harbor's gatehouses, fence, crate, post,
	// road bridge, car wreck and power poles keep a plain type of their own.
	class EditedHarbor
	{
	public:
		// The caller has to supply every other type the harbor places. One that is left out makes
		// both Create calls fail, which one test does on purpose with the bollard.
		explicit EditedHarbor(const std::string& someTypes)
		{
			// The harbor places these as well, so they must have type data. None names a slot
			// file, so none of them becomes a building.
			const std::string roadProps = PropType("PropType", "gatehouse", "\t\tmyTemplate TEMPLATE_SMALL\n")
				+ PropType("PropType", "fence", "\t\tmyTemplate TEMPLATE_SMALL\n")
				+ PropType("PropType", "harbormasterOffice", "\t\tmyTemplate TEMPLATE_SMALL\n")
				+ PropType("PropType", "fishMarket", "\t\tmyTemplate TEMPLATE_SMALL\n")
				+ PropType("PropType", "cargoCrate", "\t\tmyTemplate TEMPLATE_SMALL\n")
				+ PropType("PropType", "mooringPost", "\t\tmyTemplate TEMPLATE_SMALL\n")
				+ PropType("PropType", "roadBridge", "\t\tmyTemplate TEMPLATE_SMALL\n")
				+ PropType("PropType", "carWreck", "\t\tmyTemplate TEMPLATE_SMALL\n")
				+ PropType("PropType", "powerPole", "\t\tmyTemplate TEMPLATE_SMALL\n");
			// Both files must be written before Load, and the list file includes this one by name.
			PLCO_DataFolder::Write("types/testprops.zadiv", locTestTypes);
			PLCO_DataFolder::Write("proptypes.zadiv",
				"INCLUDE types/testprops.zadiv\nTestPropTypeList myPropTypes\n{\n" + someTypes + roadProps + "}\n");
			// A constructor cannot return the result, so it is kept for the test to assert before
			// it builds any set.
			myLoadedFlag = myHarbor.Load();
		}
		// Points into myHarbor, so it is valid no longer than this object.
		const PLCO_MissionInfo* Mission() const { return &myHarbor.myMission; }
		const Ice* Root() const { return PLCO_DataDirectory::GetInstance()->GetDataRoot(); }

		// As a member it is constructed before the constructor's body runs, so the files are
		// written after its construction and before its Load.
		PLCO_DemoHarborMission myHarbor;
		bool myLoadedFlag = false;
	};

	const std::string locPier = PropType("PropType", "pier", "\t\tmyTemplate TEMPLATE_PIER\n");
	const std::string locBollard = PropType("PropType", "bollard", "\t\tmyTemplate TEMPLATE_SMALL\n");
	// Of these four types, this one names a slot file and is therefore the one the building set
	// keeps.
	const std::string locWarehouse = PropType("PropType", "warehouse", "\t\tmyTemplate TEMPLATE_WAREHOUSE\n\t\tmySlotFile props/warehouse.lws\n");
	const std::string locLighthouse = PropType("PropType", "lighthouse", "\t\tmyTemplate TEMPLATE_TOWER\n");
}

TEST(TVNO_PropTypeSetTest, TheDemoHarborsPropsAndBuildingsGetTheirTypesAndTemplates)
{
	LogCapture log;
	PLCO_DemoHarborMission harbor;
	ASSERT_TRUE(harbor.Load()) << testing::PrintToString(log.Lines());
	const Ice* root = PLCO_DataDirectory::GetInstance()->GetDataRoot();
	PropSet props(TVNO_PropTypeSet::Create(&harbor.myMission, root));
	BuildingSet buildings(TVNO_BuildingTypeSet::Create(&harbor.myMission, root));
	ASSERT_NE(props, nullptr) << testing::PrintToString(log.Lines());
	ASSERT_NE(buildings, nullptr) << testing::PrintToString(log.Lines());

	// The crane comes in through the pier's repair link; the warehouse is a
	// building only; the gatehouse, the fence, the cargo crate, the
	// mooring post, the car wreck, the road bridge (with its repaired
	// form, through its repair link) and the power pole are props.
	EXPECT_EQ(props->GetCount(), 12);
	struct Case
	{
		const char* myName;
		// Armour and health follow from the template a type names, not from the type's own
		// members; the test with an unknown template shows this.
		s32 myArmor;
		s32 myHealth;
	} cases[] = {{"lighthouse", 40, 5000}, {"bollard", 5, 200}, {"pier", 25, 3000}, {"repairCrane", 10, 800}};
	for (const Case& c : cases)
	{
		const TVNO_PropType* type = props->FindType(QC_HashString(c.myName));
		ASSERT_NE(type, nullptr) << c.myName;
		EXPECT_EQ(type->GetName(), QC_HashString(c.myName));
		EXPECT_EQ(type->GetArmor(), c.myArmor) << c.myName;
		EXPECT_EQ(type->GetHealth(), c.myHealth) << c.myName;
	}
	// A type goes to one set or the other: the warehouse is missing here and the pier is missing
	// from the buildings below.
	EXPECT_EQ(props->FindType(QC_HashString("warehouse")), nullptr);

	const TVNO_PropType* pier = props->FindType(QC_HashString("pier"));
	ASSERT_EQ(pier->GetRepairLinks().Count(), 1);
	// The link names its faction and repair prop as text in the data. In the type they have become
	// a team index and a name hash, the same hash FindType takes.
	EXPECT_EQ(pier->GetRepairLinks()[0].myTeam, PLCO_GetTeamIndex("US"));
	EXPECT_EQ(pier->GetRepairLinks()[0].myRepairPropType, QC_HashString("repairCrane"));
	EXPECT_TRUE(pier->DoesNotMoveDown());
	EXPECT_TRUE(pier->IsWreckable());
	EXPECT_FLOAT_EQ(pier->GetTimeToSecondHurtState(), 20.0f);
	EXPECT_FLOAT_EQ(pier->GetTimeToThirdHurtState(), 45.0f);
	EXPECT_EQ(pier->GetMaterial(), QC_HashString("wood"));
	const TVNO_PropType* lighthouse = props->FindType(QC_HashString("lighthouse"));
	EXPECT_TRUE(lighthouse->IsForcedVisibleOnVeryLow());
	EXPECT_FALSE(lighthouse->DoesNotMoveDown());
	EXPECT_STREQ(lighthouse->GetShadowModel(), "props/lighthouse.sdw");
	// With child properties but without the times they read 0.
	EXPECT_EQ(lighthouse->GetTimeToSecondHurtState(), 0.0f);

	// The warehouse, the harbormaster's office and the fish market.
	EXPECT_EQ(buildings->GetCount(), 3);
	const TVNO_BuildingType* warehouse = buildings->FindBuildingType(QC_HashString("warehouse"));
	ASSERT_NE(warehouse, nullptr);
	EXPECT_EQ(warehouse->GetArmor(), 30);
	EXPECT_EQ(warehouse->GetHealth(), 4000);
	EXPECT_EQ(warehouse->GetMaxNumSquads(), 2);
	ASSERT_NE(warehouse->GetSlots(), nullptr);
	EXPECT_EQ(warehouse->GetSlots()->GetSlots().Count(), 2);
	EXPECT_EQ(warehouse->GetSlots()->GetDoors().Count(), 1);
	EXPECT_EQ(buildings->FindType(QC_HashString("pier")), nullptr);
}

// The pier finds armour 25 and health 3000 first. If those values were kept between lookups, the
// lighthouse would show them. Its own myHealth of 777 does not count either, so both must read 0.
TEST(TVNO_PropTypeSetTest, ATypeWithAnUnknownTemplateGetsNoArmourOrHealthOfAnEarlierLookup)
{
	LogCapture log;
	// The pier (map data) is looked up before the lighthouse (cinematics).
	EditedHarbor harbor(locPier + locBollard + locWarehouse
		+ PropType("PropType", "lighthouse", "\t\tmyTemplate TEMPLATE_GONE\n\t\tmyHealth 777\n"));
	ASSERT_TRUE(harbor.myLoadedFlag) << testing::PrintToString(log.Lines());
	PropSet props(TVNO_PropTypeSet::Create(harbor.Mission(), harbor.Root()));
	ASSERT_NE(props, nullptr) << testing::PrintToString(log.Lines());
	const TVNO_PropType* lighthouse = props->FindType(QC_HashString("lighthouse"));
	ASSERT_NE(lighthouse, nullptr);
	EXPECT_EQ(lighthouse->GetArmor(), 0);
	EXPECT_EQ(lighthouse->GetHealth(), 0);
	// An unknown template is logged and the type stays in the set with zeros. A type without any
	// template member makes Create fail instead.
	EXPECT_TRUE(log.Contains("ERROR : No template named (TEMPLATE_GONE) found for prop"));
	EXPECT_EQ(props->FindType(QC_HashString("pier"))->GetHealth(), 3000);
}

TEST(TVNO_PropTypeSetTest, TypesWithoutChildPropertiesOrSlotFileMember)
{
	LogCapture log;
	// The pier's type has neither child properties nor a slot file member;
	// its physics model lies under "props/trees" and is never loaded.
	EditedHarbor harbor(PropType("BarePropType", "pier", "\t\tmyTemplate TEMPLATE_PIER\n\t\tmyPhysModel PROPS/Trees/palm.ice\n")
		+ locBollard + locWarehouse + locLighthouse);
	ASSERT_TRUE(harbor.myLoadedFlag) << testing::PrintToString(log.Lines());
	PropSet props(TVNO_PropTypeSet::Create(harbor.Mission(), harbor.Root()));
	BuildingSet buildings(TVNO_BuildingTypeSet::Create(harbor.Mission(), harbor.Root()));
	ASSERT_NE(props, nullptr);
	ASSERT_NE(buildings, nullptr);
	const TVNO_PropType* pier = props->FindType(QC_HashString("pier"));
	ASSERT_NE(pier, nullptr);
	// Without child properties the times read -1, as opposed to the 0 of a type that has child
	// properties but no times. Code that reads them has to tell the two apart.
	EXPECT_EQ(pier->GetTimeToSecondHurtState(), -1.0f);
	EXPECT_EQ(pier->GetTimeToThirdHurtState(), -1.0f);
	// The path is written as "PROPS/Trees", so the folder has to be recognised whatever its case.
	// Neither a collision object nor a log line about the file may result.
	EXPECT_EQ(pier->GetCollision().GetObject(), nullptr);
	EXPECT_FALSE(log.Contains("palm.ice"));
	EXPECT_EQ(buildings->FindType(QC_HashString("pier")), nullptr);
	// Two pier instances: logged once each by the building set.
	EXPECT_EQ(log.CountContaining("No mySlotFile in type: pier"), 2);
	// The demo data has three buildings. Here the harbormaster's office and the fish market get
	// plain types without a slot file, so the warehouse alone is left.
	EXPECT_EQ(buildings->GetCount(), 1);
}

// A type that the mission places must have data and a template member, or the whole set fails. The
// building set fails over the bollard too, although the bollard is no building in the demo data.
TEST(TVNO_PropTypeSetTest, MissingTypeDataOrTemplateMemberFailsBothSets)
{
	struct Case
	{
		const char* myName;
		// The first case leaves the bollard out. The second defines it with a class that has no
		// myTemplate member at all, which is not the same as a template name that cannot be found.
		std::string myTypes;
		const char* myPropLine;
		const char* myBuildingLine;
	} cases[] = {
		{"no type data", locPier + locWarehouse + locLighthouse, "TVNO_PropTypeSet::Init(): failed to find prop type data 'bollard'",
			"Failed to find building type data 'bollard'"},
		{"no template member", locPier + locWarehouse + locLighthouse + PropType("NoTemplatePropType", "bollard", ""),
			"Prop lacked template 'bollard'", "Building lacked template 'bollard'"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Log and harbor are made anew for each case, so lines logged by the first cannot satisfy
		// the checks of the second.
		LogCapture log;
		EditedHarbor harbor(c.myTypes);
		// The mission itself loads in spite of the bad type, so the failure checked below comes
		// from the sets.
		ASSERT_TRUE(harbor.myLoadedFlag) << testing::PrintToString(log.Lines());
		EXPECT_EQ(TVNO_PropTypeSet::Create(harbor.Mission(), harbor.Root()), nullptr);
		EXPECT_TRUE(log.Contains(c.myPropLine)) << testing::PrintToString(log.Lines());
		EXPECT_EQ(TVNO_BuildingTypeSet::Create(harbor.Mission(), harbor.Root()), nullptr);
		EXPECT_TRUE(log.Contains(c.myBuildingLine)) << testing::PrintToString(log.Lines());
	}
}

TEST(TVNO_PropTypeSetTest, ARepairLinkToMissingTypeDataAddsNothingAndABadSlotFileDropsTheBuilding)
{
	LogCapture log;
	// The harbor places the pier itself and its data is complete, but its link leads to "nobody",
	// which has none. The pier is then left out while the rest of the set is still built. Missing
	// data for a placed type, by contrast, fails Create.
	EditedHarbor harbor(PropType("PropType", "pier",
							"\t\tmyTemplate TEMPLATE_PIER\n\t\tmyRepairLinks\n\t\t{\n\t\t\tRepairLink\n\t\t\t{\n\t\t\t\tmyFaction US\n"
							"\t\t\t\tmyRepairProp nobody\n\t\t\t}\n\t\t}\n")
		+ locBollard + locLighthouse + PropType("PropType", "warehouse", "\t\tmyTemplate TEMPLATE_WAREHOUSE\n\t\tmySlotFile props/none.lws\n"));
	ASSERT_TRUE(harbor.myLoadedFlag) << testing::PrintToString(log.Lines());
	PropSet props(TVNO_PropTypeSet::Create(harbor.Mission(), harbor.Root()));
	BuildingSet buildings(TVNO_BuildingTypeSet::Create(harbor.Mission(), harbor.Root()));
	ASSERT_NE(props, nullptr);
	ASSERT_NE(buildings, nullptr);
	EXPECT_EQ(props->FindType(QC_HashString("pier")), nullptr);
	EXPECT_NE(props->FindType(QC_HashString("bollard")), nullptr);
	// The warehouse names a slot file that cannot be loaded, and no other type here has one. The
	// set is still created, but empty, so a caller cannot take a non-null set to mean that there
	// are buildings.
	EXPECT_EQ(buildings->GetCount(), 0);
}

TEST(TVNO_PropTypeSetTest, AMissingTemplateFileFailsBothSets)
{
	LogCapture log;
	PLCO_DemoHarborMission harbor;
	// Removed after the harbor is constructed and before it loads. Both the .zadiv and the .ice
	// form go, so that neither can be found.
	std::filesystem::remove("buildingtemplates.zadiv");
	std::filesystem::remove("buildingtemplates.ice");
	// Loading the mission does not need the template file; the sets ask for it, so the failure
	// first shows in Create.
	ASSERT_TRUE(harbor.Load()) << testing::PrintToString(log.Lines());
	const Ice* root = PLCO_DataDirectory::GetInstance()->GetDataRoot();
	EXPECT_EQ(TVNO_PropTypeSet::Create(&harbor.myMission, root), nullptr);
	EXPECT_EQ(TVNO_BuildingTypeSet::Create(&harbor.myMission, root), nullptr);
	// One message from each of the two Create calls.
	EXPECT_EQ(log.CountContaining("Failed to load the file named by 'myBuildingTemplateFile'"), 2);
}
