// A box's stencil shadow on flat ground equals its footprint projected along
// the light: the crate's shadow file (a box hull a little inside the crate's
// 1 x 1 x 1, the crate standing on y = 0)
// under a sun from the side, its volume counted as the stencil counts it
// (each volume face above a ground point seen from straight above: +1
// towards the camera, -1 away), for the fast and the full path; numpy
// (tools/fixtures/check_shadow_footprint.py) compares the mask with the
// projected box and wants an IoU of 0.98 at least.
#include "QC_Matrix44.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	constexpr s32 locCells = 160;
	constexpr f32 locExtent = 4.0f;

	// Whether the vertical line over (aX, aZ) passes the triangle above the
	// ground, and which way the triangle faces (+1 up, -1 down).
	s32 locCrossing(const f32* aA, const f32* aB, const f32* aC, f32 aX, f32 aZ)
	{
		const f32 d0 = (aB[0] - aA[0]) * (aZ - aA[2]) - (aB[2] - aA[2]) * (aX - aA[0]);
		const f32 d1 = (aC[0] - aB[0]) * (aZ - aB[2]) - (aC[2] - aB[2]) * (aX - aB[0]);
		const f32 d2 = (aA[0] - aC[0]) * (aZ - aC[2]) - (aA[2] - aC[2]) * (aX - aC[0]);
		const bool positive = d0 > 0.0f && d1 > 0.0f && d2 > 0.0f;
		const bool negative = d0 < 0.0f && d1 < 0.0f && d2 < 0.0f;
		if (!positive && !negative)
			return 0;
		// The height of the triangle's plane over the point.
		const f32 u[3] = {aB[0] - aA[0], aB[1] - aA[1], aB[2] - aA[2]};
		const f32 v[3] = {aC[0] - aA[0], aC[1] - aA[1], aC[2] - aA[2]};
		const f32 n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
		if (std::fabs(n[1]) < 1e-12f)
			return 0;
		const f32 y = aA[1] - (n[0] * (aX - aA[0]) + n[2] * (aZ - aA[2])) / n[1];
		if (y <= 0.0f)
			return 0;
		return n[1] > 0.0f ? 1 : -1;
	}

	std::string locCheck(const std::string& aPath)
	{
		const std::string command =
			std::string(TVN_SYSTEM_PYTHON) + " " + TVN_SHADOW_FOOTPRINT_CHECK + " '" + aPath + "' 2>&1";
		std::string result;
		FILE* pipe = popen(command.c_str(), "r");
		if (!pipe)
			return "FAIL: the checker did not start";
		char buffer[512];
		while (std::fgets(buffer, sizeof(buffer), pipe))
			result += buffer;
		const int status = pclose(pipe);
		return status == 0 ? result : "FAIL (status " + std::to_string(status) + "): " + result;
	}
}

TEST(TV3D_ShadowFootprintTest, ABoxsShadowOnFlatGroundIsItsFootprintProjectedAlongTheLight)
{
	const std::string crate = std::string(TVN_DEMO_MAP_FOLDER) + "/../../models/crate.sdw";
	const TV3D_ShadowSettings savedSettings = TV3D_ShadowManager::ourSettings;
	const TV3D_ShadowFrameLight savedLight = TV3D_ShadowManager::ourFrameLight;
	// Travelling down and sideways, steeper than the elevation clamp.
	const f32 light[3] = {-0.48f, -0.8f, 0.36f};
	for (const s32 fullPath : {-1, 0})
	{
		TV3D_ShadowTemplate* shadow = TV3D_ShadowTemplate::Get(crate.c_str(), "crate.qrb");
		ASSERT_NE(shadow, nullptr);
		TV3D_ShadowFrameLight& frame = TV3D_ShadowManager::ourFrameLight;
		for (s32 k = 0; k < 3; ++k)
			frame.myLightDirection[k] = light[k];
		frame.myPointFlag = false;
		frame.myFullPath = fullPath;
		frame.myStamp = &crate;
		QC_Matrix44 matrix;
		matrix.m[3][1] = 0.5f; // the box from y 0 to 1
		TV3D_ShadowStencilInstance cube(nullptr, static_cast<TV3D_ShadowStencilTemplate*>(shadow), false);
		cube.GetPartStates()[0].mySource = &matrix;
		cube.Update(-1);
		const TV3D_ShadowStencilPartState& state = cube.GetPartStates()[0];
		ASSERT_GT(state.myIndexCount, 0);
		const std::string path = testing::TempDir() + "shadow_footprint_" + std::to_string(fullPath + 1) + ".txt";
		std::ofstream out(path);
		out << "light " << light[0] << ' ' << light[1] << ' ' << light[2] << '\n';
		// The hull's box (a little inside the crate's), placed.
		const std::vector<f32>& corners = cube.GetStencilTemplate()->GetParts()[0].myPositions;
		f32 low[3] = {1e9f, 1e9f, 1e9f};
		f32 high[3] = {-1e9f, -1e9f, -1e9f};
		for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
			for (s32 k = 0; k < 3; ++k)
			{
				low[k] = std::min(low[k], corners[i + std::size_t(k)] + matrix.m[3][k]);
				high[k] = std::max(high[k], corners[i + std::size_t(k)] + matrix.m[3][k]);
			}
		out << "box " << low[0] << ' ' << low[1] << ' ' << low[2] << ' ' << high[0] << ' ' << high[1] << ' ' << high[2]
			<< '\n';
		out << "grid " << locCells << ' ' << locExtent << '\n';
		for (s32 row = 0; row < locCells; ++row)
		{
			// Cell centres moved off the triangles' shared edges by a hair.
			const f32 z = (f32(row) + 0.5f) / f32(locCells) * 2.0f * locExtent - locExtent + 0.0007f;
			for (s32 column = 0; column < locCells; ++column)
			{
				const f32 x = (f32(column) + 0.5f) / f32(locCells) * 2.0f * locExtent - locExtent + 0.0013f;
				s32 count = 0;
				for (s32 t = 0; t + 2 < state.myIndexCount; t += 3)
				{
					f32 corners[3][3];
					for (s32 c = 0; c < 3; ++c)
						for (s32 k = 0; k < 3; ++k)
							corners[c][k] = state.myVertices[std::size_t(state.myIndices[std::size_t(t + c)]) * 3
								+ std::size_t(k)] + matrix.m[3][k];
					count += locCrossing(corners[0], corners[1], corners[2], x, z);
				}
				out << (count != 0 ? '1' : '0');
			}
			out << '\n';
		}
		out.close();
		const std::string result = locCheck(path);
		EXPECT_EQ(result.rfind("IoU", 0), 0u) << "path " << fullPath << ": " << result;
	}
	TV3D_ShadowManager::ourSettings = savedSettings;
	TV3D_ShadowManager::ourFrameLight = savedLight;
}
