// The automatic level of detail's switch distances and the version suffixes.
#include "PL3D_World.h"

#include "LogCapture.h"
#include "QR_Error.h"
#include "QR_Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	// The switch distances (not squared) of a mesh of aLevels levels.
	std::vector<f32> ModelDescSwitchDistances(s32 aLevels, const f32 (&aPercents)[3], f32 aScaledSize)
	{
		QR_Mesh* mesh = QR_Mesh::Create("landscape_autolod_mesh");
		EXPECT_NE(mesh, nullptr);
		std::vector<f32> distances;
		if (!mesh)
			return distances;
		mesh->myLods = new QR_MeshLod[size_t(aLevels)];
		mesh->myLodCount = u32(aLevels);
		PL3D_World::SetLodDistances(mesh, aPercents, aScaledSize * aScaledSize);
		for (s32 k = 0; k < aLevels; ++k)
			distances.push_back(std::sqrt(mesh->myLods[k].myDistance));
		QR_Mesh::Release(mesh);
		return distances;
	}
}

// Large props (S x m = 70 x 20 = 1400): four levels switch at 98, 350, 784
// and 784; one level at the level-4 percent; five levels keep the first
// percent for the first two instead of reading before the table.
TEST(PL3D_WorldModelDesc, SwitchDistancesFollowTheLevelPercents)
{
	const f32 percents[3] = {0.07f, 0.25f, 0.56f};
	const struct
	{
		s32 myLevels;
		std::vector<f32> myDistances;
	} cases[] = {
		{4, {98.0f, 350.0f, 784.0f, 784.0f}},
		{1, {784.0f}},
		{2, {784.0f, 784.0f}},
		{3, {350.0f, 784.0f, 784.0f}},
		{5, {98.0f, 98.0f, 350.0f, 784.0f, 784.0f}},
		{6, {98.0f, 98.0f, 98.0f, 350.0f, 784.0f, 784.0f}},
	};
	for (const auto& c : cases)
	{
		const std::vector<f32> distances = ModelDescSwitchDistances(c.myLevels, percents, 1400.0f);
		ASSERT_EQ(distances.size(), c.myDistances.size());
		for (size_t k = 0; k < distances.size(); ++k)
			EXPECT_NEAR(distances[k], c.myDistances[k], 0.01f) << c.myLevels << " levels, level " << k;
	}
	// A small prop of size 10 with one level: 0.56 x 60 x 10.
	EXPECT_NEAR(ModelDescSwitchDistances(1, percents, 600.0f)[0], 336.0f, 0.01f);
}

TEST(PL3D_WorldModelDesc, VersionNamesGiveTheirTextureSuffix)
{
	const struct
	{
		const char* myName;
		const char* mySuffix;
	} cases[] = {
		{"Version_2", "_v2"},
		{"Version_10", "_v10"},
		{"Version_5", "_v5"},
		{"Version_11", nullptr},
		{"Version_1", nullptr},
		{"version_2", nullptr},
		{"Version_2 ", nullptr},
		{"Original", nullptr},
		{"", nullptr},
		{nullptr, nullptr},
	};
	for (const auto& c : cases)
	{
		const char* suffix = PL3D_World::GetVersionSuffix(c.myName);
		if (c.mySuffix)
		{
			ASSERT_NE(suffix, nullptr) << c.myName;
			EXPECT_STREQ(suffix, c.mySuffix);
		}
		else
			EXPECT_EQ(suffix, nullptr) << (c.myName ? c.myName : "(null)");
	}
}

// The renderer's last error as the world reports it: the message of its
// code (an unknown code by number), the tag, and the model file when named.
TEST(PL3D_WorldModelDesc, RendererErrorsAreReportedWithTheirMessageTagAndFile)
{
	const struct
	{
		s32 myCode;
		const char* myFile;
		const char* myLine;
	} cases[] = {
		{1, "models/a.qrb", "ARTTEAM: (Textures) Failed loading:'detail' QRB:models/a.qrb"},
		{31, nullptr, "ARTTEAM: (QRB) Bone not found: detail"},
		{22, nullptr, "ARTTEAM: (QRender) unknown error 22"},
		{10, "models/b.qrb", "ARTTEAM: (Shared Particle Data) Failed to parse a file:'detail' QRB:models/b.qrb"},
	};
	for (const auto& c : cases)
	{
		LogCapture log;
		QR_Error::SetQRenderError2(0, 0, nullptr);
		QR_Error::SetQRenderError2(c.myCode, 1, "test");
		(void)QR_Error::SetErrorDetails("%s", "detail");
		EXPECT_TRUE(PL3D_World::ReportQR_Error(c.myFile, "ARTTEAM"));
		EXPECT_TRUE(log.Contains(c.myLine)) << c.myCode << "\n" << log.Joined();
	}
	QR_Error::SetQRenderError2(0, 0, nullptr);
}
