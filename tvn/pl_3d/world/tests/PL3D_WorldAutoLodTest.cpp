// The automatic level of detail of a new instance: the object's size (the
// farthest mesh reach, or the cube root of the meshes' box volume), each
// mesh's size, the category's scale and percents, the large props' cap and
// the meshes that never fade, and a template computed once.
#include "PL3D_World.h"
#include "PL3D_WorldLod.h"

#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_TemplateObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// One mesh of a test model: its radius, flags, level count and, when
	// measured, a box of the given extents (its coarsest level's vertices).
	struct AutoLodMesh
	{
		f32 myRadius;
		u32 myFlags;
		s32 myLevels;
		f32 myExtents[3]; // all 0: no vertices kept
	};

	// A template of the meshes (one bone each) and an instance of it at the
	// origin with every bone's centre there; released by the destructor.
	class AutoLodModel
	{
	public:
		AutoLodModel(const std::vector<AutoLodMesh>& someMeshes, f32 aDefaultSize)
		{
			static s32 ourSerial = 0;
			const std::string name = "autolod_test_model_" + std::to_string(++ourSerial);
			myTemplate = QR_TemplateObject::CreateEmpty(name.c_str());
			myTemplate->myDefaultSize = aDefaultSize;
			myTemplate->myBones = new QR_TemplateBone[someMeshes.size()];
			myTemplate->myBoneCount = u32(someMeshes.size());
			myInstance = new QR_MainObject();
			QR_TemplateObject::AddRef(myTemplate);
			myInstance->myTemplate = myTemplate;
			myInstance->myBones = new QR_MainObjectBone[someMeshes.size()];
			myInstance->myBoneCountAtBind = u16(someMeshes.size());
			for (size_t b = 0; b < someMeshes.size(); ++b)
			{
				const AutoLodMesh& m = someMeshes[b];
				QR_Mesh* mesh = QR_Mesh::Create((name + "_" + std::to_string(b)).c_str());
				mesh->myRadius = m.myRadius;
				mesh->myFlags = m.myFlags;
				mesh->myLods = new QR_MeshLod[size_t(m.myLevels)];
				mesh->myLodCount = u32(m.myLevels);
				if (m.myExtents[0] > 0.0f || m.myExtents[1] > 0.0f || m.myExtents[2] > 0.0f)
				{
					// The eight corners, all in the coarsest level.
					mesh->myVertexSize = 12;
					mesh->myVertexCount = 8;
					mesh->myVertexData = new u8[8 * 12];
					for (s32 c = 0; c < 8; ++c)
					{
						const f32 corner[3] = {(c & 1) ? m.myExtents[0] : 0.0f, (c & 2) ? m.myExtents[1] : 0.0f,
							(c & 4) ? m.myExtents[2] : 0.0f};
						std::memcpy(mesh->myVertexData + c * 12, corner, 12);
					}
					mesh->myLods[m.myLevels - 1].myVertexCount = 8;
				}
				myTemplate->myBones[b].myMesh = mesh;
				QR_Mesh::AddRef(mesh);
				myInstance->myBones[b].myMesh = mesh;
			}
		}
		~AutoLodModel()
		{
			delete myInstance;
			QR_TemplateObject::Release(myTemplate);
		}

		// Switch distances (not squared) of mesh b, and its fade distance.
		std::vector<f32> Switches(u32 aBone) const
		{
			std::vector<f32> distances;
			const QR_Mesh* mesh = myTemplate->myBones[aBone].myMesh;
			for (u32 l = 0; l < mesh->myLodCount; ++l)
				distances.push_back(std::sqrt(mesh->myLods[l].myDistance));
			return distances;
		}
		f32 Fade(u32 aBone) const { return myTemplate->myBones[aBone].myDrawDistanceLimit; }

		QR_TemplateObject* myTemplate = nullptr;
		QR_MainObject* myInstance = nullptr;
	};

	class PL3D_WorldAutoLodTest : public ::testing::Test
	{
	protected:
		void SetUp() override { mySaved = PL3D_AutolodSettings::ourSettings; }
		void TearDown() override
		{
			PL3D_AutolodSettings::ourSettings = mySaved;
			PL3D_AutolodSettings::ourRecalculateLodFlag = false;
		}
		PL3D_AutolodSettings mySaved;
	};
}

