// Cameras and the view matrices built from them against numpy's values over
// a table of cameras (tools/fixtures/camera_reference.py).
#include "QR_Camera.h"
#include "QR_View.h"
#include "QC_TaggedTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace
{
	// The centre is in world space and the flag is the answer IsSphereCulled must give for this
	// radius. The test itself carries the centre to clip space.
	struct CameraTableSphere
	{
		float myCentre[3];
		float myRadius;
		bool myCulledFlag;
	};

	struct CameraTableEntry
	{
		std::string myName;
		float myWorld[16];
		float myFieldOfView, myNear, myFar;
		s32 myViewport[4];
		float myAspect, myXScale, myYScale, myXOffset, myYOffset;
		s32 myOrthographic;
		float myUnit, myXFactor, myYFactor;
		// Kept as doubles so that the reference loses no digits before the comparison. The sixteen
		// values are row by row: index 13 is row 3, column 1.
		double myProjection[16], myRender[16], myView[16], myViewProjection[16];
		std::vector<CameraTableSphere> mySpheres;
	};

	std::vector<CameraTableEntry> CameraTableLoad()
	{
		// Each tag fills its own part of the entry and a tag not listed here changes nothing. Only
		// "sphere" appends, so a camera can have several such lines; repeating another tag
		// overwrites the earlier values.
		return QC_ReadTaggedTable(TVN_CAMERA_TABLE, "camera", &CameraTableEntry::myName,
			[](CameraTableEntry& anEntry, const std::string& aTag, std::istringstream& aLine) {
				if (aTag == "world")
					QC_ReadTableValues(aLine, anEntry.myWorld, 16);
				else if (aTag == "params")
				{
					aLine >> anEntry.myFieldOfView >> anEntry.myNear >> anEntry.myFar;
					QC_ReadTableValues(aLine, anEntry.myViewport, 4);
					// The read order is the table's column order. A new parameter has to go in at
					// the same place here and in the script that writes the table.
					aLine >> anEntry.myAspect >> anEntry.myXScale >> anEntry.myYScale >> anEntry.myXOffset >> anEntry.myYOffset >>
						anEntry.myOrthographic >> anEntry.myUnit >> anEntry.myXFactor >> anEntry.myYFactor;
				}
				else if (aTag == "projection")
					QC_ReadTableValues(aLine, anEntry.myProjection, 16);
				else if (aTag == "render")
					QC_ReadTableValues(aLine, anEntry.myRender, 16);
				else if (aTag == "view")
					QC_ReadTableValues(aLine, anEntry.myView, 16);
				else if (aTag == "viewprojection")
					QC_ReadTableValues(aLine, anEntry.myViewProjection, 16);
				else if (aTag == "sphere")
				{
					CameraTableSphere sphere{};
					s32 culled = 0;
					aLine >> sphere.myCentre[0] >> sphere.myCentre[1] >> sphere.myCentre[2] >> sphere.myRadius >> culled;
					sphere.myCulledFlag = culled != 0;
					anEntry.mySpheres.push_back(sphere);
				}
			});
	}

	// Within 1e-5 of numpy's value, relative to values above 1.
	void CameraTableExpectMatrix(const char* aWhat, const std::string& aCamera, const QC_Matrix44& aActual, const double (&aExpected)[16])
	{
		for (s32 index = 0; index < 16; ++index)
		{
			double expected = aExpected[index];
			double actual = aActual.m[index / 4][index % 4];
			// An expected 250 may be off by 0.0025, an expected 0.3 by 1e-5. The floor of 1 keeps
			// entries that are zero in the reference from demanding an exact float.
			double tolerance = 1e-5 * std::max(1.0, std::fabs(expected));
			EXPECT_NEAR(actual, expected, tolerance) << aCamera << " " << aWhat << " [" << index / 4 << "][" << index % 4 << "]";
		}
	}

	// Writes the fields directly instead of through setters, so whatever a setter would derive has
	// to be filled in here too, such as the squared far plane.
	void CameraTableSetUp(QR_Camera& aCamera, const CameraTableEntry& aEntry)
	{
		for (s32 index = 0; index < 16; ++index)
			aCamera.myWorldMatrix.m[index / 4][index % 4] = aEntry.myWorld[index];
		aCamera.myFieldOfView = aEntry.myFieldOfView;
		aCamera.myNearPlane = aEntry.myNear;
		aCamera.myFarPlane = aEntry.myFar;
		aCamera.myFarPlaneSquared = aEntry.myFar * aEntry.myFar;
		aCamera.myProjectionXScale = aEntry.myXScale;
		aCamera.myProjectionYScale = aEntry.myYScale;
		aCamera.myProjectionXOffset = aEntry.myXOffset;
		aCamera.myProjectionYOffset = aEntry.myYOffset;
		aCamera.myOrthographicFlag = aEntry.myOrthographic != 0;
		aCamera.myOrthoUnit = aEntry.myUnit;
		aCamera.myOrthoXFactor = aEntry.myXFactor;
		aCamera.myOrthoYFactor = aEntry.myYFactor;
		// Has to come last: the test compares the projection matrices straight after this, with no
		// other update, so this call must build them from the fields set above.
		aCamera.SetViewport(aEntry.myViewport[0], aEntry.myViewport[1], aEntry.myViewport[2], aEntry.myViewport[3], aEntry.myAspect);
	}
}

