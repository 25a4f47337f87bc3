// The large-object splitter: the cells' triangle collection, the weld step
// and the cell models.
#include "TV3D_LargeObjectSplitter.h"

#include "QC_Debug.h"
#include "QC_Matrix44.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_VertexFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	// Index of each optional vertex component. locSplitterComponentCodes and the member myOffsets
	// are both read with these values, so a new component needs an entry in the codes at the same
	// place and a larger myOffsets in the header, which has room for six.
	enum : s32
	{
		locSplitterNormal = 0,
		locSplitterColor,
		locSplitterColor2,
		locSplitterUV0,
		locSplitterUV1,
		locSplitterExtra,
		locSplitterComponentCount,
	};

	// In the order of the enum above; QR_GetVertexComponentOffset turns each code into a byte
	// offset, or a negative value when the format lacks the component.
	constexpr u32 locSplitterComponentCodes[locSplitterComponentCount] = {QR_VERTEXCOMP_NORMAL, QR_VERTEXCOMP_COLOR,
		QR_VERTEXCOMP_COLOR2, QR_VERTEXCOMP_UV0, QR_VERTEXCOMP_UV0 * 2, QR_VERTEXCOMP_COLOR3};

	// The cells' far distance: they never switch to another level.
	constexpr f32 locSplitterNeverSwitch = 1.0e15f;

	// Compares the four bytes one by one, not the whole words: 0x10 and 0x11 in one byte are
	// close, while 0x00FF and 0x0100 are not, since their low bytes differ by 255.
	bool locSplitterBytesClose(u32 aFirst, u32 aSecond)
	{
		for (s32 shift = 0; shift < 32; shift += 8)
		{
			if (std::abs(s32((aFirst >> shift) & 0xFF) - s32((aSecond >> shift) & 0xFF)) > 1)
				return false;
		}
		return true;
	}

	// Both coordinates must agree; a NaN fails the comparison, so such a vertex is not welded.
	bool locSplitterUVClose(const f32 (&aFirst)[2], const f32 (&aSecond)[2])
	{
		return std::fabs(aFirst[0] - aSecond[0]) <= 0.001f && std::fabs(aFirst[1] - aSecond[1]) <= 0.001f;
	}

	// A new[] copy with its terminator, so the cell model shares no text with the source; null
	// stays null, which keeps "no text" apart from an empty one.
	char* locSplitterCopyText(const char* aText)
	{
		if (!aText)
			return nullptr;
		const size_t length = std::strlen(aText);
		char* copy = new char[length + 1];
		std::memcpy(copy, aText, length + 1);
		return copy;
	}

	// Part 0 carries no part number: a base "road" gives "road_4x3" for the first model of cell 4,
	// 3, "road_4x3_1" for its second and "road_-1x-1" for the remainder. The buffer is longer than
	// the template name limit, so a cut name still exceeds that limit and PrivBuildModel refuses
	// it.
	std::string locSplitterCellName(const char* aBase, s32 aCellX, s32 aCellZ, s32 aPart)
	{
		char name[QR_TemplateObject::MAX_NAME_LENGTH + 64];
		if (aPart == 0)
			std::snprintf(name, sizeof(name), "%s_%dx%d", aBase ? aBase : "", aCellX, aCellZ);
		else
			std::snprintf(name, sizeof(name), "%s_%dx%d_%d", aBase ? aBase : "", aCellX, aCellZ, aPart);
		return name;
	}
}

TV3D_LargeObjectSplitter::TV3D_LargeObjectSplitter()
{
	myWelded.reserve(64);
	myCellIndices.reserve(64);
}

TV3D_LargeObjectSplitter::~TV3D_LargeObjectSplitter() = default;

