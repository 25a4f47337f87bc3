// The world's camera, projections and cells on the loaded harbor: the view
// matrices, world-to-screen, the edge-marker projection and the view rays
// against numpy's answers for a table of cameras
// (tools/fixtures/world_projection_reference.py), rays that meet the ground
// where the height map says, the view distance, culling locks and the cells.
#include "PL3D_WorldTestSupport.h"

#include "PLCO_Map.h"
#include "QR_Camera.h"
#include "QR_MainObject.h"
#include "QR_View.h"
#include "QC_TaggedTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// One "point" line of the table: a world position, then the expected answers of two calls. The
	// first code, screen pair and depth belong to WorldToScreen, the myProject values to
	// ProjectToScreen.
	struct ProjectionPoint
	{
		f32 myPosition[3];
		s32 myCode;
		f32 myScreen[2];
		f32 myDepth;
		s32 myProjectCode;
		f32 myProjectScreen[2];
		f32 myProjectDepth;
	};

	// One "ray" line: a screen position and the world direction that ScreenToWorldRay should give
	// for it.
	struct ProjectionRay
	{
		f32 myScreen[2];
		f32 myDirection[3];
	};

	// One camera of the table. The f32 fields are inputs that PlaceCamera hands to the world; the
	// f64 matrices are expected results, kept in double so that loading them does not round them
	// to f32 first.
	struct ProjectionCamera
	{
		std::string myName;
		f32 myWorld[16];
		f32 myFieldOfView, myNear, myFar;
		s32 myViewport[4];
		s32 mySize[2];
		f64 myProjection[16], myView[16], myViewProjection[16];
		std::vector<ProjectionPoint> myPoints;
		std::vector<ProjectionRay> myRays;
	};

	// Reads the reference table into one entry per camera. The lambda gets a tag and a stream over
	// its line, and fills the camera it is handed; a tag that matches no branch changes nothing.
	std::vector<ProjectionCamera> locLoadTable()
	{
		return QC_ReadTaggedTable(TVN_WORLD_PROJECTION_TABLE, "camera", &ProjectionCamera::myName,
			[](ProjectionCamera& aCamera, const std::string& aTag, std::istringstream& aLine) {
				if (aTag == "world")
					QC_ReadTableValues(aLine, aCamera.myWorld, 16);
				else if (aTag == "params")
				{
					// The stream carries on where the last read stopped, so this order is the
					// line's format: field of view, near, far, four viewport numbers, then width
					// and height.
					aLine >> aCamera.myFieldOfView >> aCamera.myNear >> aCamera.myFar;
					QC_ReadTableValues(aLine, aCamera.myViewport, 4);
					QC_ReadTableValues(aLine, aCamera.mySize, 2);
				}
				else if (aTag == "projection")
					QC_ReadTableValues(aLine, aCamera.myProjection, 16);
				else if (aTag == "view")
					QC_ReadTableValues(aLine, aCamera.myView, 16);
				else if (aTag == "viewprojection")
					QC_ReadTableValues(aLine, aCamera.myViewProjection, 16);
				else if (aTag == "point")
				{
					ProjectionPoint point{};
					QC_ReadTableValues(aLine, point.myPosition, 3);
					// The order is again the format: WorldToScreen's code, x, y and depth, then
					// the same four for ProjectToScreen. Swapping two fields would compare one
					// call with the other's answers.
					aLine >> point.myCode >> point.myScreen[0] >> point.myScreen[1] >> point.myDepth >> point.myProjectCode >>
						point.myProjectScreen[0] >> point.myProjectScreen[1] >> point.myProjectDepth;
					aCamera.myPoints.push_back(point);
				}
				else if (aTag == "ray")
				{
					ProjectionRay ray{};
					QC_ReadTableValues(aLine, ray.myScreen, 2);
					QC_ReadTableValues(aLine, ray.myDirection, 3);
					aCamera.myRays.push_back(ray);
				}
			});
	}

	// Compares a matrix with 16 numbers stored row by row, so i = 7 is row 1, column 3. The
	// tolerance is absolute up to a magnitude of 1 and relative above it: 0.3 is held to 0.0001,
	// 2500 to 0.25.
	void locExpectMatrix(const QC_Matrix44& aMatrix, const f64 (&anExpected)[16], const char* aWhat, const std::string& aName)
	{
		for (s32 i = 0; i < 16; ++i)
		{
			const f64 expected = anExpected[i];
			EXPECT_NEAR(aMatrix.m[i / 4][i % 4], expected, 1e-4 * std::max(1.0, std::fabs(expected)))
				<< aName << " " << aWhat << " [" << i / 4 << "][" << i % 4 << "]";
		}
	}

	class PL3D_WorldCameraTest : public PL3D_WorldTest
	{
	protected:
		void TearDown() override
		{
			// The lock flag and the globals are statics and outlive the test's world. Without this
			// reset a locked view volume or a table entry's planes would carry over into the next
			// test.
			QR_Camera::ourLockCullingFlag = false;
			PL3D_World::ourGlobals = PL3D_World::Globals();
			PL3D_WorldTest::TearDown();
		}

		// Places the world's camera as the table entry says, with the render
		// target of the entry's size.
		void PlaceCamera(PL3D_World& aWorld, const ProjectionCamera& anEntry)
		{
			myRender.mySettings.myWidth = anEntry.mySize[0];
			myRender.mySettings.myHeight = anEntry.mySize[1];
			QR_Camera camera;
			// Copies all 64 bytes in one go, which relies on the matrix holding its 16 floats row
			// by row without gaps, the same order as in locExpectMatrix.
			std::memcpy(&camera.myWorldMatrix.m[0][0], anEntry.myWorld, sizeof(anEntry.myWorld));
			camera.myFieldOfView = anEntry.myFieldOfView;
			camera.SetViewport(anEntry.myViewport[0], anEntry.myViewport[1], anEntry.myViewport[2], anEntry.myViewport[3], 0.0f);
			// The planes are not part of QR_Camera but sit in the world's globals. They go in
			// before SetCamera, as does the target's size, because the caller compares the view's
			// matrices straight after this call.
			PL3D_World::ourGlobals.myNearPlane = anEntry.myNear;
			PL3D_World::ourGlobals.myFarPlane = anEntry.myFar;
			aWorld.SetCamera(camera);
		}

		// A camera at aPosition with the given heading and pitch (radians),
		// horizontal field of view 1.2, over the whole 640 x 480 target unless
		// a viewport is given.
		static QR_Camera MakeCamera(const f32 (&aPosition)[3], f32 aHeading, f32 aPitch, const s32 (&aViewport)[4])
		{
			QR_Camera camera;
			const f32 ch = std::cos(aHeading), sh = std::sin(aHeading);
			const f32 cp = std::cos(aPitch), sp = std::sin(aPitch);
			// The rows are the camera's right, up and forward axes in world space. Heading 0 and
			// pitch 0 give the identity, looking along +z. A positive pitch looks down: at heading
			// 0 and pitch pi/2 the forward row is (0, -1, 0).
			const f32 rows[3][3] = {{ch, 0.0f, -sh}, {sh * sp, cp, ch * sp}, {sh * cp, -sp, ch * cp}};
			for (s32 r = 0; r < 3; ++r)
				for (s32 c = 0; c < 3; ++c)
					camera.myWorldMatrix.m[r][c] = rows[r][c];
			// Row 3 holds the translation, so the matrix takes camera space to world space with
			// row vectors.
			for (s32 c = 0; c < 3; ++c)
				camera.myWorldMatrix.m[3][c] = aPosition[c];
			camera.myFieldOfView = 1.2f;
			camera.SetViewport(aViewport[0], aViewport[1], aViewport[2], aViewport[3], 0.0f);
			return camera;
		}
	};
}

