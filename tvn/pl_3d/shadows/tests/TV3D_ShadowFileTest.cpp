// Shadow files read into stencil templates: the cube with its companion and
// the template memory it counts, the same cube in the other byte order, the
// version 3 soft vectors and the defaults, the refused headers, the broken
// files (short, counts the bytes cannot hold, bad indices and floats), and
// the companions that would hold references on themselves.
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilTemplate.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
	const std::string locFolder = std::string(TVN_SHADOW_FIXTURES) + "/";

	std::string locPath(const char* aName) { return locFolder + aName; }

	TV3D_ShadowStencilTemplate* locGet(const char* aName)
	{
		TV3D_ShadowTemplate* shadow = TV3D_ShadowTemplate::Get(locPath(aName).c_str(), "tank.qrb");
		EXPECT_TRUE(!shadow || shadow->GetType() == TV3D_ShadowTemplate::TYPE_STENCIL);
		return static_cast<TV3D_ShadowStencilTemplate*>(shadow);
	}

	f32 locLength(const f32* aXyz) { return std::sqrt(aXyz[0] * aXyz[0] + aXyz[1] * aXyz[1] + aXyz[2] * aXyz[2]); }

	class TV3D_ShadowFileTest : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// Every test gives back what it took: no template is left behind.
			EXPECT_EQ(TV3D_ShadowTemplate::GetFirst(), nullptr);
			EXPECT_EQ(TV3D_ShadowManager::ourTemplateMemory, 0);
		}
	};
}

TEST_F(TV3D_ShadowFileTest, TheCubeLoadsWithItsCompanionAndCountsItsMemory)
{
	TV3D_ShadowStencilTemplate* cube = locGet("cube.sdw");
	ASSERT_NE(cube, nullptr);
	ASSERT_EQ(cube->GetParts().size(), 1u);
	const TV3D_ShadowStencilPart& part = cube->GetParts()[0];
	EXPECT_STREQ(part.myBoneName, "hull");
	EXPECT_EQ(part.myVertexCount, 8);
	EXPECT_EQ(part.myEdgeCount, 18);
	EXPECT_EQ(part.myFaceCount, 12);
	EXPECT_EQ(cube->myLargestPartSize, 12);
	EXPECT_EQ(cube->mySwitchDistance, 150.0f);
	EXPECT_TRUE(cube->mySoftFlag);
	EXPECT_TRUE(cube->myAlwaysCappedFlag);
	EXPECT_FALSE(cube->myUnusedFlag);
	EXPECT_TRUE(cube->myPartLodsFlag);
	EXPECT_EQ(cube->mySoftDistance, 300.0f);
	EXPECT_EQ(cube->mySoftOffsetLength, 6.0f);
	EXPECT_EQ(cube->myShadowLength, 240.0f);
	// The file's unit soft vectors, scaled by the shadow length / 160.
	EXPECT_NEAR(locLength(&part.mySoftVectors[0]), 1.5f, 1e-5f);

	auto* low = static_cast<TV3D_ShadowStencilTemplate*>(cube->GetCompanion());
	ASSERT_NE(low, nullptr);
	EXPECT_EQ(std::string(low->GetName()), locPath("cube_low.sdw"));
	EXPECT_EQ(low->GetCompanionUser(), cube);
	EXPECT_FALSE(low->mySoftFlag);
	EXPECT_EQ(low->mySwitchDistance, 400.0f);
	// The companion takes the template's soft distance.
	EXPECT_EQ(low->mySoftDistance, 300.0f);

	// 104 bytes and, per part, 24 per vertex, 8 per edge, 18 per face and 36.
	EXPECT_EQ(cube->GetMemorySize(), 104 + 24 * 8 + 8 * 18 + 18 * 12 + 36);
	EXPECT_EQ(TV3D_ShadowManager::ourTemplateMemory, 2 * 692);

	// The same path in another case shares the template.
	const std::string upper = locFolder + "CUBE.SDW";
	EXPECT_EQ(TV3D_ShadowTemplate::Get(upper.c_str(), "other.qrb"), cube);
	EXPECT_EQ(cube->GetReferenceCount(), 2);
	cube->Release();
	cube->Release();
	EXPECT_EQ(TV3D_ShadowTemplate::Find(locPath("cube_low.sdw").c_str()), nullptr);
}

