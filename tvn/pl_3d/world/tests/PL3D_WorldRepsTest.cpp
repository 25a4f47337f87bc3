// The world's representations: listing, unregistering on deletion and
// deletion at teardown, and the creation of models and projectiles over the
// demo harbor's models.
#include "PL3D_WorldRepsTestSupport.h"

#include "PL3D_ModelDesc.h"
#include "PL3D_WindSource.h"
#include "TV3D_UnitTrackEmitter.h"
#include "TV3D_UnitTrackType.h"

#include "PLCO_Map.h"
#include "QC_Matrix33.h"
#include "QR_Error.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// The three values differ, so a swapped axis shows, and each is exact in binary floating
	// point, so tests may compare positions with EXPECT_EQ.
	constexpr f32 locOrigin[3] = {10.0f, 2.0f, 30.0f};
}

// One crate enters both the model list and the special-mesh list while the live count stays at 1,
// so the two lists share one object and teardown has to cope with that.
TEST_F(PL3D_WorldRepsTest, AModelIsListedTwiceAndDeletedOnceWithTheWorld)
{
	{
		// The inner block ends the reference and the representation pointer before the world is
		// destroyed, so nothing after the reset can use them.
		PL3D_World& world = LoadWorld();
		PL3D_Rep* rep = world.CreateModel(QC_Matrix33(), "models/crate.qrb", locOrigin, 0.0f);
		ASSERT_NE(rep, nullptr) << myLog.Joined();
		EXPECT_EQ(rep->myKind, PL3D_Rep::KIND_MODEL);
		ASSERT_NE(rep->myModel, nullptr);
		// Row 3 of the matrix holds the position. Only x and z are compared, so this test does not
		// pin the height.
		EXPECT_EQ(rep->myModel->myMatrix.m[3][0], locOrigin[0]);
		EXPECT_EQ(rep->myModel->myMatrix.m[3][2], locOrigin[2]);
		EXPECT_EQ(world.GetModelReps().Count(), 1);
		EXPECT_EQ(world.GetSpecialMeshReps().Count(), 1);
		EXPECT_EQ(PL3D_Rep::ourLiveCount, 1);
	}
	// Deleting the model list and then the special-mesh list must not delete
	// the representation a second time.
	myWorld.reset();
	EXPECT_EQ(PL3D_Rep::ourLiveCount, 0);
	// The template has to leave the cache with its last user. A reference that was not given back
	// would keep it findable here.
	EXPECT_EQ(QR_TemplateObject::FindCached("models/crate.qrb"), nullptr);
}

TEST_F(PL3D_WorldRepsTest, ADeletedRepresentationLeavesEveryListOfTheWorld)
{
	PL3D_World& world = LoadWorld();
	PL3D_Rep* model = world.CreateModel(QC_Matrix33(), "models/crate.qrb", locOrigin, 0.0f);
	// Both representations use the same file, so only their kind decides which lists they enter.
	PL3D_Rep* projectile = world.CreateProjectile("models/crate.qrb", locOrigin);
	ASSERT_NE(model, nullptr);
	ASSERT_NE(projectile, nullptr);
	EXPECT_EQ(projectile->myKind, PL3D_Rep::KIND_PROJECTILE);
	EXPECT_NE(projectile->myModel->myFlags & QR_OBJECTFLAG_FULL_RATE, 0u);
	(void)world.GetCells()[0].myReps.Add(model);
	// Together with the cell entry added by hand above, the model now stands in four lists:
	// models, special meshes, fading and cell 0.
	model->FadeOut(-1.0f);
	EXPECT_EQ(world.GetFadingReps().Count(), 1);
	// The caller deletes while the world is still alive, so the destructor has to unregister the
	// object. A pointer left in a list would dangle and be used again at teardown.
	delete model;
	delete projectile;
	EXPECT_EQ(world.GetModelReps().Count(), 0);
	EXPECT_EQ(world.GetSpecialMeshReps().Count(), 0);
	EXPECT_EQ(world.GetFadingReps().Count(), 0);
	EXPECT_EQ(world.GetProjectileReps().Count(), 0);
	EXPECT_EQ(world.GetCells()[0].myReps.Count(), 0);
	EXPECT_EQ(PL3D_Rep::ourLiveCount, 0);
}

