// Meshes: names, references, the table and the list, preparation through the
// vertex shader, release and reload around a device reset, copies, vertex
// read-back and dropping the finest level.
#include "LogCapture.h"
#include "QR_MeshTestSupport.h"
#include "QC_Memory.h"
#include "QR_Surface.h"

#include <string>

namespace
{
	// In the plain format this is the smallest useful mesh: 3 x 32 bytes of vertices and 3 x 2 of
	// indices. Tests that need other counts spell out their own.
	const std::vector<QR_MeshTestPosition> ourTrianglePositions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
	const std::vector<u16> ourTriangleIndices = {0, 1, 2};

	// A model reader that reads a mesh's vertex data back (zeros) or fails.
	std::string ourReadBackCall;
	// Tests switch this to choose between a failed and a successful read.
	bool ourReadBackResultFlag = true;
	bool PrivReadBack(QR_Mesh* aMesh, const char* aFileName, u32 aVersion, u32 aFilePosition)
	{
		// The arguments are kept as one string, so a test can check with a single comparison what
		// the mesh passed on. They are recorded even when the read is to fail.
		ourReadBackCall = std::string(aFileName) + " " + std::to_string(aVersion) + " " + std::to_string(aFilePosition);
		// A failed read returns before it touches the mesh, which stays without vertex data.
		if (!ourReadBackResultFlag)
			return false;
		// The brackets at the end zero the array. The mesh takes it over and frees it on release.
		aMesh->myVertexData = new u8[aMesh->myVertexCount * aMesh->myVertexSize]();
		return true;
	}
}

using QR_MeshLifecycle = QR_MeshFixture;

TEST_F(QR_MeshLifecycle, PreparedMeshesGetEntryAndBuffersLoseThemOnResetAndGetThemBackOnReload)
{
	// The count covers every mesh alive in the process, so the test compares against its value at
	// the start.
	const s32 meshesBefore = QR_Mesh::GetMeshCount();
	QR_Mesh* first = MakeMesh("Lifecycle_First", ourTrianglePositions, ourTriangleIndices);
	QR_Mesh* second = MakeMesh("lifecycle_second", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, {0, 1, 2, 1, 3, 2});
	ASSERT_TRUE(first && second);
	EXPECT_EQ(QR_Mesh::GetMeshCount(), meshesBefore + 2);
	EXPECT_EQ(std::string(first->myName), "lifecycle_first");
	EXPECT_EQ(QR_Mesh::GetMesh("lifecycle_first"), nullptr) << "not in the table before it is prepared";

	// The order of preparation is the order in the group: the first mesh takes vertices 0 to 2 and
	// indices 0 to 2, so the second starts at 3 in both.
	ASSERT_TRUE(QR_Mesh::Prepare(first));
	ASSERT_TRUE(QR_Mesh::Prepare(second));
	EXPECT_NE(first->myCompiledEntry, nullptr);
	EXPECT_EQ(myShader.myEntryReferences, 2);
	EXPECT_EQ(first->myBufferGroup, &myShader.myGroup);
	EXPECT_EQ(second->myBaseVertex, 3u);
	EXPECT_EQ(second->myFirstIndex, 3u);
	// 3 + 4 vertices of 32 bytes. Equal vertex sizes leave no gap between the meshes.
	EXPECT_EQ(myShader.myGroup.myVertexBytes, 7u * 32u);
	EXPECT_NE(myShader.myGroup.myVertexBuffer, nullptr);

	// The lookup ignores case and hands out a reference of its own, hence the count of 2; whoever
	// asks has to release what was found.
	QR_Mesh* found = QR_Mesh::GetMesh("LIFECYCLE_FIRST");
	EXPECT_EQ(found, first);
	EXPECT_EQ(first->myRefCount.load(), 2);
	QR_Mesh::Release(found);

	// Device reset: entries and groups go, the meshes and their table stay.
	QR_Mesh::ReleaseAll();
	EXPECT_EQ(myShader.myEntryReferences, 0);
	EXPECT_EQ(first->myCompiledEntry, nullptr);
	EXPECT_EQ(first->myBufferGroup, nullptr);
	EXPECT_EQ(myShader.myGroup.myMeshes.Count(), 0);
	EXPECT_EQ(myShader.myGroup.myVertexBuffer, nullptr) << "the group's device buffers are released";
	EXPECT_EQ(myRender.myVertexBuffers, nullptr);

	// Emptied so that the lines below come from the reload alone, not from the two calls to
	// Prepare.
	myLog.myLines.clear();
	ASSERT_TRUE(QR_Mesh::ReloadAll());
	EXPECT_EQ(AddMeshLines(), (std::vector<std::string>{"AddMesh MESHTEST lifecycle_second",
								  "AddMesh MESHTEST lifecycle_first"}))
		<< "newest first";
	EXPECT_EQ(myShader.myEntryReferences, 2);
	EXPECT_EQ(first->myBufferGroup, &myShader.myGroup);
	// The reload adds the second mesh first, and its 4 vertices now come before those of the
	// first.
	EXPECT_EQ(first->myBaseVertex, 4u) << "the group is laid out again in its new order";

	// This is the last reference, so the mesh leaves the table and the group and gives back its
	// entry. The group closes the gap, which brings the second mesh to vertex 0.
	QR_Mesh::Release(first);
	EXPECT_EQ(QR_Mesh::GetMesh("lifecycle_first"), nullptr);
	EXPECT_EQ(myShader.myEntryReferences, 1);
	EXPECT_EQ(myShader.myGroup.myMeshes.Count(), 1);
	EXPECT_EQ(second->myBaseVertex, 0u);
	// One reference belongs to the fixture and one to the mesh still alive; it falls to 1 when
	// that mesh goes too.
	EXPECT_EQ(myShader.GetRefCount(), 2);
	QR_Mesh::Release(second);
	EXPECT_EQ(myShader.GetRefCount(), 1);
	EXPECT_EQ(myShader.myEntryReferences, 0);
	EXPECT_EQ(QR_Mesh::GetMeshCount(), meshesBefore);
}

