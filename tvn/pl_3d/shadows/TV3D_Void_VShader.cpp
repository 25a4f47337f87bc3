// The void-polygon vertex shader: meshes handed to the world's list.
#include "TV3D_Void_VShader.h"

#include "QC_Matrix44.h"
#include "QR_Camera.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_Mesh.h"
#include "QR_View.h"

#include <atomic>
#include <cstring>

namespace
{
	// Collects meshes instead of drawing them: a draw call becomes a record of mesh, mode, key
	// frame values and world matrix, passed at once to the ourAppend callback. The constructor
	// registers the object as the shared instance and makes the single program record that every
	// mesh uses. The mode and key frames must be set before the draw, since they are read at that
	// moment, as are the current view and world-view matrix.
	std::atomic<u32> locNextProgramId{1};
}

bool TV3D_Void_VShader::Create()
{
	if (!ourInstance)
		(void)new TV3D_Void_VShader();
	return ourInstance != nullptr;
}

TV3D_Void_VShader::TV3D_Void_VShader() : QR_VertexShader("VOID_SHADER", 0)
{
	myEntry = new QR_VertexShaderEntry();
	myProgramId = locNextProgramId.fetch_add(1);
	ourInstance = this;
}

TV3D_Void_VShader::~TV3D_Void_VShader()
{
	delete myEntry;
	if (ourInstance == this)
		ourInstance = nullptr;
}

QR_VertexShaderEntry* TV3D_Void_VShader::GetCompiledShader(const QR_VertexShaderKey& /*aKey*/)
{
	++myUses;
	++myEntry->myRefCount;
	return myEntry;
}

void TV3D_Void_VShader::ReleaseCompiledShader(QR_VertexShaderEntry* anEntry)
{
	// A foreign entry or a release without a matching use is ignored. The count is not lowered
	// below 1 here, as the record lives until the destructor deletes it.
	if (anEntry != myEntry || myUses <= 0)
		return;
	--myUses;
	if (myEntry->myRefCount > 1)
		--myEntry->myRefCount;
}

bool TV3D_Void_VShader::Activate(QR_VertexShaderEntry* /*anEntry*/)
{
	QR_VertexShader::SetCurrentShader(this);
	return true;
}

bool TV3D_Void_VShader::SetConstants(const QR_DrawObjectRecord* /*anObject*/)
{
	return true;
}

bool TV3D_Void_VShader::AddMesh(QR_Mesh* aMesh)
{
	return QR_Mesh::ReserveDynamicBuffers(aMesh);
}

bool TV3D_Void_VShader::DrawMesh(QR_Mesh* aMesh, f32 /*aDistance*/, u32 /*aRandom*/)
{
	Queue(aMesh, QR_Render::ourRendererTime, QR_Render::ourRendererTime);
	return true;
}

void TV3D_Void_VShader::GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3])
{
	// Zeroed first, so each refusal below leaves the origin. The position is taken from the first
	// 12 bytes of a vertex: index 2 at 32 bytes per vertex reads from offset 64.
	aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
	QR_Mesh* mesh = const_cast<QR_Mesh*>(aMesh);
	const u8* data = mesh ? QR_Mesh::GetVertexData(mesh) : nullptr;
	if (!data || anIndex < 0 || u32(anIndex) >= mesh->myVertexCount || mesh->myVertexSize < 12)
		return;
	std::memcpy(aPositionOut, data + std::size_t(anIndex) * mesh->myVertexSize, 3 * sizeof(f32));
}

void TV3D_Void_VShader::SetMeshKeyFrames(QR_Mesh* aMesh, std::vector<TV3D_VoidKeyFrame> someKeyFrames)
{
	// Replaces the mesh's earlier frames. Records already queued point into the old vector, so
	// they must not be used after this.
	myKeyFrames[aMesh] = std::move(someKeyFrames);
}

void TV3D_Void_VShader::Queue(QR_Mesh* aMesh, f32 aTime, f32 aFrameClock)
{
	if (!aMesh || !ourAppend)
		return;
	TV3D_VoidPolygonRecord record;
	record.myMesh = aMesh;
	record.myMode = myMode;
	const auto found = myKeyFrames.find(aMesh);
	if (found != myKeyFrames.end() && !found->second.empty())
	{
		const std::vector<TV3D_VoidKeyFrame>& frames = found->second;
		const TV3D_VoidKeyFrame* frame = &frames.back();
		// With key times 0, 2 and 5, time 1 takes the frame at 2 and time 7 the one at 5. The
		// search relies on ascending order.
		if (aTime < frame->myKeyTime)
			for (const TV3D_VoidKeyFrame& candidate : frames)
				if (candidate.myKeyTime >= aTime)
				{
					frame = &candidate;
					break;
				}
		record.myKeyFrame = frame;
		if (frame->myKind == TV3D_VoidKeyFrame::KIND_TABLE && frame->myTable && frame->myTableSize > 0)
		{
			const f32 clock = frame->myFrameRate * aFrameClock;
			// At rate 30 and 2.5 seconds the clock is 75; a table of 16 gives entry 11. A clock of
			// zero or less takes entry 0, so the remainder is never negative.
			const u32 entry = clock > 0.0f ? u32(s64(clock) % s64(frame->myTableSize)) : 0u;
			std::memcpy(record.myValues, frame->myTable[entry], sizeof(record.myValues));
		}
		else
			std::memcpy(record.myValues, frame->myValues, sizeof(record.myValues));
	}
	// The object's world matrix: the world-view matrix of the mesh's
	// preparation taken back through the camera's world matrix.
	const QR_View* view = QR_View::ourCurrentView;
	// Without a view or matrix the record keeps its identity matrix. For an unrotated camera at x
	// 4 and an object 6 ahead of it in x, the last row gives 6 + 4 = 10.
	if (const QC_Matrix44* worldView = QR_View::ourCurrentWorldView; view && worldView)
	{
		const QC_Matrix44& camera = view->myCamera.myWorldMatrix;
		for (s32 r = 0; r < 4; ++r)
			for (s32 c = 0; c < 4; ++c)
				record.myMatrix[r * 4 + c] = worldView->m[r][0] * camera.m[0][c] + worldView->m[r][1] * camera.m[1][c]
					+ worldView->m[r][2] * camera.m[2][c] + worldView->m[r][3] * camera.m[3][c];
	}
	// The record is a local, so a receiver that keeps it must copy it.
	ourAppend(record);
}