TEST_F(PL3D_WorldRepsTest, ModelsThatCannotBeHadGiveNull)
{
	PL3D_World& world = LoadWorld();
	// A file that cannot be loaded gives null and exactly one log line with its name, and the
	// lists checked below stay empty.
	EXPECT_EQ(world.CreateModel(QC_Matrix33(), "models/missing.qrb", locOrigin, 0.0f), nullptr);
	EXPECT_EQ(myLog.CountContaining("QRB:models/missing.qrb"), 1) << myLog.Joined();
	// An empty name is a case of its own, with its own message instead of a failed file load.
	EXPECT_EQ(world.CreateProjectile("", locOrigin), nullptr);
	EXPECT_EQ(myLog.CountContaining("ARTTEAM: No filename set for projectile model, can't load"), 1);
	EXPECT_EQ(world.GetModelReps().Count(), 0);
	EXPECT_EQ(world.GetProjectileReps().Count(), 0);
	EXPECT_EQ(PL3D_Rep::ourLiveCount, 0);
}

// The harbor mission's script models (maps/harbor/harbor_scriptmodels.zadiv)
// are searched first, then its add-on props; a name neither holds makes
// nothing.
// An error another load recorded and nobody reported is not laid at the
// door of the next model the world makes.
TEST_F(PL3D_WorldRepsTest, AnEarlierUnreportedRendererErrorIsNotTheNextModelsError)
{
	PL3D_World& world = LoadWorld();
	using Make = PL3D_Rep* (*)(PL3D_World&);
	// The lambdas capture nothing, which lets them convert to plain function pointers. They reach
	// locOrigin only because it is a namespace constant.
	const Make makes[] = {
		[](PL3D_World& aWorld) { return aWorld.CreateModel(QC_Matrix33(), "models/crate.qrb", locOrigin, 0.0f); },
		[](PL3D_World& aWorld) { return aWorld.CreateProjectile("models/shell.qrb", locOrigin); },
		[](PL3D_World& aWorld) { return aWorld.CreateSurroundMesh("models/crate.qrb", locOrigin, QC_Matrix33()); },
	};
	for (Make make : makes)
	{
		// Cleared each round, so the count below covers only the call under test.
		myLog.Clear();
		// Error 3 is left pending, with details naming another file, before each creation. The
		// creation succeeds, so it must neither report this error as its own nor swallow it.
		QR_SET_ERROR(3);
		(void)QR_Error::SetErrorDetails("File: 'pl_elsewhere'");
		EXPECT_NE(make(world), nullptr);
		EXPECT_EQ(myLog.CountContaining("A renderer failure occurred"), 0) << myLog.Joined();
		// It is given back to whoever owns it.
		EXPECT_EQ(QR_Error::GetLastError(), 3);
	}
	// The error state is static and outlives the world, so the 3 left by the last round is cleared
	// before other tests run.
	QR_Error::SetQRenderError2(0, __LINE__, __FILE__);
}

TEST_F(PL3D_WorldRepsTest, AScriptModelIsTheModelOfTheMissionsEntryOfItsName)
{
	PL3D_World& world = LoadWorld();
	// A null model marks a name that must not be found, and it also picks the branch taken in the
	// loop.
	struct Case
	{
		const char* myName;
		const char* myModel; // null: none
	};
	const Case cases[] = {
		{ "spotterMarker", "models/marker.qrb" },
		{ "roofCrate", "models/crate.qrb" },
		{ "noSuchModel", nullptr },
		{ "", nullptr },
	};
	// Deletion waits until the list counts have been checked, as each deletion would lower them.
	std::vector<PL3D_Rep*> made;
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		PL3D_Rep* rep = world.CreateScriptModel(test.myName, locOrigin, QC_Matrix33());
		if (!test.myModel)
		{
			EXPECT_EQ(rep, nullptr);
			// The log is not cleared between cases, but the name keeps the lines apart. For the
			// empty name the text reads "found for , can't load", which the line for noSuchModel
			// does not contain.
			EXPECT_EQ(myLog.CountContaining((std::string("ARTTEAM: No script model entry found for ") + test.myName + ", can't load").c_str()), 1);
			continue;
		}
		ASSERT_NE(rep, nullptr) << myLog.Joined();
		made.push_back(rep);
		EXPECT_EQ(rep->myKind, PL3D_Rep::KIND_MODEL);
		ASSERT_NE(rep->myModel, nullptr);
		// Comparing template pointers proves which file the entry led to, since representations of
		// one file share the cached template.
		EXPECT_EQ(rep->myModel->myTemplate, QR_TemplateObject::FindCached(test.myModel));
		EXPECT_EQ(rep->myModel->myMatrix.m[3][2], locOrigin[2]);
	}
	// Of the four names two make a model, and each of those stands in both lists.
	EXPECT_EQ(world.GetModelReps().Count(), 2);
	EXPECT_EQ(world.GetSpecialMeshReps().Count(), 2);
	for (PL3D_Rep* rep : made)
		delete rep;
}