TEST_F(PL3D_WorldCameraTest, ProjectionsAndViewRaysMatchTheReferenceForEveryCamera)
{
	const std::vector<ProjectionCamera> cameras = locLoadTable();
	// A missing or short table must fail here; with no entries the loop below would pass without
	// checking anything.
	ASSERT_GE(cameras.size(), 4u) << TVN_WORLD_PROJECTION_TABLE;
	PL3D_World& world = LoadWorld();
	for (const ProjectionCamera& entry : cameras)
	{
		PlaceCamera(world, entry);
		const QR_View& view = *world.GetView();
		locExpectMatrix(view.myCamera.myProjection, entry.myProjection, "projection", entry.myName);
		locExpectMatrix(view.myViewMatrix, entry.myView, "view", entry.myName);
		locExpectMatrix(view.myViewProjection, entry.myViewProjection, "view-projection", entry.myName);
		// With the culling lock off, the culling matrix has to equal the one used for drawing. The
		// locked case has a test of its own.
		locExpectMatrix(view.myCullViewProjection, entry.myViewProjection, "culling", entry.myName);

		ASSERT_GE(entry.myPoints.size(), 15u) << entry.myName;
		for (const ProjectionPoint& point : entry.myPoints)
		{
			const std::string where = entry.myName + " point " + std::to_string(point.myPosition[0]) + " " +
				std::to_string(point.myPosition[1]) + " " + std::to_string(point.myPosition[2]);
			// Untouched outputs keep what the caller put there.
			f32 screen[2] = {-7.0f, -7.0f};
			f32 depth = -7.0f;
			EXPECT_EQ(world.WorldToScreen(point.myPosition, screen, depth), point.myCode) << where;
			// These two codes come with written outputs. For any other code the -7 put in above
			// must still be there, which shows that the call left the caller's values alone.
			if (point.myCode == PL3D_World::SCREEN_ON || point.myCode == PL3D_World::SCREEN_FAR)
			{
				EXPECT_NEAR(screen[0], point.myScreen[0], 1e-4) << where;
				EXPECT_NEAR(screen[1], point.myScreen[1], 1e-4) << where;
				// The tolerance grows with the depth: a depth of 300 may be off by 0.03, while one
				// below 1 is held to 0.0001.
				EXPECT_NEAR(depth, point.myDepth, 1e-4 * std::max(1.0f, std::fabs(point.myDepth))) << where;
			}
			else
			{
				EXPECT_EQ(screen[0], -7.0f) << where;
				EXPECT_EQ(depth, -7.0f) << where;
			}
			// Unlike WorldToScreen, this call must deliver a position and depth whatever its code
			// is, so the results are compared without looking at the code.
			f32 marker[2] = {};
			f32 markerDepth = 0.0f;
			EXPECT_EQ(world.ProjectToScreen(point.myPosition, marker, markerDepth), point.myProjectCode) << where;
			EXPECT_NEAR(marker[0], point.myProjectScreen[0], 1e-4 * std::max(1.0f, std::fabs(point.myProjectScreen[0])))
				<< where;
			EXPECT_NEAR(marker[1], point.myProjectScreen[1], 1e-4 * std::max(1.0f, std::fabs(point.myProjectScreen[1])))
				<< where;
		}
		for (const ProjectionRay& ray : entry.myRays)
		{
			f32 direction[3] = {};
			world.ScreenToWorldRay(direction, ray.myScreen[0], ray.myScreen[1]);
			for (s32 i = 0; i < 3; ++i)
				EXPECT_NEAR(direction[i], ray.myDirection[i], 1e-4)
					<< entry.myName << " ray " << ray.myScreen[0] << " " << ray.myScreen[1] << " axis " << i;
		}
	}
}