TEST_F(QR_MeshLifecycle, ReloadStopsAtTheFirstMeshThatCannotBePrepared)
{
	QR_Mesh* older = MakeMesh("reload_older", ourTrianglePositions, ourTriangleIndices);
	QR_Mesh* newer = MakeMesh("reload_newer", ourTrianglePositions, ourTriangleIndices);
	ASSERT_TRUE(QR_Mesh::Prepare(older) && QR_Mesh::Prepare(newer));
	// Takes both meshes out of the group but keeps them alive, the state in which a reload finds
	// them.
	QR_Mesh::ReleaseAll();

	// From here on the vertex shader refuses to add a mesh to its group.
	myShader.myAddResultFlag = false;
	myLog.myLines.clear();
	{
		// The capture lives in its own block, so it covers the failing reload and nothing after
		// it.
		LogCapture log;
		EXPECT_FALSE(QR_Mesh::ReloadAll());
		EXPECT_EQ(log.CountContaining("AllocMeshBuffers failed for mesh: reload_newer"), 1) << log.Joined();
		EXPECT_EQ(log.CountContaining("ReloadAll(): ReloadAll failed!"), 1) << log.Joined();
	}
	// One attempt is logged. The newer mesh comes first in the list and fails, so the older one is
	// not tried.
	EXPECT_EQ(AddMeshLines(), (std::vector<std::string>{"AddMesh MESHTEST reload_newer"}));

	// Set back before the clean-up. Both meshes are released without being in a group, which
	// Release has to accept.
	myShader.myAddResultFlag = true;
	QR_Mesh::Release(older);
	QR_Mesh::Release(newer);
	QR_Mesh::ReleaseAll();
}

TEST_F(QR_MeshLifecycle, MissingEntryIsLoggedAndTheMeshStillPreparedFailedBuffersKeepItOutOfTheTable)
{
	QR_Mesh* mesh = MakeMesh("no_entry_mesh", ourTrianglePositions, ourTriangleIndices);
	// Without an entry Prepare logs the failure but carries on: it returns true, leaves the entry
	// null and still puts the mesh into the table.
	myShader.myEntryResultFlag = false;
	{
		LogCapture log;
		EXPECT_TRUE(QR_Mesh::Prepare(mesh));
		EXPECT_EQ(log.CountContaining("TECHTEAM: Couldn't create vshader for mesh: no_entry_mesh"), 1) << log.Joined();
	}
	EXPECT_EQ(mesh->myCompiledEntry, nullptr);
	QR_Mesh* found = QR_Mesh::GetMesh("no_entry_mesh");
	EXPECT_EQ(found, mesh);
	QR_Mesh::Release(found);
	QR_Mesh::Release(mesh);

	myShader.myEntryResultFlag = true;
	// A failure to get buffers weighs more: Prepare returns false and the name stays out of the
	// table. The mesh still belongs to the caller and has to be released.
	myShader.myAddResultFlag = false;
	QR_Mesh* unprepared = MakeMesh("no_buffers_mesh", ourTrianglePositions, ourTriangleIndices);
	EXPECT_FALSE(QR_Mesh::Prepare(unprepared));
	EXPECT_EQ(QR_Mesh::GetMesh("no_buffers_mesh"), nullptr);
	QR_Mesh::Release(unprepared);
	// The failed preparation leaves no entry reference behind once the mesh is gone.
	EXPECT_EQ(myShader.myEntryReferences, 0);
}

