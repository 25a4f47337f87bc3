// Mesh geometry: radius, vertex colour insertion, triangle sorting, dynamic
// buffer reservation and buffer-group layout.
#include "QR_MeshTestSupport.h"

#include <cmath>
#include <thread>

namespace
{
	// A triangle in the plane z = aHeight with corners p (0, 0), q (1, 0),
	// r (0, 1); wound p q r its normal ((r - q) x (q - p)) points down -z,
	// wound p r q up +z.
	void AddFlatTriangle(std::vector<QR_MeshTestPosition>& somePositions, std::vector<u16>& someIndices, f32 aHeight,
		bool anUpFlag)
	{
		// Taken before the corners are pushed, so the three indices refer to the new vertices. It
		// is a u16, so a test has to stay within 65536 vertices.
		const u16 first = u16(somePositions.size());
		const QR_MeshTestPosition p = {0, 0, aHeight}, q = {1, 0, aHeight}, r = {0, 1, aHeight};
		somePositions.push_back(p);
		// Swapping q and r here flips the normal while the indices still run upwards, so the
		// winding lives in the vertex order.
		somePositions.push_back(anUpFlag ? r : q);
		somePositions.push_back(anUpFlag ? q : r);
		for (u16 i = 0; i < 3; ++i)
			someIndices.push_back(u16(first + i));
	}

	// The heights of the triangles of a range, in index order.
	std::vector<f32> TriangleHeights(const QR_Mesh* aMesh, u32 aFirstIndex, u32 aCount)
	{
		// Reads the first corner of each triangle. That is enough because AddFlatTriangle gives
		// all three corners the same z, so the height names the triangle wherever a sort puts it.
		std::vector<f32> heights;
		for (u32 i = aFirstIndex; i < aFirstIndex + aCount; i += 3)
		{
			f32 z;
			// The position leads the vertex, so z lies 8 bytes in, after x and y. The data are raw
			// bytes, hence the copy instead of a cast.
			std::memcpy(&z, aMesh->myVertexData + size_t(aMesh->myIndexData[i]) * aMesh->myVertexSize + 8, 4);
			heights.push_back(z);
		}
		return heights;
	}

	// Alpha is the top byte of the colour; the other three are overwritten with mid grey. The mesh
	// must have a colour component, since the offset is used without a check.
	void SetAlpha(QR_Mesh* aMesh, u16 aVertex, u32 anAlpha)
	{
		const s32 offset = QR_GetVertexComponentOffset(aMesh->myVertexFormat, QR_VERTEXCOMP_COLOR);
		const u32 colour = (anAlpha << 24) | 0x00808080;
		std::memcpy(aMesh->myVertexData + size_t(aVertex) * aMesh->myVertexSize + size_t(offset), &colour, 4);
	}

	// 12 bytes of position, 12 of normal and 8 of texture set make a vertex of 32 bytes; the
	// colour below adds 4 for 36.
	const u32 ourPlainFormat = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1;
	const u32 ourGeometryColouredFormat = ourPlainFormat | QR_VERTEXFLAG_COLOR;
}

using QR_MeshGeometry = QR_MeshFixture;

TEST_F(QR_MeshGeometry, RadiusIsHalfTheBoxDiagonalFromVertexDataOrTheDeviceCopy)
{
	// The box runs from (-1, -2, -3) to (3, 2, 1), so its sides are 4, 4, 4 and its diagonal is
	// the root of 48. The third vertex lies inside and must not change the result.
	QR_Mesh* mesh = MakeMesh("radius_mesh", {{-1, -2, -3}, {3, 2, 1}, {0, 0, 0}}, {0, 1, 2});
	EXPECT_FLOAT_EQ(QR_Mesh::GetRadius(mesh), 0.5f * std::sqrt(48.0f));

	// The vertex shader kept only its own copy: positions come through it.
	const f32 deviceCopy[9] = {-1, -2, -3, 3, 2, 1, 0, 0, 0};
	// The device copy here is bare positions, 12 bytes a vertex instead of 32, so reading it with
	// the mesh's own vertex size would give wrong values.
	mesh->myDeviceVertexData = new u8[sizeof(deviceCopy)];
	std::memcpy(mesh->myDeviceVertexData, deviceCopy, sizeof(deviceCopy));
	delete[] mesh->myVertexData;
	// The null pointer is what tells GetRadius to turn to the device copy; a stale one would be
	// read, and freed again on release.
	mesh->myVertexData = nullptr;
	EXPECT_FLOAT_EQ(QR_Mesh::GetRadius(mesh), 0.5f * std::sqrt(48.0f));

	// The flag outranks the geometry: the positions are still there, yet the radius is the fixed
	// 0.1.
	mesh->myReplacedFlag = true;
	EXPECT_FLOAT_EQ(QR_Mesh::GetRadius(mesh), 0.1f);
	QR_Mesh::Release(mesh);
}