// A round trip that needs no reference table: a spot on the ground is projected to the screen,
// turned back into a ray, and the ray is followed until it reaches the height map. The hit has to
// be the spot again.
TEST_F(PL3D_WorldCameraTest, ViewRaysMeetTheGroundWhereTheHeightMapSays)
{
	PL3D_World& world = LoadWorld();
	myRender.mySettings.myWidth = 640;
	myRender.mySettings.myHeight = 480;
	// The grid has 16 cells a side, so these are the extents of the whole grid.
	const f32 sizeX = world.GetCellSizeX() * 16.0f;
	const f32 sizeZ = world.GetCellSizeZ() * 16.0f;
	// At heading 0 the camera looks along +z. The eye stands at a tenth of the depth, so the spots
	// below, at 0.28 to 0.4 of it, all lie ahead.
	const f32 eye[3] = {sizeX * 0.5f, 250.0f, sizeZ * 0.1f};
	const auto groundAt = [&](f32 aX, f32 aZ) { return myMap->GetGroundY(aX, aZ, false, false); };
	// The whole target and a letterboxed viewport.
	const s32 viewports[2][4] = {{0, 0, 640, 480}, {0, 60, 640, 360}};
	const f32 spots[][2] = {{0.5f, 0.3f}, {0.4f, 0.35f}, {0.62f, 0.28f}, {0.5f, 0.4f}};
	for (const auto& viewport : viewports)
	{
		world.SetCamera(MakeCamera(eye, 0.0f, 0.7f, viewport));
		for (const auto& spot : spots)
		{
			// The height comes from the same lookup that the march uses, so the target and the hit
			// are measured against one surface.
			const f32 ground[3] = {sizeX * spot[0], groundAt(sizeX * spot[0], sizeZ * spot[1]), sizeZ * spot[1]};
			f32 screen[2] = {};
			f32 depth = 0.0f;
			// Stop if the spot is not on the screen: its coordinates could still be the zeros from
			// above, and the ray would belong to another place.
			ASSERT_EQ(world.WorldToScreen(ground, screen, depth), PL3D_World::SCREEN_ON)
				<< "viewport y " << viewport[1] << " spot " << spot[0] << " " << spot[1];
			f32 direction[3] = {};
			world.ScreenToWorldRay(direction, screen[0], screen[1]);
			// March along the ray to the first point below the ground, then
			// halve the step down to the crossing.
			const auto above = [&](f32 aT) {
				// Height of the ray's point over the ground beneath it: positive while above, zero
				// or less once the ray has reached the ground.
				return eye[1] + direction[1] * aT - groundAt(eye[0] + direction[0] * aT, eye[2] + direction[2] * aT);
			};
			f32 near = 0.0f;
			f32 far = 0.0f;
			// Steps of 1 leave the crossing between t - 1 and t. The limit of 3000 ends the march
			// for a ray that never comes down; far then keeps its 0, which the assertion below
			// takes as a miss.
			for (f32 t = 1.0f; t < 3000.0f; t += 1.0f)
			{
				if (above(t) <= 0.0f)
				{
					near = t - 1.0f;
					far = t;
					break;
				}
			}
			ASSERT_GT(far, 0.0f) << "the ray never meets the ground";
			// near stays above the ground and far at or below it. Thirty halvings shrink the step
			// of 1 to about a billionth, finer than an f32 can resolve at these distances.
			for (s32 step = 0; step < 30; ++step)
			{
				const f32 middle = (near + far) * 0.5f;
				(above(middle) > 0.0f ? near : far) = middle;
			}
			const f32 t = (near + far) * 0.5f;
			const f32 hit[3] = {eye[0] + direction[0] * t, eye[1] + direction[1] * t, eye[2] + direction[2] * t};
			// The march stops at the first crossing, so the spots must be in plain sight of the
			// eye. A hill in between would give a nearer hit and fail here.
			EXPECT_LT(std::hypot(hit[0] - ground[0], hit[1] - ground[1], hit[2] - ground[2]), 0.5f)
				<< "viewport y " << viewport[1] << " spot " << spot[0] << " " << spot[1] << ": hit " << hit[0] << " "
				<< hit[1] << " " << hit[2] << ", ground " << ground[0] << " " << ground[1] << " " << ground[2];
		}
	}
}