bool TV3D_LargeObjectSplitter::Split(QR_MainObject& anInstance, std::vector<TV3D_SplitterCell>& aCellsOut,
	f32 aTotalSize, f32 anOriginX, f32 anOriginZ)
{
	// 1.
	aCellsOut.clear();
	myWelded.clear();
	myCellIndices.clear();
	// 2. The source mesh: the first of the template.
	mySourceTemplate = anInstance.myTemplate;
	mySourceBone = -1;
	mySourceMesh = nullptr;
	// A null template ends the loop at once and is reported below like a template without a mesh.
	for (u32 b = 0; mySourceTemplate && b < mySourceTemplate->myBoneCount; ++b)
	{
		if (mySourceTemplate->myBones[b].myMesh)
		{
			mySourceBone = s32(b);
			mySourceMesh = mySourceTemplate->myBones[b].myMesh;
			break;
		}
	}
	if (!mySourceMesh)
	{
		QC_ERROR("TECHTEAM: TV3D_LargeObjectSplitter::Split: model %s has no mesh",
			mySourceTemplate && mySourceTemplate->myName ? mySourceTemplate->myName : "(none)");
		return false;
	}
	QR_Mesh* sourceMesh = mySourceTemplate->myBones[mySourceBone].myMesh;
	const char* meshName = sourceMesh->myName ? sourceMesh->myName : "";
	// The vertices are read on the CPU, so a mesh whose data were given up after its buffers were
	// made cannot be split.
	mySourceVertices = QR_Mesh::GetVertexData(sourceMesh);
	if (!mySourceVertices)
	{
		QC_ERROR("TECHTEAM: myVerts used after vertex buffers created and original mesh data evicted. Mesh: %s",
			meshName);
		return false;
	}
	mySourceFormat = sourceMesh->myVertexFormat;
	mySourceStride = sourceMesh->myVertexSize;
	const s32 uvSets = QR_GetVertexTexCoordSets(mySourceFormat);
	// The stride may be larger than the format's size, since the reads go by stride and offset,
	// but a smaller one would let a read run into the next vertex or past the last.
	if (!(mySourceFormat & QR_VERTEXFLAG_XYZ) || uvSets > 2 || (uvSets > 0 && QR_GetVertexUVComponents(mySourceFormat) != 2)
		|| sourceMesh->myPrimitiveType != 0 || mySourceStride < u32(QR_GetVertexSize(mySourceFormat)))
	{
		QC_ERROR("TECHTEAM: TV3D_LargeObjectSplitter::Split: mesh %s (vertex format 0x%x, primitive type %u) "
				 "cannot be split",
			meshName, mySourceFormat, sourceMesh->myPrimitiveType);
		return false;
	}
	// Looked up once for the whole mesh; PrivReadVertex and PrivMatches skip each component whose
	// offset is negative.
	for (s32 k = 0; k < locSplitterComponentCount; ++k)
		myOffsets[k] = QR_GetVertexComponentOffset(mySourceFormat, locSplitterComponentCodes[k]);
	// The cell format is built afresh from the components the work vertex holds, so other flags of
	// the source format do not reach the cells. Its offsets can therefore differ from the
	// source's, and PrivBuildModel looks them up again.
	myCellFormat = QR_VERTEXFLAG_XYZ
		| (mySourceFormat & (QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_COLOR | QR_VERTEXFLAG_COLOR2 | QR_VERTEXFLAG_COLOR3))
		| (uvSets == 1 ? 0x40u : (uvSets == 2 ? 0x80u : 0u));

	// 3. The placed positions once, every triangle untaken; a triangle that
	// names a vertex past the mesh's is left out.
	const u32 vertexCount = sourceMesh->myVertexCount;
	// Each vertex is transformed once here, because the grid below may test it again for up to 64
	// cells.
	myPlacedPositions.resize(size_t(vertexCount) * 3);
	for (u32 v = 0; v < vertexCount; ++v)
	{
		f32 position[3];
		std::memcpy(position, mySourceVertices + size_t(v) * mySourceStride, sizeof(position));
		// The fourth component of 1 makes the matrix's translation count; only the first three
		// results are kept.
		const f32 point[4] = {position[0], position[1], position[2], 1.0f};
		f32 placed[4];
		anInstance.myMatrix.MultiplyVector4(point, placed);
		std::memcpy(&myPlacedPositions[size_t(v) * 3], placed, sizeof(position));
	}
	const u16* indices = sourceMesh->myIndexData;
	// A mesh without indices has no triangles: Split then succeeds with an empty output. One or
	// two indices left over at the end are ignored.
	const u32 triangleCount = indices ? sourceMesh->myIndexCount / 3 : 0;
	myTakenFlags.assign(triangleCount, 0);
	u32 leftOut = 0;
	for (u32 t = 0; t < triangleCount; ++t)
	{
		if (indices[3 * t] >= vertexCount || indices[3 * t + 1] >= vertexCount || indices[3 * t + 2] >= vertexCount)
		{
			// Marked as taken, a bad triangle is passed over by both the grid and the remainder.
			// This has to come before the grid, which uses the indices on myPlacedPositions
			// without checking them again.
			myTakenFlags[t] = 1;
			++leftOut;
		}
	}
	if (leftOut > 0)
		QC_ERROR("TECHTEAM: TV3D_LargeObjectSplitter::Split: %u triangles of mesh %s name vertices past its %u, "
				 "left out",
			leftOut, meshName, vertexCount);

	// 4. The grid, row by row.
	const f32 cell = aTotalSize / f32(GRID);
	// The order of the cells decides who gets a triangle that touches several of them: the first
	// takes it and its flag hides it from the rest.
	for (s32 zi = 0; zi < GRID; ++zi)
	{
		for (s32 xi = 0; xi < GRID; ++xi)
		{
			// With a size of 1536 and an origin of 0 a cell is 192 wide, so xi 4 has its centre at
			// 864 and its box from 768 to 960. The height of 0 is a placeholder that PrivCloseCell
			// replaces.
			const f32 centre[3] = {anOriginX + cell * 0.5f + f32(xi) * cell, 0.0f,
				anOriginZ + cell * 0.5f + f32(zi) * cell};
			const f32 box[6] = {centre[0] - cell * 0.5f, -HALF_HEIGHT, centre[2] - cell * 0.5f,
				centre[0] + cell * 0.5f, HALF_HEIGHT, centre[2] + cell * 0.5f};
			myWelded.clear();
			myCellIndices.clear();
			// Counts the models of this cell; PrivTake raises it through the reference, so the
			// closing call below names the last one rightly.
			s32 part = 0;
			for (u32 t = 0; t < triangleCount; ++t)
			{
				if (myTakenFlags[t])
					continue;
				// One corner inside is enough. A triangle that crosses the cell with no corner in
				// it is left for a later cell or the remainder. As the planes are inclusive, a
				// corner at x 960 lies in both neighbours and goes to the lower xi.
				bool insideFlag = false;
				for (u32 k = 0; k < 3 && !insideFlag; ++k)
				{
					const f32* p = &myPlacedPositions[size_t(indices[3 * t + k]) * 3];
					insideFlag = p[0] >= box[0] && p[0] <= box[3] && p[1] >= box[1] && p[1] <= box[4]
						&& p[2] >= box[2] && p[2] <= box[5];
				}
				if (insideFlag)
					PrivTake(t, xi, zi, centre, part, aCellsOut);
			}
			PrivCloseCell(xi, zi, centre, true, part, aCellsOut);
		}
	}

	// 5. The remainder.
	const f32 origin[3] = {0.0f, 0.0f, 0.0f};
	myWelded.clear();
	myCellIndices.clear();
	// The remainder numbers its parts from 0 again.
	s32 part = 0;
	// Whatever is still untaken lies outside the grid's square or its height range. With the
	// origin as its centre the remainder keeps its vertices at their placed positions.
	for (u32 t = 0; t < triangleCount; ++t)
	{
		if (!myTakenFlags[t])
			PrivTake(t, -1, -1, origin, part, aCellsOut);
	}
	PrivCloseCell(-1, -1, origin, false, part, aCellsOut);
	// These buffers and the vertex pointer serve only the split that filled them; clearing a
	// vector keeps its storage for the next one.
	myPlacedPositions.clear();
	myTakenFlags.clear();
	mySourceVertices = nullptr;
	// 6.
	return true;
}

