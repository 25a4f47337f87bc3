#include "PL3D_Distort_VShader.h"
#include "PL3D_WorldSpaceVertices.h"

#include "QC_Debug.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_Mesh.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_VertexFormat.h"
#include "QR_View.h"

#include <cstring>

namespace
{
	// One vertex of a drawn distortion: its place in the world, white, and
	// where it lies in the copy (0 to 1 across and down).
	struct locDistortVertex
	{
		f32 myPosition[3];
		u32 myColor;
		f32 myCopyUV[2];
	};
	static_assert(sizeof(locDistortVertex) == 24, "the world-space vertex of the default shader");

	const char* const locHeatHazeSurface = "surfaces/game/postfx_heathaze.sur";
}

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

QR_SurfaceInstance* PL3D_DistortionList::CreateHeatHazeSurface()
{
	// The surface samples the copy in its first slot.
	QR_TextureOverride copy;
	copy.myFrameNames.push_back("pl_3dview");
	copy.myFrameCount = 1;
	QR_SurfaceInstance* surface = QR_Surface::GetSurfaceInstance(locHeatHazeSurface, 1, &copy);
	if (!surface)
		QC_ERROR("TECHTEAM: heat haze surface %s could not be made", locHeatHazeSurface);
	return surface;
}

void PL3D_DistortionList::Draw(QR_SurfaceInstance* aSurface, const QR_RenderStates* aStates)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	if (aStates)
		(void)renderer->SetRenderStates(*aStates, -1);
	// The meshes are drawn where they stand, in world space, through the
	// default vertex shader; the heat-haze surface samples the copy at each
	// vertex's place in it, displaced.
	QR_VertexShaderEntry* entry = PL3D_BeginWorldSpaceVertices();
	if (aSurface)
		renderer->SetObjectConstants(aSurface, 0xFFFFFFFFu, QR_Render::ourRendererTime, -1);
	for (const PL3D_DistortItem& item : Items())
	{
		QR_Mesh* mesh = item.myMesh;
		const u8* source = mesh ? QR_Mesh::GetVertexData(mesh) : nullptr;
		if (!source || !mesh->myIndexData || mesh->myVertexCount == 0 || mesh->myIndexCount < 3
			|| mesh->myVertexSize < 12 || !(mesh->myVertexFormat & QR_VERTEXFLAG_XYZ))
			continue;
		void* vertexPointer = nullptr;
		u16* indices = nullptr;
		s32 baseVertex = 0;
		if (!renderer->DrawWithBaseIndex(s32(sizeof(locDistortVertex)), &vertexPointer, s32(mesh->myVertexCount),
				&indices, s32(mesh->myIndexCount), &baseVertex))
			break;
		const f32* world = item.myWorldMatrix;
		const f32* viewProjection = item.myViewProjection;
		locDistortVertex* vertices = static_cast<locDistortVertex*>(vertexPointer);
		for (u32 v = 0; v < mesh->myVertexCount; ++v)
		{
			f32 local[3];
			std::memcpy(local, source + size_t(v) * mesh->myVertexSize, sizeof(local));
			locDistortVertex& out = vertices[v];
			for (s32 c = 0; c < 3; ++c)
				out.myPosition[c] = local[0] * world[c] + local[1] * world[4 + c] + local[2] * world[8 + c] + world[12 + c];
			out.myColor = 0xFFFFFFFFu;
			f32 clip[4];
			for (s32 c = 0; c < 4; ++c)
				clip[c] = out.myPosition[0] * viewProjection[c] + out.myPosition[1] * viewProjection[4 + c]
					+ out.myPosition[2] * viewProjection[8 + c] + viewProjection[12 + c];
			const f32 w = clip[3] > 1.0e-4f ? clip[3] : 1.0e-4f;
			out.myCopyUV[0] = (clip[0] / w + 1.0f) * 0.5f;
			out.myCopyUV[1] = 0.5f - (clip[1] / w) * 0.5f;
		}
		for (u32 i = 0; i < mesh->myIndexCount; ++i)
		{
			const u32 index = mesh->myIndexData[i] < mesh->myVertexCount ? mesh->myIndexData[i] : 0;
			indices[i] = u16(u32(baseVertex) + index);
		}
		renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, s32(mesh->myVertexCount), s32(mesh->myIndexCount) / 3);
	}
	PL3D_EndWorldSpaceVertices(entry);
}
