// The billboards' image choice by the camera's heading, and the billboards
// built on the processor (render mode 6).
#include "TV3D_SpeedTree.h"

#include "CSpeedTreeRT.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeShaderText.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// A batch: 4096 vertices of 28 bytes (114,688 bytes) and 6144 indices.
	constexpr s32 locBatchVertices = 4096;
	// A quad takes four vertices and six indices, so 4096 / 4 = 6144 / 6 = 1024 quads fill both
	// limits together, and the highest index, 4095, fits in a u16.
	constexpr s32 locBatchIndices = 6144;
}

// Both outputs get a value on each path: first neutral ones (1, 0, 1 and the full 0 to 1
// rectangle), then the heading's choice or the kit's rectangle where there is one to read. The
// fourth sector register carries the top view flag alone.
void TV3D_SpeedTree::FillBillboardSectorRegisters(const TV3D_SpeedTreeObject& aFirst, f32 (&aSectorOut)[4],
	f32 (&aTopRectOut)[4]) const
{
	aSectorOut[0] = 1.0f;
	aSectorOut[1] = 0.0f;
	aSectorOut[2] = 1.0f;
	aSectorOut[3] = myTopViewFlag ? 1.0f : 0.0f;
	const QR_View* view = QR_View::ourCurrentView;
	if (myHighQualityShadersFlag && !myTopViewFlag && view)
	{
		// The heading as the kit's images are laid out: the bearing of the
		// camera seen from the tree (against the view direction).
		const QC_Matrix44& camera = view->myCamera.myWorldMatrix;
		// Both components are negated to turn the view direction around. The result runs from -180
		// to 180 degrees: a camera looking along +x gives atan2(-1, 0), so -90.
		const f32 heading = std::atan2(-camera.m[2][0], -camera.m[2][2]) * 57.2957795f;
		f32 start = 0.0f, weight = 1.0f;
		GetBillboardSectorBlend(heading, start, weight);
		aSectorOut[0] = 0.125f;
		aSectorOut[1] = start;
		aSectorOut[2] = std::clamp(weight, 0.0f, 1.0f);
	}
	aTopRectOut[0] = aTopRectOut[1] = 0.0f;
	aTopRectOut[2] = aTopRectOut[3] = 1.0f;
	if (CSpeedTreeRT* kit = aFirst.GetKitTree())
	{
		CSpeedTreeRT::Geometry geometry;
		kit->GetGeometry(geometry, CSpeedTreeRT::GEOMETRY_BILLBOARDS);
		// Entries 0, 1 and 4, 5 are the first and third u, v pairs, taken as two opposite corners
		// of the rectangle.
		aTopRectOut[0] = geometry.myBillboard.myTopTexCoords[0];
		aTopRectOut[1] = geometry.myBillboard.myTopTexCoords[1];
		aTopRectOut[2] = geometry.myBillboard.myTopTexCoords[4];
		aTopRectOut[3] = geometry.myBillboard.myTopTexCoords[5];
	}
}

// The pointers are cleared even when no renderer is left to release the buffers. Clearing the
// tried flag lets the next RenderProcessorBillboards create the shader and buffers anew.
void TV3D_SpeedTree::ReleaseProcessorBillboards()
{
	if (QR_Render* renderer = QR_Render::ourRenderer)
	{
		if (myProcessorBillboardVertices)
			renderer->ReleaseVertexBuffer(myProcessorBillboardVertices);
		if (myProcessorBillboardIndices)
			renderer->ReleaseIndexBuffer(myProcessorBillboardIndices);
	}
	myProcessorBillboardVertices = nullptr;
	myProcessorBillboardIndices = nullptr;
	delete myProcessorBillboardShader;
	myProcessorBillboardShader = nullptr;
	myProcessorBillboardsTriedFlag = false;
}