TEST_F(QR_MeshLifecycle, NamesAreLowerCasedCutAndUniqueOnlyOnceInTheTable)
{
	QR_Mesh* mesh = MakeMesh("Names_Mesh", ourTrianglePositions, ourTriangleIndices);
	// Create checks names against the table, and a mesh enters the table when it is prepared.
	// Until then a second mesh of the same name is allowed.
	QR_Mesh* twin = QR_Mesh::Create("NAMES_MESH");
	EXPECT_NE(twin, nullptr) << "the first is not in the table yet";
	QR_Mesh::Release(twin);
	ASSERT_TRUE(QR_Mesh::Prepare(mesh));
	// Now the name is taken, in whatever case it is written. Create returns null, so there is
	// nothing to release.
	EXPECT_EQ(QR_Mesh::Create("names_MESH"), nullptr);

	// 4 + 300 = 304 characters, well past the 255 that are kept.
	const std::string longName = "Long" + std::string(300, 'x');
	QR_Mesh* longMesh = MakeMesh(longName.c_str(), ourTrianglePositions, ourTriangleIndices);
	ASSERT_TRUE(QR_Mesh::Prepare(longMesh));
	EXPECT_EQ(std::string(longMesh->myName).size(), 255u);
	// 4 + 251 characters make exactly 255. The three that follow differ from the stored name's
	// original but lie beyond the cut, so the lookup must ignore them.
	QR_Mesh* found = QR_Mesh::GetMesh(("long" + std::string(251, 'x') + "yyy").c_str());
	EXPECT_EQ(found, longMesh) << "only the first 255 characters count";
	QR_Mesh::Release(found);

	// A second mesh of a prepared name keeps the table's entry for the first.
	QR_Mesh* other = MakeMesh("names_other", ourTrianglePositions, ourTriangleIndices);
	ASSERT_TRUE(QR_Mesh::Prepare(other));
	// This mesh gets its name through CopyFrom, which accepts a name already in the table where
	// Create would refuse it. Its release must therefore check that the entry is its own before
	// removing it.
	QR_Mesh* late = MakeMesh("names_late", ourTrianglePositions, ourTriangleIndices);
	QR_Mesh::CopyFrom(late, other, "NAMES_MESH");
	QR_Mesh::Release(late);
	found = QR_Mesh::GetMesh("names_mesh");
	EXPECT_EQ(found, mesh) << "destroying another mesh of that name leaves the entry alone";
	QR_Mesh::Release(found);

	QR_Mesh::Release(mesh);
	QR_Mesh::Release(longMesh);
	QR_Mesh::Release(other);
}

TEST_F(QR_MeshLifecycle, MeshMemoryNeverFallsBelowZero)
{
	// Adding the negated value brings the shared count to exactly zero, whatever earlier tests
	// left in it.
	QR_Mesh::AddMeshMemory(-QR_Mesh::GetMeshMemory());
	QR_Mesh::AddMeshMemory(100);
	// MakeMesh does not count the data it creates, so the count is still 100 when the release
	// takes off 108. It stops at 0 instead of going to -8.
	QR_Mesh* mesh = MakeMesh("memory_mesh", ourTrianglePositions, {0, 1, 2, 2, 1, 0});
	QR_Mesh::Release(mesh); // 3 x 32 + 6 x 2 = 108 bytes
	EXPECT_EQ(QR_Mesh::GetMeshMemory(), 0);
	// With enough in the count the full size comes off: 200 - 108 = 92.
	QR_Mesh::AddMeshMemory(200);
	mesh = MakeMesh("memory_mesh", ourTrianglePositions, {0, 1, 2, 2, 1, 0});
	QR_Mesh::Release(mesh);
	EXPECT_EQ(QR_Mesh::GetMeshMemory(), 92);
	QR_Mesh::AddMeshMemory(-92);
}

TEST_F(QR_MeshLifecycle, CopyCountsTheDataItTakesAndGivesUpInTheMeshMemory)
{
	// A base keeps the floor of zero from hiding a count that ends too low;
	// the two meshes' data are counted as the model reader counts them.
	QR_Mesh::AddMeshMemory(-QR_Mesh::GetMeshMemory());
	// With 1000 underneath, a release that takes off too much gives a value below 1000 instead of
	// disappearing at the floor.
	QR_Mesh::AddMeshMemory(1000);
	QR_Mesh* source = MakeMesh("memory_source", ourTrianglePositions, {0, 1, 2, 2, 1, 0});
	QR_Mesh* target = MakeMesh("memory_target", {ourTrianglePositions[0]}, {0, 0, 0});
	// 108 bytes for the source, and 32 + 6 = 38 for the target with its one vertex and three
	// indices.
	QR_Mesh::AddMeshMemory(3 * 32 + 6 * 2 + 32 + 3 * 2);
	// The target's 38 bytes come off and the copied 108 go on: 1146 - 38 + 108 = 1216. The two
	// releases then take off 108 each and end at the base.
	QR_Mesh::CopyFrom(target, source, "memory_copy");
	EXPECT_EQ(QR_Mesh::GetMeshMemory(), 1000 + 108 + 108) << "the copy gives up 38 bytes and holds 108";
	QR_Mesh::Release(source);
	QR_Mesh::Release(target);
	EXPECT_EQ(QR_Mesh::GetMeshMemory(), 1000);
	// The count is shared, so the base is taken out again for the tests that follow.
	QR_Mesh::AddMeshMemory(-QR_Mesh::GetMeshMemory());
}

