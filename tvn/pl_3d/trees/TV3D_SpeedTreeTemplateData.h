// TV3D_SpeedTreeTemplateData: what the placed trees of one tree type share:
// the computed model's bounds, the LOD transition tables, the kit geometry
// record, the leaf cluster table, and the static device buffers of branches
// and fronds (52-byte vertices), leaves (56-byte vertices) and billboards
// (32-byte vertices, one chunk of buffers per 16,383 objects so that 16-bit
// indices never wrap). Made by the type's source object
// (TV3D_SpeedTreeObject::Load), shared by its instances, destroyed with the
// source object.
//
// The static buffers are made with a restore callback that only marks the
// template dirty; a draw refills a dirty template first
// (RefreshStaticGPUBuffers). Lock failures are logged with the buffer kind
// and the function.
//
// The leaf cluster table is uploaded as n + 1 vertex registers after the
// leaves' seven fixed ones: a table whose registers would pass the 256 a
// vertex shader has is refused (FitsVertexRegisters).
//
// Main thread; the device work under the renderer's device lock.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

#include "CSpeedTreeRT.h"

class QR_IndexBuffer;
class QR_SurfaceInstance;
class QR_Texture;
class QR_VertexBuffer;
struct TV3D_SpeedTreeShadowBatch;
class TV3D_SpeedTreeForest;
class TV3D_SpeedTreeObject;

class TV3D_SpeedTreeTemplateData
{
public:
	enum : s32
	{
		BRANCH_VERTEX_SIZE = 52,
		LEAF_VERTEX_SIZE = 56,
		BILLBOARD_VERTEX_SIZE = 32,
		MAX_LEAF_LODS = 4,
		// Objects whose four billboard vertices one 16-bit chunk holds.
		MAX_BILLBOARDS_PER_CHUNK = 16383,
		VERTEX_REGISTERS = 256,
		// The leaf draw's fixed registers before the cluster table.
		LEAF_TABLE_FIRST_REGISTER = 7,
	};

	// One LOD transition entry, as fractions of the range far - near,
	// compared against 1 - LOD.
	struct LodEntry
	{
		f32 myStart = 0.0f;
		f32 myFadeInEnd = -1.0f;
		f32 myFadeOutStart = -1.0f;
		f32 myEnd = 0.0f;
		f32 myFadeInLength = 0.0f;
		f32 myFadeOutLength = 0.0f;
	};
	struct LeafLod
	{
		s32 myLeafCount = 0;
		s32 myFirstVertex = 0;
		s32 myVertexCount = 0;
		s32 myFirstIndex = 0;
		s32 myIndexCount = 0;
	};
	// The billboards of up to MAX_BILLBOARDS_PER_CHUNK objects.
	struct BillboardChunk
	{
		s32 myObjectCount = 0;
		s32 myWrittenCount = 0; // by the last billboard fill
		QR_VertexBuffer* myVertexBuffer = nullptr;
		QR_IndexBuffer* myIndexBuffer = nullptr;
		QR_VertexBuffer* myColorBuffer = nullptr;
	};

	TV3D_SpeedTreeTemplateData();
	~TV3D_SpeedTreeTemplateData();
	TV3D_SpeedTreeTemplateData(const TV3D_SpeedTreeTemplateData&) = delete;
	TV3D_SpeedTreeTemplateData& operator=(const TV3D_SpeedTreeTemplateData&) = delete;

	// Whether a cluster table of n entries fits the vertex registers.
	static bool FitsVertexRegisters(s32 anEntryCount);

	// Makes every static buffer for the type's objects (called for source
	// objects once all instances exist); true.
	bool CreateGPUBuffers(TV3D_SpeedTreeObject& aSourceObject);
	// Fills every static buffer; false (still dirty) when a branch or frond
	// index buffer cannot be locked.
	static bool RefreshStaticGPUBuffers(TV3D_SpeedTreeTemplateData& aTemplate, CSpeedTreeRT& aKitTree);
	void UpdateBranchesForTreeType(CSpeedTreeRT& aKitTree);
	void UpdateFrondsForTreeType(CSpeedTreeRT& aKitTree);
	void UpdateLeavesForTreeType(CSpeedTreeRT& aKitTree);
	void UpdateBBoardsForTreeType(CSpeedTreeRT& aKitTree);
	void ComputeLeafBox(CSpeedTreeRT& aKitTree);
	void BuildLodTables(f32 aNear, f32 aFar);

	// The leaf levels an object draws: the first (-1: none) and the second
	// (-1: none) with their alphas, already scaled by the fade and the leaf
	// amount.
	struct LeafLods
	{
		s32 myFirst = -1;
		s32 mySecond = -1;
		f32 myFirstAlpha = 1.0f;
		f32 mySecondAlpha = 1.0f;
	};
	LeafLods GetLeafLods(const TV3D_SpeedTreeObject& anObject) const;
	// The branch level an object draws, -1 for none.
	s32 GetBranchLod(const TV3D_SpeedTreeObject& anObject) const;

	// The drawing of one object's part (nothing at LOD 0 or without that
	// geometry; a dirty template is refilled first and draws nothing when
	// that fails). True when a draw call was made.
	bool RenderLeaves(const TV3D_SpeedTreeObject& anObject);
	bool RenderFronds(const TV3D_SpeedTreeObject& anObject);
	bool RenderBranches(const TV3D_SpeedTreeObject& anObject);
	// All billboards of the type in one call.
	bool RenderBillboardsGPUPlaced();
	// The rocked cluster table for this frame's leaf draws.
	void UpdateLeafRockingTable();