// Returns the number of batches drawn, which is 0 when the shader or a buffer is missing or no
// tree in view yields corners. The quads are gathered in memory and copied to the buffers one full
// batch at a time.
s32 TV3D_SpeedTree::RenderProcessorBillboards(TV3D_SpeedTreeForest& aForest)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !QR_View::ourCurrentView)
		return 0;
	if (!myProcessorBillboardsTriedFlag)
	{
		// Set before the attempt, so a failed creation is neither repeated nor logged again on
		// later calls until ReleaseProcessorBillboards has run.
		myProcessorBillboardsTriedFlag = true;
		QR_CustomShader* shader = QR_CustomShader::Create();
		if (shader
			&& shader->Init("speedtree_processor_billboards", TV3D_SpeedTreeShaderText::ProcessorBillboards().c_str(),
				TV3D_SpeedTreeShaderText::ProcessorBillboardLayout(), 12, true))
			myProcessorBillboardShader = shader;
		else
		{
			delete shader;
			QC_ERROR("TECHTEAM: TV3D_SpeedTree: the tree shader speedtree_processor_billboards could not be made");
		}
		myProcessorBillboardVertices =
			renderer->CreateVertexBuffer(s32(sizeof(TV3D_SpeedTreeObject::BillboardVertex)), locBatchVertices, false, nullptr, nullptr);
		myProcessorBillboardIndices = renderer->CreateIndexBuffer(locBatchIndices, false, nullptr, nullptr);
	}
	if (!myProcessorBillboardShader || !myProcessorBillboardVertices || !myProcessorBillboardIndices)
		return 0;
	// 1.
	f32 registers[12][4];
	FillCommonRegisters(registers);
	QR_SurfaceInstance* surface = mySurfaces[SURFACE_BILLBOARDS];
	if (surface)
		renderer->SetObjectConstants(surface, 0xFFFFFFFFu, QI_Time::ourCurrentTime.load(), -1);
	myProcessorBillboardShader->Activate();
	myProcessorBillboardShader->SetConstants(0, 12, &registers[0][0]);
	// 2. - 4. The quads of the trees in view, a batch at a time.
	std::vector<TV3D_SpeedTreeObject::BillboardVertex> vertices;
	std::vector<u16> indices;
	vertices.reserve(locBatchVertices);
	indices.reserve(locBatchIndices);
	s32 draws = 0;
	// Sends the gathered quads as one draw. Both arrays are emptied after a failed lock too: that
	// batch is lost, but the next one starts at vertex 0 with indices that match it.
	auto draw = [&]() {
		if (vertices.empty())
			return;
		void* pointer = nullptr;
		u16* out = nullptr;
		const s32 count = s32(vertices.size());
		if (!renderer->LockVertexBuffer(myProcessorBillboardVertices, &pointer, 0, count, false) || !pointer)
		{
			QC_LOG("Failed to lock vertex buffer in TV3D_SpeedTree::RenderProcessorBillboards");
			vertices.clear();
			indices.clear();
			return;
		}
		std::memcpy(pointer, vertices.data(), vertices.size() * sizeof(vertices[0]));
		renderer->UnlockVertexBuffer(myProcessorBillboardVertices);
		if (!renderer->LockIndexBuffer(myProcessorBillboardIndices, &out, 0, s32(indices.size())) || !out)
		{
			QC_LOG("Failed to lock index buffer in TV3D_SpeedTree::RenderProcessorBillboards");
			vertices.clear();
			indices.clear();
			return;
		}
		std::copy(indices.begin(), indices.end(), out);
		renderer->UnlockIndexBuffer(myProcessorBillboardIndices);
		QR_VertexBuffer* streams[2] = {myProcessorBillboardVertices, nullptr};
		renderer->DrawIndexedVertexBufferRange(streams, myProcessorBillboardIndices, QR_PRIM_TRIANGLE_LIST, 0, count, 0,
			s32(indices.size()) / 3);
		++draws;
		vertices.clear();
		indices.clear();
	};
	// The trees and their states are separate arrays, so the shorter one bounds the walk.
	const s32 count = std::min(aForest.GetTreeCount(), aForest.myTreeStates.Count());
	for (s32 i = 0; i < count; ++i)
	{
		const TV3D_SpeedTreeObject* tree = aForest.GetTree(i);
		if (!tree || !tree->GetTemplate() || !(aForest.myTreeStates[i] & TV3D_SpeedTreeForest::STATE_IN_VIEW)
			|| (tree->myFlags & TV3D_SpeedTreeObject::FLAG_NO_BILLBOARDS))
			continue;
		TV3D_SpeedTreeObject::BillboardVertex corners[4];
		if (!tree->GetBillboardCorners(*tree->GetTemplate(), corners, false))
			continue;
		// The flush comes before the quad is added, so the arrays never outgrow the buffers. The
		// base must be read after it, because draw() takes the vertex count back to 0.
		if (s32(vertices.size()) + 4 > locBatchVertices || s32(indices.size()) + 6 > locBatchIndices)
			draw();
		const u16 base = u16(vertices.size());
		vertices.insert(vertices.end(), corners, corners + 4);
		// The two triangles share the diagonal from corner 0 to corner 2: base 20 gives 20, 21, 22
		// and 20, 22, 23.
		for (u16 k : {u16(0), u16(1), u16(2), u16(0), u16(2), u16(3)})
			indices.push_back(u16(base + k));
	}
	// Sends the last, partly filled batch while the shader is still active.
	draw();
	myProcessorBillboardShader->Deactivate();
	return draws;
}

// The flag has to hold through all three calls. Its old value is put back rather than false, so a
// caller already in a secondary view keeps its state.
void TV3D_SpeedTree::RenderSecondaryView()
{
	const bool secondaryFlag = mySecondaryViewFlag;
	mySecondaryViewFlag = true;
	Update();
	UpdateVisibility();
	RenderPasses();
	mySecondaryViewFlag = secondaryFlag;
}
