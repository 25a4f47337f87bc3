// TV3D_ShadowInstance_StandIn: a shadow instance with its template (the
// atmosphere's shadows, subsystem 27, TV3D_ShadowInstance and
// TV3D_ShadowTemplate) until they are built: the fields the world's shadow
// queueing reads, and the template's instance creation from a shadow file,
// which reads no geometry (an instance of an empty template of the kind).
// TV3D_ShadowInstance replaces it.
#pragma once

#include "QC_Matrix44.h"
#include "QC_Types.h"
#include "QF_File.h"

#include <vector>

class QR_MainObject;

class TV3D_ShadowInstance_StandIn
{
public:
	enum : s32
	{
		KIND_BLOB = 1,
		KIND_STENCIL = 2,
	};

	// A template's sub-shadow entry.
	struct Entry
	{
		f32 myDrawDistance = 0.0f;
		f32 myOffset = 0.0f;
	};

	// The simplified silhouette geometry of a stencil shadow, one mesh of
	// its template (the explosion debris emits from its triangles and edges).
	struct Mesh
	{
		struct Edge
		{
			u16 myFaces[2] = {0, 0}; // the two faces that share the edge
			u16 myVertices[2] = {0, 0};
		};
		std::vector<f32> myVertices; // x, y, z per vertex, mesh space
		std::vector<f32> myFaceNormals; // x, y, z per face
		std::vector<u16> myTriangles; // three vertex indices per face
		std::vector<Edge> myEdges;
	};

	struct Template
	{
		s32 myKind = KIND_BLOB;
		s32 mySubShadowCount = 0;
		bool myPerSubShadowFlag = false;
		std::vector<Entry> myEntries; // the first n sub-shadows
		f32 myDrawDistance = 0.0f;
		f32 myOffset = 0.0f;
		const Template* myCompanion = nullptr; // the soft-shadow companion
		std::vector<Mesh> myMeshes;
	};

	const Template* myTemplate = nullptr;
	// The position each sub-shadow follows (that of its model).
	std::vector<const f32*> mySubShadowPositions;
	f32 myLongestReach = 0.0f;
	// Where each mesh of the template is placed (world matrices, row
	// vectors), the byte that keeps debris to the lower set, and the height
	// above which the upper set is used.
	std::vector<QC_Matrix44> myMeshMatrices;
	u8 myLowerSetOnly = 0;
	f32 mySplitHeight = 0.0f;
	bool mySwitchedOffFlag = false;
	s32 myRefreshCount = 0;

	// Refreshes the instance when its stamp differs from its model's: the
	// stand-in only counts the refreshes.
	void RefreshIfStale() { ++myRefreshCount; }

	// The shadow of aKind for aModel from the shadow file aFile
	// (TV3D_ShadowTemplate::CreateInstance); null when the file cannot be
	// found or is empty. The caller owns the instance.
	static TV3D_ShadowInstance_StandIn* CreateInstance(const char* aFile, const QR_MainObject* aModel, s32 aKind)
	{
		(void)aModel;
		u32 size = 0;
		if (!aFile || !QF_File::GetFileInfo(aFile, nullptr, &size) || size == 0)
			return nullptr;
		static const Template ourBlob = [] {
			Template t;
			t.myKind = KIND_BLOB;
			return t;
		}();
		static const Template ourStencil = [] {
			Template t;
			t.myKind = KIND_STENCIL;
			return t;
		}();
		auto* instance = new TV3D_ShadowInstance_StandIn();
		instance->myTemplate = aKind == KIND_STENCIL ? &ourStencil : &ourBlob;
		return instance;
	}
};
