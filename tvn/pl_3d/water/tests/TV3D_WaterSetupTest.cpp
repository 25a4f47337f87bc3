// The water module's set-up without a device (a server, or the renderer
// type whose custom shaders have no class): a module is always made, its
// shader failure is logged and stops the set-up, the world's reflection
// test answers 0 without a mesh, the parameters keep their defaults and
// each module holds one reference on the shared grass wind.
#include "TV3D_Water.h"

#include "TV3D_GrassWind.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

TEST(TV3D_WaterSetupTest, AModuleIsAlwaysMadeAndWithoutAShaderClassItHasNoMeshAndNoReflection)
{
	LogCapture log;
	TV3D_Water::ourParams.myWaveHeight[0] = 7.0f;
	TV3D_Water::ourSwitches.myReCreateWaterMeshFlag = true;
	TV3D_Water::ourSwitches.myNewGeom = 1;
	TV3D_Water* first = TV3D_Water::Create(nullptr, false, 1, nullptr);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(TV3D_Water::GetInstance(), first);
	EXPECT_EQ(first->myHighEndFlag, 0) << "no device: not high-end";
	EXPECT_TRUE(log.Contains("TECHTEAM: TV3D_Water: CreateCustomShader failed!")) << log.Joined();
	EXPECT_EQ(first->GetNumReflections(), 0);
	EXPECT_EQ(first->myMeshVerts.Count(), 0);
	// Set-up renews the parameters and clears the rebuild switch; the other
	// switches keep their values.
	EXPECT_FLOAT_EQ(TV3D_Water::ourParams.myWaveHeight[0], 0.12f);
	EXPECT_FALSE(TV3D_Water::ourSwitches.myReCreateWaterMeshFlag);
	EXPECT_EQ(TV3D_Water::ourSwitches.myNewGeom, 1);
	TV3D_Water::ourSwitches.myNewGeom = 2;
	EXPECT_EQ(TV3D_Water::ourNames.myNormalAndHeight, "effects/water/Water_Normal_And_Height.tga");
	EXPECT_TRUE(TV3D_Water::ourNames.myWaterMeshFile.empty());

	// Two modules (a world made while the last one goes) share one grass wind
	// object, which goes with the last of them.
	TV3D_Water* second = TV3D_Water::Create(nullptr, true, 0, nullptr);
	EXPECT_EQ(TV3D_Water::GetInstance(), second);
	EXPECT_TRUE(second->myVeryLowQualityFlag);
	ASSERT_NE(TV3D_GrassWind::GetInstance(), nullptr);
	EXPECT_EQ(TV3D_GrassWind::GetInstance()->GetRefCount(), 2);
	first->Destroy();
	EXPECT_EQ(TV3D_Water::GetInstance(), second);
	EXPECT_EQ(TV3D_GrassWind::GetInstance()->GetRefCount(), 1);
	second->Destroy();
	EXPECT_EQ(TV3D_Water::GetInstance(), nullptr);
	EXPECT_EQ(TV3D_GrassWind::GetInstance(), nullptr);
}