	// The restore callbacks of the static geometry (user value: the
	// template).
	static bool RestoreStaticBuffer(void* aTemplate);
	static bool RestoreShadowBuffer(void* aTemplate);

	QC_Str<char> myNames[2];
	TV3D_SpeedTreeForest* myOwnerForest = nullptr;
	s32 myObjectCount = 0;
	f32 myBoundingBox[6] = {};
	f32 myLeafBox[9] = {}; // minimum, maximum, centre
	f32 myCenter[3] = {};
	f32 myRadius = 0.0f;
	f32 myFixedLodNear = 0.0f;
	f32 myFixedLodFar = 0.0f;
	f32 mySize = 0.0f;
	f32 mySizeVariance = 0.0f;
	f32 myWindFactor = 0.0f;
	f32 myLodDistanceScale = 1.0f;
	f32 myLodDistanceScaleInverse = 1.0f;
	f32 myFrondFadeRange = 1.0f;
	f32 myBacklightFactor = 1.0f;
	QC_Str<char> myBranchTexture;
	QC_Str<char> myBillboardTextureNames[6];
	std::unique_ptr<CSpeedTreeRT::Geometry> myGeometry;
	bool myStaticBuffersDirtyFlag = false;
	bool myShadowBuffersDirtyFlag = false;

	QR_VertexBuffer* myBranchVertexBuffer = nullptr;
	QR_IndexBuffer* myBranchIndexBuffer = nullptr;
	s32 myBranchVertexCount = 0;
	s32 myBranchLodCount = 0;
	std::vector<u16> myBranchIndexCounts;

	QR_VertexBuffer* myFrondVertexBuffer = nullptr;
	std::vector<QR_IndexBuffer*> myFrondIndexBuffers;
	s32 myFrondVertexCount = 0;
	s32 myFrondLodCount = 0;
	std::vector<u16> myFrondIndexCounts;

	s32 myLeafLodCount = 0;
	QR_VertexBuffer* myLeafVertexBuffer = nullptr;
	QR_IndexBuffer* myLeafIndexBuffer = nullptr;
	s32 myLeafCount = 0;
	LeafLod myLeafLods[MAX_LEAF_LODS];

	std::vector<LodEntry> myBranchLodTable, myFrondLodTable, myLeafLodTable;

	s32 myBillboardIndexCount = 0;
	s32 myBillboardVertexCount = 0;
	std::vector<BillboardChunk> myBillboardChunks;

	QC_Str<char> myPushOverModel, myBurnModel, myExplodeModel, myBirdModel;
	f32 myBirdDistance = 0.0f, myBirdHeightFraction = 0.0f, myBirdFadeTime = 0.0f;
	QC_Str<char> myShadowTextureName;

	std::vector<f32> myLeafClusterTable; // n entries of 4 floats
	std::vector<f32> myLeafClusterUpload; // n + 1 entries
	s32 myLeafClusterCount = 0;
	f32 myBillboardCorners[16] = {};
	s32 myFirstObjectIndex = -1;
	// The forest's index of the next type's own tree (-1 for the last
	// type): a pass visits every type once.
	s32 myNextTypeIndex = -1;
	u32 myDefaultFlags = 0;
	s32 myBillboardsWritten = 0;
	// Per frame, raised by the forest's visibility walk.
	bool myVisibleThisFrameFlag = false;
	bool myShadowVisibleThisFrameFlag = false;
	bool myLeafTableUploadedFlag = false;

	// Ground shadows (TV3D_SpeedTreeShadows.cpp). The shadow texture (the
	// type's rendered shadow texture, else the dummy) and the surface
	// "surfaces/game/speedtree.sur" with its "ShadowPass"; nothing when the
	// type has one. Without a renderer the texture is not looked up and the
	// surface stays null.
	void CreateShadowSurface();
	void ReleaseShadowSurface();
	// The type's shadowed trees (flag bit 7) from its first object on, in
	// batches of up to 64 trees and 65,535 vertices; false when a batch's
	// buffers could not be made (the batches made so far stay).
	bool BuildShadowBatches();
	bool AddShadowBatch(const std::vector<TV3D_SpeedTreeObject*>& someTrees);
	void UpdateStaticGPUBuffersForShadows();
	// Draws the type's batches; the number of batches drawn.
	s32 RenderShadowsGPUBatched();
	// A tree's shadow alpha: fade x leaf amount x the strength, fading out
	// from a cell distance of 200 to 300; 0 unless in view, 0 when fallen.
	static f32 GroundShadowAlpha(f32 aCellDistance, f32 aStrength, f32 aFade, f32 aLeafAmount, u32 aState);
	std::vector<TV3D_SpeedTreeShadowBatch> myShadowBatches;
	QR_Texture* myShadowTexture = nullptr;
	QR_SurfaceInstance* myShadowSurface = nullptr;
	s32 myShadowPassIndex = -1;
	bool myShadowSurfaceTriedFlag = false;

private:
	void PrivFillStrips(CSpeedTreeRT& aKitTree, bool aFrondsFlag);
	bool PrivRefreshFor(const TV3D_SpeedTreeObject& anObject);
	bool PrivDrawStrips(const TV3D_SpeedTreeObject& anObject, bool aFrondsFlag);
	void PrivReleaseBuffers();
	void PrivReleaseShadowBatches();
};
