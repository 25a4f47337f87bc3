// The buildings of the demo harbor match: the harbormaster's office (a key
// building with a healer and a protector, one squad) and the fish market
// (two squads, its ruin blocks the ground). Riflemen walk to the nearest
// door and move in (marksmen: their weapon set writes its shots down), are
// seated on the firing slots and engage enemies in
// front of the windows; leavers fan out around the door; the fall of a
// building kills its residents and cuts its ruin from the ground meshes; a
// save with residents inside loads back; damaged saved records are refused.
#include "PLCO_DataDirectory.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLG_KeyBuildingParasites.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Resident.h"
#include "PLG_Shooter.h"
#include "PLG_ShooterTarget.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_NullDebugRenderer.h"
#include "TVNO_PropTypeSet.h"

#include "PLG_GameTestSupport.h"
#include "PLG_RecordingWeaponKinds.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
	// The office stands at (120, 700), the market at (160, 700); both face
	// south, with their doors 9 south of their centres.
	const QC_Vector3f locOffice(120.0f, 16.0f, 700.0f);
	// Positions are compared through Flat, which leaves the height out. The market's centre is
	// also the point probed on the ground meshes before and after its fall.
	const QC_Vector3f locMarket(160.0f, 16.0f, 700.0f);

	// Writes down the texts it is asked to draw and counts the rest.
	class TextDrawer : public TVNO_NullDebugRenderer
	{
	public:
		void DrawText(const QC_Vector3f& aPosition, const char* aText) override
		{
			// Text and rounded height are joined into one string, so a test can look for both with
			// a single comparison: "Healer" drawn at height 28.4 is kept as "Healer @28".
			myTexts.push_back(std::string(aText) + " @" + std::to_string(s32(std::lround(aPosition.y))));
		}
		void DrawLine(const QC_Vector3f&, const QC_Vector3f&, float, u32) override { ++myLines; }
		// Just the radius is kept, which is enough to tell the search spheres of the buildings
		// from other spheres.
		void DrawSphere(float, float, float, float aRadius, u32, u32) override { mySpheres.push_back(aRadius); }

		std::vector<std::string> myTexts;
		s32 myLines = 0;
		std::vector<float> mySpheres;
	};

	// Builds a fresh demo match with two players for each test and offers the steps the tests
	// share. Helpers that give orders go through the game's commands; helpers that look things up
	// read the game's own tables, so a test sees the same state the game works with.
	class TVNG_BuildingTest : public PLG_GameTest
	{
	protected:
		// The base class goes first, because its folder, mission and unit types are used below.
		// MakeMatch comes last, when types, images, meshes and weapon kinds are in place. A failed
		// ASSERT leaves just the function it stands in, but googletest then skips the test body
		// and still runs TearDown.
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			// The riflemen's weapons, which write their shots down.
			PLG_Shooter::RegisterKind("StraightShooter", &PLG_RecordingWeapon::Make);
			// The list of shots is reached through a static function and not through the fixture.
			// A shot left over from an earlier test with the same unit ids would satisfy the
			// search for a shot in this one.
			PLG_RecordingWeapon::Shots().clear();
			// The ruin's physics description is built data, not a source.
			std::filesystem::copy_file(std::string(TVN_DEMO_MAP_FOLDER) + "/fish_market_ruin.ice",
				myFolder.Path() + "/data/maps/harbor/fish_market_ruin.ice", std::filesystem::copy_options::overwrite_existing);
			myOwnedBuildingTypes = TVNO_BuildingTypeSet::Create(&myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot());
			ASSERT_NE(myOwnedBuildingTypes, nullptr) << myLog.Joined();
			// The base class's pointer borrows the set; the fixture's own pointer is the one that
			// TearDown deletes.
			myBuildingTypes = myOwnedBuildingTypes;
			ASSERT_TRUE(QC_ImageFactory::Create());
			const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
			// The mesh manager is reached through a global instance and is changed when a ruin is
			// cut into it. It is therefore made anew for each test and destroyed in TearDown, or
			// the hole left by one test would block the ground in the next.
			ASSERT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr) << myLog.Joined();
			MakeMatch();
		}
		void TearDown() override
		{
			// The game goes first, while the building types, the meshes and the images it was made
			// with still exist. The base class is torn down last, mirroring SetUp.
			myGame.reset();
			TVNO_NavMeshManager::Destroy();
			QC_ImageFactory::Destroy();
			TVNO_BuildingTypeSet::Delete(myOwnedBuildingTypes);
			// Takes the recording weapon's maker out again, so that it does not stay registered
			// beyond this fixture.
			PLG_Shooter::RegisterKind("StraightShooter", nullptr);
			PLG_GameTest::TearDown();
		}

		// Slot 0 plays team 1, slot 2 team 2.
		void MakeMatch()
		{
			// The players are joined after the game exists and are stepped once, so a test starts
			// with both of them in the match and with the messages of joining already in their
			// lines. A test that counts messages has to allow for these or clear the lines first.
			myLinePlayers.clear();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myOwner = &JoinInTeam(0, 1);
			myEnemyPlayer = &JoinInTeam(2, 2);
			Step();
		}
		// Creates a unit for the player in the given slot and then puts it on the exact spot. A
		// failed creation is recorded but does not end the test, and null is returned, so callers
		// check the pointer before they use it. Each unit comes with a squad of its own; tests
		// that need a shared squad set it afterwards.
		PLG_Unit* Make(const char* aType, u32 aSlot, f32 aX, f32 aZ)
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = myGame->GetPlayers().GetSlot(aSlot);
			args.myType = myTypes->GetUnitTypeByName(aType);
			args.myPosition.Set(aX, 0.0f, aZ);
			PLG_Unit* unit = myGame->GetUnits().CreateUnit(args);
			EXPECT_NE(unit, nullptr) << aType << myLog.Joined();
			if (unit)
				unit->SetPosition(QC_Vector3f(aX, 0.0f, aZ));
			return unit;
		}
		// A building's id is the hash of its instance name read as a signed number, so the lookup
		// needs no table of names. The name has to be that of a building in the match, since the
		// result is handed out as a reference.
		TVNG_Building& Building(const char* anInstanceName) const
		{
			TVNG_Building* building = myGame->GetBuildings()->GetBuilding(s32(QC_HashString(anInstanceName)));
			EXPECT_NE(building, nullptr) << anInstanceName;
			return *building;
		}
		// Orders the unit into the building through the game's command as
		// its owner; anInstantFlag: it enters wherever it stands.
		bool Enter(PLG_Unit& aUnit, const TVNG_Building& aBuilding, bool anInstantFlag)
		{
			// The unit's own player gives the order, so the command's check of ownership is passed
			// and what is left to test is the building's answer. True means that the order was
			// taken, not that the unit is inside: an enemy sent to a held building also gets true
			// and merely walks to the door.
			PLCO_IPlayer* owner = aUnit.GetPlayer();
			return myGame->ResidentEnterBuilding(owner, aUnit.GetUnitId(), u32(aBuilding.GetId()), false, anInstantFlag);
		}
		bool IsResidentOf(const PLG_Unit& aUnit, const TVNG_Building& aBuilding) const
		{
			// Asks the relation table and not the building's resident list. The two are kept
			// separately, so tests that care about both check the count or the ids as well.
			return myGame->GetBuildingRelations().HasRelation(PLG_BuildingRelation::ResidentOf, &aUnit, aBuilding.GetId());
		}
		// Steps the game until aSeconds of game time have passed.
		void Run(f32 aSeconds)
		{
			// Counts on a Step being a quarter of a second. Run(4.5) takes 18 steps and Run(4.25)
			// takes 17; a time between two steps is rounded up, so Run(0.3) takes 2. As 0.25 is
			// exact in binary, the sum does not drift.
			for (f32 passed = 0.0f; passed < aSeconds; passed += 0.25f)
				Step();
		}
		// Picks the lines that contain the text, in the order they arrived. Callers pass the name
		// with its opening bracket, so an event whose name merely begins the same way is not
		// counted.
		static std::vector<std::string> Lines(const PLG_RecordingPlayer& aPlayer, const char* anEvent)
		{
			std::vector<std::string> lines;
			for (const std::string& line : aPlayer.myLines)
			{
				if (line.find(anEvent) != std::string::npos)
					lines.push_back(line);
			}
			return lines;
		}
		// Distance on the ground. Units are made at height 0 while doors and windows have heights
		// of their own, so a distance in space would not compare them usefully.
		static f32 Flat(const QC_Vector3f& aA, const QC_Vector3f& aB)
		{
			return std::hypot(aA.x - aB.x, aA.z - aB.z);
		}

		// Owned by the fixture from SetUp to TearDown; the game and the base class merely use it.
		TVNO_BuildingTypeSet* myOwnedBuildingTypes = nullptr;
		PLG_RecordingPlayer* myOwner = nullptr;
		PLG_RecordingPlayer* myEnemyPlayer = nullptr;
	};
}

