// QR_D3DVS_NormalMesh: the generated default vertex shader of meshes
// ("NORMAL_MESH"), shared by the Direct3D 9 and 10 back ends. It keeps a
// cache of compiled programs by QR_VertexShaderKey: meshes with equal keys
// share one entry, and an entry's compiled data holds up to six light
// variants and two special variants of the program. The back ends derive
// from it and from QR_D3DVS_CompiledVertexShaderData and add the device
// objects and compilation.
//
// Constant registers of every variant: c0 (0.5, 2, 1, 0), c1 (1/200, 1/1024,
// fog scale, fog offset), c2 (fog minimum, 1 - fog minimum, fog exponent,
// 1/1200), c3-c6 the projection, from c7 per object the wind block (3, only
// with wind), the light block, the texture-generator block and the bone
// table.
#pragma once

#include "QR_NormalMeshConstants.h"
#include "QR_Render.h"
#include "QR_ShaderText.h"
#include "QR_TextureAnimation.h"
#include "QR_VertexShaderKey.h"

#include <vector>

class QR_D3DVS_NormalMesh;
class QR_MeshBufferGroup;
struct QR_MeshDrawRange;

// One compiled program: the key it was made for and its variants.
class QR_D3DVS_CompiledVertexShaderData
{
public:
	enum : s32
	{
		VARIANT_COUNT = 6,
		SPECIAL_VCOL = -1, // position only, white oD0
		SPECIAL_WSPOSANDWSNORMAL = -2, // world-space position and normal in oT0, oT1
	};

	QR_D3DVS_CompiledVertexShaderData() = default;
	QR_D3DVS_CompiledVertexShaderData(const QR_D3DVS_CompiledVertexShaderData&) = delete;
	QR_D3DVS_CompiledVertexShaderData& operator=(const QR_D3DVS_CompiledVertexShaderData&) = delete;

	// Writes and compiles one variant (back end).
	virtual bool CreateVertexShader(s32 aVariant) = 0;
	virtual ~QR_D3DVS_CompiledVertexShaderData();
	// Releases the device objects of every variant (back end).
	virtual void Unload() = 0;
	// Computes the bases and creates every variant the key needs (back end);
	// false at the first failure.
	virtual bool CreateVariants() = 0;

	// Copies the key in (and its matching copy of the source list) and sets
	// the bone-colour byte.
	void SetKey(const QR_VertexShaderKey& aKey);
	// Whether this record was made for aKey (every field of the key).
	virtual bool Matches(const QR_VertexShaderKey& aKey) const;

	// The constant-register bases of a variant (0..5, -1, -2).
	virtual QR_ShaderRegisterBases ComputeRegisterBases(s32 aVariant) const;
	// The variants the key needs: all six when lit, else variant 0; the
	// special ones under their flags.
	virtual bool HasVariant(s32 aVariant) const;
	// The bases of a variant; null for one the key does not have.
	QR_ShaderRegisterBases* GetVariant(s32 aVariant);

	// The assembly text of one variant (vs_1_1 or vs_2_0 by the settings).
	virtual void WriteAssemblySource(s32 aVariant, QR_ShaderText& aTextOut) const;
	// The HLSL text of one variant (QR_NormalMeshHLSL.cpp).
	virtual void WriteHLSLSource(s32 aVariant, QR_ShaderText& aTextOut) const;

	QR_VertexShaderKey myKey; // with the working source list
	u32 myMatchSourceCount = 0; // the key's source list, unchanged
	u32 myMatchSources[QR_VertexShaderKey::MAX_TEX_SOURCES] = {};
	bool myBoneColorFlag = false; // an output carries boneColor
	void* myDeclaration = nullptr; // back end's
	QR_ShaderRegisterBases myVariants[VARIANT_COUNT];
	QR_ShaderRegisterBases mySpecialVariants[2]; // -1, -2
};

struct QR_VertexShaderEntry
{
	s32 myRefCount = 1;
	QR_D3DVS_CompiledVertexShaderData* myData = nullptr; // owned
	u32 mySerial = 0; // process-wide, from 1
	s32 myIndex = 0; // smallest number no other entry of the shader uses
	u32 myKeyHash = 0; // quick reject only; the stored key decides
};

// One shared buffer group of a generated shader: the meshes' group and the
// shader that packs their vertices (the buffers' fill callbacks get it).
struct QR_D3DVS_MeshGroup
{
	QR_D3DVS_NormalMesh* myShader = nullptr;
	QR_MeshBufferGroup* myGroup = nullptr; // owned
};

class QR_D3DVS_NormalMesh : public QR_VertexShader
{
public:
	QR_D3DVS_NormalMesh();
	~QR_D3DVS_NormalMesh() override;

