// The physics world stepping debris: 100, 1,000 and 4,000 boxes (0.5 units a
// side) resting in a grid on a fixed slab, on a debris layer paired with the
// ground's and with itself, with sleeping switched off so that every body is
// simulated every step (a fresh debris spawn before it comes to rest). One
// iteration is one step of 1/30 s; "bodies" is the number of bodies stepped
// per second.
#include "QP_Engine.h"
#include "QP_RigidBody.h"
#include "QP_Shape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
	constexpr s32 locDebrisLayer = 3;
	constexpr s32 locGroundLayer = 20;

	QP_RigidBody* MakeBoxBody(QP_Shape* aShape, float aX, float aY, float aZ, s32 aMotionKind, float aMass, s32 aLayer)
	{
		QP_RigidBodyInfo info;
		info.myShape = aShape;
		info.myTransform.m[3][0] = aX;
		info.myTransform.m[3][1] = aY;
		info.myTransform.m[3][2] = aZ;
		info.myMotionKind = aMotionKind;
		info.myMass = aMass;
		info.myCollisionLayer = aLayer;
		QP_RigidBody* body = new QP_RigidBody;
		(void)body->CreateHavokBody(info);
		return body;
	}

	void BM_PhysicsDebrisStep(benchmark::State& aState)
	{
		const s32 count = s32(aState.range(0));
		QP_Engine engine(nullptr, false);
		engine.EnableCollisionsBetween(locDebrisLayer, locGroundLayer);
		engine.EnableCollisionsBetween(locDebrisLayer, locDebrisLayer);
		QP_Shape* slab = QP_Shape::CreateBox(700.0f, 5.0f, 700.0f);
		QP_RigidBody* ground = MakeBoxBody(slab, 800.0f, -5.0f, 800.0f, QP_RigidBodyInfo::MOTION_KIND_FIXED, 0.0f, locGroundLayer);
		engine.Insert(ground);
		engine.ApplyCollisionFilter();
		QP_Shape* box = QP_Shape::CreateBox(0.25f, 0.25f, 0.25f);
		std::vector<QP_RigidBody*> debris;
		const s32 side = s32(std::ceil(std::sqrt(float(count))));
		for (s32 i = 0; i < count; ++i)
		{
			const float x = 600.0f + float(i % side) * 0.8f;
			const float z = 600.0f + float(i / side) * 0.8f;
			QP_RigidBody* body = MakeBoxBody(box, x, 0.25f, z, QP_RigidBodyInfo::MOTION_KIND_DYNAMIC, 5.0f, locDebrisLayer);
			engine.Insert(body);
			debris.push_back(body);
		}
		// The contacts with the ground are made before the timing starts.
		for (int i = 0; i < 5; ++i)
			engine.Step(1.0f / 30.0f);
		for (auto _ : aState)
			engine.Step(1.0f / 30.0f);
		aState.counters["bodies"] = benchmark::Counter(double(count) * double(aState.iterations()), benchmark::Counter::kIsRate);
		for (QP_RigidBody* body : debris)
			body->Release();
		ground->Release();
		box->Release();
		slab->Release();
	}
	BENCHMARK(BM_PhysicsDebrisStep)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
}