TEST_F(TVNG_BuildingTest, TheHarborsBuildingsAreMadeFromTheirSlotFiles)
{
	// The counts come from the demo map's data, so a change to the slot files of these two
	// buildings has to be repeated in this table.
	struct Case
	{
		const char* myName;
		QC_Vector3f myPosition;
		s32 mySlots;
		s32 myDoors;
		s32 myMaxSquads;
		s32 myParasites;
		bool myRuinFlag;
	};
	const Case cases[] = {
		{ "harborOffice", locOffice, 4, 1, 1, 2, false },
		{ "fishMarket", locMarket, 6, 2, 2, 0, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const TVNG_Building& building = Building(c.myName);
		EXPECT_EQ(Flat(*building.GetPosition(), c.myPosition), 0.0f);
		// Building agent ids start where unit ids end: a saved resident with unit id 512 is
		// refused further down. Targets of both sorts share one list, so an overlap would make a
		// building look like a unit.
		EXPECT_GE(building.GetAgentId(), 512);
		EXPECT_EQ(building.GetResidentManager().GetSlotCount(), c.mySlots);
		EXPECT_EQ(building.GetAccessPoints().Count(), c.myDoors);
		EXPECT_EQ(building.GetBuildingType().GetMaxNumSquads(), c.myMaxSquads);
		EXPECT_EQ(building.GetParasites().Count(), c.myParasites);
		// A key building is expected exactly where the table lists parasites: the office has 2,
		// the market 0.
		EXPECT_EQ(building.IsKeyBuilding(), c.myParasites > 0);
		EXPECT_EQ(building.GetBlockingDeathHull() != nullptr, c.myRuinFlag);
		EXPECT_EQ(building.GetState(), TVNG_Building::STATE_INTACT);
		EXPECT_EQ(building.GetTeam(), 0);
		EXPECT_EQ(building.GetOwnerPlayer(), nullptr);
		// Every door lies within 20 of the building's outline, on the mesh.
		for (const QC_Vector3f& door : building.GetAccessPoints())
		{
			// The distance is measured from the centre, which is why the bound is wider than the
			// one named above. The south doors lie 9 from it.
			EXPECT_LT(Flat(door, c.myPosition), 30.0f);
			EXPECT_TRUE(TVNO_NavMeshManager::GetInstance()->IsPositionFree(door, 0));
		}
	}
	// The office's south windows look south: their direction is (0, 0, -1).
	const TVNG_BuildingResidentManager::Slot& window = Building("harborOffice").GetResidentManager().GetSlots()[0];
	// The office's centre is (120, 700), so its first window at (117, 693) sits 3 to the west and
	// 7 to the south of it. The engagement tests rely on this being slot 0 and on the side it
	// faces.
	EXPECT_NEAR(window.myDirection.z, -1.0f, 1e-3f);
	EXPECT_NEAR(window.myPosition.x, 117.0f, 1e-3f);
	EXPECT_NEAR(window.myPosition.z, 693.0f, 1e-3f);
	// A player who joins learns every building's state.
	EXPECT_EQ(Lines(*myOwner, "BuildingDamaged(").size(), size_t(myGame->GetBuildings()->Count())) << myLog.Joined();
}

TEST_F(TVNG_BuildingTest, TheComputerPlayersSightTestSeesThroughTheBuildingsItNamesOnly)
{
	// The sight test takes building ids, as GetId gives them, and not agent ids. In the table
	// below, -1 stands for no building named.
	const s32 office = Building("harborOffice").GetId();
	const s32 missing = 4711;
	struct Case
	{
		const char* myName;
		f32 myHeight;
		s32 myFirst;
		s32 mySecond;
		bool myClearFlag;
	};
	// Along the shore road through the office.
	const Case cases[] = {
		{ "through the office", 18.0f, -1, -1, false },
		{ "from inside the office", 18.0f, office, -1, true },
		{ "into the office", 18.0f, -1, office, true },
		{ "named twice", 18.0f, office, office, true },
		{ "a building that is not there", 18.0f, office, missing, false },
		{ "the office blocks again", 18.0f, -1, -1, false },
		{ "over the roof", 200.0f, -1, -1, true },
	};
	for (const Case& c : cases)
	{
		// Both ends have the same height, so the line runs level from x 100 to x 140 and passes
		// the office's centre at x 120. The order of the cases matters: the unnamed case comes
		// again after the named ones, to show that letting a building through lasts for one call.
		EXPECT_EQ(myGame->LosTestForAI(100.0f, c.myHeight, 700.0f, 140.0f, c.myHeight, 700.0f, c.myFirst, c.mySecond), c.myClearFlag)
			<< c.myName;
	}
	// One case names the missing building and one message is expected. This also shows that -1 is
	// passed over silently and not looked up.
	EXPECT_EQ(myLog.CountContaining("Building data missing for building 4711"), 1) << myLog.Joined();
}

TEST_F(TVNG_BuildingTest, BuildingsDestroyablesAndPropsAreOrientedAlikeFromTheSameMapAngles)
{
	// The office's type is borrowed for a second building set up away from the others, so that
	// just the angles differ from case to case.
	const TVNO_BuildingType& type = Building("harborOffice").GetBuildingType();
	const QC_Vector3f place(700.0f, 0.0f, 700.0f);
	// Map angles in degrees: heading, pitch, bank.
	const QC_Vector3f cases[] = {
		{ 90.0f, 0.0f, 0.0f },
		{ 37.5f, 12.25f, -8.0f },
		{ -135.0f, 45.0f, 30.0f },
		{ 271.0f, -3.0f, 0.5f },
	};
	for (const QC_Vector3f& degrees : cases)
	{
		SCOPED_TRACE(std::to_string(degrees.x) + " " + std::to_string(degrees.y) + " " + std::to_string(degrees.z));
		// Each angle is (degrees x (1/180)) x 3.14.
		const QC_Vector3f radians = TVNG_GameObject_Static::MapRadians(degrees);
		// Compared exactly, so both the order of the products and the 3.14 count. A heading of 90
		// gives 90 x (1/180) = 0.5 and then 1.57; a closer value of pi or another grouping would
		// change the last digits and fail here.
		EXPECT_EQ(radians.x, degrees.x * (1.0f / 180.0f) * 3.14f);
		EXPECT_EQ(radians.z, degrees.z * (1.0f / 180.0f) * 3.14f);
		const QC_Matrix33 prop = TVNG_GameObject_Static::OrientationFromDegrees(degrees);
		// The two elements whose three-way products the maps fix.
		const f32 sh = std::sin(radians.x), ch = std::cos(radians.x), sp = std::sin(radians.y);
		// x is the heading, y the pitch and z the bank. With a plain heading of 90 both elements
		// below come out as 0, since the sines of pitch and bank are 0; it is the tilted cases
		// that put the products to the test.
		const f32 sb = std::sin(radians.z), cb = std::cos(radians.z);
		// The products are taken from left to right, (sp x cb) x sh. Grouped otherwise, the result
		// could differ in its last bit, which an exact comparison does not forgive.
		EXPECT_EQ(prop.m[1][0], sp * cb * sh - ch * sb);
		EXPECT_EQ(prop.m[1][2], sp * cb * ch + sh * sb);

		// The building and the destroyable take radians, while the prop's function takes degrees
		// and converts them itself. The three matrices can therefore agree to the bit only if the
		// same conversion stands behind them.
		std::unique_ptr<TVNG_Building> building(TVNG_Building::Create(type, nullptr, 900, 900, place, radians));
		ASSERT_NE(building, nullptr) << myLog.Joined();
		TVNG_GameObject_Destroyable destroyable(nullptr, 0, 10, 10, place, radians, 901);
		for (s32 row = 0; row < 3; ++row)
		{
			for (s32 column = 0; column < 3; ++column)
			{
				EXPECT_EQ(building->GetOrientation()->m[row][column], prop.m[row][column]) << row << column;
				EXPECT_EQ(destroyable.GetOrientation()->m[row][column], prop.m[row][column]) << row << column;
			}
		}
	}
}

TEST_F(TVNG_BuildingTest, ARiflemanWalksToTheNearestDoorAndMovesIn)
{
	TVNG_Building& office = Building("harborOffice");
	// It starts at z 640, some 51 south of the door at about z 691, far enough that the order has
	// to begin with a walk.
	PLG_Unit* rifleman = Make("pierMarksmen", 0, 120.0f, 640.0f);
	ASSERT_NE(rifleman, nullptr);
	ASSERT_TRUE(Enter(*rifleman, office, false)) << myLog.Joined();
	// On its way: an entering relation, the mover heading for the south
	// door (the office's only door).
	EXPECT_TRUE(myGame->GetBuildingRelations().HasRelation(PLG_BuildingRelation::EnteringBuilding, rifleman, office.GetId()));
	EXPECT_FALSE(IsResidentOf(*rifleman, office));
	QC_Vector3f target;
	ASSERT_TRUE(rifleman->GetOrderMover()->GetMoveTarget(target));
	// The mover is sent to the door and not to the building's centre, which lies inside the walls.
	EXPECT_LT(Flat(target, office.GetAccessPoints()[0]), 0.01f);
	EXPECT_EQ(Lines(*myOwner, "ResidentWillEnterBuilding(").size(), 1u);

	// Once it stands at the door it moves in at the next step.
	rifleman->SetPosition(office.GetAccessPoints()[0]);
	// Placing the unit at the door stands in for the walk, so the test does not depend on how fast
	// a rifleman moves. The entry itself is still left to the game's step.
	Step();
	EXPECT_TRUE(IsResidentOf(*rifleman, office));
	EXPECT_FALSE(myGame->GetBuildingRelations().HasRelation(PLG_BuildingRelation::EnteringBuilding, rifleman, office.GetId()));
	// The unit and its resident part each keep an answer of their own. Both have to agree with the
	// relation, as different parts of the game ask different ones.
	EXPECT_TRUE(rifleman->IsInsideBuilding());
	EXPECT_TRUE(PLG_Resident::Of(*rifleman)->IsInsideBuilding());
	// The building belongs to whoever is inside.
	EXPECT_EQ(office.GetTeam(), 1);
	EXPECT_EQ(office.GetOwnerPlayer(), myOwner);
	EXPECT_EQ(office.GetResidentManager().GetResidentCount(), 1);
}

TEST_F(TVNG_BuildingTest, AnEnemyOrderedIntoAHeldBuildingWalksToItAndIsToldItCannotEnter)
{
	TVNG_Building& office = Building("harborOffice");
	PLG_Unit* inside = Make("pierMarksmen", 0, 120.0f, 690.0f);
	PLG_Unit* enemy = Make("pierMarksmen", 2, 123.0f, 640.0f);
	ASSERT_TRUE(inside && enemy);
	// Entering at once makes the office team 1's within this call, so the enemy's order below
	// meets a building that is already held.
	ASSERT_TRUE(Enter(*inside, office, true));
	ASSERT_EQ(office.GetTeam(), 1);

	// The order is taken and the enemy walks to the door, but no relation of either kind is made.
	// An entering relation here would let it in on arrival or hold a place for it.
	ASSERT_TRUE(Enter(*enemy, office, false)) << myLog.Joined();
	QC_Vector3f target;
	ASSERT_TRUE(enemy->GetOrderMover()->GetMoveTarget(target));
	EXPECT_LT(Flat(target, office.GetAccessPoints()[0]), 0.01f);
	EXPECT_FALSE(IsResidentOf(*enemy, office));
	EXPECT_FALSE(myGame->GetBuildingRelations().HasRelation(PLG_BuildingRelation::EnteringBuilding, enemy, office.GetId()));
}

TEST_F(TVNG_BuildingTest, TheSquadLimitKeepsOtherSquadsAndEnemiesOut)
{
	TVNG_Building& office = Building("harborOffice");
	PLG_Unit* first = Make("pierMarksmen", 0, 120.0f, 690.0f);
	PLG_Unit* sameSquad = Make("pierMarksmen", 0, 121.0f, 690.0f);
	PLG_Unit* otherSquad = Make("pierMarksmen", 0, 122.0f, 650.0f);
	PLG_Unit* enemy = Make("pierMarksmen", 2, 123.0f, 690.0f);
	ASSERT_TRUE(first && sameSquad && otherSquad && enemy);
	// Units are made in squads of their own, so without this line the second rifleman would count
	// as another squad and be turned away like the third.
	sameSquad->SetSquadId(first->GetSquadId());
	// The third unit is on its way in when the first squad takes the
	// office's only squad place: it is stopped.
	ASSERT_TRUE(Enter(*otherSquad, office, false));
	ASSERT_TRUE(myGame->GetBuildingRelations().HasRelation(PLG_BuildingRelation::EnteringBuilding, otherSquad, office.GetId()));
	ASSERT_TRUE(Enter(*first, office, true));
	// No step lies between the two orders: the entry of the first squad itself ends the entering
	// relation of the others, and not some later look at the building.
	EXPECT_FALSE(myGame->GetBuildingRelations().HasRelation(PLG_BuildingRelation::EnteringBuilding, otherSquad, office.GetId()));

	struct Case
	{
		const char* myWho;
		PLG_Unit* myUnit;
		bool myAcceptedFlag;
	};
	const Case cases[] = {
		{ "a unit of the squad inside", sameSquad, true },
		{ "a unit of another squad", otherSquad, false },
		{ "an enemy", enemy, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myWho);
		// CanAcceptResident merely asks, so the cases do not influence each other. The enemy is of
		// another squad as well as of another team, so its case does not tell which of the two
		// reasons turned it away.
		EXPECT_EQ(office.CanAcceptResident(*c.myUnit), c.myAcceptedFlag);
	}
	// When the squad leaves, the office is open again.
	ASSERT_TRUE(myGame->MoveToPosition(myOwner, first->GetUnitId(), 120.0f, 0.0f, 640.0f, 0.0f, 1.0f, false, 0));
	EXPECT_FALSE(IsResidentOf(*first, office));
	EXPECT_TRUE(office.CanAcceptResident(*otherSquad));
	EXPECT_EQ(office.GetOwnerPlayer(), nullptr);
}

TEST_F(TVNG_BuildingTest, ResidentsTakeTheirSlotsAndEngageEnemiesInFrontOfTheWindows)
{
	TVNG_Building& office = Building("harborOffice");
	PLG_Unit* rifleman = Make("pierMarksmen", 0, 120.0f, 690.0f);
	ASSERT_NE(rifleman, nullptr);
	// One enemy south of the office, in front of its south windows and in
	// range; one north of it, behind every window.
	PLG_Unit* south = Make("duneMarksmen", 2, 118.0f, 665.0f);
	// The other enemy stands 28 south of the first window at (117, 693) and 1 to the east. This
	// one is 30 north of the centre, where it can be chosen only if a window's direction is
	// disregarded.
	PLG_Unit* north = Make("duneMarksmen", 2, 110.0f, 730.0f);
	ASSERT_TRUE(south && north);
	ASSERT_TRUE(Enter(*rifleman, office, true));
	const TVNG_BuildingResidentManager& residents = office.GetResidentManager();
	ASSERT_EQ(residents.GetResidentCount(), 1);
	// Straight after entry the resident has a slot but does not sit on it yet: it is MOVING and
	// its slot is merely ASSIGNED. The looks that follow change both.
	EXPECT_EQ(residents.GetResidents()[0].myState, TVNG_BuildingResidentManager::MOVING);
	EXPECT_EQ(residents.GetSlots()[0].myState, TVNG_BuildingResidentManager::SLOT_ASSIGNED);

	// The first look (2 s after the office was made) seats the rifleman at
	// the first window; the next one gives it the enemy in front.
	Run(4.5f);
	EXPECT_EQ(residents.GetSlots()[0].myState, TVNG_BuildingResidentManager::SLOT_USED);
	// The unit is really moved to the window. Its weapons aim from where the unit stands, so a
	// seat on paper would leave it firing from the door.
	EXPECT_EQ(Flat(*rifleman->GetPosition(), residents.GetSlots()[0].myPosition), 0.0f);
	// The slot has been assigned and then used by now, yet the owner has received one message.
	EXPECT_EQ(Lines(*myOwner, "BuildingSetSlotState(").size(), 1u);
	Run(2.0f);
	EXPECT_EQ(residents.GetResidents()[0].myState, TVNG_BuildingResidentManager::ENGAGED) << myLog.Joined();
	const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*rifleman);
	ASSERT_NE(weapons, nullptr);
	ASSERT_TRUE(weapons->HasTarget());
	// The state ENGAGED belongs to the building, the target to the rifleman's own weapons.
	// Following it through to the current shooter shows that the choice has reached them.
	PLG_ShooterTarget* target = weapons->GetCurrentShooter()->GetCurrentTarget();
	ASSERT_NE(target, nullptr);
	EXPECT_EQ(target->GetTargetId(), south->GetUnitId());
	// And it fires from the window.
	Run(2.0f);
	const std::string shot = "FireProjectile(unit " + std::to_string(rifleman->GetUnitId()) + ", shooter 0, target " +
		std::to_string(south->GetUnitId()) + ")";
	// The shot names the unit, the shooter and the target, so a shot by someone else or at the
	// enemy in the north would not match.
	EXPECT_NE(std::find(PLG_RecordingWeapon::Shots().begin(), PLG_RecordingWeapon::Shots().end(), shot), PLG_RecordingWeapon::Shots().end());
	// No window looks north.
	for (const TVNG_BuildingResidentManager::Slot& slot : residents.GetSlots())
		EXPECT_FALSE(slot.myTargetSetFlag && slot.myBestId == north->GetAgentId());
}