void TV3D_LargeObjectSplitter::PrivTake(u32 aTriangle, s32 aCellX, s32 aCellZ, const f32 aCentre[3], s32& aPart,
	std::vector<TV3D_SplitterCell>& aCellsOut)
{
	// Whole triangles only: a cell without room for three more vertices
	// goes on in its next part.
	if (myWelded.size() + 3 > size_t(MAX_CELL_VERTICES))
	{
		// Closing empties the weld buffers, so the next part repeats the vertices it shares with
		// this one. The remainder comes with cell -1, which turns the mean height off here as in
		// Split's own closing call.
		PrivCloseCell(aCellX, aCellZ, aCentre, aCellX >= 0, aPart, aCellsOut);
		++aPart;
	}
	const u16* indices = mySourceMesh->myIndexData;
	// The corners are appended in source order, which keeps the triangle's winding.
	for (u32 k = 0; k < 3; ++k)
	{
		TV3D_SplitterVertex vertex;
		PrivReadVertex(indices[3 * aTriangle + k], vertex);
		PrivWeld(vertex);
	}
	myTakenFlags[aTriangle] = 1;
}

// The position comes from the placed copies, the other components from the source bytes. A
// component the source lacks keeps the zero the work vertex starts with.
void TV3D_LargeObjectSplitter::PrivReadVertex(u32 anIndex, TV3D_SplitterVertex& aVertexOut) const
{
	const u8* source = mySourceVertices + size_t(anIndex) * mySourceStride;
	std::memcpy(aVertexOut.myPosition, &myPlacedPositions[size_t(anIndex) * 3], sizeof(aVertexOut.myPosition));
	if (myOffsets[locSplitterNormal] >= 0)
		std::memcpy(aVertexOut.myNormal, source + myOffsets[locSplitterNormal], sizeof(aVertexOut.myNormal));
	if (myOffsets[locSplitterColor] >= 0)
		std::memcpy(&aVertexOut.myColor, source + myOffsets[locSplitterColor], sizeof(u32));
	if (myOffsets[locSplitterColor2] >= 0)
		std::memcpy(&aVertexOut.myColor2, source + myOffsets[locSplitterColor2], sizeof(u32));
	if (myOffsets[locSplitterUV0] >= 0)
		std::memcpy(aVertexOut.myUV0, source + myOffsets[locSplitterUV0], sizeof(aVertexOut.myUV0));
	if (myOffsets[locSplitterUV1] >= 0)
		std::memcpy(aVertexOut.myUV1, source + myOffsets[locSplitterUV1], sizeof(aVertexOut.myUV1));
	if (myOffsets[locSplitterExtra] >= 0)
		std::memcpy(&aVertexOut.myExtra, source + myOffsets[locSplitterExtra], sizeof(u32));
}