// The categories' distances with the defaults, sizes by reach (no volume):
// a large prop of 20 (S x m = 1400) capped at 600 and never fading, a small
// prop of 10 (0.56 x 60 x 10 = 336, fading at 600 x sqrt(1.4)), a detail mesh
// of a large prop (its detail scale x the object factor), a unit's mesh that
// never fades, a map model's plain and detail meshes, an add-on of size
// factor 3 (S 4: 0.56 x 12).
TEST_F(PL3D_WorldAutoLodTest, CategoriesGiveTheirSwitchAndFadeDistances)
{
	PL3D_AutolodSettings::ourSettings.myUseVolume = false;
	PL3D_AutolodSettings::ourSettings.myObjectLodDistanceFactor = 2.0f;
	const f32 never = 1.0e15f;
	struct Case
	{
		s32 myKind;
		f32 mySizeFactor;
		AutoLodMesh myMesh;
		std::vector<f32> mySwitches;
		f32 myFade; // not squared, or never
	};
	const Case cases[] = {
		{PL3D_World::AUTOLOD_PROP, 1.0f, {20.0f, 0, 4, {}}, {98.0f, 350.0f, 600.0f, 600.0f}, never},
		{PL3D_World::AUTOLOD_PROP, 1.0f, {10.0f, 0, 1, {}}, {336.0f}, 600.0f * std::sqrt(1.4f)},
		// 0.56 x (7 x 2) x 20 = 156.8; a detail mesh fades.
		{PL3D_World::AUTOLOD_PROP, 1.0f, {20.0f, 0x80, 1, {}}, {156.8f}, 280.0f * std::sqrt(1.4f)},
		// 0.56 x 140 x 5 = 392.
		{PL3D_World::AUTOLOD_UNIT, 1.0f, {5.0f, 0x1000, 1, {}}, {392.0f}, never},
		{PL3D_World::AUTOLOD_UNIT, 1.0f, {5.0f, 0, 1, {}}, {392.0f}, 700.0f * std::sqrt(1.4f)},
		{PL3D_World::AUTOLOD_MAP_MODEL, 1.0f, {5.0f, 0, 1, {}}, {392.0f}, never},
		// 0.56 x (15 x 2) x 5 = 84.
		{PL3D_World::AUTOLOD_MAP_MODEL, 1.0f, {5.0f, 0x80, 1, {}}, {84.0f}, 150.0f * std::sqrt(1.4f)},
		{PL3D_World::AUTOLOD_ADDON_PROP, 3.0f, {50.0f, 0, 1, {}}, {0.56f * 12.0f}, 12.0f * std::sqrt(1.4f)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "kind " << c.myKind << " radius " << c.myMesh.myRadius << " flags " << c.myMesh.myFlags);
		AutoLodModel model({c.myMesh}, 1.0f);
		PL3D_World::ApplyAutoLod(model.myTemplate, model.myInstance, 30.0f, c.myKind, c.mySizeFactor);
		EXPECT_TRUE(model.myTemplate->myFlags & QR_TEMPLATEFLAG_LOD_COMPUTED);
		const std::vector<f32> switches = model.Switches(0);
		ASSERT_EQ(switches.size(), c.mySwitches.size());
		for (size_t k = 0; k < switches.size(); ++k)
			EXPECT_NEAR(switches[k], c.mySwitches[k], 0.01f) << "level " << k;
		if (c.myFade == never)
			EXPECT_EQ(model.Fade(0), never);
		else
			EXPECT_NEAR(std::sqrt(model.Fade(0)), c.myFade, 0.01f);
	}
}