TEST_F(TVNG_BuildingTest, AResidentWithHoldFireIsSeatedButNeverEngages)
{
	TVNG_Building& office = Building("harborOffice");
	PLG_Unit* rifleman = Make("pierMarksmen", 0, 120.0f, 690.0f);
	// The enemy stands where the resident of the test before is given a target; without it the
	// resident would stay idle for want of one and the test would prove nothing.
	ASSERT_TRUE(rifleman && Make("duneMarksmen", 2, 118.0f, 665.0f));
	rifleman->myFireBehaviour = 1;
	ASSERT_TRUE(Enter(*rifleman, office, true));
	// Without hold fire the same scene is engaged after 6.5 s, so 8 s leave room for at least as
	// many looks. IDLE, and not MOVING, shows that the rifleman did reach its seat.
	Run(8.0f);
	EXPECT_EQ(office.GetResidentManager().GetResidents()[0].myState, TVNG_BuildingResidentManager::IDLE);
	EXPECT_FALSE(PLG_MultipleShooter::Of(*rifleman)->HasTarget());
}

TEST_F(TVNG_BuildingTest, ABuildingOrderedToAttackGivesItsResidentsTheUnitsOrTheBuildingAsTargets)
{
	TVNG_Building& office = Building("harborOffice");
	const TVNG_Building& market = Building("fishMarket");
	PLG_Unit* rifleman = Make("pierMarksmen", 0, 120.0f, 690.0f);
	PLG_Unit* south = Make("duneMarksmen", 2, 118.0f, 665.0f);
	PLG_Unit* north = Make("duneMarksmen", 2, 110.0f, 730.0f);
	ASSERT_TRUE(rifleman && south && north);
	ASSERT_TRUE(Enter(*rifleman, office, true));
	const TVNG_BuildingResidentManager& residents = office.GetResidentManager();
	const u32 officeId = u32(office.GetId());
	// The owner's order names the units the residents are to fire at.
	const u16 units[] = { north->GetUnitId(), south->GetUnitId() };
	// The list is read before any step, so it holds what the command wrote. The order of the units
	// is kept, and the one in the north stays in although no window looks that way: the order is
	// not filtered by what can be hit.
	EXPECT_TRUE(myGame->BuildingAttackUnits(myOwner, officeId, 2, units));
	ASSERT_EQ(residents.GetUserAssignedTargets().Count(), 2);
	EXPECT_EQ(residents.GetUserAssignedTargets()[0], north->GetUnitId());
	EXPECT_EQ(residents.GetUserAssignedTargets()[1], south->GetUnitId());
	// An order against a building replaces them by the building.
	EXPECT_TRUE(myGame->BuildingAttackBuilding(myOwner, officeId, u32(market.GetId())));
	ASSERT_EQ(residents.GetUserAssignedTargets().Count(), 1);
	// A building is put on the list by its agent id, not by the id the command was given. Agent
	// ids share the list with unit ids, and their ranges do not overlap.
	EXPECT_EQ(residents.GetUserAssignedTargets()[0], market.GetAgentId());
	// The enemy's order changes nothing (and the enemy is refused).
	EXPECT_FALSE(myGame->BuildingAttackUnits(myEnemyPlayer, officeId, 1, units));
	ASSERT_EQ(residents.GetUserAssignedTargets().Count(), 1);
	EXPECT_EQ(residents.GetUserAssignedTargets()[0], market.GetAgentId());
}

