// The world functions of tvn.game on the harbor: the warehouse (a building
// of 4000 health) found by the script, read, changed and damaged (its
// damage events carry script objects), the eastern fence (a
// destructible prop) damaged from a random side, blocks of the path maps
// and the sight areas scripts open and close.
#include "TVNG_ScriptFunctionsTestSupport.h"

#include "QC_Random.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNG_LOSAreaList.h"
#include "TVNG_PythonServer.h"
#include "TVNG_NavMeshManager.h"
#include "TVNO_PropTypeSet.h"
#include "TVNO_NavMeshManager.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
	// The warehouse's id, which the scripts see as both Id and HashedName of harborWarehouse.
	// DamageBuildingEx takes this number where DamageBuilding takes the name.
	const s32 locWorldWarehouse = 823199282;

	// Starts a harbor game with real building types, prop types and path maps, so the script
	// functions act on actual world objects rather than on doubles.
	class TVNG_QPycWorldTest : public TVNG_ScriptFunctionsTest
	{
	protected:
		// The order matters: the types, the image factory and the path maps have to exist before
		// StartGame builds the world from them. A failed ASSERT leaves SetUp early; googletest
		// then skips the test body but still runs TearDown.
		void SetUp() override
		{
			TVNG_ScriptFunctionsTest::SetUp();
			LoadPropTypes();
			// The overwrite option replaces a copy that is already in the test folder; without it
			// copy_file would throw when the target exists.
			std::filesystem::copy_file(std::string(TVN_DEMO_MAP_FOLDER) + "/fish_market_ruin.ice",
				myFolder.Path() + "/data/maps/harbor/fish_market_ruin.ice", std::filesystem::copy_options::overwrite_existing);
			myOwnedBuildingTypes = TVNO_BuildingTypeSet::Create(&myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot());
			ASSERT_NE(myOwnedBuildingTypes, nullptr) << myLog.Joined();
			// The base fixture's pointer only refers to the set. The fixture keeps its own pointer
			// as well, because TearDown has to delete what was created here.
			myBuildingTypes = myOwnedBuildingTypes;
			ASSERT_TRUE(QC_ImageFactory::Create());
			const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
			ASSERT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr) << myLog.Joined();
			// The script run after the start registers small modules in sys.modules, so that
			// imports of building, destructiblegameobject and position find them. The exception
			// classes made there are the ones the expected error texts name. Named stores its name
			// under two attributes, so one class serves both the building and the prop tests.
			ASSERT_TRUE(StartGame()) << myLog.Joined();
			// The game scripts' own modules of buildings, props and positions.
			ASSERT_EQ(Run("import sys, types\n"
						  "for moduleName, className in (('building', 'UnknownBuildingException'), ('destructiblegameobject', 'UnknownGameObjectException')):\n"
						  "    module = types.ModuleType(moduleName)\n"
						  "    setattr(module, className, type(className, (Exception,), {}))\n"
						  "    sys.modules[moduleName] = module\n"
						  "position = types.ModuleType('position')\n"
						  "class Position(object):\n"
						  "    def __init__(self, x, y, z): self.x, self.y, self.z = x, y, z\n"
						  "    def __repr__(self): return '(%g, %g, %g)' % (self.x, self.y, self.z)\n"
						  "position.Position = Position\n"
						  "sys.modules['position'] = position\n"
						  "class Named(object):\n"
						  "    def __init__(self, aName): self.myName = aName; self._GameObject__name = aName\n"),
				"");
		}
		// Takes down in the reverse direction of SetUp: the game goes first, while the path maps
		// and building types it was started with still exist. One test has already reset the game
		// by then, and a second reset does nothing.
		void TearDown() override
		{
			myGame.reset();
			TVNO_NavMeshManager::Destroy();
			QC_ImageFactory::Destroy();
			TVNO_BuildingTypeSet::Delete(myOwnedBuildingTypes);
			TVNG_ScriptFunctionsTest::TearDown();
		}

		// Looks the building up anew on each call and dereferences the result, so it needs a
		// running game and must not be used after myGame.reset().
		TVNG_Building& Warehouse() { return *myGame->GetBuildings()->GetBuilding(locWorldWarehouse); }
		TVNG_GameObject_Destroyable& Fence() { return *myGame->GetDestroyables()->FindByObjectId(QC_HashString("eastFence")); }

		// Null until SetUp has created the set, so TearDown never sees an indeterminate pointer
		// when SetUp stops early.
		TVNO_BuildingTypeSet* myOwnedBuildingTypes = nullptr;
	};

	TEST_F(TVNG_QPycWorldTest, BuildingDataIsReadAndSetAndUnknownNamesAreRefused)
	{
		ASSERT_EQ(Run("warehouse = Named('harborWarehouse')\nfilled = GetBuildingData(warehouse)\n"), "");
		// Python mangles self.__health inside a class Building to _Building__health, so these are
		// the names under which the private fields are seen from outside. Without the second
		// argument the maximum health is not written.
		EXPECT_EQ(Text("warehouse._Building__health, warehouse._Building__isVulnerable, hasattr(warehouse, '_Building__maxHealth')"),
			"(4000, 1, False)");
		ASSERT_EQ(Text("GetBuildingData(warehouse, 1)"), "True");
		// The height is read back from the script's own result, so only x 400 and z 960 are really
		// checked here. The %g format prints whole floats without decimals.
		EXPECT_EQ(Text("warehouse._Building__maxHealth, warehouse._Building__armor, warehouse._Building__position"),
			"(4000, " + std::to_string(Warehouse().GetArmour()) + ", (400, " + Text("'%g' % warehouse._Building__position.y") + ", 960))");
		EXPECT_EQ(Text("warehouse._Building__numSlots"), std::to_string(Warehouse().GetResidentManager().GetSlotCount()));

		// Reading an unknown building raises, while setting one merely returns False. An unknown
		// attribute or a value of the wrong type raises too. The cases share one game, so the
		// change made by the last one is still there afterwards.
		const TVNG_ScriptCase cases[] = {
			{"GetBuildingData(Named('nowhere'))", "UnknownBuildingException: No building named nowhere"},
			{"GetBuildingData(object())", "AttributeError: 'object' object has no attribute 'myName'"},
			{"SetBuildingData('nowhere', 'health', 1)", "False"},
			{"SetBuildingData('harborWarehouse', 'Health', 1)", "AttributeError: Building have no 'Health' attribute."},
			{"SetBuildingData('harborWarehouse', 'health', 1.5)", "TypeError: Building attribute 'health' has to be an integer."},
			{"SetBuildingData('harborWarehouse', 'health', 9000)", "True"},
		};
		ExpectCases(cases);
		// The 9000 of the last case was accepted but limited to the maximum of 4000.
		EXPECT_EQ(Warehouse().GetHealth(), 4000);
		EXPECT_EQ(Text("SetBuildingData('harborWarehouse', 'health', 1000)"), "True");
		EXPECT_EQ(Warehouse().GetState(), TVNG_Building::STATE_BADLY_DAMAGED);
		EXPECT_EQ(Player(0).Count("BuildingDamaged(" + std::to_string(locWorldWarehouse) + ", 1000, 2, false)"), 1);
		EXPECT_EQ(Text("SetBuildingData('harborWarehouse', 'isVulnerable', 0)"), "True");
		EXPECT_FALSE(Warehouse().IsVulnerable());
	}

	// A script's Building keeps the id and resolves it on access. That is why it can outlive the
	// game and raise an exception naming the id.
	TEST_F(TVNG_QPycWorldTest, BuildingsAreFoundByNameAndNameTheirBuildingUntilItIsGone)
	{
		ASSERT_EQ(Run("warehouse = Buildings['harborWarehouse']\n"), "");
		EXPECT_EQ(Text("len(Buildings)"), std::to_string(myGame->GetBuildings()->Count()));
		EXPECT_EQ(Text("type(warehouse).__name__, isinstance(warehouse, Agent), warehouse.Id, warehouse.HashedName"),
			"('Building', True, " + std::to_string(locWorldWarehouse) + ", " + std::to_string(locWorldWarehouse) + ")");
		EXPECT_EQ(Text("warehouse.GetAgentID()"), std::to_string(Warehouse().GetAgentId()));
		EXPECT_EQ(Text("'%g %g' % (warehouse.Position.X, warehouse.Position.Z)"), "400 960");

		// The cases are expressions, so the assignment to Owner is written as setattr. A Building
		// made without arguments exists but raises as soon as its Id is read.
		const TVNG_ScriptCase cases[] = {
			{"Buildings['nowhere']", "UnknownBuildingException: There is currently no building named nowhere."},
			{"Buildings[3]", "TypeError: Buildings can only be fetched with their name. int doesn't work as subscripts."},
			{"Building().Id", "UnknownBuildingException: This Building refers to no building."},
			{"warehouse.Owner", "None"},
			{"setattr(warehouse, 'Owner', 'x')", "TypeError: Owner should be a Player, got a str."},
		};
		ExpectCases(cases);

		// A Player, a slot number or a slot without player.
		ASSERT_EQ(Run("warehouse.Owner = Players[2]\n"), "");
		// Players[2] is the player in slot 1, whose team is 2. A plain number is the slot index
		// itself, so SetOwner(2) below gives the player in slot 2.
		EXPECT_EQ(Warehouse().GetOwner(), myGame->GetPlayers().GetSlot(1));
		EXPECT_EQ(Text("type(warehouse.Owner).__name__, warehouse.Owner.Team"), "('Player', 2)");
		EXPECT_EQ(Text("warehouse.SetOwner(2)"), "None");
		EXPECT_EQ(Warehouse().GetOwner(), myGame->GetPlayers().GetSlot(2));
		ASSERT_EQ(Run("warehouse.Owner = 9\n"), "");
		// Slot 9 has no player, so the owner is cleared and no error is raised.
		EXPECT_EQ(Warehouse().GetOwner(), nullptr);

		// The match goes: the object raises instead of reading what is gone.
		myGame.reset();
		EXPECT_EQ(Text("warehouse.Id"), "UnknownBuildingException: There is currently no building with the id " + std::to_string(locWorldWarehouse) + ".");
		EXPECT_EQ(Text("len(Buildings)"), "0");
	}

	TEST_F(TVNG_QPycWorldTest, BuildingDamageEventsHandTheBuildingAndItsAttackerToTheScriptAsObjects)
	{
		const std::string script = myFolder.Path() + "/server.py";
		// The temporary stream is destroyed at the end of this statement, which flushes and closes
		// the file before the server reads it. The script collects its lines in tvn.seen, on the
		// module, where the test can fetch them through the same import.
		std::ofstream(script, std::ios::binary)
			<< "import tvn\n"
			   "tvn.seen = []\n"
			   "def Who(anObject):\n"
			   "    if type(anObject).__name__ == 'Unit': return 'Unit %d' % anObject.GetAgentID()\n"
			   "    if type(anObject).__name__ == 'Building': return 'Building %d' % anObject.Id\n"
			   "    return type(anObject).__name__\n"
			   "def OnBuildingTakingDamage(aBuilding, anAttacker, anAmount):\n"
			   "    tvn.seen.append('taking %s by %s %d' % (Who(aBuilding), Who(anAttacker), anAmount))\n"
			   "def OnUnitMakingDamage(aUnit, aBuilding, anAmount):\n"
			   "    tvn.seen.append('making %s on %s %d' % (Who(aUnit), Who(aBuilding), anAmount))\n";
		// The server has to stay alive during the hits, since its script receives the events. As a
		// local it is destroyed before TearDown resets the game.
		std::unique_ptr<TVNG_PythonServer> host(TVNG_PythonServer::Create(script.c_str(), nullptr));
		ASSERT_NE(host, nullptr) << myLog.Joined();
		PLG_Unit* rifles = MakeUnitAt("pierRifles", 0, 100.0f);
		ASSERT_NE(rifles, nullptr);
		// Each side asks for its own event: the unit for making damage, the warehouse for taking
		// it.
		rifles->SetScriptEventMask(TVNG_Agent::SCRIPT_EVENT_MAKING_DAMAGE);
		Warehouse().SetScriptEventMask(TVNG_Agent::SCRIPT_EVENT_BUILDING_DAMAGE);
		const QC_Vector3f zero(0.0f, 0.0f, 0.0f);
		// Returns the health really lost, which need not be the 300 passed in. The expected texts
		// use this value, so the script must be told the actual loss.
		auto hit = [&](u16 anAttacker, s32 aTacticalAidId) {
			const s32 before = Warehouse().GetHealth();
			EXPECT_TRUE(Warehouse().TakeDamage(anAttacker, 0, nullptr, 300, 0.0f, 0.0f, 0, zero, *Warehouse().GetPosition(), 0, aTacticalAidId, false, 0.0f, false));
			return std::to_string(before - Warehouse().GetHealth());
		};

		const std::string byUnit = hit(rifles->GetUnitId(), -1);
		// Without a unit the attacker is the support weapon of the
		// tactical aid; without either nothing is raised.
		const std::string bySupport = hit(512, 4);
		(void)hit(512, -1);
		const std::string unit = "Unit " + std::to_string(rifles->GetUnitId());
		const std::string building = "Building " + std::to_string(locWorldWarehouse);
		// One hit by the unit gives two lines, taking before making. The support weapon gives only
		// a taking line, and the third hit adds none, so the whole list has three entries.
		EXPECT_EQ(Text("'|'.join(__import__('tvn').seen)"), "taking " + building + " by " + unit + " " + byUnit + "|making " + unit + " on " +
				building + " " + byUnit + "|taking " + building + " by SupportWeapon " + bySupport);
	}

	// Damage from a script uses up two numbers of the shared random sequence even when the
	// building is invulnerable, so later draws do not depend on that state.
	TEST_F(TVNG_QPycWorldTest, DamageReachesAVulnerableBuildingAndAlwaysDrawsTwice)
	{
		// Records the sequence, then seeds again with the same value. If the damage call draws
		// exactly twice, the next draw afterwards equals the recorded third.
		QC_SeedRand(77);
		const s32 first = QC_Rand15();
		const s32 second = QC_Rand15();
		const s32 third = QC_Rand15();
		QC_SeedRand(77);
		ASSERT_EQ(Text("DamageBuilding('harborWarehouse', 1500)"), "True");
		EXPECT_EQ(Warehouse().GetHealth(), 2500);
		EXPECT_EQ(Player(1).Count("BuildingDamaged(" + std::to_string(locWorldWarehouse) + ", 2500, 1, false)"), 1);
		EXPECT_EQ(QC_Rand15(), third);
		(void)first;
		(void)second;

		ASSERT_EQ(Text("SetBuildingData('harborWarehouse', 'isVulnerable', 0)"), "True");
		QC_SeedRand(77);
		// True does not mean that health was lost: the invulnerable warehouse and even an unknown
		// name return it.
		EXPECT_EQ(Text("DamageBuilding('harborWarehouse', 1500), DamageBuildingEx(823199282, 1500), DamageBuilding('nowhere', 5)"),
			"(True, True, True)");
		EXPECT_EQ(Warehouse().GetHealth(), 2500);
		// Two draws each for the two buildings that exist.
		QC_SeedRand(77);
		// Two calls at two draws each skip four numbers, so the draw after them has to be the
		// fifth.
		for (s32 i = 0; i < 4; ++i)
			(void)QC_Rand15();
		const s32 fifth = QC_Rand15();
		QC_SeedRand(77);
		ASSERT_EQ(Text("DamageBuilding('harborWarehouse', 1), DamageBuildingEx(823199282, 1)"), "(True, True)");
		EXPECT_EQ(QC_Rand15(), fifth);

		// Python evaluates the tuple from left to right, so the building is vulnerable again
		// before the damage arrives: 2500 - 500 = 2000.
		ASSERT_EQ(Text("SetBuildingData('harborWarehouse', 'isVulnerable', 1), DamageBuildingEx(823199282, 500)"), "(True, True)");
		EXPECT_EQ(Warehouse().GetHealth(), 2000);
	}

	TEST_F(TVNG_QPycWorldTest, APropIsDamagedFromARandomSideUnlessInvulnerable)
	{
		const s32 maximum = Fence().GetMaxHealth();
		ASSERT_EQ(Run("fence = Named('eastFence')\nfilled = GetGameObjectData(fence, 1)\n"), "");
		EXPECT_EQ(Text("fence._GameObject__health == fence._GameObject__maxHealth == " + std::to_string(maximum)), "True");
		EXPECT_EQ(Text("fence._GameObject__armor, type(fence._GameObject__heading).__name__"),
			"(" + std::to_string(Fence().GetArmour()) + ", 'float')");
		// Armour is subtracted from the damage, so armour plus 10 costs the fence exactly 10
		// health from whichever side it is hit.
		const s32 amount = Fence().GetArmour() + 10;
		ASSERT_EQ(Text("DamageGameObject('eastFence', " + std::to_string(amount) + ")"), "True");
		EXPECT_EQ(Fence().GetHealth(), maximum - 10);
		EXPECT_EQ(Player(0).Count("PropDamaged("), 1);

		// The order counts: the first case makes the fence invulnerable, so the 500 of the second
		// returns True without effect. Unlike DamageBuilding, DamageGameObject raises for an
		// unknown name.
		const TVNG_ScriptCase cases[] = {
			{"MakeDestructibleObjectInvurnable('eastFence', 1)", "True"},
			{"DamageGameObject('eastFence', 500)", "True"},
			{"DamageGameObject('nowhere', 5)", "UnknownGameObjectException: No GameObject named nowhere"},
			{"MakeDestructibleObjectInvurnable('nowhere', 1)", "UnknownGameObjectException: No GameObject named nowhere"},
			{"GetGameObjectData(Named('nowhere'))", "UnknownGameObjectException: No GameObject named nowhere"},
		};
		ExpectCases(cases);
		EXPECT_EQ(Fence().GetHealth(), maximum - 10);
		EXPECT_TRUE(Fence().IsInvulnerable());
	}

	TEST_F(TVNG_QPycWorldTest, SightAreasGetConsecutiveIdsAndARectangleCoversItsCorners)
	{
		// Refused radii use up no id, so the first accepted circle gets 0. NaN is refused like
		// zero. These are only texts until ExpectCases runs them, which is why the import below
		// still comes in time.
		const TVNG_ScriptCase cases[] = {
			{"AddLOSCircle(tvn.common.math.Vector3(300, 0, 300), 0)", "Exception: Radius less then zero"},
			{"AddLOSCircle(tvn.common.math.Vector3(300, 0, 300), float('nan'))", "Exception: Radius less then zero"},
			{"AddLOSCircle(tvn.common.math.Vector3(300, 0, 300), 40), AddLOSCircle(tvn.common.math.Vector3(500, 0, 300), 25)", "(0, 1)"},
			{"AddLOSRectangle(tvn.common.math.Vector3(420, 0, 340), tvn.common.math.Vector3(380, 0, 280), 0)", "2"},
			{"RemoveLOSArea(1), RemoveLOSArea(9)", "(True, False)"},
			{"AddLOSCircle(tvn.common.math.Vector3(300, 0, 300), 'far')", "TypeError: must be real number, not str"},
		};
		ASSERT_EQ(Run("import tvn.common.math"), "");
		ExpectCases(cases);
		const QC_GrowingArray<TVNG_LOSAreaList::Area>& areas = myGame->GetPlayers().GetLOSAreas().GetAreas();
		// Three areas remain although area 1 was removed. Removal keeps the entry and gives it a
		// time to die, so an id stays usable as an index into this list.
		ASSERT_EQ(areas.Count(), 3);
		const TVNG_LOSAreaList::Area& rectangle = areas[2];
		// The corners were given with the larger one first, (420, 340) and (380, 280). The area
		// must still span x 380 to 420 and z 280 to 340; the points lie one unit to either side of
		// those edges or in the middle.
		const f32 inside[][2] = {{381.0f, 281.0f}, {419.0f, 339.0f}, {400.0f, 310.0f}};
		const f32 outside[][2] = {{379.0f, 300.0f}, {400.0f, 279.0f}, {400.0f, 341.0f}, {421.0f, 300.0f}};
		for (const f32* point : inside)
			EXPECT_TRUE(rectangle.Contains(point[0], point[1])) << point[0] << ", " << point[1];
		for (const f32* point : outside)
			EXPECT_FALSE(rectangle.Contains(point[0], point[1])) << point[0] << ", " << point[1];
		EXPECT_NE(areas[1].myTimeToDie, 0.0f);
		EXPECT_EQ(Player(2).Count("AddLOSArea(0, 0, 300, 300, 40, "), 1);
	}

	// Changes to the path maps are appended as hulls, one for each of three path types. Freeing a
	// block appends three more that do not cut, instead of taking the first ones away.
	TEST_F(TVNG_QPycWorldTest, ABlockOnThePathMapsIsCutIntoEveryClassAndFreedAgain)
	{
		ASSERT_EQ(Run("import tvn.common.math\nV = tvn.common.math.Vector3\n"
					  "corners = (V(240, 0, 240), V(260, 0, 240), V(260, 0, 260), V(240, 0, 260))\n"),
			"");
		// The map's own changes (the ruined gatehouse's) come first.
		const TVNG_NavMeshManager& manager = myGame->GetNavMeshManager();
		// Counts are compared with this start value because the map already brings changes of its
		// own.
		const s32 before = manager.GetPathHulls().Count();
		EXPECT_EQ(Text("AddRectToPathMap(*corners)"), "True") << myLog.Joined();
		ASSERT_EQ(manager.GetPathHulls().Count(), before + 3);
		for (s32 i = 0; i < 3; ++i)
		{
			const TVNG_NavMeshManager::PathHull& change = *manager.GetPathHulls()[before + i];
			EXPECT_EQ(change.GetHull().GetPointCount(), 4);
			EXPECT_EQ(change.GetPathType(), i);
			EXPECT_TRUE(change.IsCutting());
		}
		// The burn rectangle is added once for the block, not once for each path type.
		EXPECT_EQ(manager.GetBurnRectangles().Count(), 1);
		EXPECT_EQ(Player(0).Count("CutPathingHull(hull[240 240; 260 240; 260 260; 240 260], 2)"), 1);
		EXPECT_EQ(Text("RemoveRectFromPathMap(*corners)"), "True");
		ASSERT_EQ(manager.GetPathHulls().Count(), before + 6);
		// Index before + 5 is the last of the six hulls, the freeing one for the third path type.
		EXPECT_FALSE(manager.GetPathHulls()[before + 5]->IsCutting());
		EXPECT_EQ(Text("AddRectToPathMap(corners[0], corners[1], corners[2])"), "TypeError: function takes exactly 4 arguments (3 given)");
		// An outline that is not finite changes nothing.
		EXPECT_EQ(Text("AddRectToPathMap(V(float('nan'), 0, 0), *corners[1:]), RemoveRectFromPathMap(V(float('inf'), 0, 0), *corners[1:])"),
			"(False, False)");
		EXPECT_EQ(manager.GetPathHulls().Count(), before + 6);
	}
}
