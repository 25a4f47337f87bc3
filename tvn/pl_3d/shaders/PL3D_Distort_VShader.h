// PL3D_Distort_VShader: the vertex shader named "DISTORT". Meshes whose
// surfaces use it are not drawn where the scene meets them: drawing one
// queues it, with the animated texture offsets of the moment, on the
// renderer-wide distortion list that the late distortion pass draws and the
// frame start empties (PL3D_DistortionList).
//
// One process-wide instance (ourInstance), made by the world renderer set-up
// when none exists and deleted at shutdown; it lives in the renderer's
// vertex-shader registry under "DISTORT" with the define "PELRANE_DISTORT".
//
// The heat haze draws the list the same way wherever it runs (the world's
// distortion pass and the briefing room): the listed meshes where they
// stand, with the heat-haze surface sampling the copy of the finished
// picture ("pl_3dview") at each vertex's place in it (PL3D_DistortionList's
// CreateHeatHazeSurface and Draw).
// Main thread (drawing) only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QR_Render.h"

#include <unordered_map>
#include <vector>

class QR_Mesh;
class QR_RenderStates;
class QR_SurfaceInstance;

// One keyframe segment of a distortion mesh, in time order.
struct PL3D_DistortSegment
{
	enum : s32
	{
		KIND_ANIMATED = 1,
	};

	f32 myKeyTime = 0.0f;
	s32 myKind = 0;
	f32 myOffsets[4] = {}; // texture offset and scale
	const f32 (*myFrames)[4] = nullptr; // animated: a table of frames of four floats
	u32 myFrameCount = 0;
	f32 myFrameRate = 0.0f;
};

// A mesh instance as the distortion queue sees it: the mesh and its
// keyframe segments.
struct PL3D_DistortMeshInstance
{
	QR_Mesh* myMesh = nullptr;
	const PL3D_DistortSegment* mySegments = nullptr;
	s32 mySegmentCount = 0;
};

// One entry of the distortion list.
struct PL3D_DistortItem
{
	QR_Mesh* myMesh;
	const PL3D_DistortSegment* mySegment;
	f32 myViewProjection[16];
	f32 myDistortion; // the value the shader's parameter points to (0 without)
	f32 myRendererValue;
	f32 myOffsets[4];
	// Where the mesh stands in the world (the heat haze copies the screen
	// rectangle around it) and its whole world matrix (rows; the translation
	// is the last row), which the distortion pass draws it with.
	f32 myWorldPosition[3];
	f32 myWorldMatrix[16];
};

// The renderer-wide distortion list: empty at the start of every frame.
struct PL3D_DistortionList
{
	static QC_GrowingArray<PL3D_DistortItem>& Items();
	// The frame start.
	static void Clear() { (void)Items().SetSize(0); }
	// The renderer value each item carries (set by the distortion pass).
	static inline f32 ourRendererValue = 0.0f;
	// The renderer-wide distortion switch; null: no switch, always on.
	static inline const bool* ourEnabledFlag = nullptr;
	// The renderer-wide current distortion shader (its make-current).
	static inline class PL3D_Distort_VShader* ourCurrentShader = nullptr;

	// A new instance of "surfaces/game/postfx_heathaze.sur" that samples the
	// picture's copy "pl_3dview" in its first slot (owned by the caller);
	// null, logged, when it cannot be made.
	static QR_SurfaceInstance* CreateHeatHazeSurface();
	// Draws the listed meshes where they stand in the world through the
	// default vertex shader, after aStates (null: the states as they are),
	// with aSurface (null: the current surface), each vertex carrying its
	// place in the copy. The list is left as it is.
	static void Draw(QR_SurfaceInstance* aSurface, const QR_RenderStates* aStates);
};

class PL3D_Distort_VShader : public QR_VertexShader
{
public:
	static inline PL3D_Distort_VShader* ourInstance = nullptr;

	PL3D_Distort_VShader();
	~PL3D_Distort_VShader() override;

	QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) override;
	void ReleaseCompiledShader(QR_VertexShaderEntry* anEntry) override;
	// Makes this the renderer-wide current distortion shader.
	bool Activate(QR_VertexShaderEntry* anEntry) override;
	bool SetConstants(const QR_DrawObjectRecord* anObject) override;
	// Makes the renderer's dynamic buffers large enough for the mesh.
	bool AddMesh(QR_Mesh* aMesh) override;
	// Queues the mesh (with the segments given to SetMeshSegments) at the
	// renderer's time and frame clock instead of drawing it.
	bool DrawMesh(QR_Mesh* aMesh, f32 aDistance, u32 aRandom) override;
	void GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3]) override;

	// Stores the pointer to the distortion value; true.
	bool SetParameter(const f32* aValue)
	{
		myDistortion = aValue;
		return true;
	}
	// Queues aMesh on the distortion list for segment time aTime and frame
	// clock aFrameClock (seconds).
	void Queue(const PL3D_DistortMeshInstance& aMesh, f32 aTime, f32 aFrameClock);
	// The keyframe segments of a mesh (its model's texture keys).
	void SetMeshSegments(QR_Mesh* aMesh, std::vector<PL3D_DistortSegment> someSegments);

private:
	const f32* myDistortion = nullptr;
	std::unordered_map<QR_Mesh*, std::vector<PL3D_DistortSegment>> mySegments;
	QR_VertexShaderEntry* myEntry = nullptr; // the one entry every mesh gets (owned)
};
