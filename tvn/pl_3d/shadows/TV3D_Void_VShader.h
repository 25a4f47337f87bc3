// TV3D_Void_VShader: the vertex shader named "VOID_SHADER". It draws
// nothing: a mesh whose surface uses it is handed, with the key frame of the
// moment, the object's world matrix and the shader's mode, to the 3D world's
// list of void polygons (ourAppend, which the world sets), and the world
// draws that list in a pass of its own.
//
// Key frames (per mesh, in time order): the last one from its key time on,
// else the first whose key time is not below the time; a key frame of kind
// 1 takes one entry of its table, chosen by the frame clock times its frame
// rate, modulo the table's size, the others their own four values.
//
// One process-wide instance, made by the renderer owner's first set-up
// (Create: nothing when it exists) and released with the engine. Main thread.
#pragma once

#include "QR_Render.h"

#include "QC_Types.h"

#include <unordered_map>
#include <vector>

class QR_Mesh;

struct TV3D_VoidKeyFrame
{
	enum : s32
	{
		KIND_TABLE = 1,
	};

	f32 myKeyTime = 0.0f;
	s32 myKind = 0;
	f32 myValues[4] = {};
	const f32 (*myTable)[4] = nullptr; // KIND_TABLE: the entries
	u32 myTableSize = 0;
	f32 myFrameRate = 0.0f;
};

// One mesh the shader handed on.
struct TV3D_VoidPolygonRecord
{
	QR_Mesh* myMesh = nullptr;
	const TV3D_VoidKeyFrame* myKeyFrame = nullptr; // null: the mesh has none
	f32 myMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // rows, the translation last
	s32 myMode = 0;
	f32 myValues[4] = {};
};

class TV3D_Void_VShader : public QR_VertexShader
{
public:
	static inline TV3D_Void_VShader* ourInstance = nullptr;
	// Where the meshes go (the 3D world's void-polygon list); null: dropped.
	typedef void (*AppendFunction)(const TV3D_VoidPolygonRecord& aRecord);
	static inline AppendFunction ourAppend = nullptr;

	// Makes the instance when none exists; false when it cannot be made.
	static bool Create();

	TV3D_Void_VShader();
	~TV3D_Void_VShader() override;

	// A use of the program record (every mesh gets the one record).
	QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) override;
	void ReleaseCompiledShader(QR_VertexShaderEntry* anEntry) override;
	bool Activate(QR_VertexShaderEntry* anEntry) override;
	bool SetConstants(const QR_DrawObjectRecord* anObject) override;
	// Makes the renderer's dynamic buffers large enough for the mesh.
	bool AddMesh(QR_Mesh* aMesh) override;
	// Hands the mesh on at the renderer's time instead of drawing it.
	bool DrawMesh(QR_Mesh* aMesh, f32 aDistance, u32 aRandom) override;
	void GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3]) override;

	// The mode handed on with every mesh; true.
	bool SetMode(s32 aMode)
	{
		myMode = aMode;
		return true;
	}
	s32 GetMode() const { return myMode; }
	// The program record's uses and its id (from a process-wide counter).
	s32 GetUseCount() const { return myUses; }
	u32 GetProgramId() const { return myProgramId; }
	void SetMeshKeyFrames(QR_Mesh* aMesh, std::vector<TV3D_VoidKeyFrame> someKeyFrames);
	// The record of aMesh at key time aTime and frame clock aFrameClock
	// (seconds), with the current object's world matrix, handed to ourAppend.
	void Queue(QR_Mesh* aMesh, f32 aTime, f32 aFrameClock);

private:
	QR_VertexShaderEntry* myEntry = nullptr; // the program record (owned)
	s32 myUses = 0;
	u32 myProgramId = 0;
	s32 myMode = 0;
	std::unordered_map<QR_Mesh*, std::vector<TV3D_VoidKeyFrame>> myKeyFrames;
};