TEST_F(TVNG_BuildingTest, LeaversFanOutAroundTheDoor)
{
	TVNG_Building& market = Building("fishMarket");
	// One squad of three.
	std::vector<PLG_Unit*> riflemen;
	for (s32 i = 0; i < 3; ++i)
	{
		riflemen.push_back(Make("pierMarksmen", 0, 160.0f + f32(i), 690.0f));
		ASSERT_NE(riflemen.back(), nullptr);
		// Sets the squad of the first as well, to its own value. A shared squad is needed because
		// the market takes two squads, and three riflemen in squads of their own would not all
		// fit.
		riflemen.back()->SetSquadId(riflemen[0]->GetSquadId());
		ASSERT_TRUE(Enter(*riflemen.back(), market, true));
		ASSERT_TRUE(IsResidentOf(*riflemen.back(), market));
	}
	s32 doorIndex = -1;
	QC_Vector3f door;
	// Asks for the door with the same point that the move orders below use, so this is the door
	// the leavers are expected to take. The market has two, and the index is needed to find the
	// right exit record.
	ASSERT_TRUE(market.GetAccessPoint(QC_Vector3f(160.0f, 0.0f, 600.0f), nullptr, door, &doorIndex));
	// The first stands on the south door, the second 4 radii (6) to one
	// side, the third as far to the other.
	const f32 x[] = { 0.0f, 6.0f, -6.0f };
	for (s32 i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		ASSERT_TRUE(myGame->MoveToPosition(myOwner, riflemen[i]->GetUnitId(), 160.0f, 0.0f, 600.0f, 0.0f, 1.0f, false, 0));
		EXPECT_FALSE(IsResidentOf(*riflemen[i], market));
		EXPECT_NEAR(riflemen[i]->GetPosition()->x, door.x + x[i], 1e-3f);
		EXPECT_NEAR(riflemen[i]->GetPosition()->z, door.z, 1e-3f);
	}
	// Exits are recorded per building and door. After three leavers two entries hold the 6 reached
	// on either side, while the last is still 0; a fourth leaver would have to look beyond these.
	const TVNG_BuildingContainer::ExitRecord& record = myGame->GetBuildings()->GetExitRecord(market.GetAgentId(), u16(doorIndex));
	EXPECT_EQ(record.myUsedFlag, 1);
	EXPECT_EQ(record.myDistances[0], 6.0f);
	EXPECT_EQ(record.myDistances[1], 6.0f);
	EXPECT_EQ(record.myDistances[2], 0.0f);
}