// Compares only the components the source has, the cheap position test first. Positions must be
// exactly equal: corners that name the same source vertex pass, as they read the same placed
// value.
bool TV3D_LargeObjectSplitter::PrivMatches(const TV3D_SplitterVertex& aWelded, const TV3D_SplitterVertex& aVertex) const
{
	if (aWelded.myPosition[0] != aVertex.myPosition[0] || aWelded.myPosition[1] != aVertex.myPosition[1]
		|| aWelded.myPosition[2] != aVertex.myPosition[2])
		return false;
	if (myOffsets[locSplitterNormal] >= 0)
	{
		const f32 dot = aWelded.myNormal[0] * aVertex.myNormal[0] + aWelded.myNormal[1] * aVertex.myNormal[1]
			+ aWelded.myNormal[2] * aVertex.myNormal[2];
		// Written as a negated test so that a NaN is refused too. For unit normals 0.975 allows
		// about 13 degrees; a zero normal gives a dot of 0 and does not weld even with its own
		// copy.
		if (!(dot >= 0.975f))
			return false;
	}
	if (myOffsets[locSplitterColor] >= 0 && !locSplitterBytesClose(aWelded.myColor, aVertex.myColor))
		return false;
	if (myOffsets[locSplitterColor2] >= 0 && !locSplitterBytesClose(aWelded.myColor2, aVertex.myColor2))
		return false;
	if (myOffsets[locSplitterExtra] >= 0 && !locSplitterBytesClose(aWelded.myExtra, aVertex.myExtra))
		return false;
	if (myOffsets[locSplitterUV0] >= 0 && !locSplitterUVClose(aWelded.myUV0, aVertex.myUV0))
		return false;
	if (myOffsets[locSplitterUV1] >= 0 && !locSplitterUVClose(aWelded.myUV1, aVertex.myUV1))
		return false;
	return true;
}

