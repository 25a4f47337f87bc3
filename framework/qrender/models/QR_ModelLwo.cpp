/*
 * Builds an LWO2 form in memory from a mesh's finest level and then writes it to a file in one go.
 * A layer goes in as LAYR, its points, the polygons that refer to those points by number, and the
 * surface, which the polygons reach by name through the tag list. Such names and numbers tie the
 * chunks together, so a change to one must be made in its partners. The map export repeats this
 * for the bones it accepts; the textured export makes one layer and adds a texture map and an
 * image clip.
 */
#include "QR_ModelLwo.h"

#include "QC_Debug.h"
#include "QC_IffChunk.h"
#include "QC_Matrix44.h"
#include "QF_File.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_ObjectWriter.h"
#include "QR_Render.h"
#include "QR_TemplateObject.h"

#include <cstring>

namespace
{
	// The finest level's vertex range and index range.
	struct QR_LwoRange
	{
		u32 myFirstVertex = 0;
		u32 myVertexCount = 0;
		u32 myFirstIndex = 0;
		u32 myIndexCount = 0;
	};

	QR_LwoRange PrivRange(const QR_Mesh* aMesh)
	{
		QR_LwoRange range;
		if (aMesh->myLodCount)
		{
			const QR_MeshLod& lod = aMesh->myLods[0];
			range = {lod.myFirstVertex, lod.myVertexCount, lod.myFirstIndex, lod.myIndexCount};
		}
		return range;
	}

	void PrivLayer(QR_ObjectWriter& aForm, u32 aNumber, const QR_Mesh* aMesh)
	{
		QR_ObjectWriter layer("LAYR");
		layer.WriteU2(aNumber);
		layer.WriteU2(0);
		for (s32 c = 0; c < 3; ++c)
			layer.WriteF4(0.0f);
		layer.WriteString(aMesh->myName);
		aForm.WriteChunk(layer);
	}

	void PrivPoints(QR_ObjectWriter& aForm, QR_Mesh* aMesh, const QR_LwoRange& aRange, const QC_Matrix44& aMatrix)
	{
		QR_ObjectWriter points("PNTS");
		const u8* data = QR_Mesh::GetVertexData(aMesh);
		for (u32 k = 0; k < aRange.myVertexCount; ++k)
		{
			// A point that cannot be read stays at the origin and is still written, so point k
			// remains vertex myFirstVertex + k and the polygons' corner numbers hold.
			f32 p[3] = {0.0f, 0.0f, 0.0f};
			const u32 vertex = aRange.myFirstVertex + k;
			// Device vertex data is read through the shader; otherwise the position is taken from
			// the first 12 bytes of the vertex.
			if (aMesh->myDeviceVertexData && aMesh->myVertexShader)
				aMesh->myVertexShader->GetVertexPosition(aMesh, s32(vertex), p);
			else if (data && vertex < aMesh->myVertexCount)
				std::memcpy(p, data + size_t(vertex) * aMesh->myVertexSize, sizeof(p));
			const f32 in[4] = {p[0], p[1], p[2], 1.0f};
			f32 out[4];
			aMatrix.MultiplyVector4(in, out);
			for (s32 c = 0; c < 3; ++c)
				points.WriteF4(out[c]);
		}
		aForm.WriteChunk(points);
	}

	// POLS, then the tag list and the polygon tags; answers the polygons.
	void PrivPolygons(QR_ObjectWriter& aForm, const QR_Mesh* aMesh, const QR_LwoRange& aRange, const char* aSurface)
	{
		QR_ObjectWriter polygons("POLS");
		polygons.WriteId("FACE");
		u32 written = 0;
		for (u32 i = 0; i + 3 <= aRange.myIndexCount && aMesh->myIndexData; i += 3)
		{
			u32 corners[3];
			bool insideFlag = true;
			for (u32 c = 0; c < 3; ++c)
			{
				const u32 at = aRange.myFirstIndex + i + c;
				// Corners become relative to the range: with first vertex 60 and 100 vertices,
				// index 65 becomes 5. Index 50 wraps to 65526 in 16 bits and fails the range test
				// below, as does the 0xFFFF used past the index data.
				corners[c] = at < aMesh->myIndexCount ? u16(aMesh->myIndexData[at] - aRange.myFirstVertex) : 0xFFFFu;
				insideFlag &= corners[c] < aRange.myVertexCount;
			}
			if (!insideFlag)
				continue;
			polygons.WriteU2(3);
			for (u32 c : corners)
				polygons.WriteVX(c);
			++written;
		}
		aForm.WriteChunk(polygons);
		QR_ObjectWriter tags("TAGS");
		tags.WriteString(aSurface);
		aForm.WriteChunk(tags);
		QR_ObjectWriter polygonTags("PTAG");
		polygonTags.WriteId("SURF");
		// Tags go to the polygons actually written, numbered from 0 without the dropped triangles;
		// tag 0 is the sole name in TAGS.
		for (u32 p = 0; p < written; ++p)
		{
			polygonTags.WriteVX(p);
			polygonTags.WriteU2(0);
		}
		aForm.WriteChunk(polygonTags);
	}