TEST_F(PL3D_WorldRepsTest, QueuedModelsAreMadeByTheNextLoadAndADeletedOneIsDropped)
{
	PL3D_World& world = LoadWorld();
	// The direction climbs on purpose: its y of 0.5 has to be dropped, which leaves (1, 0, 0)
	// across the ground.
	const f32 east[3] = {1.0f, 0.5f, 0.0f};
	// Queueing hands back a representation at once, with a null model until LoadPendingModels
	// runs, so callers must expect that null.
	PL3D_Rep* crate = world.QueueModel("models/crate.qrb", east, locOrigin);
	PL3D_Rep* missing = world.QueueModel("models/missing.qrb", east, locOrigin);
	PL3D_Rep* dropped = world.QueueModel("models/crate.qrb", east, locOrigin);
	// The empty name is refused and not queued, which is why four calls leave three pending.
	EXPECT_EQ(world.QueueModel("", east, locOrigin), nullptr);
	ASSERT_NE(crate, nullptr);
	EXPECT_EQ(crate->myKind, PL3D_Rep::KIND_QUEUED_MODEL);
	EXPECT_EQ(crate->myModel, nullptr);
	EXPECT_EQ(world.GetPendingModelCount(), 3);
	// Deleted before its frame: its load must not touch it.
	delete dropped;
	EXPECT_EQ(world.GetPendingModelCount(), 2);
	world.LoadPendingModels();
	EXPECT_EQ(world.GetPendingModelCount(), 0);
	ASSERT_NE(crate->myModel, nullptr);
	// A failed load still leaves the queue but does not delete the representation, because the
	// caller holds the pointer and deletes it below.
	EXPECT_EQ(missing->myModel, nullptr) << "kept without a model";
	// Upright, its z axis along the direction across the ground.
	const QC_Matrix44& m = crate->myModel->myMatrix;
	// Row 2 is the z axis (1, 0, 0) and row 1 is up (0, 1, 0). Their cross product, up by z, gives
	// row 0 as (0, 0, -1), hence the -1 expected in m[0][2].
	EXPECT_FLOAT_EQ(m.m[2][0], 1.0f);
	EXPECT_FLOAT_EQ(m.m[2][1], 0.0f);
	EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
	EXPECT_FLOAT_EQ(m.m[0][2], -1.0f);
	EXPECT_EQ(m.m[3][2], locOrigin[2]);
	delete crate;
	delete missing;
}

TEST_F(PL3D_WorldRepsTest, ACachedModelIsLoadedOnceAndReleasedWithTheWorld)
{
	{
		PL3D_World& world = LoadWorld();
		EXPECT_TRUE(world.CacheModel("models/crate.qrb"));
		// The same path in other letter case counts as the same model: the call succeeds, yet the
		// count stays at 1.
		EXPECT_TRUE(world.CacheModel("MODELS/Crate.qrb"));
		EXPECT_FALSE(world.CacheModel("models/missing.qrb"));
		EXPECT_EQ(world.GetCachedModelCount(), 1);
		// No representation was created, so it is the world's cache alone that keeps the template
		// alive here.
		EXPECT_NE(QR_TemplateObject::FindCached("models/crate.qrb"), nullptr);
	}
	myWorld.reset();
	EXPECT_EQ(QR_TemplateObject::FindCached("models/crate.qrb"), nullptr);
}