TEST_F(QR_MeshLifecycle, CopyIsDeepTakesItsOwnReferencesAndKeepsItsIdentity)
{
	// Starts with one reference, held by the test. The source adds a second and the copy a third,
	// and the counts below follow them back down to one.
	QR_Surface* surface = new QR_Surface;
	QR_Mesh* source = MakeMesh("copy_source", ourTrianglePositions, ourTriangleIndices);
	source->mySurface = surface;
	// The pointer was set by hand, so the reference that the mesh gives back on release has to be
	// added by hand as well.
	QR_Surface::AddRef(surface);
	QC_CopyCString(&source->mySourceFile, "models/copy.qrb");
	source->myBoneMaskLength = 2;
	// Two levels of arrays. A copy of the outer one alone would still share the mask bytes, which
	// the writes into the source further down would reveal.
	source->myBoneMasks = new u8*[1]{new u8[2]{7, 9}};
	source->myLods[0].myKind = QR_MESHLOD_SUBRANGES;
	source->myLods[0].mySubRangeCount = 1;
	source->myLods[0].mySubRanges = new QR_MeshSubRange[1]{{{0, 0}, 0, 3}};
	source->myRadius = 3.5f;

	QR_Mesh* copy = MakeMesh("copy_target", ourTrianglePositions, ourTriangleIndices);
	// The target is prepared first so that it has an entry, a place in a group and a name in the
	// table for the copy to give up.
	ASSERT_TRUE(QR_Mesh::Prepare(copy));
	const u32 serial = copy->mySerial;
	QR_Mesh::CopyFrom(copy, source, "Copy_Renamed");
	EXPECT_EQ(std::string(copy->myName), "copy_renamed");
	EXPECT_EQ(copy->mySerial, serial);
	// The copy brings new geometry, so what was prepared for the old one is given back and the
	// mesh has neither entry nor group until it is prepared again.
	EXPECT_EQ(copy->myCompiledEntry, nullptr);
	EXPECT_EQ(copy->myBufferGroup, nullptr);
	EXPECT_EQ(myShader.myEntryReferences, 0);
	EXPECT_EQ(QR_Mesh::GetMesh("copy_target"), nullptr) << "the old name leaves the table";
	// Although it is no longer prepared, the mesh is found under its new name, so the copy has
	// moved its table entry.
	QR_Mesh* found = QR_Mesh::GetMesh("copy_renamed");
	EXPECT_EQ(found, copy);
	QR_Mesh::Release(found);
	EXPECT_EQ(copy->myRadius, 3.5f);
	EXPECT_EQ(std::string(copy->mySourceFile), "models/copy.qrb");
	EXPECT_EQ(surface->myRefCount.load(), 3);

	// Nothing is shared: the source goes first.
	source->myVertexData[0] = 0xAB;
	// Each write changes a value that the copy must still hold. Releasing the source afterwards
	// also means that a shared pointer would lead to freed memory.
	source->myIndexData[0] = 2;
	source->myBoneMasks[0][1] = 0;
	source->myLods[0].mySubRanges[0].myIndexCount = 0;
	QR_Mesh::Release(source);
	// The first byte of vertex 0 is 0, as its x is 0.0f.
	EXPECT_EQ(copy->myVertexData[0], 0);
	EXPECT_EQ(copy->myIndexData[0], 0);
	EXPECT_EQ(copy->myBoneMasks[0][1], 9);
	EXPECT_EQ(copy->myLods[0].mySubRanges[0].myIndexCount, 3u);
	EXPECT_EQ(surface->myRefCount.load(), 2);
	QR_Mesh::Release(copy);
	EXPECT_EQ(surface->myRefCount.load(), 1);
	EXPECT_EQ(myShader.GetRefCount(), 1);
	QR_Surface::Release(surface);
}

