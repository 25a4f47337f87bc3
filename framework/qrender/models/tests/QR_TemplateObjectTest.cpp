// Model files and templates on the recording renderer, with the fixtures of
// tools/fixtures/make_models.py (written by the model writer).
#include "QR_Light.h"
#include "QR_Mesh.h"
#include "QR_ModelMathUtil.h"
#include "QR_ModelSupport.h"
#include "QR_SplinePath.h"
#include "QR_Surface.h"
#include "QR_ModelTestSupport.h"
#include "QR_TemplateObject.h"
#include "QR_VertexFormat.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
	class QR_TemplateObjectTest : public QR_ModelFixture
	{
	};

	// The bones of the template whose mesh is the given one.
	std::vector<u32> BonesOfMesh(const QR_TemplateObject* aTemplate, const QR_Mesh* aMesh)
	{
		// Indices come out in ascending order; a mesh that no bone uses gives an empty list.
		std::vector<u32> bones;
		for (u32 b = 0; b < aTemplate->myBoneCount; ++b)
			if (aTemplate->myBones[b].myMesh == aMesh)
				bones.push_back(b);
		return bones;
	}
}

TEST_F(QR_TemplateObjectTest, DamagedFilesFailCleanlyWithTheirErrorCode)
{
	s32 checked = 0;
	for (const QR_ModelManifestRecord& record : Manifest())
	{
		if (record.myKind != "bad")
			continue;
		SCOPED_TRACE(record.myName + ": " + record.myDetail);
		// Cleared for each file, so a code left by the previous one cannot satisfy the check
		// below.
		QR_Error::SetQRenderError2(0, 0, "");
		QR_TemplateObject* loaded = QR_TemplateObject::GetTemplate(FixturePath(record.myName).c_str(), QR_LOADFLAG_ALL);
		EXPECT_EQ(loaded, nullptr);
		// A file that loads by mistake is released again, so the counts checked for the files
		// after it still start from zero.
		if (loaded)
			QR_TemplateObject::Release(loaded);
		EXPECT_EQ(QR_TemplateObject::GetTemplateCount(), 0);
		EXPECT_EQ(QR_Mesh::GetMeshCount(), myMeshCountAtStart);
		// Damage reports 34 unless the file is one of the two named here, whose faults have codes
		// of their own.
		s32 expected = 34;
		if (record.myName == "version8.qrb")
			expected = 8;
		else if (record.myName == "noshader.qrb")
			expected = 25;
		EXPECT_EQ(QR_Error::GetLastError(), expected);
		++checked;
	}
	// An empty or unreadable manifest would otherwise let the loop pass without testing anything.
	EXPECT_GT(checked, 10);
}

TEST_F(QR_TemplateObjectTest, MissingFileRecordsError7AndNot34)
{
	EXPECT_EQ(QR_TemplateObject::GetTemplate(FixturePath("no_such_model.qrb").c_str(), QR_LOADFLAG_ALL), nullptr);
	// The path fails before there is any content to judge, so the code differs from the one for
	// damaged contents.
	EXPECT_EQ(QR_Error::GetLastError(), 7);
}