TEST_F(PL3D_WorldRepsTest, TheSurroundMeshStandsAtItsCentre)
{
	PL3D_World& world = LoadWorld();
	// The test takes its own reference first, so it can read the shared template's centre both
	// before and after the mesh is made.
	QR_TemplateObject* crate = QR_TemplateObject::GetTemplate("models/crate.qrb", QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	// Copied by value because CreateSurroundMesh changes the centre in the template itself.
	const f32 before[3] = {crate->myBoundCentre[0], crate->myBoundCentre[1], crate->myBoundCentre[2]};
	PL3D_Rep* rep = world.CreateSurroundMesh("models/crate.qrb", locOrigin, QC_Matrix33());
	ASSERT_NE(rep, nullptr);
	EXPECT_EQ(rep->myKind, PL3D_Rep::KIND_SURROUND_MESH);
	for (s32 i = 0; i < 3; ++i)
	{
		// The template is recentred on zero and the matrix takes over the offset. A centre of (1,
		// 2, 3) would put the mesh at (11, 4, 33).
		EXPECT_NEAR(crate->myBoundCentre[i], 0.0f, 1e-5f) << i;
		EXPECT_FLOAT_EQ(rep->myModel->myMatrix.m[3][i], locOrigin[i] + before[i]) << i;
	}
	// Balances the GetTemplate above; the representation goes on using the template without this
	// reference.
	QR_TemplateObject::Release(crate);
	EXPECT_EQ(world.GetSpecialMeshReps().Count(), 1);
	EXPECT_EQ(world.CreateSurroundMesh("models/missing.qrb", locOrigin, QC_Matrix33()), nullptr);
}

TEST_F(PL3D_WorldRepsTest, AUnitStandsOnTheGroundWithItsTrackAndMotionRecords)
{
	PL3D_World& world = LoadWorld();
	// Set before any unit exists, so the capacities of 80 and 40 expected below hold for this
	// setting.
	world.myUnitTracksLength = 3;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	// The expected heights are built on the map's own answer at this spot, so they do not depend
	// on the terrain data.
	const f32 ground = map->GetYAndNormal(map->GetHeightMap(), locOrigin[0], locOrigin[2], nullptr, false, true);
	PL3D_ModelDesc desc;
	std::strcpy(desc.myModelFile, "models/crate.qrb");
	std::strcpy(desc.myTracksTexture, "tracks");
	desc.myTrackWidth = 1.5f;
	// A unit asked for 10 below the ground is lifted to 0.5 above it, while one asked for 7 above
	// keeps its height. Class 0 gets 80 track segments and class 6 gets 40.
	struct Case
	{
		f32 myY;
		s32 myClass;
		f32 myExpectedY;
		s32 mySegments;
	} cases[] = {
		{ground - 10.0f, 0, ground + 0.5f, 80},
		{ground + 7.0f, 6, ground + 7.0f, 40},
	};
	for (const Case& c : cases)
	{
		desc.myClass = c.myClass;
		const f32 position[3] = {locOrigin[0], c.myY, locOrigin[2]};
		PL3D_Rep* unit = world.CreateUnit(desc, position, 0.0f, 0.0f, 0.0f);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		EXPECT_EQ(unit->myKind, PL3D_Rep::KIND_UNIT);
		EXPECT_EQ(unit->myClass, c.myClass);
		EXPECT_FLOAT_EQ(unit->myModel->myMatrix.m[3][1], c.myExpectedY) << c.myY;
		ASSERT_NE(unit->myTrack, nullptr);
		const TV3D_UnitTrackEmitter* track = unit->myTrack;
		EXPECT_EQ(track->GetCapacity(), c.mySegments);
		EXPECT_EQ(track->myKeepHeadFlag, c.myClass == 6);
		// Half of the 1.5 width set above, which is exact and so compared without tolerance.
		EXPECT_EQ(track->myHalfWidth, 0.75f);
		ASSERT_NE(track->myType, nullptr);
		EXPECT_STREQ(track->myType->myName, "tracks");
	}
	EXPECT_EQ(world.GetUnitReps().Count(), 2);
	// Hidden, the track stops; shown again it starts a new line.
	PL3D_Rep* tank = world.GetUnitReps()[0];
	tank->SetVisible(false);
	EXPECT_FALSE(tank->myTrack->IsActive());
	tank->SetVisible(true);
	EXPECT_TRUE(tank->myTrack->IsActive());
	EXPECT_EQ(tank->myTrack->GetCount(), 0);
	// Fetched before the deletion, because the track goes with its unit while the type stays.
	TV3D_UnitTrackType* type = tank->myTrack->myType;
	// Compared as a difference, since the second unit's track uses the same type and stays
	// registered.
	const s32 emitters = type->myEmitters.Count();
	delete tank;
	EXPECT_EQ(type->myEmitters.Count(), emitters - 1);

	// An empty texture name means no track. The description is reused, so its other fields keep
	// their values.
	desc.myTracksTexture[0] = 0;
	desc.myClass = 1;
	PL3D_Rep* infantry = world.CreateUnit(desc, locOrigin, 0.5f, 0.0f, 0.0f);
	ASSERT_NE(infantry, nullptr);
	EXPECT_EQ(infantry->myTrack, nullptr);
	ASSERT_NE(infantry->myMotionRecords, nullptr);
	EXPECT_FLOAT_EQ(infantry->myMotionRecords->myParameters[1], 0.175f);
	EXPECT_FLOAT_EQ(infantry->myMotionRecords->myParameters[2], 33.0f);
	// Facing its heading: the z axis leans towards (sin h, 0, cos h).
	const QC_Matrix44& m = infantry->myModel->myMatrix;
	// For heading 0.5 the direction is about (0.479, 0, 0.878). A dot product above 0.9 allows the
	// axis to lean up to about 25 degrees away from it.
	EXPECT_GT(m.m[2][0] * std::sin(0.5f) + m.m[2][2] * std::cos(0.5f), 0.9f);
	// Class 1, a helicopter, blows its downwash into the grass wind: its
	// wind source follows the model, is off while hidden and goes with it.
	ASSERT_NE(infantry->myWindSource, nullptr);
	EXPECT_EQ(infantry->myWindSource->GetModel(), infantry->myModel);
	infantry->SetVisible(false);
	EXPECT_TRUE(infantry->myWindSource->IsSwitchedOff());
	infantry->SetVisible(true);
	EXPECT_FALSE(infantry->myWindSource->IsSwitchedOff());
	// Counted just before the deletion, so the check does not depend on other wind sources that
	// may exist.
	const s32 sources = PL3D_WindSource::GetCount();
	delete infantry;
	EXPECT_EQ(PL3D_WindSource::GetCount(), sources - 1);
	desc.myClass = 4;
	PL3D_Rep* gun = world.CreateUnit(desc, locOrigin, 0.0f, 0.0f, 0.0f);
	ASSERT_NE(gun, nullptr);
	EXPECT_EQ(gun->myWindSource, nullptr);
	// For class 4 this parameter comes from the model: a bounding radius of 4 would give 2.
	EXPECT_FLOAT_EQ(gun->myMotionRecords->myParameters[0], gun->myModel->GetBoundingRadius(true) * 0.5f);
	desc.myClass = 0;
	EXPECT_EQ(world.CreateUnit(desc, locOrigin, 0.0f, 0.0f, 0.0f)->myMotionRecords, nullptr);
}

TEST_F(PL3D_WorldRepsTest, APrecachedModelIsKeptOnce)
{
	PL3D_World& world = LoadWorld();
	EXPECT_TRUE(world.PrecacheQRB("models/crate.qrb"));
	// Repeating a precache is a success that adds nothing, whereas the missing and the empty name
	// below return false.
	EXPECT_TRUE(world.PrecacheQRB("models/crate.qrb"));
	EXPECT_EQ(world.GetPrecachedCount(), 1);
	EXPECT_FALSE(world.PrecacheQRB("models/missing.qrb"));
	EXPECT_FALSE(world.PrecacheQRB(""));
	EXPECT_EQ(myLog.CountContaining("TECHTEAM: Tried to precache with empty filename"), 1);
	EXPECT_EQ(world.GetPrecachedCount(), 1);
}

// A unit type's model set: its model read once however many types show it,
// a hidden unit kept per type with the caller's value, out of the frame's
// units, deleted with the world; a missing model is its error line and
// false, a type without a model has nothing to load.
TEST_F(PL3D_WorldRepsTest, AUnitTypesModelSetIsReadOnceAndKeptHidden)
{
	{
		PL3D_World& world = LoadWorld();
		PL3D_ModelDesc desc;
		std::snprintf(desc.myModelFile, sizeof(desc.myModelFile), "%s", "models/infantry.qrb");
		desc.myClass = 6;
		PL3D_Rep* first = nullptr;
		PL3D_Rep* second = nullptr;
		ASSERT_TRUE(world.PrecacheUnitType(desc, 6, &first)) << myLog.Joined();
		// The value is the caller's own and independent of the class: here it is 0 while the
		// description still says class 6.
		ASSERT_TRUE(world.PrecacheUnitType(desc, 0, &second)) << myLog.Joined();
		EXPECT_EQ(world.GetModelReads(), 1u);
		EXPECT_EQ(world.GetPrecachedCount(), 1);
		ASSERT_EQ(world.GetPrecachedUnits().Count(), 2);
		EXPECT_EQ(world.GetPrecachedUnits()[0].myRep, first);
		EXPECT_EQ(world.GetPrecachedUnits()[0].myValue, 6u);
		EXPECT_EQ(world.GetPrecachedUnits()[1].myValue, 0u);
		ASSERT_NE(first, nullptr);
		EXPECT_FALSE(first->IsVisibleFlag());
		EXPECT_EQ(first->myKind, PL3D_Rep::KIND_UNIT);
		// Precached units are kept apart from the frame's units, so code that walks the unit list
		// does not meet them.
		EXPECT_EQ(world.GetUnitReps().Count(), 0);

		PL3D_ModelDesc missing;
		std::snprintf(missing.myModelFile, sizeof(missing.myModelFile), "%s", "models/missing_unit.qrb");
		// Starts out non-null, so the null check below proves that a failed call overwrites the
		// caller's pointer.
		PL3D_Rep* none = first;
		EXPECT_FALSE(world.PrecacheUnitType(missing, 0, &none));
		EXPECT_EQ(none, nullptr);
		EXPECT_TRUE(myLog.Contains("models/missing_unit.qrb")) << myLog.Joined();
		// Without a model file the call succeeds but keeps no unit, so the count stays at 2. The
		// output pointer may be left out.
		EXPECT_TRUE(world.PrecacheUnitType(PL3D_ModelDesc(), 0));
		EXPECT_EQ(world.GetPrecachedUnits().Count(), 2);
		EXPECT_EQ(world.GetModelReads(), 1u);
		// Both units belong to the world, so the test does not delete them; the reset below has
		// to.
		EXPECT_EQ(PL3D_Rep::ourLiveCount, 2);
	}
	myWorld.reset();
	EXPECT_EQ(PL3D_Rep::ourLiveCount, 0);
	EXPECT_EQ(QR_TemplateObject::FindCached("models/infantry.qrb"), nullptr);
}

// The movie preloader keeps the movie handed to it until the next; a name
// of no movie, or one that leaves the data folder, is its line and keeps
// none; an empty name drops the kept one.
TEST_F(PL3D_WorldRepsTest, TheMoviePreloaderKeepsTheMovieItLoaded)
{
	PL3D_World& world = LoadWorld();
	ASSERT_TRUE(world.PreloadMovie("movies\\demo\\harbor_demo.lws")) << myLog.Joined();
	EXPECT_NE(world.GetPreloadedMovie(), nullptr);
	// The name is kept as it was given, backslashes included.
	EXPECT_STREQ(world.GetPreloadedMovieName(), "movies\\demo\\harbor_demo.lws");
	// The first bad name has to drop the movie loaded above; the second starts with none and has
	// to leave it so.
	for (const char* bad : { "movies/demo/none.lws", "../outside.lws" })
	{
		SCOPED_TRACE(bad);
		EXPECT_FALSE(world.PreloadMovie(bad));
		EXPECT_EQ(world.GetPreloadedMovie(), nullptr);
		EXPECT_STREQ(world.GetPreloadedMovieName(), "");
		EXPECT_TRUE(myLog.Contains((std::string("Failed to preload movie ") + bad).c_str())) << myLog.Joined();
	}
	// Loaded again so that the empty name has a movie to drop; otherwise the null check at the end
	// would prove nothing.
	ASSERT_TRUE(world.PreloadMovie("movies/demo/harbor_demo.lws")) << myLog.Joined();
	EXPECT_TRUE(world.PreloadMovie(""));
	EXPECT_EQ(world.GetPreloadedMovie(), nullptr);
}

TEST_F(PL3D_WorldRepsTest, SpawnQrbPlacesAUnitWhereTheCameraLooks)
{
	PL3D_World& world = LoadWorld();
	ASSERT_NE(world.GetView(), nullptr);
	// The main camera above (700, 900), looking straight down.
	QC_Matrix44& camera = world.GetView()->myCamera.myWorldMatrix;
	// The lines below write only the changed rotation entries and the position, so the rest must
	// already be identity. The view axis in row 2 becomes (0, -1, 0) and the up axis in row 1 (0,
	// 0, 1).
	camera.SetIdentity();
	camera.m[1][1] = 0.0f;
	camera.m[1][2] = 1.0f;
	camera.m[2][1] = -1.0f;
	camera.m[2][2] = 0.0f;
	// Looking straight down, the ray meets the ground at x 700 and z 900 whatever the terrain
	// height, so the expected spot needs no ray calculation.
	camera.m[3][0] = 700.0f;
	camera.m[3][1] = 400.0f;
	camera.m[3][2] = 900.0f;
	std::vector<const QR_ConsoleCommand*> commands;
	// Asserted because the loop below uses commands[0].
	ASSERT_EQ(myConsole.FindCommands("SpawnQrb", commands), 1);
	const struct
	{
		const char* myArguments;
		bool myResult;
		const char* myReply;
	} cases[] = {
		{"", false, "usage: SpawnQrb file.qrb <heading> <\"STND\"> <yOffset>"},
		{"models/nothing.qrb 90", false, "Couln't find models/nothing.qrb"},
		{"models/crate.qrb 90 \"WALK\" 3", true, ""},
	};
	for (const auto& c : cases)
	{
		// The handler reads its arguments from this buffer and writes its reply into it, so each
		// case needs a fresh writable copy.
		char text[QR_Console::TEXT_SIZE];
		std::snprintf(text, sizeof(text), "%s", c.myArguments);
		EXPECT_EQ(commands[0]->myHandler(text), c.myResult) << c.myArguments;
		// On success the reply is empty, so the handler has to clear the arguments it was given.
		EXPECT_STREQ(text, c.myReply) << c.myArguments;
	}
	// Only the third case spawns a unit; the two refused ones must leave nothing behind.
	ASSERT_EQ(world.GetSpawnedReps().Count(), 1);
	const PL3D_Rep* unit = world.GetSpawnedReps()[0];
	EXPECT_EQ(world.GetUnitReps().Count(), 1);
	// The state is typed in quotes on the command line, and the quotes must not become part of the
	// id.
	EXPECT_EQ(unit->myState, QR_MakeAnimationId("WALK"));
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const f32 ground = map->GetY(map->GetHeightMap(), 700.0f, 900.0f, false, true);
	const QC_Matrix44& m = unit->myModel->myMatrix;
	EXPECT_NEAR(m.m[3][0], 700.0f, 0.01f);
	EXPECT_NEAR(m.m[3][2], 900.0f, 0.01f);
	// The last argument, 3, is added to the ground height under the point looked at.
	EXPECT_NEAR(m.m[3][1], ground + 3.0f, 0.05f);
	// Heading 90 degrees: facing +x.
	EXPECT_NEAR(m.m[2][0], 1.0f, 0.05f);
}