// With the volume: the object's size is the cube root of the meshes' box, a
// mesh's the cube root of its own; a flat model and one whose meshes keep no
// vertices take the template's default size.
TEST_F(PL3D_WorldAutoLodTest, VolumeSizesTheObjectAndItsMeshes)
{
	struct Case
	{
		std::vector<AutoLodMesh> myMeshes;
		f32 mySize;
		f32 myFirstSwitch; // the first mesh's one level: 0.56 x S x m
	};
	const Case cases[] = {
		// A 2 x 2 x 2 box: s = 2, m = 2, a small prop (S 60).
		{{{9.0f, 0, 1, {2.0f, 2.0f, 2.0f}}}, 2.0f, 0.56f * 60.0f * 2.0f},
		// Two meshes side by side: the box 4 x 1 x 2 gives s = 2, each mesh its own.
		{{{9.0f, 0, 1, {2.0f, 1.0f, 2.0f}}, {9.0f, 0, 1, {4.0f, 1.0f, 1.0f}}}, 2.0f, 0.56f * 60.0f * std::cbrt(4.0f)},
		// Flat: the default size 7; the mesh measures 0 and takes its radius.
		{{{9.0f, 0, 1, {3.0f, 0.0f, 3.0f}}}, 7.0f, 0.56f * 60.0f * 9.0f},
		// No vertices kept: the default size; the mesh its radius.
		{{{9.0f, 0, 1, {}}}, 7.0f, 0.56f * 60.0f * 9.0f},
		// A mesh that keeps the object's size (0x200).
		{{{9.0f, 0x200, 1, {2.0f, 2.0f, 2.0f}}}, 2.0f, 0.56f * 60.0f * 2.0f},
	};
	for (size_t k = 0; k < std::size(cases); ++k)
	{
		SCOPED_TRACE(testing::Message() << "case " << k);
		AutoLodModel model(cases[k].myMeshes, 7.0f);
		PL3D_World::ApplyAutoLod(model.myTemplate, model.myInstance, 30.0f, PL3D_World::AUTOLOD_PROP, 1.0f);
		EXPECT_NEAR(model.myTemplate->myComputedSize, cases[k].mySize, 0.001f);
		EXPECT_NEAR(model.Switches(0)[0], cases[k].myFirstSwitch, 0.01f);
	}
}

// A computed template keeps its distances for later instances until
// "Autolod.RecalculateLod" is set; a template with its own distances is left
// to itself.
TEST_F(PL3D_WorldAutoLodTest, AComputedTemplateIsComputedAgainOnlyWhenAsked)
{
	PL3D_AutolodSettings::ourSettings.myUseVolume = false;
	AutoLodModel model({{10.0f, 0, 1, {}}}, 1.0f);
	PL3D_World::ApplyAutoLod(model.myTemplate, model.myInstance, 30.0f, PL3D_World::AUTOLOD_PROP, 1.0f);
	EXPECT_NEAR(model.Switches(0)[0], 336.0f, 0.01f);
	PL3D_AutolodSettings::ourSettings.myPropsSmallScale = 30.0f;
	PL3D_World::ApplyAutoLod(model.myTemplate, model.myInstance, 30.0f, PL3D_World::AUTOLOD_PROP, 1.0f);
	EXPECT_NEAR(model.Switches(0)[0], 336.0f, 0.01f);
	PL3D_AutolodSettings::ourRecalculateLodFlag = true;
	PL3D_World::ApplyAutoLod(model.myTemplate, model.myInstance, 30.0f, PL3D_World::AUTOLOD_PROP, 1.0f);
	EXPECT_NEAR(model.Switches(0)[0], 168.0f, 0.01f);

	AutoLodModel own({{10.0f, 0, 1, {}}}, 1.0f);
	own.myTemplate->myFlags |= QR_TEMPLATEFLAG_OWN_LOD_DISTANCES;
	own.myTemplate->myBones[0].myMesh->myLods[0].myDistance = 123.0f;
	PL3D_World::ApplyInstanceAutoLod(own.myInstance, 30.0f, PL3D_World::AUTOLOD_PROP, 1.0f);
	EXPECT_EQ(own.myTemplate->myBones[0].myMesh->myLods[0].myDistance, 123.0f);
	EXPECT_FALSE(own.myTemplate->myFlags & QR_TEMPLATEFLAG_LOD_COMPUTED);
}