TEST_F(QR_MeshLifecycle, DroppedVertexDataIsReadBackFromTheModelFile)
{
	QR_Mesh* mesh = MakeMesh("readback_mesh", ourTrianglePositions, ourTriangleIndices);
	// While the data are in memory the same pointer comes back, with no copy and no read.
	const u8* inMemory = mesh->myVertexData;
	EXPECT_EQ(QR_Mesh::GetVertexData(mesh), inMemory);

	// The vertex shader dropped the vertex data after upload.
	delete[] mesh->myVertexData;
	mesh->myVertexData = nullptr;
	// 36 bytes are three bare positions. That cannot stand in for full vertices of 32 bytes each,
	// so GetVertexData does not return it.
	mesh->myDeviceVertexData = new u8[36]();
	EXPECT_EQ(QR_Mesh::GetVertexData(mesh), nullptr) << "no model file";
	QC_CopyCString(&mesh->mySourceFile, "models/readback.qrb");
	// Version and position go to the reader unchanged, which the recorded call is checked for
	// below.
	mesh->myFileVersion = 15;
	mesh->myFilePosition = 4096;
	EXPECT_EQ(QR_Mesh::GetVertexData(mesh), nullptr) << "no model reader";

	// The reader is a static pointer that all meshes share, so the test clears it again before it
	// ends.
	QR_Mesh::ourReadBackFunction = &PrivReadBack;
	ourReadBackResultFlag = false;
	EXPECT_EQ(QR_Mesh::GetVertexData(mesh), nullptr);
	EXPECT_NE(mesh->myDeviceVertexData, nullptr) << "a failed read keeps the device copy";
	ourReadBackResultFlag = true;
	// On success the mesh owns full vertex data again, drops the device copy it no longer needs
	// and is marked as read back.
	const u8* data = QR_Mesh::GetVertexData(mesh);
	EXPECT_EQ(ourReadBackCall, "models/readback.qrb 15 4096");
	EXPECT_NE(data, nullptr);
	EXPECT_EQ(data, mesh->myVertexData);
	EXPECT_EQ(mesh->myDeviceVertexData, nullptr);
	EXPECT_TRUE(mesh->myFlags & QR_MESHFLAG_READ_BACK);
	QR_Mesh::ourReadBackFunction = nullptr;
	QR_Mesh::Release(mesh);
}