TEST_F(PL3D_WorldCameraTest, TheViewDistanceSetsBothPlanesWithinTheirLimits)
{
	struct Case
	{
		f32 myFar;
		bool myUnclampedFlag;
		f32 myExpectedFar;
		f32 myExpectedNear;
	};
	// Without the flag the far plane is held to 100 to 10000, so 20 becomes 100 and 50000 becomes
	// 10000. With it the far plane is taken as given, but the near plane still stays within 0.1 to
	// 4.
	const Case cases[] = {{10000.0f, false, 10000.0f, 4.0f}, {1500.0f, false, 1500.0f, 1.0f},
		{100.0f, false, 100.0f, 0.1f}, {20.0f, false, 100.0f, 0.1f}, {50000.0f, false, 10000.0f, 4.0f},
		{50000.0f, true, 50000.0f, 4.0f}, {20.0f, true, 20.0f, 0.1f}};
	PL3D_World& world = LoadWorld();
	for (const Case& test : cases)
	{
		world.SetViewDistance(test.myFar, test.myUnclampedFlag);
		EXPECT_FLOAT_EQ(PL3D_World::ourGlobals.myFarPlane, test.myExpectedFar) << test.myFar;
		EXPECT_NEAR(PL3D_World::ourGlobals.myNearPlane, test.myExpectedNear, 1e-3) << test.myFar;
	}
}