	// SURF with its colour and smoothing angle; the caller adds more.
	QR_ObjectWriter PrivSurface(const char* aName)
	{
		QR_ObjectWriter surface("SURF");
		surface.WriteString(aName);
		surface.WriteString("");
		QR_ObjectWriter colour("COLR");
		for (s32 c = 0; c < 3; ++c)
			colour.WriteF4(1.0f);
		colour.WriteVX(0);
		surface.WriteSubChunk(colour);
		QR_ObjectWriter smoothing("SMAN");
		smoothing.WriteF4(1.047f);
		surface.WriteSubChunk(smoothing);
		return surface;
	}

	void PrivWritePlainLayer(QR_ObjectWriter& aForm, u32 aNumber, QR_Mesh* aMesh, const QC_Matrix44& aMatrix)
	{
		const QR_LwoRange range = PrivRange(aMesh);
		PrivLayer(aForm, aNumber, aMesh);
		PrivPoints(aForm, aMesh, range, aMatrix);
		PrivPolygons(aForm, aMesh, range, "null");
		aForm.WriteChunk(PrivSurface("null"));
	}

	void PrivWriteTexturedLayer(QR_ObjectWriter& aForm, QR_Mesh* aMesh, const QC_Matrix44& aMatrix, const char* anImage)
	{
		const QR_LwoRange range = PrivRange(aMesh);
		PrivLayer(aForm, 0, aMesh);
		PrivPoints(aForm, aMesh, range, aMatrix);
		QR_ObjectWriter map("VMAP");
		map.WriteId("TXUV");
		map.WriteU2(2);
		map.WriteString("DefaultVMAP");
		const u8* data = QR_Mesh::GetVertexData(aMesh);
		for (u32 k = 0; k < range.myVertexCount; ++k)
		{
			f32 uv[2] = {0.0f, 0.0f};
			const u32 vertex = range.myFirstVertex + k;
			// The coordinates end at byte 20, hence the least vertex size. Vertices without them
			// get 0, 0, so the map still has an entry for each point.
			if (data && vertex < aMesh->myVertexCount && aMesh->myVertexSize >= 20)
				std::memcpy(uv, data + size_t(vertex) * aMesh->myVertexSize + 12, sizeof(uv));
			map.WriteVX(k);
			map.WriteF4(uv[0]);
			map.WriteF4(uv[1]);
		}
		aForm.WriteChunk(map);
		PrivPolygons(aForm, aMesh, range, "DefaultSurface");
		QR_ObjectWriter clip("CLIP");
		// The IMAG chunk below refers to the clip by this number.
		clip.WriteU4(1);
		QR_ObjectWriter still("STIL");
		still.WriteString(anImage);
		clip.WriteSubChunk(still);
		aForm.WriteChunk(clip);

		QR_ObjectWriter surface = PrivSurface("DefaultSurface");
		QR_ObjectWriter block("BLOK");
		QR_ObjectWriter header("IMAP");
		header.WriteString("");
		QR_ObjectWriter channel("CHAN");
		channel.WriteId("COLR");
		header.WriteSubChunk(channel);
		QR_ObjectWriter enable("ENAB");
		enable.WriteU2(1);
		header.WriteSubChunk(enable);
		QR_ObjectWriter opacity("OPAC");
		opacity.WriteU2(0);
		opacity.WriteF4(1.0f);
		opacity.WriteVX(0);
		header.WriteSubChunk(opacity);
		block.WriteSubChunk(header);
		QR_ObjectWriter texture("TMAP");
		QR_ObjectWriter size("SIZE");
		for (s32 c = 0; c < 3; ++c)
			size.WriteF4(1.0f);
		size.WriteVX(0);
		texture.WriteSubChunk(size);
		QR_ObjectWriter system("CSYS");
		system.WriteU2(0);
		texture.WriteSubChunk(system);
		block.WriteSubChunk(texture);
		// Adds a small sub-chunk to the block; a negative second value means there is none, so
		// PROJ and AXIS hold one word and WRAP holds two.
		const auto simple = [&block](const char anId[5], u32 aFirst, s32 aSecond) {
			QR_ObjectWriter sub(anId);
			sub.WriteU2(aFirst);
			if (aSecond >= 0)
				sub.WriteU2(u32(aSecond));
			block.WriteSubChunk(sub);
		};
		// Projection 5 is UV mapping in LWO2, so the block takes its coordinates from the vertex
		// map named below.
		simple("PROJ", 5, -1);
		simple("AXIS", 2, -1);
		QR_ObjectWriter image("IMAG");
		image.WriteVX(1);
		block.WriteSubChunk(image);
		simple("WRAP", 1, 1);
		QR_ObjectWriter mapName("VMAP");
		mapName.WriteString("DefaultVMAP");
		block.WriteSubChunk(mapName);
		QR_ObjectWriter antialias("AAST");
		antialias.WriteU2(1);
		antialias.WriteF4(1.0f);
		block.WriteSubChunk(antialias);
		surface.WriteSubChunk(block);
		aForm.WriteChunk(surface);
	}