// What Prepare writes into the key and the layer data, one case a row.
TEST_F(QR_MeshLifecycle, PrepareBuildsTheKeyFromMeshSurfaceAndRenderer)
{
	// A row holds what the mesh, its key and the renderer say before Prepare, followed by what the
	// key must say afterwards.
	struct PrepareCase
	{
		const char* myName;
		f32 myRadius;
		// In these rows 0 stands for an unskinned mesh, 1 and 2 for skinned ones.
		u32 myCompressionMode;
		u32 myFormat;
		u32 myDiffuseMode;
		u32 mySpecularMode;
		u32 myMeshFlags;
		s32 myMeshPerfSetting;
		s32 myShaderVersion;
		// Set before Prepare, so that a row can show a flag being cleared or kept and not just
		// being absent.
		u32 myKeyFlagsBefore;
		// Flags that must be on afterwards; the next field lists those that must be off. Flags in
		// neither are not checked.
		u32 myFlagsSet;
		u32 myFlagsClear;
		u32 myDiffuseAfter;
		u32 mySpecularAfter;
	};
	const u32 plain = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1;
	const u32 coloured = plain | QR_VERTEXFLAG_COLOR;
	// The limits are tested on both sides: below 25 a mesh gets fine positions, above 160 a
	// skinned one goes uncompressed, while an unskinned one of 500 does not. Diffuse and specular
	// mode 3 need vertex colours and fall back to 1 without them.
	const PrepareCase cases[] = {
		{"radius 24.9 is small", 24.9f, 0, plain, 0, 0, 0, 3, 0x200, 0, QR_VSKEY_FINE_POSITIONS | QR_VSKEY_PACKED_ALLOWED, 0, 0, 0},
		{"radius 25 is not", 25.0f, 0, plain, 0, 0, 0, 3, 0x200, QR_VSKEY_FINE_POSITIONS, QR_VSKEY_PACKED_ALLOWED,
			QR_VSKEY_FINE_POSITIONS, 0, 0},
		{"skinned radius 160 stays packed", 160.0f, 1, plain, 0, 0, 0, 3, 0x200, 0, 0, QR_VSKEY_UNCOMPRESSED, 0, 0},
		{"skinned radius 160.5 is uncompressed", 160.5f, 2, plain, 0, 0, 0, 3, 0x200, 0, QR_VSKEY_UNCOMPRESSED, 0, 0, 0},
		{"unskinned large mesh stays packed", 500.0f, 0, plain, 0, 0, 0, 3, 0x200, 0, 0, QR_VSKEY_UNCOMPRESSED, 0, 0},
		{"vertex-colour modes need colours", 30.0f, 0, plain, 3, 3, 0, 3, 0x200, 0, 0, 0, 1, 1},
		{"vertex-colour modes with colours", 30.0f, 0, coloured, 3, 3, 0, 3, 0x200, 0, 0, 0, 3, 3},
		{"other modes stay", 30.0f, 0, plain, 2, 2, 0, 3, 0x200, 0, 0, 0, 2, 2},
		{"lowest mesh level: one bone, no wind", 30.0f, 0, plain, 0, 0, 0, 0, 0x200, QR_VSKEY_WIND, QR_VSKEY_ONE_BONE,
			QR_VSKEY_WIND, 0, 0},
		{"kept geometry never one bone", 30.0f, 0, plain, 0, 0, QR_MESHFLAG_KEEP_GEOMETRY, 0, 0x200, 0, 0,
			QR_VSKEY_ONE_BONE, 0, 0},
		{"wide skinning never one bone", 30.0f, 2, plain, 0, 0, 0, 0, 0x200, 0, 0, QR_VSKEY_ONE_BONE, 0, 0},
		{"wind needs shader model 2", 30.0f, 0, plain, 0, 0, 0, 3, 0x101, QR_VSKEY_WIND, 0, QR_VSKEY_WIND, 0, 0},
		{"wind kept on shader model 2", 30.0f, 0, plain, 0, 0, 0, 3, 0x200, QR_VSKEY_WIND, QR_VSKEY_WIND, 0, 0, 0},
	};
	for (const PrepareCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myRender.mySettings.myMeshPerfSetting = c.myMeshPerfSetting;
		myRender.myVertexShaderVersion = c.myShaderVersion;
		// One name serves all rows because the release at the end of each pass takes it out of the
		// table; Create would refuse it otherwise.
		QR_Mesh* mesh = MakeMesh("prepare_case", ourTrianglePositions, ourTriangleIndices, c.myFormat);
		mesh->myRadius = c.myRadius;
		mesh->myFlags = c.myMeshFlags;
		mesh->myKey.myCompressionMode = c.myCompressionMode;
		mesh->myKey.myDiffuseMode = c.myDiffuseMode;
		mesh->myKey.mySpecularMode = c.mySpecularMode;
		mesh->myKey.myFlags = c.myKeyFlagsBefore;
		ASSERT_TRUE(QR_Mesh::Prepare(mesh));
		// The key as the vertex shader received it, so the checks cover what Prepare passes on and
		// not just what it stores in the mesh.
		const QR_VertexShaderKey& key = myShader.myLastKey;
		// All the wanted bits have to be there, so the masked value is compared with the whole
		// mask instead of with zero.
		EXPECT_EQ(key.myFlags & c.myFlagsSet, c.myFlagsSet);
		EXPECT_EQ(key.myFlags & c.myFlagsClear, 0u);
		EXPECT_EQ(key.myDiffuseMode, c.myDiffuseAfter);
		EXPECT_EQ(key.mySpecularMode, c.mySpecularAfter);
		EXPECT_EQ(key.myStreamFormats[0], c.myFormat);
		QR_Mesh::Release(mesh);
	}
	// The rows changed the renderer's setting, so the meshes that follow get the usual level
	// again.
	myRender.mySettings.myMeshPerfSetting = 3;

	// Lighting value: 0 or less becomes 16.
	for (f32 lighting : {-1.0f, 0.0f, 5.0f})
	{
		// Zero and -1 lie on the replaced side and 5 on the kept one, so zero itself is shown to
		// count as unset.
		QR_Mesh* mesh = MakeMesh("prepare_lighting", ourTrianglePositions, ourTriangleIndices);
		mesh->myLayerData.myLightingValue = lighting;
		ASSERT_TRUE(QR_Mesh::Prepare(mesh));
		EXPECT_EQ(mesh->myLayerData.myLightingValue, lighting > 0.0f ? lighting : 16.0f) << lighting;
		QR_Mesh::Release(mesh);
	}
}