TEST_F(QR_MeshGeometry, VertexColourIsInsertedBetweenTheComponentsAroundIt)
{
	QR_Mesh* mesh = MakeMesh("colour_mesh", {{1, 2, 3}, {4, 5, 6}}, {0, 1, 0});
	const f32 normalAndUV[5] = {0.5f, 0.25f, -1.0f, 7.0f, 8.0f}; // normal at 12, texture set at 24
	// Fills bytes 12 to 31 of both vertices and leaves the positions from MakeMesh alone, so every
	// component has a known value before the colour is inserted.
	for (u32 v = 0; v < 2; ++v)
		std::memcpy(mesh->myVertexData + v * 32 + 12, normalAndUV, sizeof(normalAndUV));

	// The four bytes of the colour all differ, so a swapped byte order would show. Vertex 1 has to
	// move from byte 32 to byte 36.
	QR_Mesh::AddVertexColour(mesh, 0x80FF2010);
	EXPECT_EQ(mesh->myVertexFormat, ourGeometryColouredFormat);
	ASSERT_EQ(mesh->myVertexSize, 36u);
	for (u32 v = 0; v < 2; ++v)
	{
		const u8* vertex = mesh->myVertexData + v * 36;
		// The normal is read into the first three entries of after and the texture set into the
		// last two, so the five values compare directly with what was written before the
		// insertion.
		f32 position[3], after[5];
		u32 colour;
		std::memcpy(position, vertex, 12);
		std::memcpy(after, vertex + 12, 12);
		std::memcpy(&colour, vertex + QR_GetVertexComponentOffset(ourGeometryColouredFormat, QR_VERTEXCOMP_COLOR), 4);
		std::memcpy(after + 3, vertex + QR_GetVertexComponentOffset(ourGeometryColouredFormat, QR_VERTEXCOMP_UV0), 8);
		EXPECT_EQ(position[1], v == 0 ? 2.0f : 5.0f);
		EXPECT_EQ(colour, 0x80FF2010u);
		for (s32 i = 0; i < 5; ++i)
			EXPECT_EQ(after[i], normalAndUV[i]) << v << " " << i;
	}

	// An unchanged pointer shows that the second call built no new buffer, and the size below that
	// no second colour went in.
	const u8* data = mesh->myVertexData;
	QR_Mesh::AddVertexColour(mesh, 0xFFFFFFFF);
	EXPECT_EQ(mesh->myVertexData, data) << "a mesh with colours keeps them";
	EXPECT_EQ(mesh->myVertexSize, 36u);
	QR_Mesh::Release(mesh);
}