TEST_F(TVNG_BuildingTest, TheFallOfABuildingKillsItsResidentsAndCutsItsRuin)
{
	TVNG_Building& market = Building("fishMarket");
	PLG_Unit* inside = Make("pierMarksmen", 0, 160.0f, 690.0f);
	PLG_Unit* entering = Make("pierMarksmen", 0, 160.0f, 640.0f);
	ASSERT_TRUE(inside && entering);
	ASSERT_TRUE(Enter(*inside, market, true));
	// The second unit is still on its way, so the fall has to deal with both: one resident to kill
	// and one entry to call off.
	ASSERT_TRUE(Enter(*entering, market, false));
	const TVNO_NavMeshManager& mesh = *TVNO_NavMeshManager::GetInstance();
	// The centre is free on the three layers while the building stands. The same check after the
	// fall can thus fail only through the ruin's hull.
	for (s32 layer = 0; layer < 3; ++layer)
		EXPECT_TRUE(mesh.IsPositionFree(locMarket, layer)) << layer;
	// Drops the messages received on joining, which include one BuildingDamaged per building and
	// would spoil the count below.
	myOwner->myLines.clear();

	// The whole fall happens within this call. The checks that follow take no step, so nothing may
	// be put off: residents, relations, ownership, meshes and the message to the players.
	market.SetHealth(0);
	EXPECT_EQ(market.GetState(), TVNG_Building::STATE_DESTROYED);
	EXPECT_FALSE(inside->IsAlive());
	EXPECT_FALSE(myGame->GetBuildingRelations().HasRelation(PLG_BuildingRelation::EnteringBuilding, entering, market.GetId()));
	EXPECT_EQ(market.GetResidentManager().GetResidentCount(), 0);
	EXPECT_EQ(market.GetOwnerPlayer(), nullptr);
	for (s32 layer = 0; layer < 3; ++layer)
		EXPECT_FALSE(mesh.IsPositionFree(locMarket, layer)) << layer;
	const std::vector<std::string> damaged = Lines(*myOwner, "BuildingDamaged(");
	ASSERT_EQ(damaged.size(), 1u);
	// The end of the line is compared and the front is left open, so the test does not depend on
	// the building's id.
	EXPECT_NE(damaged[0].find(", 0, 3, true)"), std::string::npos) << damaged[0];
	// A ruin takes nobody in and stops no segment.
	EXPECT_TRUE(market.AddResident(*entering));
	EXPECT_FALSE(IsResidentOf(*entering, market));
	QC_Vector3f hit;
	QC_Vector3f normal;
	// The segment runs from x 140 to x 180 at z 700, straight through the market's centre at x
	// 160, and would meet the walls if the building still stood.
	EXPECT_FALSE(market.IntersectSegment(QC_Vector3f(140.0f, 19.0f, 700.0f), QC_Vector3f(180.0f, 19.0f, 700.0f), hit, normal, 0, nullptr));
}