TEST_F(PL3D_WorldCameraTest, LockedCullingKeepsTheViewVolumeWhileTheDrawnViewFollowsTheCamera)
{
	PL3D_World& world = LoadWorld();
	const s32 viewport[4] = {0, 0, 640, 480};
	const f32 first[3] = {100.0f, 80.0f, 100.0f};
	const f32 second[3] = {300.0f, 120.0f, 50.0f};
	world.SetCamera(MakeCamera(first, 0.3f, 0.4f, viewport));
	// A copy, not a reference: the world's view changes with the next SetCamera, and the
	// comparison would otherwise be of the matrix with itself.
	const QC_Matrix44 locked = world.GetView()->myCullViewProjection;
	QR_Camera::ourLockCullingFlag = true;
	world.SetCamera(MakeCamera(second, 1.0f, 0.2f, viewport));
	EXPECT_TRUE(world.GetView()->myCullViewProjection == locked);
	EXPECT_FALSE(world.GetView()->myViewProjection == locked);
	QR_Camera::ourLockCullingFlag = false;
	// The same camera is set again with the lock off, so the culling matrix can catch up with the
	// drawn view.
	world.SetCamera(MakeCamera(second, 1.0f, 0.2f, viewport));
	EXPECT_TRUE(world.GetView()->myCullViewProjection == world.GetView()->myViewProjection);
}

TEST_F(PL3D_WorldCameraTest, PositionsFallIntoTheirCellsClampedIntoTheGrid)
{
	PL3D_World& world = LoadWorld();
	const f32 w = world.GetCellSizeX();
	const f32 d = world.GetCellSizeZ();
	struct Case
	{
		f32 myX, myZ;
		s32 myIndex;
	};
	// The index is x + 16 * z after each axis is clamped to 0 to 15. For example 3.5 cells by 2.5
	// cells gives 3 + 2 * 16 = 35, and 20 cells along x gives column 15.
	const Case cases[] = {{-50.0f, -1.0f, 0}, {0.0f, 0.0f, 0}, {w * 0.5f, d * 0.5f, 0}, {w * 1.01f, 0.0f, 1},
		{w * 3.5f, d * 2.5f, 3 + 2 * 16}, {w * 20.0f, d * 0.5f, 15}, {w * 0.5f, d * 99.0f, 15 * 16},
		{w * 16.0f, d * 16.0f, 255}, {-w, d * 7.2f, 7 * 16}};
	for (const Case& test : cases)
	{
		const f32 position[3] = {test.myX, 0.0f, test.myZ};
		EXPECT_EQ(world.GetCellIndex(position), test.myIndex) << test.myX << " " << test.myZ;
		EXPECT_EQ(world.GetCell(position), &world.GetCells()[test.myIndex]);
	}
	EXPECT_EQ(world.GetCellAt(3, 2), &world.GetCells()[35]);
	// Unlike GetCell, which clamps a position, GetCellAt answers null for a column or row outside
	// the grid, so its callers have to check.
	EXPECT_EQ(world.GetCellAt(16, 0), nullptr);
	EXPECT_EQ(world.GetCellAt(0, -1), nullptr);
}