TEST_F(QR_MeshGeometry, TrianglesSortAlongADirectionByDecreasingCentroidProjection)
{
	std::vector<QR_MeshTestPosition> positions;
	std::vector<u16> indices;
	for (f32 z : {1.0f, 3.0f, 2.0f, -4.0f})
		AddFlatTriangle(positions, indices, z, true);
	QR_Mesh* mesh = MakeMesh("sort_direction", positions, indices);
	// The length of the direction does not matter, just the order of the projections: heights 1,
	// 3, 2, -4 give 2, 6, 4, -8, which sort to 3, 2, 1, -4.
	const f32 direction[3] = {0, 0, 2};
	QR_Mesh::SortTriangles(0, direction, mesh, 12);
	EXPECT_EQ(TriangleHeights(mesh, 0, 12), (std::vector<f32>{3, 2, 1, -4}));
	// Here the projections are half the negated heights, so -4 gives 2 and comes first, while 3
	// gives -1.5 and comes last.
	const f32 down[3] = {0, 0, -0.5f};
	QR_Mesh::SortTriangles(0, down, mesh, 12);
	EXPECT_EQ(TriangleHeights(mesh, 0, 12), (std::vector<f32>{-4, 1, 2, 3}));

	// Only the range moves; a range past the indices or with an index past
	// the vertices is left alone.
	QR_Mesh::SortTriangles(3, direction, mesh, 6);
	EXPECT_EQ(TriangleHeights(mesh, 0, 12), (std::vector<f32>{-4, 2, 1, 3}));
	const std::vector<u16> before = Indices(mesh);
	// 6 + 9 = 15 runs past the 12 indices, so the whole call is refused, not cut down to what
	// fits.
	QR_Mesh::SortTriangles(6, direction, mesh, 9);
	EXPECT_EQ(Indices(mesh), before);
	// The 12 vertices are numbered 0 to 11, so 12 is the first bad index. It is put back after the
	// call, both for the comparison and for the sort further down.
	mesh->myIndexData[0] = 12;
	QR_Mesh::SortTriangles(0, direction, mesh, 12);
	mesh->myIndexData[0] = before[0];
	EXPECT_EQ(Indices(mesh), before);

	// Positions from the vertex shader's device copy when the data are gone.
	std::vector<f32> deviceCopy;
	for (const QR_MeshTestPosition& position : positions)
		deviceCopy.insert(deviceCopy.end(), position.begin(), position.end());
	mesh->myDeviceVertexData = new u8[deviceCopy.size() * 4];
	std::memcpy(mesh->myDeviceVertexData, deviceCopy.data(), deviceCopy.size() * 4);
	// The vertex data are set aside, not freed: TriangleHeights reads them after the sort, so the
	// pointer has to be back before the check.
	u8* vertexData = mesh->myVertexData;
	mesh->myVertexData = nullptr;
	QR_Mesh::SortTriangles(0, direction, mesh, 12);
	mesh->myVertexData = vertexData;
	EXPECT_EQ(TriangleHeights(mesh, 0, 12), (std::vector<f32>{3, 2, 1, -4}));
	QR_Mesh::Release(mesh);
}

// Around the centre: A (z 3, up) and B (z -1, down) face away from it, C
// (z 1, down) and D (z -3, up) towards it; the centre is at z 0, so A and D
// lie 3 away, B and C 1 away.
TEST_F(QR_MeshGeometry, TrianglesSortAroundTheCentreOutwardFacingFarthestFirstThenTheRestNearestFirst)
{
	std::vector<QR_MeshTestPosition> positions;
	std::vector<u16> indices;
	// The triangles go in as D, C, B, A, the reverse of the order the full sort should give, so a
	// sort that does nothing cannot pass. D owns vertices 0 to 2, C 3 to 5, B 6 to 8 and A 9 to
	// 11.
	AddFlatTriangle(positions, indices, -3.0f, true); // D
	AddFlatTriangle(positions, indices, 1.0f, false); // C
	AddFlatTriangle(positions, indices, -1.0f, false); // B
	AddFlatTriangle(positions, indices, 3.0f, true); // A
	QR_Mesh* mesh = MakeMesh("sort_centre", positions, indices, ourGeometryColouredFormat);
	for (u16 v = 0; v < 12; ++v)
		SetAlpha(mesh, v, 255);
	const std::vector<u16> unsorted = Indices(mesh);

	// SORT_TRANSLUCENT takes the place of the direction and limits the sort to triangles with a
	// translucent corner; a null direction, used below, sorts the whole range around its centre.
	QR_Mesh::SortTriangles(0, QR_Mesh::SORT_TRANSLUCENT, mesh, 12);
	EXPECT_EQ(Indices(mesh), unsorted) << "every triangle opaque: nothing moves";

	QR_Mesh::SortTriangles(0, nullptr, mesh, 12);
	EXPECT_EQ(TriangleHeights(mesh, 0, 12), (std::vector<f32>{3, -1, 1, -3}));

	// Translucent D, B and A move behind the opaque C, keep-order first, and
	// are sorted about their own centre (z -1/3): A and B face away from it,
	// D towards it.
	std::memcpy(mesh->myIndexData, unsorted.data(), unsorted.size() * 2);
	// One corner below 255 makes a triangle translucent: vertex 1 belongs to D, 6 to B and 11 to
	// A. From z -1/3, A lies 3 1/3 and B 2/3 away, both facing outward, so A leads B and the
	// inward D comes last.
	SetAlpha(mesh, 1, 254);
	SetAlpha(mesh, 6, 0);
	SetAlpha(mesh, 11, 128);
	QR_Mesh::SortTriangles(0, QR_Mesh::SORT_TRANSLUCENT, mesh, 12);
	EXPECT_EQ(TriangleHeights(mesh, 0, 12), (std::vector<f32>{1, 3, -1, -3}));

	// Without vertex colours nothing is translucent.
	QR_Mesh* plain = MakeMesh("sort_centre_plain", positions, indices);
	QR_Mesh::SortTriangles(0, QR_Mesh::SORT_TRANSLUCENT, plain, 12);
	EXPECT_EQ(Indices(plain), unsorted);
	QR_Mesh::Release(plain);
	QR_Mesh::Release(mesh);
}