TEST_F(TVNG_BuildingTest, TheMateThatReplacesADeadSpecialistInsideABuildingLivesThereInItsPlace)
{
	TVNG_Building& market = Building("fishMarket");
	PLG_Unit* specialist = Make("dockEngineers", 0, 160.0f, 640.0f);
	PLG_Unit* mate = Make("pierMarksmen", 0, 160.0f, 690.0f);
	ASSERT_TRUE(specialist && mate);
	PLG_UnitContainer& units = myGame->GetUnits();
	const s32 squadId = specialist->GetSquadId();
	// The mate gets the specialist's squad before it enters, so the market counts it under the
	// squad in which the replacement is sought.
	units.MoveUnitToNewSquad(nullptr)->SetUnitSquad(mate, squadId);
	for (PLG_Unit* unit : {specialist, mate})
		unit->mySpecialists.Add(QC_HashString("dockEngineers"));
	ASSERT_TRUE(Enter(*mate, market, true));
	ASSERT_TRUE(IsResidentOf(*mate, market));

	specialist->KillUnattributed();
	// The replacing is done by the unit container's update, so until this call the squad still has
	// its old members.
	ASSERT_TRUE(units.Update()) << myLog.Joined();

	QC_GrowingArray<PLG_Unit*> squad;
	squad.Init(2, 2);
	// One unit is left of two: the specialist is dead and the mate has given way to the
	// replacement, which is a unit of its own.
	ASSERT_EQ(units.GetUnitsInSquad(squad, squadId), 1);
	PLG_Unit& replacement = *squad[0];
	ASSERT_TRUE(replacement.myIsReplacementUnitFlag);
	EXPECT_TRUE(IsResidentOf(replacement, market));
	EXPECT_TRUE(PLG_Resident::Of(replacement)->IsInsideBuilding());
	const QC_GrowingArray<u16>& residents = market.GetResidentIds();
	// The list is compared whole. The replacement has to be in it, and an id left behind by the
	// mate would fail the test just as a missing one would.
	EXPECT_EQ(std::vector<u16>(residents.GetData(), residents.GetData() + residents.Count()), std::vector<u16>{replacement.GetUnitId()});
}

TEST_F(TVNG_BuildingTest, TheOfficeHealsAndProtectsItsResidents)
{
	TVNG_Building& office = Building("harborOffice");
	PLG_Unit* rifleman = Make("pierMarksmen", 0, 120.0f, 690.0f);
	ASSERT_NE(rifleman, nullptr);
	// Takes 20 away so that there is room to heal. The test gives back 10 in all and never reaches
	// full health, where a stopped healer and a healed unit would look the same.
	rifleman->ChangeHealth(-20, nullptr, nullptr, -1);
	const s32 wounded = rifleman->GetHealth();
	ASSERT_EQ(wounded, rifleman->GetType()->GetHealth() - 20);
	// Kept from before the entry, to show at the end that the override is taken off and the
	// weapon's own cone returns.
	const f32 weaponCone = PLG_MultipleShooter::Of(*rifleman)->GetCurrentShooter()->GetConeValue();
	ASSERT_TRUE(Enter(*rifleman, office, true));
	// Inside, the rifleman is counted in and fires out of a half space.
	EXPECT_EQ(rifleman->GetInsideBuildingCount(), 1);
	EXPECT_TRUE(rifleman->HasFiringConeOverride());
	// Read as a cosine, 0 means 90 degrees to either side, which is the half space in front of the
	// window.
	EXPECT_FLOAT_EQ(PLG_MultipleShooter::Of(*rifleman)->GetCurrentShooter()->GetConeValue(), 0.0f);
	// The protector's factor holds while the rifleman is inside.
	EXPECT_FLOAT_EQ(rifleman->myArmorModifier, 0.8f);
	// A hit on the resident itself is refused: it is hit through the
	// building.
	const QC_Vector3f direction(0.0f, 0.0f, 1.0f);
	// The hit is refused by the return value and the health is compared as well, so a hit that is
	// refused but still takes health would not pass.
	EXPECT_FALSE(rifleman->OnHit(PLG_Unit::NO_UNIT, 0, nullptr, 10, 1.0f, 100.0f, 0, direction, 0, 0, -1, false, 0.0f, 0));
	EXPECT_EQ(rifleman->GetHealth(), wounded);
	// 5 health every 4 s.
	Run(4.25f);
	EXPECT_EQ(rifleman->GetHealth(), wounded + 5);
	Run(4.0f);
	EXPECT_EQ(rifleman->GetHealth(), wounded + 10);
	ASSERT_TRUE(myGame->MoveToPosition(myOwner, rifleman->GetUnitId(), 120.0f, 0.0f, 640.0f, 0.0f, 1.0f, false, 0));
	// The factor of 0.8 is undone on leaving, not left to run out. No step passes between the
	// order and the checks, so the count, the cone and the armour have to be put back in the same
	// call.
	EXPECT_FLOAT_EQ(rifleman->myArmorModifier, 1.0f);
	EXPECT_EQ(rifleman->GetInsideBuildingCount(), 0);
	EXPECT_FALSE(rifleman->HasFiringConeOverride());
	EXPECT_FLOAT_EQ(PLG_MultipleShooter::Of(*rifleman)->GetCurrentShooter()->GetConeValue(), weaponCone);
	// Outside nobody heals.
	Run(8.0f);
	// Eight more seconds inside would have added another 10, which still fits below full health.
	// The unchanged value therefore means that healing has stopped and not that it hit the limit.
	EXPECT_EQ(rifleman->GetHealth(), wounded + 10);
}

