// The grass wind without a device: the texels of its two spot textures
// against the formulas worked in double precision, the sources it keeps
// for the frame (by their distance to the camera, one frame long) and the
// world's wind sources that feed it, joining, switched off and leaving.
#include "PL3D_WindSource.h"
#include "TV3D_GrassWind.h"

#include "QR_MainObject.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
	u32 locWindByte(u32 aTexel, s32 anIndex)
	{
		return (aTexel >> (8 * anIndex)) & 0xFFu;
	}

	// A view whose camera stands at (anX, 50, aZ), current while it lives.
	struct locWindCamera
	{
		locWindCamera(f32 anX, f32 aZ) : myView(nullptr)
		{
			myView.myCamera.myWorldMatrix.m[3][0] = anX;
			myView.myCamera.myWorldMatrix.m[3][1] = 50.0f;
			myView.myCamera.myWorldMatrix.m[3][2] = aZ;
			QR_View::ourCurrentView = &myView;
		}
		~locWindCamera() { QR_View::ourCurrentView = nullptr; }
		QR_View myView;
	};

	class TV3D_GrassWindTest : public ::testing::Test
	{
	protected:
		void SetUp() override { myWind = TV3D_GrassWind::Acquire(); }
		void TearDown() override { TV3D_GrassWind::Release(); }
		TV3D_GrassWind* myWind = nullptr;
	};
}

TEST(TV3D_GrassWindTexels, TheSourceAndRingTexelsFollowTheirFormulas)
{
	struct Case
	{
		s32 myRow, myColumn;
		u32 myBytes[4]; // b0 (lowest) to b3
	};
	auto check = [](const char* aName, s32 aSide, void (*aBuild)(u32*), std::initializer_list<Case> someCases) {
		std::vector<u32> texels(size_t(aSide) * size_t(aSide));
		aBuild(texels.data());
		for (const Case& c : someCases)
			for (s32 b = 0; b < 4; ++b)
				EXPECT_EQ(locWindByte(texels[size_t(c.myRow * aSide + c.myColumn)], b), c.myBytes[b])
					<< aName << " texel (" << c.myRow << ", " << c.myColumn << ") byte " << b;
	};
	// Falloff, row offset, column offset, angle.
	check("source", TV3D_GrassWind::SOURCE_SIZE, &TV3D_GrassWind::BuildSourceTexels,
		{
			{31, 31, {250, 125, 125, 31}}, // the texel nearest the centre
			{32, 32, {250, 128, 128, 159}},
			{0, 0, {0, 127, 127, 31}}, // a corner, outside the disc
			{63, 31, {3, 252, 125, 126}},
			{31, 0, {3, 125, 1, 63}},
			{0, 31, {3, 1, 125, 0}},
			{40, 20, {141, 160, 81, 89}},
		});
	check("ring", TV3D_GrassWind::RING_SIZE, &TV3D_GrassWind::BuildRingTexels,
		{
			{0, 0, {191, 180, 191, 255}},
			{0, 11, {239, 255, 239, 255}}, // b1 reaches 263.9: held at 255
			{5, 17, {235, 255, 235, 255}},
			{127, 127, {183, 173, 183, 255}},
			{64, 3, {166, 157, 166, 255}},
		});
}

TEST_F(TV3D_GrassWindTest, ASourceCountsUpTo280UnitsFromTheCameraAcrossTheGround)
{
	locWindCamera camera(100.0f, 200.0f);
	myWind->AddSource(QC_Vector3f(380.0f, 0.0f, 200.0f)); // exactly 280 along x
	myWind->AddSource(QC_Vector3f(100.0f, 900.0f, 200.0f - 280.0f)); // height does not count
	myWind->AddSource(QC_Vector3f(380.01f, 0.0f, 200.0f));
	myWind->AddSource(QC_Vector3f(100.0f + 200.0f, 0.0f, 200.0f + 200.0f)); // 282.8 on the diagonal
	ASSERT_EQ(myWind->GetSourceCount(), 2);
	EXPECT_EQ(myWind->GetSource(0).x, 380.0f);
	EXPECT_EQ(myWind->GetSource(1).y, 900.0f);
	// More than the list's first room: it grows.
	for (s32 i = 0; i < 40; ++i)
		myWind->AddSource(QC_Vector3f(100.0f, 0.0f, 200.0f));
	EXPECT_EQ(myWind->GetSourceCount(), 42);
}