TEST_F(PL3D_WorldCameraTest, OnlyCellsInTheViewAreVisibleAndAMovedPropWidensTheFootprint)
{
	PL3D_World& world = LoadWorld();
	const f32 w = world.GetCellSizeX();
	const f32 d = world.GetCellSizeZ();
	// Straight down over the middle of cell (8, 8), low enough to see only
	// the cells around it.
	const s32 viewport[4] = {0, 0, 640, 480};
	const f32 eye[3] = {w * 8.5f, w * 0.6f, d * 8.5f};
	// With a half angle of 0.6 and a height of 0.6 cell widths, the view reaches about 0.41 widths
	// to either side at height 0, within the cell's own half width.
	world.SetCamera(MakeCamera(eye, 0.0f, 1.5707964f, viewport));
	world.UpdateCellVisibility();
	const QC_GrowingArray<PL3D_WorldCell*>& visible = world.GetVisibleCells();
	EXPECT_TRUE(world.GetCellAt(8, 8)->myFlag);
	EXPECT_FALSE(world.GetCellAt(0, 0)->myFlag);
	EXPECT_FALSE(world.GetCellAt(15, 15)->myFlag);
	EXPECT_GE(visible.Count(), 1);
	EXPECT_LT(visible.Count(), 40);
	for (const PL3D_WorldCell* cell : visible)
		EXPECT_TRUE(cell->myFlag);
	// The eye is right over the cell's middle, so its height is all that remains of the distance.
	EXPECT_NEAR(world.GetCellAt(8, 8)->myCameraDistance, eye[1], 1e-3);

	// Looking up at the sky from well above the cells' spheres: no cell.
	const f32 high[3] = {eye[0], w * 4.0f, eye[2]};
	world.SetCamera(MakeCamera(high, 0.0f, -1.5707964f, viewport));
	world.UpdateCellVisibility();
	EXPECT_EQ(world.GetVisibleCells().Count(), 0);

	// A prop of cell (2, 2) that stands 30 units past its cell's right edge
	// grows the cell's bounds and the grid's x margin.
	QR_MainObject model;
	// The centre is 30 past the edge and the radius adds 5, so the prop reaches 35 beyond the cell
	// in x. In z it sits in the middle of the cell.
	model.myMatrix.m[3][0] = w * 3.0f + 30.0f;
	model.myMatrix.m[3][2] = d * 2.5f;
	model.myBoundingRadius = 5.0f;
	PL3D_Rep prop;
	prop.myModel = &model;
	PL3D_WorldCell& cell = *world.GetCellAt(2, 2);
	const f32 radiusBefore = cell.myRadius;
	// The prop goes straight into the cell's list, because a lookup by its position would not give
	// cell (2, 2). Cell and world outlive the two locals, so it has to come out again before the
	// test ends.
	ASSERT_TRUE(cell.myReps.Add(&prop));
	world.UpdateCellVisibility();
	// Rectangle 0 is the widened one, and its index 2 is the right edge in x.
	EXPECT_NEAR(cell.myRects[0][2], w * 3.0f + 35.0f, 1e-3);
	EXPECT_NEAR(cell.myRects[1][2], w * 3.0f, 1e-3); // the base rectangle stays
	EXPECT_NEAR(world.GetCellMarginX(), 35.0f, 1e-3);
	EXPECT_EQ(world.GetCellMarginZ(), 0.0f);
	EXPECT_GT(cell.myRadius, radiusBefore);
	(void)cell.myReps.RemoveCyclic(&prop);
	// The model is a local as well, so the prop lets go of it before its destructor runs.
	prop.myModel = nullptr;
}

// The first argument is removed from list 0 and the second from list 1; null leaves that list
// alone.
TEST_F(PL3D_WorldCameraTest, RemovingFromTheCellListsTakesTheLastOccurrenceOnly)
{
	PL3D_World& world = LoadWorld();
	// The lists hold plain pointers here, so any two distinct addresses serve as entries.
	int a = 0;
	int b = 0;
	PL3D_WorldCell& cell = *world.GetCellAt(1, 1);
	// Set by hand so that the check below can see the removal clear it.
	cell.myFlag = true;
	ASSERT_TRUE(cell.myLists[0].Add(&a));
	ASSERT_TRUE(cell.myLists[0].Add(&b));
	ASSERT_TRUE(cell.myLists[0].Add(&a));
	ASSERT_TRUE(cell.myLists[1].Add(&b));
	// a, b, a becomes a, b: the later a goes and the order of the others stays. Removing the first
	// one would leave b, a.
	world.RemoveFromCellLists(&a, nullptr);
	ASSERT_EQ(cell.myLists[0].Count(), 2);
	EXPECT_EQ(cell.myLists[0][0], &a);
	EXPECT_EQ(cell.myLists[0][1], &b);
	EXPECT_EQ(cell.myLists[1].Count(), 1);
	EXPECT_FALSE(cell.myFlag);
	// b is in both lists, but as the second argument it may leave only list 1; list 0 keeps its
	// two entries.
	world.RemoveFromCellLists(nullptr, &b);
	EXPECT_EQ(cell.myLists[1].Count(), 0);
	EXPECT_EQ(cell.myLists[0].Count(), 2);
}