TEST(QR_Camera, ProjectionsViewMatricesAndSphereCullingAgreeWithNumpy)
{
	std::vector<CameraTableEntry> entries = CameraTableLoad();
	// A missing or shortened table would otherwise let the loop below pass without comparing much.
	ASSERT_GE(entries.size(), 7u) << TVN_CAMERA_TABLE;
	for (const CameraTableEntry& entry : entries)
	{
		QR_View view(nullptr);
		CameraTableSetUp(view.myCamera, entry);
		CameraTableExpectMatrix("projection", entry.myName, view.myCamera.myProjection, entry.myProjection);
		CameraTableExpectMatrix("render projection", entry.myName, view.myCamera.myRenderProjection, entry.myRender);

		// The view matrices are compared only after BeginFrame, which derives them from the
		// camera; the two projections above were ready before it.
		view.BeginFrame(false, 0);
		CameraTableExpectMatrix("view", entry.myName, view.myViewMatrix, entry.myView);
		CameraTableExpectMatrix("view projection", entry.myName, view.myViewProjection, entry.myViewProjection);
		// With culling unlocked the culling matrix follows the camera, so it has the same
		// reference as the drawing one.
		CameraTableExpectMatrix("culling view projection", entry.myName, view.myCullViewProjection, entry.myViewProjection);

		// Without spheres the culling check would be skipped unnoticed for this camera.
		ASSERT_FALSE(entry.mySpheres.empty()) << entry.myName;
		for (const CameraTableSphere& sphere : entry.mySpheres)
		{
			const float point[4] = {sphere.myCentre[0], sphere.myCentre[1], sphere.myCentre[2], 1.0f};
			float clip[4];
			// IsSphereCulled takes the centre already in clip space, while the radius is passed
			// just as the table gives it.
			view.myCullViewProjection.MultiplyVector4(point, clip);
			EXPECT_EQ(view.myCamera.IsSphereCulled(clip, sphere.myRadius), sphere.myCulledFlag)
				<< entry.myName << " sphere at " << point[0] << " " << point[1] << " " << point[2] << " radius " << sphere.myRadius;
		}
		view.EndFrame(false);
	}
}

TEST(QR_Camera, FieldOfViewIsRaisedToTheSmallestAngle)
{
	struct
	{
		float mySet;
		// Zero and negative angles both end at 0.01, and 0.01 itself passes unchanged. A zero
		// angle would make the projection scale, the cotangent of half the angle, infinite.
		float myStored;
	} cases[] = {{0.0f, 0.01f}, {-1.0f, 0.01f}, {0.01f, 0.01f}, {0.5f, 0.5f}};
	for (const auto& c : cases)
	{
		QR_Camera camera;
		camera.SetFieldOfView(c.mySet);
		EXPECT_FLOAT_EQ(camera.myFieldOfView, c.myStored) << c.mySet;
		EXPECT_TRUE(std::isfinite(camera.myProjection.m[0][0])) << c.mySet;
	}
}

TEST(QR_Camera, LockedCullingKeepsTheCullingMatrixAndViewProjection)
{
	QR_View view(nullptr);
	// Row 3 holds the translation, so this moves the camera along x. The first frame runs unlocked
	// to record the matrices that the lock must preserve.
	view.myCamera.myWorldMatrix.m[3][0] = 10.0f;
	view.myCamera.UpdateProjection(0.0f);
	view.BeginFrame(false, 0);
	const QC_Matrix44 frozenCulling = view.myCamera.myCullingMatrix;
	const QC_Matrix44 frozenViewProjection = view.myCullViewProjection;

	QR_Camera::ourLockCullingFlag = true;
	view.myCamera.myWorldMatrix.m[3][0] = -250.0f;
	view.myCamera.UpdateProjection(0.0f);
	view.BeginFrame(false, 0);
	// The flag is static and shared by every camera, so it is cleared before the checks and cannot
	// reach the next test.
	QR_Camera::ourLockCullingFlag = false;

	EXPECT_TRUE(view.myCamera.myCullingMatrix == frozenCulling);
	EXPECT_TRUE(view.myCullViewProjection == frozenViewProjection);
	// Shows that the move did reach the drawing matrix; without this, the two checks above would
	// also hold for a camera that ignored its new position.
	EXPECT_FALSE(view.myViewProjection == frozenViewProjection);

	// Once unlocked, UpdateProjection alone brings the culling matrix up to the camera's position,
	// with no new BeginFrame.
	view.myCamera.UpdateProjection(0.0f);
	EXPECT_FLOAT_EQ(view.myCamera.myCullingMatrix.m[3][0], -250.0f);
}

TEST(QR_Camera, EmptyViewportWithAutomaticAspectStaysFinite)
{
	QR_Camera camera;
	// An aspect of 0 asks for one taken from the viewport, here 320 wide and 0 high, where a plain
	// width by height division would not be finite.
	camera.SetViewport(0, 0, 320, 0, 0.0f);
	EXPECT_TRUE(std::isfinite(camera.myProjection.m[1][1]));
}