// Adds one index to the cell, and a vertex only if no recent one matches. The first vertex stands
// for all later ones welded to it; nothing is averaged.
void TV3D_LargeObjectSplitter::PrivWeld(const TV3D_SplitterVertex& aVertex)
{
	const size_t count = myWelded.size();
	// Bounds the search so that its cost does not grow with the cell: with 300 welded vertices it
	// runs from 299 down to 172. An equal vertex further back is simply stored again.
	const size_t oldest = count > size_t(LOOK_BACK) ? count - size_t(LOOK_BACK) : 0;
	// The counter stays one above the index compared, so the unsigned value cannot pass below
	// zero.
	for (size_t w = count; w > oldest; --w)
	{
		if (PrivMatches(myWelded[w - 1], aVertex))
		{
			myCellIndices.push_back(u16(w - 1));
			return;
		}
	}
	myCellIndices.push_back(u16(count));
	myWelded.push_back(aVertex);
}

void TV3D_LargeObjectSplitter::PrivCloseCell(s32 aCellX, s32 aCellZ, const f32 aCentre[3], bool aGridFlag, s32 aPart,
	std::vector<TV3D_SplitterCell>& aCellsOut)
{
	// At least one whole triangle; a cell that took none gets no entry in the output.
	if (myCellIndices.size() > 2)
	{
		TV3D_SplitterCell made;
		made.myCentre[0] = aCentre[0];
		made.myCentre[2] = aCentre[2];
		if (aGridFlag)
		{
			// The model stands at the mean height of its welded vertices, not the middle of their
			// range: heights 60, 60 and 66 give 62. Each part takes its own mean, so parts of one
			// cell can stand at different heights.
			f64 sum = 0.0;
			for (const TV3D_SplitterVertex& vertex : myWelded)
				sum += vertex.myPosition[1];
			made.myCentre[1] = f32(sum / f64(myWelded.size()));
		}
		made.myCell[0] = aCellX;
		made.myCell[1] = aCellZ;
		// Must run before the buffers are emptied below, as it reads the vertices and indices from
		// them. A null result is still appended, so the caller has to check myModel.
		made.myModel = PrivBuildModel(aCellX, aCellZ, aPart, made.myCentre);
		aCellsOut.push_back(made);
	}
	myWelded.clear();
	myCellIndices.clear();
}

// Tries the suffixes from 0 up until Create accepts a name. A name over the limit ends the search
// at once, because later suffixes are no shorter.
QR_Mesh* TV3D_LargeObjectSplitter::PrivCreateMesh(const std::string& aBaseName)
{
	for (s32 n = 0; n < MAX_MESH_SUFFIX; ++n)
	{
		char name[QR_Mesh::MAX_NAME_LENGTH + 64];
		std::snprintf(name, sizeof(name), "%s_%d", aBaseName.c_str(), n);
		if (std::strlen(name) > size_t(QR_Mesh::MAX_NAME_LENGTH))
			return nullptr;
		if (QR_Mesh* mesh = QR_Mesh::Create(name))
			return mesh;
	}
	return nullptr;
}