TEST_F(QR_MeshLifecycle, PrepareTakesSurfaceOutputsAndOptionsAndMarksAnimatedLayers)
{
	QR_Surface* surface = new QR_Surface;
	// Every register gets its own code, one more than its number, so a code that lands in the
	// wrong place shows up. Register 4 carries the bone colour instead.
	for (u32 o = 0; o < QR_VSOUT_REGISTER_COUNT; ++o)
		surface->myVertexShaderDesc.myOutputs[o] = o == 4 ? s32(QR_VSOUT_BONECOLOR) : s32(o + 1);
	surface->myVertexShaderDesc.myOptionBits = QR_SurfaceVertexShaderDesc::OPTION_OVERBRIGHT;
	QR_Mesh* mesh = MakeMesh("prepare_surface", ourTrianglePositions, ourTriangleIndices);
	mesh->mySurface = surface;
	QR_Surface::AddRef(surface);
	// Three flags with different fates: the first is among the bits the surface decides and must
	// go, the second must survive, and wind is allowed by the fixture's settings.
	mesh->myKey.myFlags = QR_VSKEY_NOAMBIENCEINLIGHTCALC | QR_VSKEY_CUSTOM04 | QR_VSKEY_WIND;
	mesh->myKey.myTexSourceCount = 2;
	// The low bits name the source and must stay when the constants bit is cleared, so 1 is
	// expected afterwards.
	mesh->myKey.myTexSources[1] = 1 | QR_VSSRC_CONSTANTS; // not animated: cleared
	// Scrolling in one direction is enough to make layer 0 animated, and its source then gains the
	// constants bit that layer 1 loses.
	mesh->myLayerData.myLayers[0].myScrollV = 0.5f;
	ASSERT_TRUE(QR_Mesh::Prepare(mesh));

	const QR_VertexShaderKey& key = myShader.myLastKey;
	EXPECT_EQ(key.myOutputCodes[0], 1u);
	EXPECT_EQ(key.myOutputCodes[4], u32(QR_VSOUT_BONECOLOR));
	EXPECT_EQ(myShader.myPreparedCodes[9], 10) << "the vertex shader completes the key from the surface's codes";
	EXPECT_EQ(key.myFlags & (QR_VSKEY_NOAMBIENCEINLIGHTCALC | QR_VSKEY_OVERBRIGHT), u32(QR_VSKEY_OVERBRIGHT))
		<< "the surface's bits replace the mesh's";
	EXPECT_TRUE(key.myFlags & QR_VSKEY_CUSTOM04) << "or-ed in, never cleared";
	EXPECT_TRUE(key.myFlags & QR_VSKEY_PACKED_ALLOWED);
	EXPECT_EQ(key.myTexSources[0], u32(QR_VSSRC_CONSTANTS));
	EXPECT_EQ(key.myTexSources[1], 1u);
	// The animated mark comes from the scrolling of layer 0, the bone colour mark from the
	// surface's code in register 4.
	EXPECT_EQ(mesh->myLayerData.myStateFlags, u32(QR_MESHLAYERS_ANIMATED | QR_MESHLAYERS_BONE_COLOR));
	EXPECT_EQ(mesh->myLayerData.myLayers[0].myScale, 1.0f);
	EXPECT_FALSE(mesh->myNormalMapFlag);
	QR_Mesh::Release(mesh);
	EXPECT_EQ(surface->myRefCount.load(), 1);
	QR_Surface::Release(surface);

	// A second vertex shader whose name differs from the fixture's; preparing with it must set the
	// normal map flag that stayed off above.
	QR_MeshTestShader normalMap(&myLog, "MESHTEST_NORMAL_MAP");
	mesh = MakeMesh("prepare_normal_map", ourTrianglePositions, ourTriangleIndices);
	mesh->myVertexShader = &normalMap;
	// The mesh's reference moves from one shader to the other by hand, so that its release gives
	// back the right one.
	myShader.Release();
	normalMap.AddRef();
	ASSERT_TRUE(QR_Mesh::Prepare(mesh));
	EXPECT_TRUE(mesh->myNormalMapFlag);
	// The mesh goes before the local shader does, as it still points to it.
	QR_Mesh::Release(mesh);
}

TEST_F(QR_MeshLifecycle, MeshesWhoseVerticesAllLeanOnOneBoneAreCountedOnce)
{
	// Position, one weight, indices: weight at offset 12.
	const u32 format = QR_VERTEXFLAG_XYZ | 0x2 | QR_VERTEXFLAG_NORMAL;
	const s32 before = QR_Mesh::ourOneBoneSkinnedMeshCount;
	// The limit is 0.9. With 0.95 all three vertices pass; with 0.85 the middle one fails, and a
	// single failure is enough to reject the mesh.
	for (f32 secondWeight : {0.95f, 0.85f})
	{
		QR_Mesh* mesh = MakeMesh("one_bone_mesh", ourTrianglePositions, ourTriangleIndices, format);
		mesh->myKey.myCompressionMode = 1;
		// The weights are written before Prepare, which reads them from the vertex data.
		for (u32 v = 0; v < 3; ++v)
		{
			const f32 weight = v == 1 ? secondWeight : 1.0f;
			std::memcpy(mesh->myVertexData + v * mesh->myVertexSize + 12, &weight, 4);
		}
		ASSERT_TRUE(QR_Mesh::Prepare(mesh));
		const bool oneBoneFlag = secondWeight >= 0.9f;
		EXPECT_EQ((mesh->myFlags & QR_MESHFLAG_ONE_BONE) != 0, oneBoneFlag) << secondWeight;
		// Set for both outcomes, so a mesh that failed the test is also known to have been tested.
		EXPECT_TRUE(mesh->myFlags & QR_MESHFLAG_ONE_BONE_TESTED);
		EXPECT_EQ((myShader.myLastKey.myFlags & QR_VSKEY_ONE_BONE) != 0, oneBoneFlag) << secondWeight;
		QR_Mesh::Release(mesh);
	}
	// The counter is static and may already hold other meshes, so just the difference is checked:
	// one of the two meshes counted.
	EXPECT_EQ(QR_Mesh::ourOneBoneSkinnedMeshCount, before + 1);
}