TEST_F(QR_MeshGeometry, SortingAllSortsEachSubRangeOfTheFinestLevelOnItsOwn)
{
	std::vector<QR_MeshTestPosition> positions;
	std::vector<u16> indices;
	for (f32 z : {9.0f, 1.0f, 2.0f, 3.0f, 4.0f, 0.0f})
		AddFlatTriangle(positions, indices, z, true);
	QR_Mesh* mesh = MakeMesh("sort_all", positions, indices);
	const f32 up[3] = {0, 0, 1};

	// The level covers indices 0 to 14, so the first five triangles are sorted and the sixth lies
	// outside it.
	SetLods(mesh, {{0.0f, QR_MESHLOD_PLAIN, 18, 0, 15, 0}});
	QR_Mesh::SortAllTriangles(mesh, up);
	EXPECT_EQ(TriangleHeights(mesh, 0, 18), (std::vector<f32>{9, 4, 3, 2, 1, 0}));

	// Level 0 from index 3, sub-ranges relative to it: [3, 9) and [9, 15).
	SetGeometry(mesh, positions, indices, ourPlainFormat);
	SetLods(mesh, {{0.0f, QR_MESHLOD_SUBRANGES, 18, 0, 12, 3}});
	mesh->myLods[0].mySubRangeCount = 2;
	// The first sub-range holds heights 1 and 2, the second 3 and 4. Sorted as one range they
	// would read 4, 3, 2, 1; sorted apart they give 2, 1, 4, 3, with 9 and 0 untouched around
	// them.
	mesh->myLods[0].mySubRanges = new QR_MeshSubRange[2]{{{0, 0}, 0, 6}, {{0, 0}, 6, 6}};
	QR_Mesh::SortAllTriangles(mesh, up);
	EXPECT_EQ(TriangleHeights(mesh, 0, 18), (std::vector<f32>{9, 2, 1, 4, 3, 0}));
	QR_Mesh::Release(mesh);
}

// Loading threads sort at the same time: each sort keeps its own state.
TEST_F(QR_MeshGeometry, ThreadsSortTheirOwnMeshesAtTheSameTime)
{
	std::vector<QR_MeshTestPosition> positions;
	std::vector<u16> indices;
	for (s32 t = 0; t < 24; ++t)
		AddFlatTriangle(positions, indices, f32((t * 7) % 24), (t & 1) != 0);
	QR_Mesh* meshes[2] = {MakeMesh("sort_thread_a", positions, indices), MakeMesh("sort_thread_b", positions, indices)};
	// Opposite directions make the two right orders mirror images, so state leaking from one sort
	// into the other would show as a wrong order.
	const f32 directions[2][3] = {{0, 0, 1}, {0, 0, -1}};
	std::vector<f32> expected[2];
	// The expected orders are made one after the other, before a second thread exists.
	for (s32 m = 0; m < 2; ++m)
	{
		QR_Mesh::SortTriangles(0, directions[m], meshes[m], u32(indices.size()));
		expected[m] = TriangleHeights(meshes[m], 0, u32(indices.size()));
	}
	bool sameFlag[2] = {true, true};
	// A call touches its own mesh and its own flag and just reads the shared indices, so the test
	// needs no lock. It stops at the first wrong order.
	auto sortMany = [&](s32 aMesh) {
		for (s32 round = 0; round < 300 && sameFlag[aMesh]; ++round)
		{
			// Puts the mixed order back, so that every round has real sorting to do.
			std::memcpy(meshes[aMesh]->myIndexData, indices.data(), indices.size() * 2);
			QR_Mesh::SortTriangles(0, directions[aMesh], meshes[aMesh], u32(indices.size()));
			sameFlag[aMesh] = TriangleHeights(meshes[aMesh], 0, u32(indices.size())) == expected[aMesh];
		}
	};
	std::thread other(sortMany, 1);
	sortMany(0);
	// The join comes before the flags are read and the meshes released, as the other thread uses
	// both.
	other.join();
	EXPECT_TRUE(sameFlag[0]);
	EXPECT_TRUE(sameFlag[1]);
	QR_Mesh::Release(meshes[0]);
	QR_Mesh::Release(meshes[1]);
}

