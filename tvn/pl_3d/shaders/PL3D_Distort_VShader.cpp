#include "PL3D_Distort_VShader.h"
#include "PL3D_WorldSpaceVertices.h"

#include "QR_D3DVS_NormalMesh.h"
#include "QR_Mesh.h"
#include "QR_View.h"

#include <cstring>

QC_GrowingArray<PL3D_DistortItem>& PL3D_DistortionList::Items()
{
	static QC_GrowingArray<PL3D_DistortItem> items;
	return items;
}

PL3D_Distort_VShader::PL3D_Distort_VShader() : QR_VertexShader("DISTORT", 0)
{
	SetDefineString("PELRANE_DISTORT");
	myEntry = new QR_VertexShaderEntry();
	ourInstance = this;
}

PL3D_Distort_VShader::~PL3D_Distort_VShader()
{
	delete myEntry;
	if (ourInstance == this)
		ourInstance = nullptr;
	if (PL3D_DistortionList::ourCurrentShader == this)
		PL3D_DistortionList::ourCurrentShader = nullptr;
}

QR_VertexShaderEntry* PL3D_Distort_VShader::GetCompiledShader(const QR_VertexShaderKey& /*aKey*/)
{
	// The distortion pass draws the queued meshes with its own programs; the
	// meshes get an entry all the same, since a mesh without one is never
	// prepared for drawing, so never queued.
	++myEntry->myRefCount;
	return myEntry;
}

void PL3D_Distort_VShader::ReleaseCompiledShader(QR_VertexShaderEntry* anEntry)
{
	if (anEntry == myEntry && myEntry->myRefCount > 1)
		--myEntry->myRefCount;
}

bool PL3D_Distort_VShader::Activate(QR_VertexShaderEntry* /*anEntry*/)
{
	PL3D_DistortionList::ourCurrentShader = this;
	return true;
}

bool PL3D_Distort_VShader::SetConstants(const QR_DrawObjectRecord* /*anObject*/)
{
	return true;
}

bool PL3D_Distort_VShader::AddMesh(QR_Mesh* aMesh)
{
	return QR_Mesh::ReserveDynamicBuffers(aMesh);
}

bool PL3D_Distort_VShader::DrawMesh(QR_Mesh* aMesh, f32 /*aDistance*/, u32 /*aRandom*/)
{
	PL3D_DistortMeshInstance instance;
	instance.myMesh = aMesh;
	const auto found = mySegments.find(aMesh);
	if (found != mySegments.end())
	{
		instance.mySegments = found->second.data();
		instance.mySegmentCount = s32(found->second.size());
	}
	Queue(instance, QR_Render::ourRendererTime, QR_Render::ourRendererTime);
	return true;
}

void PL3D_Distort_VShader::GetVertexPosition(const QR_Mesh* /*aMesh*/, s32 /*anIndex*/, f32 aPositionOut[3])
{
	aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
}

void PL3D_Distort_VShader::SetMeshSegments(QR_Mesh* aMesh, std::vector<PL3D_DistortSegment> someSegments)
{
	mySegments[aMesh] = std::move(someSegments);
}

void PL3D_Distort_VShader::Queue(const PL3D_DistortMeshInstance& aMesh, f32 aTime, f32 aFrameClock)
{
	// 1.
	if (!aMesh.mySegments || aMesh.mySegmentCount <= 0)
		return;
	if (PL3D_DistortionList::ourEnabledFlag && !*PL3D_DistortionList::ourEnabledFlag)
		return;
	// 2. The last segment from its key time on; else the first whose key
	// time is not below the time.
	const PL3D_DistortSegment* segment = &aMesh.mySegments[aMesh.mySegmentCount - 1];
	if (aTime < segment->myKeyTime)
	{
		for (s32 i = 0; i < aMesh.mySegmentCount; ++i)
		{
			if (aMesh.mySegments[i].myKeyTime >= aTime)
			{
				segment = &aMesh.mySegments[i];
				break;
			}
		}
	}
	// 3.
	PL3D_DistortItem item;
	std::memset(&item, 0, sizeof(item));
	item.myMesh = aMesh.myMesh;
	item.mySegment = segment;
	if (segment->myKind == PL3D_DistortSegment::KIND_ANIMATED && segment->myFrames && segment->myFrameCount > 0)
	{
		const u32 frame = u32(s64(segment->myFrameRate * aFrameClock)) % segment->myFrameCount;
		std::memcpy(item.myOffsets, segment->myFrames[frame], sizeof(item.myOffsets));
	}
	else
		std::memcpy(item.myOffsets, segment->myOffsets, sizeof(item.myOffsets));
	// 4.
	if (const QR_View* view = QR_View::ourCurrentView)
	{
		std::memcpy(item.myViewProjection, &view->myViewProjection.m[0][0], sizeof(item.myViewProjection));
		// The world-view translation taken back through the camera's rigid
		// world matrix gives the mesh's place in the world.
		if (PL3D_GetCurrentObjectWorldMatrix(item.myWorldMatrix))
			for (s32 i = 0; i < 3; ++i)
				item.myWorldPosition[i] = item.myWorldMatrix[12 + i];
	}
	item.myDistortion = myDistortion ? *myDistortion : 0.0f;
	item.myRendererValue = PL3D_DistortionList::ourRendererValue;
	QC_GrowingArray<PL3D_DistortItem>& items = PL3D_DistortionList::Items();
	if (items.Capacity() == 0)
		(void)items.Init(64, 64);
	(void)items.Add(item); // dropped when the list cannot grow
}