// Dropping level 0 rebases indices and levels; a mesh whose level 0 does
// not lead its vertices and indices stays as it is.
TEST_F(QR_MeshLifecycle, DroppingTheFinestLevelRebasesTheRestOrKeepsAMeshThatDoesNotFit)
{
	// Level 0: vertices 0-3, indices 0-5; level 1: vertices 4-6, indices 6-8.
	const std::vector<QR_MeshTestPosition> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 5},
		{1, 0, 5}, {0, 1, 5}};
	// Dropping level 0 takes away 4 vertices and 6 indices. The last three indices, 4, 5, 6, then
	// become 0, 1, 2.
	const std::vector<u16> indices = {0, 1, 2, 2, 1, 3, 4, 5, 6};
	const std::vector<QR_MeshLod> lods = {{10.0f, 0, 4, 0, 6, 0}, {50.0f, 0, 3, 4, 3, 6}};

	QR_Mesh* mesh = MakeMesh("drop_mesh", positions, indices);
	SetLods(mesh, lods);
	ASSERT_TRUE(QR_Mesh::DropFinestLevel(mesh));
	EXPECT_EQ(Indices(mesh), (std::vector<u16>{0, 1, 2}));
	EXPECT_EQ(mesh->myVertexCount, 3u);
	EXPECT_EQ(mesh->myLodCount, 1u);
	EXPECT_EQ(mesh->myLods[0].myDistance, 50.0f);
	EXPECT_EQ(mesh->myLods[0].myFirstVertex, 0u);
	EXPECT_EQ(mesh->myLods[0].myFirstIndex, 0u);
	f32 position[3];
	// Vertex 2 was vertex 6 before, at (0, 1, 5), so y and z show that the vertex data moved along
	// with the indices.
	std::memcpy(position, mesh->myVertexData + 2 * mesh->myVertexSize, 12);
	EXPECT_EQ(position[1], 1.0f);
	EXPECT_EQ(position[2], 5.0f);
	EXPECT_TRUE(mesh->myFlags & QR_MESHFLAG_FINEST_DROPPED);
	QR_Mesh::Release(mesh);

	struct KeepCase
	{
		const char* myName;
		std::vector<u16> myIndices;
		std::vector<QR_MeshLod> myLods;
		u32 myFlags;
	};
	// Each row breaks one condition. In the fourth the last index, 3, is below the 4 vertices that
	// would go; in the last, level 1 would need 6 + 6 = 12 indices of 9.
	const KeepCase keeps[] = {
		{"one level", indices, {{10.0f, 0, 7, 0, 9, 0}}, 0},
		{"geometry kept", indices, lods, QR_MESHFLAG_KEEP_GEOMETRY},
		{"a level of sub-ranges", indices, {{10.0f, 0, 4, 0, 6, 0}, {50.0f, 1, 3, 4, 3, 6}}, 0},
		{"a later index reaches into level 0", {0, 1, 2, 2, 1, 3, 4, 5, 3}, lods, 0},
		{"level 0 does not start at vertex 0", indices, {{10.0f, 0, 4, 1, 6, 0}, {50.0f, 0, 3, 4, 3, 6}}, 0},
		{"level 1 starts inside level 0's indices", indices, {{10.0f, 0, 4, 0, 6, 0}, {50.0f, 0, 3, 4, 3, 3}}, 0},
		{"level 0 has more vertices than the mesh", indices, {{10.0f, 0, 9, 0, 6, 0}, {50.0f, 0, 3, 4, 3, 6}}, 0},
		{"level 1 runs past the indices", indices, {{10.0f, 0, 4, 0, 6, 0}, {50.0f, 0, 3, 4, 6, 6}}, 0},
	};
	for (const KeepCase& k : keeps)
	{
		SCOPED_TRACE(k.myName);
		mesh = MakeMesh("drop_kept", positions, k.myIndices);
		SetLods(mesh, k.myLods);
		// Set after the mesh is made and before the drop, since the row that keeps its geometry
		// depends on it.
		mesh->myFlags = k.myFlags;
		EXPECT_FALSE(QR_Mesh::DropFinestLevel(mesh));
		// A refusal must come before anything is changed, so indices, counts and flags are all
		// compared with the start.
		EXPECT_EQ(Indices(mesh), k.myIndices);
		EXPECT_EQ(mesh->myVertexCount, 7u);
		EXPECT_EQ(mesh->myLodCount, u32(k.myLods.size()));
		EXPECT_FALSE(mesh->myFlags & QR_MESHFLAG_FINEST_DROPPED);
		QR_Mesh::Release(mesh);
	}
}