TEST_F(QR_MeshGeometry, DynamicBuffersHoldTheIndicesAndAtMost65535Vertices)
{
	QR_Mesh* mesh = MakeMesh("dynamic_mesh", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
	// Just the counts are raised; the buffers behind them keep their three vertices and indices.
	// 70000 vertices exceed what the reservation allows, so it is cut to 65535 x 32 bytes.
	mesh->myIndexCount = 90;
	mesh->myVertexCount = 70000;
	ASSERT_TRUE(QR_Mesh::ReserveDynamicBuffers(mesh));
	EXPECT_EQ(myRender.myDynamicIndexBuffer->myIndexCount, 90);
	EXPECT_EQ(myRender.myDynamicVertexBuffer->mySize, 65535 * 32);
	// The counts must match the real data again before the release, which takes the mesh's size
	// off the mesh memory.
	mesh->myIndexCount = 3;
	mesh->myVertexCount = 3;
	QR_Mesh::Release(mesh);
}

TEST_F(QR_MeshGeometry, GroupsPlaceMeshesInOrderOnVertexSizeBoundariesAndRefillTheRemovedPlace)
{
	// These meshes have sizes and counts but no data, which is all the layout of a group depends
	// on.
	auto makeMesh = [](const char* aName, u32 aVertexSize, u32 aVertexCount, u32 anIndexCount) {
		QR_Mesh* mesh = QR_Mesh::Create(aName);
		mesh->myVertexSize = aVertexSize;
		mesh->myVertexCount = aVertexCount;
		mesh->myIndexCount = anIndexCount;
		return mesh;
	};
	QR_Mesh* first = makeMesh("group_first", 32, 3, 6);
	QR_Mesh* second = makeMesh("group_second", 20, 4, 9);
	QR_Mesh* third = makeMesh("group_third", 12, 2, 3);
	{
		QR_MeshBufferGroup group;
		// The group starts with device buffers so that the first AddMesh has something to release;
		// the renderer's own lists must end up empty too.
		group.myVertexBuffer = myRender.CreateVertexBuffer(32, 3, true, nullptr, nullptr);
		group.myIndexBuffer = myRender.CreateIndexBuffer(6, true, nullptr, nullptr);
		QR_MeshBufferGroup::AddMesh(&group, first);
		EXPECT_EQ(group.myVertexBuffer, nullptr) << "the device buffers go when the layout changes";
		EXPECT_EQ(group.myIndexBuffer, nullptr);
		EXPECT_EQ(myRender.myVertexBuffers, nullptr);
		EXPECT_EQ(myRender.myIndexBuffers, nullptr);
		QR_MeshBufferGroup::AddMesh(&group, second);
		QR_MeshBufferGroup::AddMesh(&group, third);
		EXPECT_EQ(first->myBufferGroup, &group);
		EXPECT_EQ(second->myBaseVertex, 5u) << "96 bytes rounded up to 100";
		EXPECT_EQ(second->myFirstIndex, 6u);
		EXPECT_EQ(third->myBaseVertex, 15u) << "180 bytes are a multiple of 12";
		EXPECT_EQ(third->myFirstIndex, 15u);
		EXPECT_EQ(group.myVertexBytes, 204u);
		EXPECT_EQ(group.myIndexCount, 18u);

		// The third mesh moves to the front and ends at 24 bytes with 3 indices. The second then
		// starts at byte 40, vertex 2 of its 20-byte size, and ends at 40 + 80 = 120.
		QR_MeshBufferGroup::RemoveMesh(&group, first);
		EXPECT_EQ(first->myBufferGroup, nullptr);
		ASSERT_EQ(group.myMeshes.Count(), 2);
		EXPECT_EQ(group.myMeshes[0], third) << "the last mesh takes the removed one's place";
		EXPECT_EQ(third->myBaseVertex, 0u);
		EXPECT_EQ(second->myBaseVertex, 2u) << "24 bytes rounded up to 40";
		EXPECT_EQ(second->myFirstIndex, 3u);
		EXPECT_EQ(group.myVertexBytes, 120u);
		QR_MeshBufferGroup::RemoveMesh(&group, first);
		EXPECT_EQ(group.myMeshes.Count(), 2) << "a mesh not in the group changes nothing";
	}
	EXPECT_EQ(second->myBufferGroup, nullptr) << "a group that goes lets its meshes go";
	EXPECT_EQ(third->myBufferGroup, nullptr);
	for (QR_Mesh* mesh : {first, second, third})
	{
		// With no data behind them, the counts are cleared so that the release takes nothing off
		// the mesh memory.
		mesh->myVertexCount = mesh->myIndexCount = 0;
		QR_Mesh::Release(mesh);
	}
}

// Level choice, sub-range alternatives and primitive counts of a draw.
TEST_F(QR_MeshGeometry, DrawRangeTakesTheFirstLevelNotBelowTheDistanceAndPicksAnAlternative)
{
	// The contents do not matter here, so everything is zero; 10 vertices and 30 indices are just
	// enough room for both levels below.
	std::vector<QR_MeshTestPosition> positions(10, QR_MeshTestPosition{0, 0, 0});
	QR_Mesh* mesh = MakeMesh("draw_range", positions, std::vector<u16>(30, 0));
	struct RangeCase
	{
		const char* myName;
		u32 myPrimitiveType;
		f32 myDistance;
		u32 myRandom;
		bool myDrawFlag;
		QR_MeshDrawRange myRange;
	};
	// A range lists first vertex, vertex count, first index, index count and primitive count. A
	// list of 12 indices makes 12 / 3 = 4 triangles, a strip of 12 makes 12 - 2 = 10.
	const RangeCase cases[] = {
		{"near", 0, 0.0f, 0, true, {0, 6, 0, 12, 4}},
		{"at the first threshold", 0, 10.0f, 0, true, {0, 6, 0, 12, 4}},
		{"past it", 0, 10.5f, 0, true, {6, 4, 12, 6, 2}},
		{"past the last", 0, 1000.0f, 0, true, {6, 4, 12, 6, 2}},
		{"strip", 1, 5.0f, 0, true, {0, 6, 0, 12, 10}},
		{"fan is not drawn", 2, 5.0f, 0, false, {}},
		{"alternative 2 of 3 (0.5 x 5)", 0, 100.0f, 5, true, {6, 4, 12 + 3, 3, 1}},
		{"alternative 0 of 3 (0.5 x 7 = 3 wraps)", 0, 100.0f, 7, true, {6, 4, 12 + 0, 6, 2}},
	};
	for (const RangeCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Both levels are set afresh for every case, so the sub-ranges of one case do not reach
		// the next. Level 0 holds up to distance 10, and level 1 also serves distances beyond its
		// own 50.
		SetLods(mesh, {{10.0f, 0, 6, 0, 12, 0}, {50.0f, 0, 4, 6, 6, 12}});
		if (c.myRandom != 0)
		{
			QR_MeshLod& far = mesh->myLods[1];
			far.myKind = QR_MESHLOD_SUBRANGES;
			far.myInverseSubRangeDistance = 0.5f;
			far.mySubRangeCount = 3;
			// The starts are relative to the level's first index, 12. A random value of 5 gives
			// 2.5, cut to 2, so the third alternative starts at 12 + 3; 7 gives 3, which wraps to
			// the first.
			far.mySubRanges = new QR_MeshSubRange[3]{{{0, 0}, 0, 6}, {{0, 0}, 0, 3}, {{0, 0}, 3, 3}};
		}
		mesh->myPrimitiveType = c.myPrimitiveType;
		QR_MeshDrawRange range;
		ASSERT_EQ(QR_Mesh::GetDrawRange(mesh, c.myDistance, c.myRandom, range), c.myDrawFlag);
		if (!c.myDrawFlag)
			continue;
		EXPECT_EQ(range.myFirstVertex, c.myRange.myFirstVertex);
		EXPECT_EQ(range.myVertexCount, c.myRange.myVertexCount);
		EXPECT_EQ(range.myFirstIndex, c.myRange.myFirstIndex);
		EXPECT_EQ(range.myIndexCount, c.myRange.myIndexCount);
		EXPECT_EQ(range.myPrimitiveCount, c.myRange.myPrimitiveCount);
	}

	// Nothing to draw: no levels, or a level outside the mesh.
	QR_MeshDrawRange range;
	mesh->myPrimitiveType = 0;
	// Vertices 6 to 11 would be needed and the mesh has 10.
	SetLods(mesh, {{10.0f, 0, 6, 6, 12, 0}});
	EXPECT_FALSE(QR_Mesh::GetDrawRange(mesh, 0.0f, 0, range));
	// 20 + 12 = 32 runs past the 30 indices.
	SetLods(mesh, {{10.0f, 0, 6, 0, 12, 20}});
	EXPECT_FALSE(QR_Mesh::GetDrawRange(mesh, 0.0f, 0, range));
	SetLods(mesh, {});
	EXPECT_FALSE(QR_Mesh::GetDrawRange(mesh, 0.0f, 0, range));
	QR_Mesh::Release(mesh);
}