TEST_F(TV3D_GrassWindTest, SourcesLiveOneFrameEvenWhenNoPassDrawsThem)
{
	locWindCamera camera(0.0f, 0.0f);
	myWind->AddSource(QC_Vector3f(10.0f, 0.0f, 10.0f));
	myWind->AddSource(QC_Vector3f(20.0f, 0.0f, 10.0f));
	ASSERT_EQ(myWind->GetSourceCount(), 2);
	// A frame without a pass (no grass drawn, the water off): the next
	// frame's sources replace them instead of piling up.
	++QR_MainObject::ourRenderFrame;
	myWind->AddSource(QC_Vector3f(30.0f, 0.0f, 10.0f));
	ASSERT_EQ(myWind->GetSourceCount(), 1);
	EXPECT_EQ(myWind->GetSource(0).x, 30.0f);
	// Without a device the pass draws nothing and drops them; once a frame.
	myWind->Render();
	EXPECT_EQ(myWind->GetSourceCount(), 0);
	EXPECT_EQ(myWind->GetPassCount(), 0u);
	// No camera: nothing to centre on, nothing kept.
	QR_View::ourCurrentView = nullptr;
	myWind->AddSource(QC_Vector3f(30.0f, 0.0f, 10.0f));
	EXPECT_EQ(myWind->GetSourceCount(), 0);
}

TEST_F(TV3D_GrassWindTest, WindSourcesAddTheirModelsWhileOnAndLeaveWhenDeleted)
{
	locWindCamera camera(0.0f, 0.0f);
	const s32 before = PL3D_WindSource::GetCount();
	QR_MainObject first;
	first.myMatrix.m[3][0] = 12.0f;
	first.myMatrix.m[3][1] = 30.0f;
	first.myMatrix.m[3][2] = -7.0f;
	QR_MainObject second;
	second.myMatrix.m[3][0] = 40.0f;
	auto* a = new PL3D_WindSource(&first);
	auto* b = new PL3D_WindSource(&second);
	PL3D_WindSource unmodelled(nullptr);
	EXPECT_EQ(PL3D_WindSource::GetCount(), before + 3);

	PL3D_WindSource::AddAllToGrassWind();
	ASSERT_EQ(myWind->GetSourceCount(), 2) << "a source without a model adds nothing";
	EXPECT_EQ(myWind->GetSource(0).x, 12.0f);
	EXPECT_EQ(myWind->GetSource(0).y, 30.0f);
	EXPECT_EQ(myWind->GetSource(0).z, -7.0f);
	EXPECT_EQ(myWind->GetSource(1).x, 40.0f);

	// The next frame: the first is switched off (its model hidden), the
	// second has moved.
	++QR_MainObject::ourRenderFrame;
	a->SetSwitchedOff(true);
	second.myMatrix.m[3][0] = 44.0f;
	PL3D_WindSource::AddAllToGrassWind();
	ASSERT_EQ(myWind->GetSourceCount(), 1);
	EXPECT_EQ(myWind->GetSource(0).x, 44.0f);

	// Deleted, the second leaves the list; the first on again.
	++QR_MainObject::ourRenderFrame;
	delete b;
	a->SetSwitchedOff(false);
	EXPECT_EQ(PL3D_WindSource::GetCount(), before + 2);
	PL3D_WindSource::AddAllToGrassWind();
	ASSERT_EQ(myWind->GetSourceCount(), 1);
	EXPECT_EQ(myWind->GetSource(0).x, 12.0f);
	delete a;
	EXPECT_EQ(PL3D_WindSource::GetCount(), before + 1);
}

TEST(TV3D_GrassWindShared, OneObjectWhileAnyHolderHoldsItAndSourcesGoNowhereWithoutIt)
{
	ASSERT_EQ(TV3D_GrassWind::GetInstance(), nullptr);
	QR_MainObject model;
	PL3D_WindSource source(&model);
	PL3D_WindSource::AddAllToGrassWind(); // no grass, no water: nothing to feed
	TV3D_GrassWind* grass = TV3D_GrassWind::Acquire();
	TV3D_GrassWind* water = TV3D_GrassWind::Acquire();
	EXPECT_EQ(grass, water);
	EXPECT_EQ(grass->GetRefCount(), 2);
	EXPECT_EQ(grass->GetSourceCount(), 0);
	EXPECT_EQ(grass->GetTarget(), nullptr) << "no device, no textures";
	TV3D_GrassWind::Release();
	EXPECT_EQ(TV3D_GrassWind::GetInstance(), grass);
	TV3D_GrassWind::Release();
	EXPECT_EQ(TV3D_GrassWind::GetInstance(), nullptr);
	TV3D_GrassWind::Release(); // one too many: nothing
	EXPECT_EQ(TV3D_GrassWind::GetInstance(), nullptr);
}