TEST_F(TVNG_BuildingTest, ASaveWithResidentsInsideLoadsBack)
{
	// Gives the saving and loading code the game's clock; it is set before the first of the two.
	PLCO_PersistenceManager::SetGameTimeReader([] { return static_cast<f32>(QI_Time::ourCurrentTime); });
	TVNG_Building& office = Building("harborOffice");
	PLG_Unit* rifleman = Make("pierMarksmen", 0, 120.0f, 690.0f);
	// A rifleman of another squad of the same side, which the full office
	// turns away.
	PLG_Unit* otherSquad = Make("pierMarksmen", 0, 122.0f, 650.0f);
	ASSERT_TRUE(rifleman && otherSquad && Make("duneMarksmen", 2, 118.0f, 665.0f));
	ASSERT_TRUE(Enter(*rifleman, office, true));
	// As long as the engagement test takes to reach ENGAGED, 4.5 and 2 s. The save is thus made in
	// the middle of a fight, with a seat, a target and a filled slot to bring back.
	Run(6.5f);
	const u16 unitId = rifleman->GetUnitId();
	const u16 otherId = otherSquad->GetUnitId();
	const TVNG_BuildingResidentManager& before = office.GetResidentManager();
	ASSERT_EQ(before.GetResidents()[0].myState, TVNG_BuildingResidentManager::ENGAGED);
	ASSERT_FALSE(office.CanAcceptResident(*otherSquad));
	// Copied and not referred to: the office and its manager are gone once the game is reset, and
	// these values are compared after that.
	const TVNG_BuildingResidentManager::Resident saved = before.GetResidents()[0];
	const f32 lastUpdate = before.GetLastUpdateTime();
	const std::vector<s32> squadsInside(before.GetSquadsInside().begin(), before.GetSquadsInside().end());
	// Every slot's best target: a slot keeps it from one look to the next.
	std::vector<std::tuple<u8, u16, f32, f32>> bestTargets;
	for (const TVNG_BuildingResidentManager::Slot& slot : before.GetSlots())
		bestTargets.emplace_back(slot.myTargetSetFlag, slot.myBestId, slot.myBestDistanceSquared, slot.myBestPriority);
	// Makes sure that the seat's slot has a target. With empty slots the comparison after loading
	// would pass on default values alone.
	ASSERT_NE(std::get<0>(bestTargets[saved.mySlotId]), 0);
	const std::string path = SaveToFile();
	ASSERT_FALSE(path.empty());

	// The old game is taken down before the load starts, so whatever is found later can come only
	// from the file.
	myGame.reset();
	myLinePlayers.clear();
	// The order is fixed: the load is opened, the game is made while it is open, the players take
	// their slots, and FinishLoad closes it. The saved units belong to players by slot, so the
	// players have to be there before the end.
	ASSERT_TRUE(StartLoadFromFile(path));
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	// The players come back in their saved slots.
	for (u8 slot : { 0, 2 })
	{
		myLinePlayers.push_back(std::make_unique<PLG_RecordingPlayer>(myMission.GetPlayerTable(), slot, myTeams, -1.0f));
		ASSERT_TRUE(myGame->AddPlayer(myLinePlayers.back().get()));
	}
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	// Looked up anew by name. The reference taken at the start of the test points into the game
	// that was destroyed.
	const TVNG_Building& loaded = Building("harborOffice");
	const TVNG_BuildingResidentManager& after = loaded.GetResidentManager();
	ASSERT_EQ(after.GetResidentCount(), 1);
	EXPECT_EQ(after.GetResidents()[0].myUnitId, unitId);
	EXPECT_EQ(after.GetResidents()[0].mySlotId, saved.mySlotId);
	EXPECT_EQ(after.GetResidents()[0].myState, saved.myState);
	EXPECT_EQ(after.GetSlots()[saved.mySlotId].myState, TVNG_BuildingResidentManager::SLOT_USED);
	EXPECT_EQ(after.GetOwnerTeam(), 1);
	// Compared exactly, as a time that came back rounded or reset would shift the manager's next
	// look.
	EXPECT_EQ(after.GetLastUpdateTime(), lastUpdate);
	EXPECT_EQ(loaded.GetResidentIds().Count(), 1);
	EXPECT_EQ(loaded.GetTeam(), 1);
	EXPECT_EQ(std::vector<s32>(after.GetSquadsInside().begin(), after.GetSquadsInside().end()), squadsInside);
	const PLG_Unit* otherAfter = myGame->GetUnits().GetUnit(otherId);
	ASSERT_NE(otherAfter, nullptr);
	// The squad limit has to survive too. If the squads inside were not brought back, the office
	// would look empty to the other squad and let it in.
	EXPECT_FALSE(loaded.CanAcceptResident(*otherAfter));
	for (const TVNG_BuildingResidentManager::Slot& slot : after.GetSlots())
	{
		SCOPED_TRACE(slot.myIndex);
		// The saved targets are found by the slot's own index. The distance and the priority are
		// floats and are expected back without any loss.
		EXPECT_EQ(std::make_tuple(slot.myTargetSetFlag, slot.myBestId, slot.myBestDistanceSquared, slot.myBestPriority), bestTargets[slot.myIndex]);
	}
	const PLG_Unit* resident = myGame->GetUnits().GetUnit(unitId);
	ASSERT_NE(resident, nullptr);
	// The relation and the resident part are not fields of the manager, so they are checked on the
	// loaded unit itself.
	EXPECT_TRUE(IsResidentOf(*resident, loaded));
	EXPECT_TRUE(PLG_Resident::Of(*resident)->IsInsideBuilding());
}

TEST_F(TVNG_BuildingTest, DamagedSavedRecordsAreRefused)
{
	TVNG_Building& office = Building("harborOffice");
	struct Case
	{
		const char* myWhat;
		const char* myType;
		std::vector<std::pair<const char*, const char*>> myValues;
	};
	// Records are told apart by these names, and the manager refuses a name it does not know, as
	// the last of its cases shows.
	const char* resident = "TVNG_BuildingResidentManager::myResidents";
	const char* slot = "TVNG_BuildingResidentManager::mySlots";
	const char* task = "TVNG_BuildingResidentManager::myTasks";
	// A case departs from a good record in one point, so the refusal can be put down to it. Some
	// values lie just past the edge: the office has slots 0 to 3 and is offered 4, and unit ids
	// end at 511 and 512 is offered. The 70000 would turn into 4464 if it were cut to 16 bits
	// before the check. Not-a-number fails any comparison, so a check that merely looks for values
	// too small or too large would let it through.
	const Case managerCases[] = {
		{ "a resident on a slot the office lacks", resident, { { "myMarkedForDeletionFlag", "0" }, { "mySlotId", "4" }, { "myUnitId", "3" }, { "myState", "0" } } },
		{ "a resident that is no unit", resident, { { "myMarkedForDeletionFlag", "0" }, { "mySlotId", "0" }, { "myUnitId", "512" }, { "myState", "0" } } },
		{ "a resident state out of range", resident, { { "myMarkedForDeletionFlag", "0" }, { "mySlotId", "0" }, { "myUnitId", "3" }, { "myState", "4" } } },
		{ "a resident flag that is no flag", resident, { { "myMarkedForDeletionFlag", "2" }, { "mySlotId", "0" }, { "myUnitId", "3" }, { "myState", "0" } } },
		{ "a resident without its slot", resident, { { "myMarkedForDeletionFlag", "0" }, { "myUnitId", "3" }, { "myState", "0" } } },
		{ "a slot state out of range", slot,
			{ { "mySlotId", "1" }, { "myState", "9" }, { "myTargetSetFlag", "0" }, { "myBestDistanceSquared", "1000" }, { "myBestId", "0" },
				{ "myBestPriority", "0" } } },
		{ "a slot whose best target is no agent id", slot,
			{ { "mySlotId", "1" }, { "myState", "2" }, { "myTargetSetFlag", "1" }, { "myBestDistanceSquared", "25" }, { "myBestId", "70000" },
				{ "myBestPriority", "1" } } },
		{ "a slot whose best distance is no number", slot,
			{ { "mySlotId", "1" }, { "myState", "2" }, { "myTargetSetFlag", "1" }, { "myBestDistanceSquared", "nan" }, { "myBestId", "3" },
				{ "myBestPriority", "1" } } },
		{ "a slot without its best target", slot, { { "mySlotId", "1" }, { "myState", "2" } } },
		{ "a squad without its id", "TVNG_BuildingResidentManager::mySquadsInside", {} },
		{ "a task of no kind", task, { { "myKind", "7" }, { "myUnitId", "3" }, { "mySlotId", "0" } } },
		{ "a move whose time is no number", task,
			{ { "myKind", "0" }, { "myUnitId", "3" }, { "mySlotId", "0" }, { "myCreationTime", "nan" }, { "myDelayedFlag", "1" }, { "myPreviousSlotId", "-1" } } },
		{ "an unknown record", "TVNG_BuildingResidentManager::myGuests", {} },
	};
	for (const Case& c : managerCases)
	{
		SCOPED_TRACE(c.myWhat);
		PLCO_PersistentDynamicMember member(c.myType, 1);
		for (const auto& value : c.myValues)
			member.AddStringParameter(value.first, value.second);
		// The values are text and are read during this call, so bad numbers and missing ones have
		// to be noticed here.
		EXPECT_FALSE(office.GetResidentManager().CreateDynamicMember(member));
	}
	// These records belong to the building itself and not to its manager, and are handed to the
	// building. A player slot of 300 would become 44 if it were cut to 8 bits before the check.
	const Case buildingCases[] = {
		{ "a resident id that is no unit", "TVNG_Building::ResidentsIds", { { "myResidentsIds", "600" } } },
		{ "a delayed hit without its time", "TVNG_Building::TVNG_DelayedDamage",
			{ { "myAmount", "5" }, { "myUnit", "1" }, { "myShooterIndex", "0" }, { "myVector.x", "0" }, { "myVector.y", "0" }, { "myVector.z", "0" },
				{ "myPlayer", "255" }, { "myTAId", "-1" }, { "myNoWreckKill", "0" } } },
		{ "a delayed hit of a player slot out of range", "TVNG_Building::TVNG_DelayedDamage",
			{ { "myAmount", "5" }, { "myUnit", "1" }, { "myShooterIndex", "0" }, { "myVector.x", "0" }, { "myVector.y", "0" }, { "myVector.z", "0" },
				{ "myPlayer", "300" }, { "myTAId", "-1" }, { "myExplodeTime", "1.5" }, { "myNoWreckKill", "0" } } },
	};
	for (const Case& c : buildingCases)
	{
		SCOPED_TRACE(c.myWhat);
		PLCO_PersistentDynamicMember member(c.myType, 1);
		for (const auto& value : c.myValues)
			member.AddStringParameter(value.first, value.second);
		EXPECT_FALSE(office.CreateDynamicMember(member));
	}
	// A squad is inside once.
	PLCO_PersistentDynamicMember squad("TVNG_BuildingResidentManager::mySquadsInside", 1);
	squad.AddIntParameter("mySquadId", 5);
	// The first record of squad 5 is taken, which shows that the refusals above are not simply the
	// answer to everything. The second is refused because a squad counted twice would use up two
	// of the building's squad places.
	EXPECT_TRUE(office.GetResidentManager().CreateDynamicMember(squad));
	EXPECT_FALSE(office.GetResidentManager().CreateDynamicMember(squad));
	EXPECT_EQ(office.GetResidentManager().GetSquadsInside().Count(), 1);
	// Nothing refused was taken.
	EXPECT_EQ(office.GetResidentManager().GetResidentCount(), 0);
	EXPECT_EQ(office.GetResidentManager().GetTaskCount(), 0);
	EXPECT_EQ(office.GetResidentIds().Count(), 0);
	EXPECT_EQ(office.GetDelayedDamage().Count(), 0);
}