QR_TemplateObject* TV3D_LargeObjectSplitter::PrivBuildModel(s32 aCellX, s32 aCellZ, s32 aPart, const f32 aCentre[3])
{
	// 1. The template, with the source's model settings and its bone's
	// texture overrides and surface text.
	const std::string templateName = locSplitterCellName(mySourceTemplate->myName, aCellX, aCellZ, aPart);
	// The length is checked before anything is created, so this failure leaves nothing to release.
	QR_TemplateObject* made = templateName.size() > size_t(QR_TemplateObject::MAX_NAME_LENGTH)
		? nullptr
		: QR_TemplateObject::CreateEmpty(templateName.c_str());
	if (!made)
	{
		QC_ERROR("TECHTEAM: TV3D_LargeObjectSplitter: the cell model name %s is taken or too long; the cell is "
				 "left out",
			templateName.c_str());
		return nullptr;
	}
	made->myFlags = mySourceTemplate->myFlags & (QR_TEMPLATEFLAG_PROJECTED_LIGHTS | QR_TEMPLATEFLAG_OWN_LOD_DISTANCES);
	made->myDefaultSize = mySourceTemplate->myDefaultSize;
	made->myLoadTag = mySourceTemplate->myLoadTag;
	made->myLitFlag = mySourceTemplate->myLitFlag;
	made->myLightingMode = mySourceTemplate->myLightingMode;
	made->myPointLighting = mySourceTemplate->myPointLighting;
	made->myLoadFlags = mySourceTemplate->myLoadFlags;
	const QR_TemplateBone& sourceBone = mySourceTemplate->myBones[mySourceBone];
	// The whole cell is a single bone with a single mesh, whatever bones the source had.
	made->myBoneCount = 1;
	made->myBones = new QR_TemplateBone[1];
	QR_TemplateBone& bone = made->myBones[0];
	bone.myName = locSplitterCopyText(sourceBone.myName ? sourceBone.myName : "cell");
	bone.myDrawDistanceLimit = locSplitterNeverSwitch;
	bone.myMotions = new QR_TemplateMotion[1];
	bone.myMotionCount = 1;
	bone.myMotions[0].myAnimationId = QR_MakeAnimationId("STND");
	// No path: the part stays at the object's origin, shown as a posed
	// part is.
	bone.myMotions[0].myAnimatedFlag = true;
	if (sourceBone.myOverrides && sourceBone.myOverrideCount > 0)
	{
		// An array of the cell's own, filled entry by entry, so that it does not point into the
		// source template's.
		bone.myOverrides = new QR_TextureOverride[sourceBone.myOverrideCount];
		for (u32 o = 0; o < sourceBone.myOverrideCount; ++o)
			bone.myOverrides[o] = sourceBone.myOverrides[o];
		bone.myOverrideCount = sourceBone.myOverrideCount;
		bone.myOverrideWord = sourceBone.myOverrideWord;
	}
	bone.mySurfaceDefinition = locSplitterCopyText(sourceBone.mySurfaceDefinition);

	// 2. The mesh: the source's surface, vertex shader and render settings,
	// one level over everything.
	const std::string meshBase = locSplitterCellName(mySourceMesh->myName, aCellX, aCellZ, aPart);
	QR_Mesh* mesh = PrivCreateMesh(meshBase);
	if (!mesh)
	{
		QC_ERROR("TECHTEAM: TV3D_LargeObjectSplitter: no free mesh name %s_0 to %s_%d; the cell is left out",
			meshBase.c_str(), meshBase.c_str(), MAX_MESH_SUFFIX - 1);
		// The mesh does not exist yet, so only the template has to go.
		QR_TemplateObject::Release(made);
		return nullptr;
	}
	// Attached before Prepare, whose failure path below releases the template alone.
	bone.myMesh = mesh;
	mesh->mySurface = mySourceMesh->mySurface;
	// The surface, and the vertex shader below, are shared with the source mesh, so the cell's
	// mesh takes a reference of its own to each.
	if (mesh->mySurface)
		QR_Surface::AddRef(mesh->mySurface);
	mesh->myVertexShader = mySourceMesh->myVertexShader;
	if (mesh->myVertexShader)
		mesh->myVertexShader->AddRef();
	mesh->myLabel = locSplitterCopyText(mySourceMesh->myLabel);
	mesh->myNormalMapFlag = mySourceMesh->myNormalMapFlag;
	// Only these flags carry over; other flags of the source mesh are dropped.
	mesh->myFlags = mySourceMesh->myFlags & (QR_MESHFLAG_KEEP_GEOMETRY | QR_MESHFLAG_OPTIONAL_A | QR_MESHFLAG_OPTIONAL_B);
	mesh->myLayerData.myDescriptionValues[0] = mySourceMesh->myLayerData.myDescriptionValues[0];
	mesh->myLayerData.myDescriptionValues[1] = mySourceMesh->myLayerData.myDescriptionValues[1];
	std::memcpy(mesh->myLayerData.myDescriptionBytes, mySourceMesh->myLayerData.myDescriptionBytes,
		sizeof(mesh->myLayerData.myDescriptionBytes));
	mesh->myLayerData.myLightingWord = mySourceMesh->myLayerData.myLightingWord;
	mesh->myLayerData.myLightingValue = mySourceMesh->myLayerData.myLightingValue;

	// 3. The vertices about the centre in the cell format, and the indices.
	const u32 format = myCellFormat;
	const u32 stride = u32(QR_GetVertexSize(format));
	const u32 vertexCount = u32(myWelded.size());
	const u32 indexCount = u32(myCellIndices.size());
	s32 offsets[locSplitterComponentCount];
	// Offsets in the cell format: vertices are written with these, while myOffsets describes the
	// source layout they were read from.
	for (s32 k = 0; k < locSplitterComponentCount; ++k)
		offsets[k] = QR_GetVertexComponentOffset(format, locSplitterComponentCodes[k]);
	mesh->myVertexFormat = format;
	mesh->myVertexSize = stride;
	mesh->myVertexCount = vertexCount;
	// Zeroed, so that bytes no component writes have a defined value.
	mesh->myVertexData = new u8[size_t(vertexCount) * stride]();
	f32 boxMin[3] = {0.0f, 0.0f, 0.0f};
	f32 boxMax[3] = {0.0f, 0.0f, 0.0f};
	// A lower bound, so a mesh whose vertices all sit at its centre still has a radius above zero.
	f32 radius = 0.01f;
	for (u32 v = 0; v < vertexCount; ++v)
	{
		const TV3D_SplitterVertex& vertex = myWelded[v];
		u8* to = mesh->myVertexData + size_t(v) * stride;
		// Relative to the centre, so the model shows in place only when put at the myCentre handed
		// out with it: with a centre x of 864 a vertex at 900 is stored as 36.
		const f32 position[3] = {vertex.myPosition[0] - aCentre[0], vertex.myPosition[1] - aCentre[1],
			vertex.myPosition[2] - aCentre[2]};
		std::memcpy(to, position, sizeof(position));
		if (offsets[locSplitterNormal] >= 0)
			std::memcpy(to + offsets[locSplitterNormal], vertex.myNormal, sizeof(vertex.myNormal));
		if (offsets[locSplitterColor] >= 0)
			std::memcpy(to + offsets[locSplitterColor], &vertex.myColor, sizeof(u32));
		if (offsets[locSplitterColor2] >= 0)
			std::memcpy(to + offsets[locSplitterColor2], &vertex.myColor2, sizeof(u32));
		if (offsets[locSplitterUV0] >= 0)
			std::memcpy(to + offsets[locSplitterUV0], vertex.myUV0, sizeof(vertex.myUV0));
		if (offsets[locSplitterUV1] >= 0)
			std::memcpy(to + offsets[locSplitterUV1], vertex.myUV1, sizeof(vertex.myUV1));
		if (offsets[locSplitterExtra] >= 0)
			std::memcpy(to + offsets[locSplitterExtra], &vertex.myExtra, sizeof(u32));
		// 4. The bounds.
		for (s32 k = 0; k < 3; ++k)
		{
			// The first vertex starts the box; otherwise the initial zeros would draw the origin
			// into it.
			boxMin[k] = v == 0 ? position[k] : std::min(boxMin[k], position[k]);
			boxMax[k] = v == 0 ? position[k] : std::max(boxMax[k], position[k]);
		}
		// The distance of the farthest vertex from the model's own origin.
		radius = std::max(radius, std::sqrt(position[0] * position[0] + position[1] * position[1]
			+ position[2] * position[2]));
	}
	mesh->myIndexCount = indexCount;
	mesh->myIndexData = new u16[indexCount];
	std::memcpy(mesh->myIndexData, myCellIndices.data(), sizeof(u16) * indexCount);
	mesh->myLods = new QR_MeshLod[1];
	mesh->myLodCount = 1;
	// With one level and a distance this large, the full vertex and index counts stay in use.
	mesh->myLods[0].myDistance = locSplitterNeverSwitch;
	mesh->myLods[0].myVertexCount = vertexCount;
	mesh->myLods[0].myIndexCount = indexCount;
	mesh->myRadius = radius;
	for (s32 k = 0; k < 3; ++k)
		made->myBoundCentre[k] = (boxMin[k] + boxMax[k]) * 0.5f;
	made->myBoundRadius = radius;

	// 5. Counted and prepared.
	QR_Mesh::AddMeshMemory(s64(vertexCount) * stride + s64(indexCount) * 2);
	if (!QR_Mesh::Prepare(mesh))
	{
		QC_ERROR("TECHTEAM: TV3D_LargeObjectSplitter: the cell model %s could not be prepared", templateName.c_str());
		QR_TemplateObject::Release(made);
		return nullptr;
	}
	return made;
}
