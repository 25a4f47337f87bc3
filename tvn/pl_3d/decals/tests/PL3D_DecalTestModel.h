// Models made in code for the decal tests: each bone carries a mesh of
// flat squares (one list per level of detail), shown or not in "STND" and
// in "HUR1", rigid or skinned (one blend weight and the palette byte), on
// bones at the origin so that bone and world spaces agree. Alpha 0 keeps
// the renderer's decal manager from posing the instance again.
#pragma once

#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_VertexFormat.h"

#include <cstring>
#include <string>
#include <vector>

namespace PL3D_DecalTestModels
{
	inline constexpr u32 locDecalStand = QR_MakeAnimationId("STND");
	inline constexpr u32 locDecalHurt = QR_MakeAnimationId("HUR1");

	// A square of edge 2 x aHalf around aCentre facing aFacing (+x, +y or
	// -z by the axis named), two triangles wound so that a shot against the
	// facing hits them.
	struct DecalSquare
	{
		f32 myCentre[3];
		char myFacing; // 'x' faces +x, 'y' faces +y, 'z' faces -z
		f32 myHalf;
	};

	struct DecalBone
	{
		// The squares of each index range (level of detail).
		std::vector<std::vector<DecalSquare>> myLevels;
		bool myShownStandingFlag = true;
		bool myShownHurtFlag = true;
		s32 myGroup = -1;
		bool mySkinnedFlag = false;
		bool myNoVerticesFlag = false;
		bool myNoMeshFlag = false; // the bone shares the previous bone's mesh when skinned
	};

	inline void locDecalCorners(const DecalSquare& aSquare, f32 (&aCornersOut)[4][3])
	{
		// In-plane axes u, v with u x v = the facing.
		f32 u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
		switch (aSquare.myFacing)
		{
		case 'x': u[1] = 1; v[2] = 1; break;
		case 'y': u[2] = 1; v[0] = 1; break;
		default: u[1] = 1; v[0] = 1; break; // (0,1,0) x (1,0,0) = (0,0,-1)
		}
		const f32 s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
		for (s32 c = 0; c < 4; ++c)
			for (s32 a = 0; a < 3; ++a)
				aCornersOut[c][a] = aSquare.myCentre[a] + aSquare.myHalf * (s[c][0] * u[a] + s[c][1] * v[a]);
	}

	// A model instance of its own template, its bones at the origin; alpha
	// 0 keeps the renderer from posing it again.
	class DecalModel
	{
	public:
		explicit DecalModel(const std::vector<DecalBone>& someBones)
		{
			static s32 ourSerial = 0;
			const std::string name = "mesh_decal_test_model_" + std::to_string(++ourSerial);
			myTemplate = QR_TemplateObject::CreateEmpty(name.c_str());
			myTemplate->myBones = new QR_TemplateBone[someBones.size()];
			myTemplate->myBoneCount = u32(someBones.size());
			myInstance = new QR_MainObject();
			QR_TemplateObject::AddRef(myTemplate);
			myInstance->myTemplate = myTemplate;
			myInstance->myBones = new QR_MainObjectBone[someBones.size()];
			myInstance->myBoneCountAtBind = u16(someBones.size());
			myInstance->myColor = 0x00FFFFFFu;
			QR_Mesh* previous = nullptr;
			for (size_t b = 0; b < someBones.size(); ++b)
			{
				const DecalBone& spec = someBones[b];
				QR_TemplateBone& bone = myTemplate->myBones[b];
				bone.myBoneGroup = spec.myGroup;
				bone.myMotions = new QR_TemplateMotion[2];
				bone.myMotionCount = 2;
				bone.myMotions[0].myAnimationId = locDecalStand;
				bone.myMotions[0].myAnimatedFlag = spec.myShownStandingFlag;
				bone.myMotions[1].myAnimationId = locDecalHurt;
				bone.myMotions[1].myAnimatedFlag = spec.myShownHurtFlag;
				QR_Mesh* mesh = spec.myNoMeshFlag ? previous : MakeMesh(name + "_" + std::to_string(b), spec);
				if (!mesh)
					continue;
				QR_Mesh::AddRef(mesh);
				bone.myMesh = mesh;
				QR_Mesh::AddRef(mesh);
				myInstance->myBones[b].myMesh = mesh;
				if (!spec.myNoMeshFlag)
					QR_Mesh::Release(mesh);
				previous = mesh;
			}
		}
		~DecalModel()
		{
			delete myInstance;
			QR_TemplateObject::Release(myTemplate);
		}

		// Every bone plays the motion (0 standing, 1 hurt).
		void SetState(s32 aMotion)
		{
			for (u32 b = 0; b < myTemplate->myBoneCount; ++b)
				myInstance->myBones[b].myAnimation = aMotion;
		}

		QR_MainObject* myInstance = nullptr;
		QR_TemplateObject* myTemplate = nullptr;

	private:
		static QR_Mesh* MakeMesh(const std::string& aName, const DecalBone& aSpec)
		{
			QR_Mesh* mesh = QR_Mesh::Create(aName.c_str());
			mesh->mySurface = new QR_Surface;
			// Skinned: one blend weight and the palette byte after it.
			mesh->myVertexFormat = aSpec.mySkinnedFlag ? (QR_VERTEXFLAG_XYZ | 0x2u | QR_VERTEXFLAG_INDICES) : QR_VERTEXFLAG_XYZ;
			mesh->myVertexSize = aSpec.mySkinnedFlag ? 20u : 12u;
			std::vector<u8> vertices;
			std::vector<u16> indices;
			mesh->myLods = new QR_MeshLod[aSpec.myLevels.size()];
			mesh->myLodCount = u32(aSpec.myLevels.size());
			for (size_t l = 0; l < aSpec.myLevels.size(); ++l)
			{
				mesh->myLods[l].myFirstIndex = u32(indices.size());
				for (const DecalSquare& square : aSpec.myLevels[l])
				{
					f32 corners[4][3];
					locDecalCorners(square, corners);
					const u16 first = u16(vertices.size() / mesh->myVertexSize);
					for (const auto& corner : corners)
					{
						u8 vertex[20] = {};
						std::memcpy(vertex, corner, 12);
						vertices.insert(vertices.end(), vertex, vertex + mesh->myVertexSize);
					}
					for (u16 i : {0, 1, 2, 0, 2, 3})
						indices.push_back(u16(first + i));
				}
				mesh->myLods[l].myIndexCount = u32(indices.size()) - mesh->myLods[l].myFirstIndex;
			}
			mesh->myVertexCount = u32(vertices.size() / mesh->myVertexSize);
			if (!aSpec.myNoVerticesFlag)
			{
				mesh->myVertexData = new u8[vertices.size()];
				std::memcpy(mesh->myVertexData, vertices.data(), vertices.size());
			}
			mesh->myIndexCount = u32(indices.size());
			mesh->myIndexData = new u16[indices.size()];
			std::memcpy(mesh->myIndexData, indices.data(), indices.size() * sizeof(u16));
			return mesh;
		}
	};

}