TEST_F(QR_TemplateObjectTest, GoodFilesReadWithTheirBonesMeshesAndBlobs)
{
	struct Case
	{
		const char* myName;
		u32 myBones; // after splits
		u32 myVertices; // of bone 0's mesh (0: none)
		u32 myBlobs;
	} cases[] = {
		{"crate.qrb", 1, 24, 0},
		{"crate_v9.qrb", 1, 24, 0},
		{"biggroup.qrb", 1, 24, 0},
		{"masked30flag.qrb", 31, 0, 1},
	};
	// A vertex count of 0 in the table skips the mesh checks: bone 0 of the masked figure carries
	// none, and its group mesh hangs on the bones after it.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		QR_TemplateObject* loaded = QR_TemplateObject::GetTemplate(FixturePath(c.myName).c_str(), QR_LOADFLAG_ALL);
		ASSERT_NE(loaded, nullptr);
		EXPECT_EQ(loaded->myBoneCount, c.myBones);
		EXPECT_EQ(loaded->myBlobs.Count(), s32(c.myBlobs));
		const QR_Mesh* mesh = loaded->myBones[0].myMesh;
		if (c.myVertices)
		{
			ASSERT_NE(mesh, nullptr);
			EXPECT_EQ(mesh->myVertexCount, c.myVertices);
			// Twelve triangles over 24 vertices, which fits a box with four vertices and two
			// triangles a side: 6 * 4 = 24 and 6 * 2 * 3 = 36.
			EXPECT_EQ(mesh->myIndexCount, 36u);
			EXPECT_EQ(mesh->myVertexSize, u32(QR_GetVertexSize(mesh->myVertexFormat)));
			// Asserted rather than expected, because the next line reads level 0.
			ASSERT_EQ(mesh->myLodCount, 1u);
			EXPECT_EQ(mesh->myLods[0].myIndexCount, 36u);
		}
		QR_TemplateObject::Release(loaded);
	}
}