	// The form to the file; nothing is made for a form of only its type.
	bool PrivWriteForm(const QR_ObjectWriter& aForm, const char* aFileName)
	{
		// The form type takes four bytes, so a larger size means at least one layer was added.
		// Without one the call succeeds and no file is opened.
		if (aForm.GetBytes().size() <= 4)
			return true;
		QF_File file;
		if (!file.Open(aFileName, QF_File::MODE_WRITE))
			return false;
		(void)QC_IffChunk::WriteToFile(file, QC_IffChunk::ID_FORM, aForm.GetBytes().data(), u32(aForm.GetBytes().size()));
		return file.Close();
	}
}

bool QR_SaveAsLwo(const QR_MainObject& anObject, const QC_Matrix44& aMatrix, const char* aFileName,
	s32* aLayerCountOut)
{
	QR_ObjectWriter form("FORM");
	form.WriteId("LWO2");
	s32 count = 0;
	const QR_TemplateObject* shape = anObject.myTemplate;
	for (u32 b = 0; shape && b < anObject.myBoneCountAtBind; ++b)
	{
		const QR_TemplateBone& bone = shape->myBones[b];
		if (bone.myBoneGroup != -1)
		{
			QC_LOG("Found skinned bone in mesh %s, won't write ok..", shape->myName);
			continue;
		}
		QR_Mesh* mesh = anObject.myBones[b].myMesh;
		// The order matters: the motion count is tested before a motion is indexed, and the level
		// count before level 0 is read. Meshes of fewer than 4 vertices are left out.
		if (!mesh || !bone.myMotionCount || !bone.myMotions[anObject.myBones[b].myAnimation].myAnimatedFlag
			|| !mesh->myLodCount || mesh->myLods[0].myVertexCount < 4)
			continue;
		QC_Matrix44 placed;
		QC_Matrix44::Multiply(placed, anObject.myBones[b].myMatrix, aMatrix);
		// The layer number is count, not b: if bone 1 of bones 0 to 2 is skipped, the others
		// become layers 0 and 1.
		PrivWritePlainLayer(form, u32(count), mesh, placed);
		++count;
	}
	if (!PrivWriteForm(form, aFileName))
		return false;
	if (aLayerCountOut)
		*aLayerCountOut = count;
	return true;
}

bool QR_SaveTexturedMeshAsLwo(QR_Mesh* aMesh, const QC_Matrix44& aMatrix, const char* aFileName,
	const char* anImageFileName)
{
	// aMesh must not be null. A layer is added whatever the mesh holds, so a mesh without vertices
	// still gets a file.
	QR_ObjectWriter form("FORM");
	form.WriteId("LWO2");
	PrivWriteTexturedLayer(form, aMesh, aMatrix, anImageFileName);
	return PrivWriteForm(form, aFileName);
}