TEST_F(TV3D_ShadowFileTest, AByteSwappedCubeLoadsEqual)
{
	TV3D_ShadowStencilTemplate* cube = locGet("cube.sdw");
	TV3D_ShadowStencilTemplate* swapped = locGet("cube_swapped.sdw");
	ASSERT_NE(cube, nullptr);
	ASSERT_NE(swapped, nullptr);
	EXPECT_EQ(swapped->GetCompanion(), cube->GetCompanion());
	EXPECT_EQ(swapped->mySoftFlag, cube->mySoftFlag);
	EXPECT_EQ(swapped->myAlwaysCappedFlag, cube->myAlwaysCappedFlag);
	EXPECT_EQ(swapped->myPartLodsFlag, cube->myPartLodsFlag);
	EXPECT_EQ(swapped->mySwitchDistance, cube->mySwitchDistance);
	EXPECT_EQ(swapped->mySoftDistance, cube->mySoftDistance);
	EXPECT_EQ(swapped->mySoftOffsetLength, cube->mySoftOffsetLength);
	EXPECT_EQ(swapped->myShadowLength, cube->myShadowLength);
	EXPECT_EQ(swapped->GetMemorySize(), cube->GetMemorySize());
	ASSERT_EQ(swapped->GetParts().size(), cube->GetParts().size());
	const TV3D_ShadowStencilPart& a = cube->GetParts()[0];
	const TV3D_ShadowStencilPart& b = swapped->GetParts()[0];
	EXPECT_STREQ(a.myBoneName, b.myBoneName);
	EXPECT_EQ(a.myPositions, b.myPositions);
	EXPECT_EQ(a.myFaceNormals, b.myFaceNormals);
	EXPECT_EQ(a.myFaces, b.myFaces);
	EXPECT_EQ(a.mySoftVectors, b.mySoftVectors);
	ASSERT_EQ(a.myEdges.size(), b.myEdges.size());
	EXPECT_EQ(std::memcmp(a.myEdges.data(), b.myEdges.data(), a.myEdges.size() * sizeof(a.myEdges[0])), 0);
	cube->Release();
	swapped->Release();
}

TEST_F(TV3D_ShadowFileTest, Version3AndUnsetDistancesTakeTheDefaults)
{
	// One face with the normal (0, 1, 0): soft vectors against it, of length
	// 8 x 200 / 160.
	TV3D_ShadowStencilTemplate* triangle = locGet("triangle_v3.sdw");
	ASSERT_NE(triangle, nullptr);
	EXPECT_TRUE(triangle->mySoftFlag);
	const TV3D_ShadowStencilPart& part = triangle->GetParts()[0];
	ASSERT_EQ(part.mySoftVectors.size(), 9u);
	for (s32 vertex = 0; vertex < 3; ++vertex)
	{
		EXPECT_NEAR(part.mySoftVectors[vertex * 3], 0.0f, 1e-6f);
		EXPECT_NEAR(part.mySoftVectors[vertex * 3 + 1], -10.0f, 1e-5f);
		EXPECT_NEAR(part.mySoftVectors[vertex * 3 + 2], 0.0f, 1e-6f);
	}
	TV3D_ShadowStencilTemplate* unset = locGet("defaults_v4.sdw");
	ASSERT_NE(unset, nullptr);
	for (const TV3D_ShadowStencilTemplate* shadow : {triangle, unset})
	{
		EXPECT_EQ(shadow->mySwitchDistance, 600.0f);
		EXPECT_EQ(shadow->mySoftDistance, 225.0f);
		EXPECT_EQ(shadow->mySoftOffsetLength, 8.0f);
		EXPECT_EQ(shadow->myShadowLength, 200.0f);
	}
	// A denormal normal component is read as 0.
	TV3D_ShadowStencilTemplate* denormal = locGet("denormal_normal.sdw");
	ASSERT_NE(denormal, nullptr);
	EXPECT_EQ(denormal->GetParts()[0].myFaceNormals[0], 0.0f);
	// A bone name of 255 characters ends there without its terminator.
	TV3D_ShadowStencilTemplate* longName = locGet("long_bone_name.sdw");
	ASSERT_NE(longName, nullptr);
	EXPECT_EQ(std::string(longName->GetParts()[0].myBoneName), std::string(255, 'b'));
	EXPECT_EQ(longName->GetParts()[0].myVertexCount, 3);
	triangle->Release();
	unset->Release();
	denormal->Release();
	longName->Release();
}

