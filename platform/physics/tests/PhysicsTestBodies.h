// Bodies and worlds the physics tests build: boxes and spheres on a layer,
// engines with layers paired, and the harbor's ground samples.
#pragma once

#include "LogCapture.h"
#include "PLCO_Map.h"
#include "QC_ImageFactory.h"
#include "QP_Engine.h"
#include "QP_Kit.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PhysicsTest
{
constexpr float ourStep = 1.0f / 60.0f;

// A body of the shape at aPosition (the caller keeps its shape reference).
inline QP_RigidBody* MakeBody(QP_Shape* aShape, const QC_Vector3f& aPosition, s32 aMotionKind, float aMass, s32 aLayer, u8 aHighQualityFlag = 0)
{
	QP_RigidBodyInfo info;
	info.myShape = aShape;
	info.myTransform.m[3][0] = aPosition.x;
	info.myTransform.m[3][1] = aPosition.y;
	info.myTransform.m[3][2] = aPosition.z;
	info.myMotionKind = aMotionKind;
	info.myMass = aMass;
	info.myCollisionLayer = aLayer;
	info.myHighQualityFlag = aHighQualityFlag;
	QP_RigidBody* body = new QP_RigidBody;
	EXPECT_NE(body->CreateHavokBody(info), nullptr);
	return body;
}

inline QP_RigidBody* MakeBox(const QC_Vector3f& aHalfExtents, const QC_Vector3f& aPosition, s32 aMotionKind, float aMass, s32 aLayer)
{
	QP_Shape* shape = QP_Shape::CreateBox(aHalfExtents.x, aHalfExtents.y, aHalfExtents.z);
	QP_RigidBody* body = MakeBody(shape, aPosition, aMotionKind, aMass, aLayer);
	shape->Release();
	return body;
}

// A fixed slab whose top lies at aTopY over x and z from 200 to 1400.
inline QP_RigidBody* MakeGround(float aTopY, s32 aLayer)
{
	return MakeBox(QC_Vector3f(600.0f, 5.0f, 600.0f), QC_Vector3f(800.0f, aTopY - 5.0f, 800.0f), QP_RigidBodyInfo::MOTION_KIND_FIXED, 0.0f, aLayer);
}

inline void Steps(QP_Engine& anEngine, int aCount)
{
	for (int i = 0; i < aCount; ++i)
		anEngine.Step(ourStep);
}

// The harbor's ground, read by the map's own reader: 513 x 513 samples,
// height = sample / 512, 3 units apart.
struct HarborGround
{
	HarborGround()
	{
		const std::string path = std::string(TVN_DEMO_MAP_FOLDER) + "/height.tga";
		LogCapture log;
		EXPECT_TRUE(QC_ImageFactory::Create());
		EXPECT_TRUE(PLCO_Map::LoadMapData(path.c_str(), mySamples, myWidth, myHeight)) << path << "\n" << log.Joined();
		QC_ImageFactory::Destroy();
	}
	~HarborGround() { delete[] mySamples; }
	HarborGround(const HarborGround&) = delete;
	HarborGround& operator=(const HarborGround&) = delete;

	[[nodiscard]] float Sample(s32 aX, s32 aZ) const { return float(mySamples[aX + aZ * myWidth]) / 512.0f; }
	// The ground height at world (x, z): each cell split along its diagonal
	// from (x, z) to (x + 1, z + 1).
	[[nodiscard]] float HeightAt(float aX, float aZ) const
	{
		const float u = aX / 3.0f;
		const float v = aZ / 3.0f;
		const s32 x = s32(u);
		const s32 z = s32(v);
		const float fx = u - float(x);
		const float fz = v - float(z);
		const float h00 = Sample(x, z);
		const float h10 = Sample(x + 1, z);
		const float h01 = Sample(x, z + 1);
		const float h11 = Sample(x + 1, z + 1);
		if (fx > fz)
			return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
		return h00 + (h11 - h01) * fx + (h01 - h00) * fz;
	}

	u16* mySamples = nullptr;
	s32 myWidth = 0;
	s32 myHeight = 0;
};

// The player view's terrain: the whole map on layer 20, 1536 units a side.
inline QP_RigidBody* MakeHarborTerrain(const HarborGround& aGround, bool aTriangleFlag)
{
	QP_Shape* shape = QP_Shape::CreateHeightField(aGround.mySamples, aGround.myWidth, aGround.myHeight, 1536.0f, 512.0f, 1536.0f, aTriangleFlag);
	EXPECT_NE(shape, nullptr);
	QP_RigidBody* body = MakeBody(shape, QC_Vector3f(), QP_RigidBodyInfo::MOTION_KIND_FIXED, 0.0f, 20);
	shape->Release();
	return body;
}
}