TEST_F(QR_TemplateObjectTest, CacheSharesOnePathAndReadsAgainAfterTheLastRelease)
{
	const std::string path = FixturePath("crate.qrb");
	// Only the slashes change here, the letters keep their case. Case is covered by the two
	// CreateEmpty calls further down.
	std::string shouting = path;
	for (char& c : shouting)
		c = c == '/' ? '\\' : c;
	QR_TemplateObject* first = QR_TemplateObject::GetTemplate(path.c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(first, nullptr);
	QR_TemplateObject* second = QR_TemplateObject::GetTemplate(shouting.c_str(), QR_LOADFLAG_ALL);
	EXPECT_EQ(second, first);
	// Both requests gave the same object, each with a reference of its own, so two releases are
	// due.
	EXPECT_EQ(first->myRefCount.load(), 2);
	QR_TemplateObject::Release(second);
	// FindCached adds no reference: after this call a single Release still empties the cache.
	EXPECT_EQ(QR_TemplateObject::FindCached(path.c_str()), first);
	QR_TemplateObject::Release(first);
	EXPECT_EQ(QR_TemplateObject::FindCached(path.c_str()), nullptr);
	EXPECT_EQ(QR_TemplateObject::GetTemplateCount(), 0);
	QR_TemplateObject* again = QR_TemplateObject::GetTemplate(path.c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(again, nullptr);
	// A count of 1 shows a new start after the last release, with nothing carried over from the
	// earlier template.
	EXPECT_EQ(again->myRefCount.load(), 1);
	QR_TemplateObject::Release(again);

	QR_TemplateObject* empty = QR_TemplateObject::CreateEmpty("Procedural\\Mask");
	ASSERT_NE(empty, nullptr);
	EXPECT_TRUE(empty->myLitFlag);
	// The name is taken while the first template lives, and the comparison ignores case.
	EXPECT_EQ(QR_TemplateObject::CreateEmpty("procedural\\mask"), nullptr);
	// A template made empty is not handed out by the file cache, even under its exact name and
	// while it is alive.
	EXPECT_EQ(QR_TemplateObject::FindCached("Procedural\\Mask"), nullptr);
	QR_TemplateObject::Release(empty);
}

// The lookup adds its reference under the lock that the last release holds
// while it takes the template out of the cache: a lookup never revives a
// template that is being destroyed.
TEST_F(QR_TemplateObjectTest, ConcurrentRequestsAndReleasesNeverReviveADyingTemplate)
{
	const std::string path = FixturePath("crate.qrb");
	// The threads only count their failures; the check is made once, after all of them have
	// joined.
	std::atomic<s32> failures{0};
	std::vector<std::thread> threads;
	for (s32 t = 0; t < 4; ++t)
		threads.emplace_back([&]() {
			// Four threads with 40 rounds make 160 load and release pairs on one path, so the
			// count often has the chance to fall to zero while another thread is asking.
			for (s32 i = 0; i < 40; ++i)
			{
				QR_TemplateObject* loaded = QR_TemplateObject::GetTemplate(path.c_str(), QR_LOADFLAG_ALL);
				// The thread holds a reference of its own, so a count below 1 would mean a
				// template already given up. The bone count shows that it was completely read
				// before it was handed out.
				if (!loaded || loaded->myRefCount.load() < 1 || loaded->myBoneCount != 1)
				{
					++failures;
					continue;
				}
				QR_TemplateObject::Release(loaded);
			}
		});
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(failures.load(), 0);
	// Every successful request was paired with a release, so the last one must have taken the
	// template out of the cache.
	EXPECT_EQ(QR_TemplateObject::FindCached(path.c_str()), nullptr);
}

TEST_F(QR_TemplateObjectTest, ThirtyBoneGroupOnA24BoneShaderSplitsIntoPiecesOfAtMost24Bones)
{
	QR_TemplateObject* loaded = QR_TemplateObject::GetTemplate(FixturePath("figure30.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(loaded, nullptr);
	// Bone 0 and the 30 group bones take indices 0 to 30; the bones of the split pieces are
	// appended from 31 on.
	ASSERT_GT(loaded->myBoneCount, 31u);
	// The original group bones stay as the skeleton with their two motions, but give up their mesh
	// and group, since the pieces now do the drawing.
	for (u32 b = 1; b <= 30; ++b)
	{
		EXPECT_EQ(loaded->myBones[b].myMesh, nullptr) << loaded->myBones[b].myName;
		EXPECT_EQ(loaded->myBones[b].myBoneGroup, -1) << loaded->myBones[b].myName;
		EXPECT_EQ(loaded->myBones[b].myMotionCount, 2u);
	}
	// Bones of one piece share its mesh, so the distinct pointers are the pieces. The order of the
	// set is that of the addresses, and nothing below depends on it.
	std::set<const QR_Mesh*> pieces;
	for (u32 b = 31; b < loaded->myBoneCount; ++b)
		pieces.insert(loaded->myBones[b].myMesh);
	// Thirty bones at no more than 24 a piece need at least two.
	EXPECT_GE(pieces.size(), 2u);
	u32 indices = 0;
	s32 piece = 0;
	for (const QR_Mesh* mesh : pieces)
	{
		ASSERT_NE(mesh, nullptr);
		const std::vector<u32> bones = BonesOfMesh(loaded, mesh);
		EXPECT_LE(bones.size(), 24u);
		indices += mesh->myIndexCount;
		// Every piece bone is a group bone's copy named "%s_%d" with a
		// motion relative to that bone.
		for (u32 b : bones)
		{
			const QR_TemplateBone& bone = loaded->myBones[b];
			// The copy's first motion names the bone it was made from, which must be one of the
			// group's bones 1 to 30.
			const s32 source = bone.myMotions[0].myParentIndex;
			ASSERT_GE(source, 1);
			ASSERT_LE(source, 30);
			const std::string name = loaded->myBones[source].myName;
			// A search backwards from position 0 can only match at the start, so this tests for a
			// prefix.
			EXPECT_EQ(std::string(bone.myName).rfind(name + "_", 0), 0u) << bone.myName;
			EXPECT_EQ(bone.myMesh->myVertexShader, static_cast<QR_VertexShader*>(&mySkinShader));
		}
		// Blend indices name palette positions within the piece.
		const s32 at = QR_GetVertexComponentOffset(mesh->myVertexFormat, QR_VERTEXCOMP_INDICES);
		// Reads the first index byte of each vertex. An index at or past the piece's bone count
		// would point outside its palette, for example one left over from the 30-bone numbering.
		for (u32 v = 0; v < mesh->myVertexCount; ++v)
			EXPECT_LT(mesh->myVertexData[v * mesh->myVertexSize + u32(at)], bones.size());
		for (u32 i = 0; i < mesh->myIndexCount; ++i)
			EXPECT_LT(mesh->myIndexData[i], mesh->myVertexCount);
		++piece;
	}
	// The file's group has 720 indices, or 240 triangles. A lost triangle would lower the sum over
	// the pieces and one stored twice would raise it.
	EXPECT_EQ(indices, 30u * 24u) << "every triangle lands in one piece";
	// Consecutive bones of one piece continue their group.
	for (u32 b = 32; b < loaded->myBoneCount; ++b)
	{
		const bool same = loaded->myBones[b].myBoneGroup == loaded->myBones[b - 1].myBoneGroup;
		EXPECT_EQ((loaded->myBones[b].myFlags & QR_BONEFLAG_GROUP_CONTINUES) != 0, same);
	}
	QR_TemplateObject::Release(loaded);
}

TEST_F(QR_TemplateObjectTest, BoneMasksUsingAtMost20BonesKeepTheGroupWhole)
{
	QR_TemplateObject* loaded =
		QR_TemplateObject::GetTemplate(FixturePath("masked30flag.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(loaded, nullptr);
	// The group has 30 bones, more than the shader's 24, yet no bones were appended, because the
	// masks leave only the first 20 in use.
	EXPECT_EQ(loaded->myBoneCount, 31u);
	const QR_Mesh* mesh = loaded->myBones[1].myMesh;
	ASSERT_NE(mesh, nullptr);
	ASSERT_NE(mesh->myBoneMasks, nullptr);
	EXPECT_EQ(mesh->myBoneMaskLength, 30u);
	// Entries 19 and 20 stand on either side of the limit: the twentieth bone is used, the one
	// after it is not.
	EXPECT_EQ(mesh->myBoneMasks[0][19], 1);
	EXPECT_EQ(mesh->myBoneMasks[0][20], 0);
	// The first bone of a group does not carry the flag; the bones after it do.
	EXPECT_EQ(loaded->myBones[1].myFlags & QR_BONEFLAG_GROUP_CONTINUES, 0u);
	EXPECT_NE(loaded->myBones[2].myFlags & QR_BONEFLAG_GROUP_CONTINUES, 0u);
	QR_TemplateObject::Release(loaded);

	// Without the template flag the masks are not applied and the group splits.
	loaded = QR_TemplateObject::GetTemplate(FixturePath("masked30.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(loaded, nullptr);
	EXPECT_GT(loaded->myBoneCount, 31u);
	QR_TemplateObject::Release(loaded);
}

TEST_F(QR_TemplateObjectTest, RestPosesAddOneUnskinnedBonePerGroupOnce)
{
	QR_TemplateObject* loaded =
		QR_TemplateObject::GetTemplate(FixturePath("masked30flag.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(loaded, nullptr);
	ASSERT_EQ(loaded->myBoneCount, 31u);
	ASSERT_TRUE(QR_TemplateObject::CreateRestPoses(loaded));
	// The rest pose is appended at the end, so the indices of the existing bones stay valid.
	ASSERT_EQ(loaded->myBoneCount, 32u);
	const QR_TemplateBone& rest = loaded->myBones[31];
	EXPECT_STREQ(rest.myName, "b01_restpose_1_30");
	EXPECT_EQ(rest.myBoneGroup, -1);
	EXPECT_NE(rest.myFlags & QR_BONEFLAG_REST_POSE, 0u);
	ASSERT_NE(rest.myMesh, nullptr);
	// It gets a mesh of its own, so the skinned one keeps its data for normal drawing.
	EXPECT_NE(rest.myMesh, loaded->myBones[1].myMesh);
	EXPECT_EQ(rest.myMesh->myKey.myCompressionMode, 0u);
	EXPECT_STREQ(rest.myMesh->myName, "fixture_masked30b_restpose");
	// No motion has a parent, so the rest pose does not follow any bone of the skeleton.
	for (u32 m = 0; m < rest.myMotionCount; ++m)
		EXPECT_EQ(rest.myMotions[m].myParentIndex, -1);
	EXPECT_NE(loaded->myFlags & QR_TEMPLATEFLAG_REST_POSES, 0u);
	// The template flag records that the work is done: a second call succeeds and appends nothing.
	ASSERT_TRUE(QR_TemplateObject::CreateRestPoses(loaded));
	EXPECT_EQ(loaded->myBoneCount, 32u);
	QR_TemplateObject::Release(loaded);

	// A template without bone groups has no rest poses to make.
	loaded = QR_TemplateObject::GetTemplate(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(loaded, nullptr);
	// False here means that there was nothing to make, and the template is left as it was.
	EXPECT_FALSE(QR_TemplateObject::CreateRestPoses(loaded));
	EXPECT_EQ(loaded->myBoneCount, 1u);
	QR_TemplateObject::Release(loaded);
}

TEST_F(QR_TemplateObjectTest, BoneLodMaskBitsFillOneByteArrayPerLevel)
{
	// One mesh serves all the cases, so each accepted case must replace the masks of the one
	// before it.
	QR_Mesh* mesh = QR_Mesh::Create("bonelod_bits");
	ASSERT_NE(mesh, nullptr);
	mesh->myLodCount = 3;
	mesh->myLods = new QR_MeshLod[3];
	// In the text, E gives the number of levels, C the number of bones, and one number a bone
	// follows. Bit l of a bone's number is its byte at level l: 5 is binary 101 and gives 1, 0, 1,
	// while 2 gives 0, 1, 0. With the finest level dropped the bits move down by one, so 5 gives
	// 0, 1, 0 and 2 gives 1, 0, 0.
	struct Case
	{
		const char* myText;
		u32 myMeshFlags;
		bool myAcceptedFlag;
		u8 myBone0[3]; // levels 0 to 2
		u8 myBone1[3];
	} cases[] = {
		{"x 0 E 3 C 2 5 2", 0, true, {1, 0, 1}, {0, 1, 0}},
		// The finest level was dropped: bit 0 is skipped.
		{"x 0 E 3 C 2 5 2", QR_MESHFLAG_FINEST_DROPPED, true, {0, 1, 0}, {1, 0, 0}},
		// A missing mask reads as 0.
		{"x 0 E 2 C 2 3", 0, true, {1, 1, 0}, {0, 0, 0}},
		// Four levels for a mesh of three.
		{"x 0 E 4 C 2 15 15", 0, false, {}, {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myText);
		mesh->myFlags = c.myMeshFlags;
		QR_BoneLodMasks masks;
		const bool acceptedFlag = QR_ParseBoneLodMasks(reinterpret_cast<const u8*>(c.myText),
			u32(std::strlen(c.myText)), mesh, masks);
		EXPECT_EQ(acceptedFlag, c.myAcceptedFlag);
		// A refused text is not applied, so there is nothing to compare for it.
		if (!acceptedFlag)
			continue;
		QR_ApplyBoneLodMasks(masks, mesh);
		ASSERT_EQ(mesh->myBoneMaskLength, 2u);
		for (u32 l = 0; l < 3; ++l)
		{
			EXPECT_EQ(mesh->myBoneMasks[l][0], c.myBone0[l]) << "level " << l;
			EXPECT_EQ(mesh->myBoneMasks[l][1], c.myBone1[l]) << "level " << l;
		}
	}
	QR_Mesh::Release(mesh);
}

TEST_F(QR_TemplateObjectTest, LightValuesOutsideZeroToTenBecomeZero)
{
	QR_TemplateObject* loaded =
		QR_TemplateObject::GetTemplate(FixturePath("lightvalues.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(loaded, nullptr);
	ASSERT_EQ(loaded->myLightCount, 5u);
	// Values out of range are not clamped to the nearer end but become 0. The upper end itself is
	// allowed, so 10 stays 10.
	const f32 expected[5] = {0.0f, 0.0f, 0.0f, 10.0f, 5.0f};
	for (u32 l = 0; l < 5; ++l)
	{
		EXPECT_EQ(loaded->myLights[l].myValue, expected[l]) << l;
		EXPECT_EQ(loaded->myLights[l].myLight->myLightMask, 2);
		EXPECT_EQ(loaded->myLights[l].myBoneIndex, 0);
	}
	QR_TemplateObject::Release(loaded);
}

TEST_F(QR_TemplateObjectTest, CountsTheFormatLeavesOpenAreBoundOnlyByTheBytesOfTheFile)
{
	QR_TemplateObject* loaded = QR_TemplateObject::GetTemplate(FixturePath("counts.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(loaded, nullptr);
	ASSERT_EQ(loaded->myVariantCount, 1u);
	// The last entry of each list is checked as well as its count, which shows that the long lists
	// were read to their end and not cut at a fixed size.
	ASSERT_EQ(loaded->myVariants[0].myThresholdCount, 20u);
	EXPECT_FLOAT_EQ(loaded->myVariants[0].myThresholds[19], 0.95f);
	ASSERT_EQ(loaded->myBones[0].myOverrideCount, 70u);
	EXPECT_EQ(loaded->myBones[0].myOverrides[69].myFrameNames, std::vector<std::string>{"frame69"});
	QR_TemplateObject::Release(loaded);
}

TEST_F(QR_TemplateObjectTest, OptionalMeshesOfAClassSwitchedOffBecomeDegenerateTriangles)
{
	// Bones: windows (0x100, two levels), details (0x80), kept windows
	// (0x104), plain.
	struct Case
	{
		bool myWindowsFlag;
		bool myDetailsFlag;
		bool myReplaced[4];
	} const cases[] = {
		{true, true, {false, false, false, false}},
		{false, true, {true, false, false, false}},
		{true, false, {false, true, false, false}},
		{false, false, {true, true, false, false}},
	};
	// Filled by the first case, which has both classes switched on, so it holds the first vertex
	// of the full mesh. That case has to stay first for the later comparisons to mean anything.
	std::vector<u8> firstVertex;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "windows " << c.myWindowsFlag << ", details " << c.myDetailsFlag);
		// The settings are read while the template loads, so they have to be set before the
		// request.
		myRender.mySettings.myRenderWindows = c.myWindowsFlag;
		myRender.mySettings.myRenderDetails = c.myDetailsFlag;
		// Taken after the previous case released its template, so the difference measured below
		// belongs to this load alone.
		const s64 memoryBefore = QR_Mesh::GetMeshMemory();
		QR_TemplateObject* loaded =
			QR_TemplateObject::GetTemplate(FixturePath("optional.qrb").c_str(), QR_LOADFLAG_ALL);
		ASSERT_NE(loaded, nullptr);
		ASSERT_EQ(loaded->myBoneCount, 4u);
		s64 bytes = 0;
		for (u32 b = 0; b < 4; ++b)
		{
			SCOPED_TRACE(loaded->myBones[b].myName);
			QR_Mesh* mesh = loaded->myBones[b].myMesh;
			ASSERT_NE(mesh, nullptr);
			const u8* vertices = QR_Mesh::GetVertexData(mesh);
			ASSERT_NE(vertices, nullptr);
			// Adds the vertex bytes and two bytes an index, from the counts the mesh has now. A
			// full mesh gives 24 vertex sizes plus 72 bytes, a replaced one-level mesh three
			// vertex sizes plus 6.
			bytes += s64(mesh->myVertexCount) * mesh->myVertexSize + 2 * s64(mesh->myIndexCount);
			if (b == 0 && firstVertex.empty())
				firstVertex.assign(vertices, vertices + mesh->myVertexSize);
			// The third bone has the window bit as well, but its extra bit 0x4 keeps it in all
			// four cases.
			EXPECT_EQ(mesh->myReplacedFlag, c.myReplaced[b]);
			if (!c.myReplaced[b])
			{
				EXPECT_EQ(mesh->myVertexCount, 24u);
				EXPECT_EQ(mesh->myIndexCount, 36u);
				continue;
			}
			// Three copies of vertex 0 and three zero indices a level.
			const u32 levels = b == 0 ? 2u : 1u;
			ASSERT_EQ(mesh->myLodCount, levels);
			ASSERT_EQ(mesh->myVertexCount, 3 * levels);
			ASSERT_EQ(mesh->myIndexCount, 3 * levels);
			for (u32 v = 0; v < mesh->myVertexCount; ++v)
				EXPECT_EQ(std::memcmp(vertices + v * mesh->myVertexSize, vertices, mesh->myVertexSize), 0) << v;
			if (b == 0)
			{
				// The copies must come from the mesh's own first vertex; being equal to each other
				// would not prove that.
				EXPECT_EQ(std::memcmp(vertices, firstVertex.data(), firstVertex.size()), 0);
			}
			for (u32 i = 0; i < mesh->myIndexCount; ++i)
				EXPECT_EQ(mesh->myIndexData[i], 0) << i;
			for (u32 l = 0; l < levels; ++l)
			{
				// The levels lie one behind the other: level 0 starts at vertex and index 0, level
				// 1 at 3.
				const QR_MeshLod& lod = mesh->myLods[l];
				EXPECT_EQ(lod.myVertexCount, 3u);
				EXPECT_EQ(lod.myFirstVertex, 3 * l);
				EXPECT_EQ(lod.myIndexCount, 3u);
				EXPECT_EQ(lod.myFirstIndex, 3 * l);
			}
		}
		// The mesh memory counts what the meshes hold after the replacement.
		EXPECT_EQ(QR_Mesh::GetMeshMemory() - memoryBefore, bytes);
		QR_TemplateObject::Release(loaded);
	}
	myRender.mySettings.myRenderWindows = true;
	myRender.mySettings.myRenderDetails = true;
}

TEST_F(QR_TemplateObjectTest, SplitPiecesKeepTheTextureAnimationOfTheGroupsMesh)
{
	QR_TemplateObject* loaded =
		QR_TemplateObject::GetTemplate(FixturePath("figure30anim.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(loaded, nullptr);
	// Bones from 31 on belong to the split pieces, and the set leaves one entry for each piece
	// however many bones share it.
	std::set<QR_Mesh*> pieces;
	for (u32 b = 31; b < loaded->myBoneCount; ++b)
		pieces.insert(loaded->myBones[b].myMesh);
	ASSERT_GE(pieces.size(), 2u);
	std::set<const QR_SplinePath*> paths;
	for (QR_Mesh* piece : pieces)
	{
		ASSERT_NE(piece, nullptr);
		SCOPED_TRACE(piece->myName);
		const QR_SplinePath* path = piece->myLayerData.myPaths[0];
		ASSERT_NE(path, nullptr);
		paths.insert(path);
		// The layer's slide from 0 to 2 over its cycle.
		EXPECT_EQ(path->myNumKeys, 2u);
		f32 values[QR_SplinePath::MAX_CHANNELS] = {};
		// Halfway along a slide from 0 to 2 gives 1, so the copied keys are usable and not just
		// present.
		path->Evaluate(0.5f, values);
		EXPECT_NEAR(values[0], 1.0f, 1e-5f);
	}
	// Each piece owns its copy.
	EXPECT_EQ(paths.size(), pieces.size());
	QR_TemplateObject::Release(loaded);
}

TEST_F(QR_TemplateObjectTest, OffsetMeshVertsMovesRigidMeshesAndTheCentreButNotSkinnedOnes)
{
	QR_TemplateObject* crate = QR_TemplateObject::GetTemplate(FixturePath("crate.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(crate, nullptr);
	QR_Mesh* mesh = crate->myBones[0].myMesh;
	ASSERT_NE(mesh, nullptr);
	const u8* vertices = QR_Mesh::GetVertexData(mesh);
	ASSERT_NE(vertices, nullptr);
	// A copy is needed, since the pointer refers to data that the call below changes.
	const std::vector<u8> before(vertices, vertices + mesh->myVertexCount * mesh->myVertexSize);
	const f32 centre[3] = {crate->myBoundCentre[0], crate->myBoundCentre[1], crate->myBoundCentre[2]};
	EXPECT_TRUE(QR_MathUtil::OffsetMeshVerts(QC_Vector3f(1.0f, -2.0f, 0.5f), crate));
	// The pointer is fetched again, so the test does not rely on the data staying in place.
	vertices = QR_Mesh::GetVertexData(mesh);
	const f32 offset[3] = {1.0f, -2.0f, 0.5f};
	for (u32 v = 0; v < mesh->myVertexCount; ++v)
	{
		// The position is the first 12 bytes of a vertex. It is copied out because a byte buffer
		// promises no alignment for floats.
		f32 was[3], now[3];
		std::memcpy(was, before.data() + v * mesh->myVertexSize, sizeof(was));
		std::memcpy(now, vertices + v * mesh->myVertexSize, sizeof(now));
		for (s32 c = 0; c < 3; ++c)
			EXPECT_FLOAT_EQ(now[c], was[c] + offset[c]) << v;
		// The rest of the vertex stays.
		EXPECT_EQ(std::memcmp(before.data() + v * mesh->myVertexSize + 12, vertices + v * mesh->myVertexSize + 12,
					  mesh->myVertexSize - 12),
			0);
	}
	// The centre has to move by the same offset, or the bounds would no longer enclose the moved
	// mesh.
	for (s32 c = 0; c < 3; ++c)
		EXPECT_FLOAT_EQ(crate->myBoundCentre[c], centre[c] + offset[c]);
	QR_TemplateObject::Release(crate);

	// A skinned group mesh (shared by four bones) is refused once, with its
	// error line naming the operation. The capture restarts the logger: the
	// fixture's listener leaves it first.
	QC_Debug::RemoveDebugListener(&myLogLines);
	LogCapture log(LogCapture::ERROR_TABLE, LogCapture::FRAMED_ERRORS);
	QR_TemplateObject* figure = QR_TemplateObject::GetTemplate(FixturePath("figure4.qrb").c_str(), QR_LOADFLAG_ALL);
	ASSERT_NE(figure, nullptr);
	QR_Mesh* skinned = figure->myBones[1].myMesh;
	ASSERT_NE(skinned, nullptr);
	const u8* skinnedVertices = QR_Mesh::GetVertexData(skinned);
	const std::vector<u8> skinnedBefore(skinnedVertices, skinnedVertices + skinned->myVertexCount * skinned->myVertexSize);
	// Refusing a skinned mesh is not a failure of the call: it returns true, and only the log line
	// and the untouched vertices show it.
	EXPECT_TRUE(QR_MathUtil::OffsetMeshVerts(QC_Vector3f(1.0f, 0.0f, 0.0f), figure));
	EXPECT_EQ(log.CountContaining("OffsetMeshVerts(): Error TECHTEAM: OffsetMeshVerts in skinned mesh, will not offset."), 1)
		<< log.Joined();
	// All bytes are compared, so a partly moved mesh would be noticed too.
	EXPECT_EQ(std::memcmp(QR_Mesh::GetVertexData(skinned), skinnedBefore.data(), skinnedBefore.size()), 0);
	QR_TemplateObject::Release(figure);
}