	// Releases the device objects of every entry and every group's buffers;
	// groups and their meshes stay.
	void Unload() override;
	// Recreates the variants of every entry and the buffers of every
	// non-empty group; false at the first failure.
	[[nodiscard]] bool Reload() override;
	QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) override;
	void ReleaseCompiledShader(QR_VertexShaderEntry* anEntry) override;
	void PrepareKey(const u8* anOutputCodes, QR_VertexShaderKey& aKey) override;
	s32 GetMaxBones(const QR_Mesh* aMesh) override;
	// Picks and binds the variant of the current entry for the object's
	// lights and uploads the constants from myConstantInputs in one call
	// (from c1, c3 or c7: what changed since the last upload), then commits.
	// False without a current entry, for a missing special variant, for bones
	// that do not fit, or when the variant cannot be bound. The lights of
	// myConstantInputs come from the object record's light set; without a
	// record or a light set the item is unlit (the lights a model drawn
	// before left are dropped). The rows of animated texture sets 0 and 1
	// come from the record's texture animation (the identity without one).
	// The wind block's values come from ourWindReference and the record
	// (zeros without one). The caller fills the rest.
	bool SetConstants(const QR_DrawObjectRecord* anObject) override;
	// Puts a prepared mesh into the first group that is empty or holds meshes
	// of its compiled entry and stays below the byte limit with it, else into
	// a new group. The group's buffers are made at its next draw. Refuses
	// (logged) a mesh of more vertices than 16-bit indices address.
	bool AddMesh(QR_Mesh* aMesh) override;
	// Draws the level of detail for aDistance (an alternative by aRandom)
	// from the mesh's group, making its buffers when missing, or without a
	// group through the renderer's dynamic buffers. False when nothing was
	// drawn.
	bool DrawMesh(QR_Mesh* aMesh, f32 aDistance, u32 aRandom) override;
	// From the mesh's packed copy (16-bit positions over the scale in mode
	// 1), else from its vertex data; zeros without either.
	void GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3]) override;
	// Forgets the cached constant state and the current entry (device lock).
	virtual void InvalidateState();
	// A new empty compiled record (back end).
	virtual QR_D3DVS_CompiledVertexShaderData* CreateCompiledData() = 0;
	// Binds one variant of the current record (back end).
	virtual bool SetDeviceShader(s32 aVariant) = 0;
	// Direct3D 10 writes the clip projection into c0; nothing here.
	virtual void CommitConstants();

	// The bone limit of a key: what the constant registers hold after the
	// fixed, wind and source registers.
	static s32 GetMaxBonesForKey(const QR_VertexShaderKey& aKey);
	// The hash a lookup starts from: of the fields the match compares.
	virtual u32 HashKey(const QR_VertexShaderKey& aKey) const;

	// Draws the range of a mesh from its vertex data through the renderer's
	// dynamic buffers, indices rebased to the locked room. False when the
	// mesh has no vertex data or the room cannot be locked.
	static bool DrawFromDynamicBuffers(QR_Render& aRender, const QR_Mesh* aMesh, const QR_MeshDrawRange& aRange);

	// Resource lock while read.
	const std::vector<QR_VertexShaderEntry*>& GetEntries() const { return myEntries; }
	// Device lock while read.
	const std::vector<QR_D3DVS_MeshGroup*>& GetGroups() const { return myGroups; }
	QR_VertexShaderEntry* myCurrentEntry = nullptr;
	// The renderer-wide point of the wind block (keys with the wind flag,
	// 0x20000): every SetConstants of both generated mesh shaders takes it,
	// less the drawn object's translation. The game moves it once a frame
	// (its wandering light); render thread.
	static inline f32 ourWindReference[3] = {0.0f, 0.0f, 0.0f};
	// What the next SetConstants uploads: the view, the renderer and the drawn
	// object, filled by the caller; SetConstants with an object record fills
	// the lights from its light set.
	QR_NormalMeshConstantInputs myConstantInputs;
	// The object record's lights the inputs point at.
	QR_NormalMeshLight myObjectLights[2];
	// The rows of the object record's texture sets 0 and 1 the inputs point at.
	f32 myTextureSetRows[2][4 * QR_TEXTURE_SET_ROWS] = {};
	// For vertices already in world space (particles, decals) drawn with
	// aShader when it is a generated mesh shader: the current view's matrix as
	// the object-to-eye matrix, its projection, its camera and fog, no bones
	// (a model drawn before leaves its own there). Nothing without a current
	// view. SetConstants without an object record then draws them unlit.
	static void UseWorldSpaceInputs(QR_VertexShader* aShader);

protected:
	// For the other generated shaders.
	explicit QR_D3DVS_NormalMesh(const char* aName);
	// The key of a prepared mesh.
	virtual const QR_VertexShaderKey* GetMeshKey(const QR_Mesh* aMesh);
	// Bytes of one packed vertex of the mesh.
	virtual s32 GetPackedVertexSize(const QR_Mesh* aMesh) const;
	// A group holds fewer vertex bytes than this.
	virtual s32 GetGroupByteLimit() const;
	// Packs aCount vertices of the mesh's format into anOut.
	virtual void PackVertices(const QR_Mesh* aMesh, const u8* aVertices, s32 aCount, u8* anOut) const;
	// The layout PackVertices gives the mesh now (QR_GetPackedLayoutWord).
	virtual u32 GetPackedLayout(const QR_Mesh* aMesh) const;

private:
	// The group's packed vertex bytes.
	s32 PrivGroupBytes(const QR_MeshBufferGroup& aGroup) const;
	// Makes and fills the group's index and vertex buffers; on failure
	// neither is left.
	bool PrivCreateGroupBuffers(QR_D3DVS_MeshGroup& aGroup);
	// Writes the mesh's packed vertices to anOut: from its packed copy, packed
	// straight from its vertex data, or packed once into a copy the mesh keeps
	// while its vertex data go.
	bool PrivWriteMeshVertices(QR_Mesh* aMesh, u8* anOut);
	static bool PrivFillIndices(void* aGroup);
	static bool PrivFillVertices(void* aGroup);

	std::vector<QR_VertexShaderEntry*> myEntries; // resource lock
	std::vector<QR_D3DVS_MeshGroup*> myGroups; // device lock
	QR_NormalMeshConstants myConstants;
};
