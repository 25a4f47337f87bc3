// The tracks' tests: a model to drive (a bare model instance moved by its
// matrix) and a recording renderer that keeps the vertices of each strip it
// is asked to draw, with its stride and the current view's near plane; and
// a fixture of the harbor's data whose render files name the track surfaces.
#pragma once

#include "TV3D_UnitTracks.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoMapFixture.h"
#include "QR_MainObject.h"
#include "QR_RecordingRender.h"
#include "QR_View.h"

#include <cstring>
#include <vector>

class TV3D_TrackTestRender : public QR_RecordingRender
{
public:
	TV3D_TrackTestRender()
	{
		(void)ReserveDynamicIndexBuffer(DYNAMIC_INDEX_COUNT);
		(void)ReserveDynamicVertexBuffer(DYNAMIC_VERTEX_BYTES);
		QR_Render::ourRenderer = this;
	}
	~TV3D_TrackTestRender() override { QR_Render::ourRenderer = nullptr; }

	void DrawIndexedVertexBuffer(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer, s32 aType,
		s32 aVertexCount, s32 aPrimitiveCount) override
	{
		QR_RecordingRender::DrawIndexedVertexBuffer(aStreams, anIndexBuffer, aType, aVertexCount, aPrimitiveCount);
		const auto* buffer = static_cast<const QR_RecordingVertexBuffer*>(aStreams[0]);
		const auto* first = reinterpret_cast<const f32*>(buffer->myData.data());
		myDraws.emplace_back(first, first + size_t(aVertexCount) * size_t(myDynamicVertexBuffer->myStride) / 4);
		myStrides.push_back(myDynamicVertexBuffer->myStride);
		myNearPlanes.push_back(QR_View::ourCurrentView ? QR_View::ourCurrentView->myCamera.myNearPlane : 0.0f);
	}

	// Per draw, the floats of its vertices.
	std::vector<std::vector<f32>> myDraws;
	std::vector<s32> myStrides;
	// The current view's near plane at each draw.
	std::vector<f32> myNearPlanes;
};

// A model whose position the test sets.
struct TV3D_TrackTestModel
{
	TV3D_TrackTestModel() { Place(0.0f, 0.0f); }
	void Place(f32 anX, f32 aZ)
	{
		myModel.myMatrix.m[3][0] = anX;
		myModel.myMatrix.m[3][1] = 0.0f;
		myModel.myMatrix.m[3][2] = aZ;
	}
	QR_MainObject myModel;
};

// The harbor's data with TV3D_UnitTracks::ourRenderFiles set from it.
class TV3D_TrackDataTest : public DemoMap
{
protected:
	void SetUp() override
	{
		DemoMap::SetUp();
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		ASSERT_NE(directory, nullptr);
		TV3D_UnitTracks::ourRenderFiles = Ice::GetMember(directory->GetDataRoot(), "myRenderFiles", Ice::FAIL_SILENT);
		ASSERT_NE(TV3D_UnitTracks::ourRenderFiles, nullptr);
	}
	void TearDown() override
	{
		TV3D_UnitTracks::ourRenderFiles = nullptr;
		TV3D_UnitTracks::FreeTerrainTypes();
		QR_View::ourCurrentView = nullptr;
		DemoMap::TearDown();
	}
};