TEST_F(TV3D_ShadowFileTest, RefusedAndBrokenFilesLoadNothingAndSayWhy)
{
	struct Case
	{
		const char* myFile;
		std::string myLine;
	};
	const std::string broken = "ARTTEAM: Broken .sdw belonging to qrb 'tank.qrb', ";
	const Case cases[] = {
		{"missing.sdw", "ARTTEAM: Shadow file missing: '" + locPath("missing.sdw") + "' for QRB: 'tank.qrb'"},
		{"bad_magic.sdw", "ARTTEAM: File: '" + locPath("bad_magic.sdw") + "' is not shadow file (.sdw)!"},
		{"version5.sdw", "TV3D_ShadowTemplate::Get '" + locPath("version5.sdw") + "': Unsupported SDW version (v5)!"},
		{"section3.sdw", "ARTTEAM: File: '" + locPath("section3.sdw") + "' has an unknown shadow section (type 3)!"},
		{"short.sdw", broken + locPath("short.sdw") + " - file too short"},
		{"short_section.sdw", broken + locPath("short_section.sdw") + " - file too short"},
		{"huge_count.sdw", broken + locPath("huge_count.sdw") + " - file too short"},
		{"too_many_vertices.sdw", broken + locPath("too_many_vertices.sdw") + " - too many vertices"},
		{"bad_face_index.sdw", broken + locPath("bad_face_index.sdw") + " - bad indices"},
		{"bad_edge.sdw", broken + locPath("bad_edge.sdw") + " - bad indices"},
		{"nan_normal.sdw", broken + locPath("nan_normal.sdw") + " - bad poly normals"},
	};
	for (const Case& c : cases)
	{
		LogCapture log;
		EXPECT_EQ(locGet(c.myFile), nullptr) << c.myFile;
		EXPECT_EQ(log.CountContaining(c.myLine.c_str()), 1) << c.myFile << "\n" << log.Joined();
	}
	LogCapture log;
	EXPECT_EQ(locGet("nan_normal.sdw"), nullptr);
	EXPECT_EQ(log.CountContaining("NaN!"), 1);
}

TEST_F(TV3D_ShadowFileTest, ACompanionIsOneLevelDeep)
{
	{
		// Naming itself: the template loads without a companion.
		LogCapture log;
		TV3D_ShadowStencilTemplate* self = locGet("self_companion.sdw");
		ASSERT_NE(self, nullptr);
		EXPECT_EQ(self->GetCompanion(), nullptr);
		EXPECT_EQ(self->GetReferenceCount(), 1);
		// An unset switch distance with a companion named is 100.
		EXPECT_EQ(self->mySwitchDistance, 100.0f);
		EXPECT_EQ(log.CountContaining("names itself as its companion"), 1);
		self->Release();
	}
	{
		// A pair naming each other: the companion keeps none of its own.
		LogCapture log;
		TV3D_ShadowStencilTemplate* a = locGet("pair_a.sdw");
		ASSERT_NE(a, nullptr);
		auto* b = static_cast<TV3D_ShadowStencilTemplate*>(a->GetCompanion());
		ASSERT_NE(b, nullptr);
		EXPECT_EQ(b->GetCompanion(), nullptr);
		EXPECT_EQ(a->GetReferenceCount(), 1);
		EXPECT_EQ(a->mySwitchDistance, 100.0f);
		EXPECT_EQ(b->mySwitchDistance, 100.0f);
		EXPECT_EQ(log.CountContaining("names a companion of its own"), 1);
		a->Release();
	}
	{
		// A loaded template with a companion of its own is no companion.
		TV3D_ShadowStencilTemplate* cube = locGet("cube.sdw");
		LogCapture log;
		TV3D_ShadowStencilTemplate* namesCube = locGet("names_cube.sdw");
		ASSERT_NE(namesCube, nullptr);
		EXPECT_EQ(namesCube->GetCompanion(), nullptr);
		EXPECT_EQ(cube->GetReferenceCount(), 1);
		EXPECT_EQ(log.CountContaining("has a companion of its own; not used"), 1);
		namesCube->Release();
		cube->Release();
	}
}

TEST_F(TV3D_ShadowFileTest, ShadowModeZeroReadsNoFile)
{
	LogCapture log;
	TV3D_ShadowManager::ourShadowMode = 0;
	EXPECT_EQ(locGet("cube.sdw"), nullptr);
	EXPECT_EQ(locGet("missing.sdw"), nullptr);
	TV3D_ShadowManager::ourShadowMode = 1;
	EXPECT_EQ(log.CountContaining("Shadow file"), 0);
}