TEST_F(TVNG_BuildingTest, TheDebugViewShowsTeamDoorsKeyPartsStateSlotsAndResidents)
{
	TVNG_Building& office = Building("harborOffice");
	// Without a debug renderer nothing is drawn.
	office.DebugDraw();
	PLG_Unit* rifleman = Make("pierMarksmen", 0, 120.0f, 690.0f);
	ASSERT_NE(rifleman, nullptr);
	ASSERT_TRUE(Enter(*rifleman, office, true));
	Run(4.5f);
	TextDrawer drawer;
	// The drawer lives on the stack, so the pointer to it is taken back straight after the
	// drawing, before the test can end and leave the global pointing at nothing.
	TVNO_DebugRenderer::SetCurrent(&drawer);
	myGame->GetBuildings()->DebugDraw();
	TVNO_DebugRenderer::SetCurrent(nullptr);
	const f32 ground = office.GetPosition()->y;
	auto has = [&](const std::string& aText, f32 aHeight) {
		// Rounds the sum of ground and height, just as the drawer rounds the position it is given;
		// rounding the two apart could be off by one. With the ground at 16, "Healer" at 12 is
		// sought as "Healer @28".
		const std::string line = aText + " @" + std::to_string(s32(std::lround(ground + aHeight)));
		return std::find(drawer.myTexts.begin(), drawer.myTexts.end(), line) != drawer.myTexts.end();
	};
	EXPECT_TRUE(has("MY TEAM : 1", 10.0f));
	EXPECT_TRUE(has("Key building", 4.0f));
	EXPECT_TRUE(has("Healer", 12.0f));
	EXPECT_TRUE(has("Protector", 6.0f));
	EXPECT_TRUE(has("b(" + std::to_string(office.GetAgentId()) + "), h(" + std::to_string(office.GetHealth()) + "), a(" +
		std::to_string(office.GetArmour()) + "), ", 2.0f));
	const TVNG_BuildingResidentManager::Slot& seat = office.GetResidentManager().GetSlots()[0];
	// The slot's text hangs at eye height above the seat and not above the building's ground, so
	// it cannot go through the helper above.
	const std::string used = "(" + std::to_string(seat.myIndex) + ") - Used @" +
		std::to_string(s32(std::lround(seat.myPosition.y + TVNG_BuildingResidentManager::ourEyeHeight)));
	EXPECT_NE(std::find(drawer.myTexts.begin(), drawer.myTexts.end(), used), drawer.myTexts.end());
	const std::string resident = std::string("Resident : IDLE @") + std::to_string(s32(std::lround(seat.myPosition.y + 3.0f)));
	const std::string engaged = std::string("Resident : ENGAGED @") + std::to_string(s32(std::lround(seat.myPosition.y + 3.0f)));
	// Either state will do, since the test is about the text being drawn at the seat and not about
	// what the resident has found to fire at.
	EXPECT_TRUE(std::find(drawer.myTexts.begin(), drawer.myTexts.end(), resident) != drawer.myTexts.end() ||
		std::find(drawer.myTexts.begin(), drawer.myTexts.end(), engaged) != drawer.myTexts.end());
	// Per building its doors, per slot two direction lines; one search
	// sphere per building.
	s32 lines = 0;
	for (s32 i = 0; i < myGame->GetBuildings()->Count(); ++i)
	{
		const TVNG_Building& building = *myGame->GetBuildings()->GetBuildingAt(i);
		// The office gives 1 + 2 x 4 = 9 lines and the market 2 + 2 x 6 = 14. The sum is taken
		// over the whole match, as the container draws all of its buildings.
		lines += building.GetAccessPoints().Count() + 2 * building.GetResidentManager().GetSlotCount();
	}
	// The count is exact, so a line added to the debug view has to be added to this sum too. The
	// spheres are more lenient: those of another radius are passed over.
	EXPECT_EQ(drawer.myLines, lines);
	EXPECT_EQ(std::count(drawer.mySpheres.begin(), drawer.mySpheres.end(), TVNG_BuildingResidentManager::ourSearchRadius),
		myGame->GetBuildings()->Count());
}
