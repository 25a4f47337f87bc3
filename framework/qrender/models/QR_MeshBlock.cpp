// The mesh block of a model file, read into an empty QR_Mesh:
//
// | field                    | type                 | into                                        |
// |--------------------------|----------------------|---------------------------------------------|
// | surface name             | string               | QR_Surface::GetSurface; empty: none         |
// | vertex shader name       | string               | QR_VertexShader::GetVertexShader (error 25) |
// | description words 1..5   | 5 x u32              | skinning mode, lighting mode, diffuse extra,|
// |                          |                      | specular mode, specular extra of the key    |
// | layer count L (<= 8)     | u32                  | texture sources of the key                  |
// | layer flags              | L x u32              | one source word per layer                   |
// | description flag         | u32                  | the key's fog flag                          |
// | description flags        | u32 (v >= 12)        | key flags, or-ed with the load tag          |
// | description values       | 2 x f32 (v >= 15)    | layer data                                  |
// | description bytes        | 4 bytes (v >= 15)    | layer data                                  |
// | per layer                | (v >= 10) 2 f32 scroll, f32 rotation, 3 f32 values, u16 word,        |
// |                          | f32 value (kept for layers 0 and 1); u32 path presence (1: path)     |
// | lighting value           | f32 (word 4 != 0)    | layer data                                  |
// | lighting word            | u32 (word 4 == 2)    | layer data                                  |
// | mesh flags               | u32 (v >= 14)        |                                             |
// | radius, vertex format    | f32, u32             |                                             |
// | vertex count V, data     | u32, V x vertex size |                                             |
// | primitive type           | u32                  | 0 list, 1 strip                             |
// | index count I, data      | u32, I x u16         | every index below V                         |
// | level count B, levels    | u32, B x level       | kind, vertex count, first vertex, index     |
// |                          |                      | count, first index, f32 distance; kind 1:   |
// |                          |                      | f32 sub-range distance, u32 M, M x 4 u32    |
//
// Mesh flags 0x100 (windows) and 0x80 (details) mark optional meshes: when the
// renderer's settings switch their class off, the geometry is replaced by
// degenerate triangles (not for meshes with 0x04, keep geometry).
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QR_Error.h"
#include "QR_Mesh.h"
#include "QR_ModelFile.h"
#include "QR_ModelSupport.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"
#include "QR_VertexFormat.h"

#include <cstring>
#include <string>

namespace
{
	enum : u32
	{
		MAX_LAYERS = 8,
		LEVEL_BYTES = 24,
		SUB_RANGE_BYTES = 16,
	};

	bool PrivFits(QC_ByteReader& aReader, u64 aBytes)
	{
		return !aReader.HasFailed() && aBytes <= aReader.GetRemaining();
	}

	bool PrivReadLayers(QF_File& aFile, QC_ByteReader& aReader, u32 aBase, QR_Mesh* aMesh, u32 aVersion,
		u32 aLayerCount)
	{
		QR_MeshLayerData& data = aMesh->myLayerData;
		for (u32 l = 0; l < aLayerCount; ++l)
		{
			if (aVersion >= 10)
			{
				QR_MeshLayerAnimation values;
				values.myScrollU = aReader.ReadF32LE();
				values.myScrollV = aReader.ReadF32LE();
				values.myRotationSpeed = aReader.ReadF32LE();
				for (f32& v : values.myValues)
					v = aReader.ReadF32LE();
				values.myWord = aReader.ReadU16LE();
				values.myValue = aReader.ReadF32LE();
				if (l < u32(QR_MeshLayerData::ANIMATED_LAYERS))
					data.myLayers[l] = values;
			}
			if (aReader.ReadU32LE() == 1 && !QR_ReadModelPath(aFile, aReader, aBase, data.myPaths[l]))
				return false;
		}
		return !aReader.HasFailed();
	}

	// The geometry of a hidden optional mesh: degenerate triangles on copies
	// of vertex 0, one triangle a level.
	void PrivReplaceGeometry(QR_Mesh* aMesh)
	{
		const u32 count = 3 * aMesh->myLodCount;
		const size_t size = aMesh->myVertexSize;
		u8* vertices = new u8[size_t(count) * size + 1]();
		if (aMesh->myVertexCount > 0)
			for (u32 v = 0; v < count; ++v)
				std::memcpy(vertices + size_t(v) * size, aMesh->myVertexData, size);
		delete[] aMesh->myVertexData;
		delete[] aMesh->myIndexData;
		aMesh->myVertexData = vertices;
		aMesh->myVertexCount = count;
		aMesh->myIndexData = new u16[size_t(count) + 1]();
		aMesh->myIndexCount = count;
		for (u32 l = 0; l < aMesh->myLodCount; ++l)
		{
			QR_MeshLod& lod = aMesh->myLods[l];
			lod.myVertexCount = 3;
			lod.myFirstVertex = 3 * l;
			lod.myIndexCount = 3;
			lod.myFirstIndex = 3 * l;
		}
		aMesh->myReplacedFlag = true;
	}

	bool PrivReadLevels(QC_ByteReader& aReader, QR_Mesh* aMesh)
	{
		const u32 count = aReader.ReadU32LE();
		if (!PrivFits(aReader, u64(count) * LEVEL_BYTES))
			return false;
		aMesh->myLods = new QR_MeshLod[count ? count : 1];
		aMesh->myLodCount = count;
		for (u32 l = 0; l < count; ++l)
		{
			QR_MeshLod& lod = aMesh->myLods[l];
			lod.myKind = aReader.ReadU32LE();
			lod.myVertexCount = aReader.ReadU32LE();
			lod.myFirstVertex = aReader.ReadU32LE();
			lod.myIndexCount = aReader.ReadU32LE();
			lod.myFirstIndex = aReader.ReadU32LE();
			lod.myDistance = aReader.ReadF32LE();
			if (u64(lod.myFirstVertex) + lod.myVertexCount > aMesh->myVertexCount
				|| u64(lod.myFirstIndex) + lod.myIndexCount > aMesh->myIndexCount)
			{
				QC_LOG("Mesh %s: level %u lies outside the vertices or indices", aMesh->myName, l);
				return false;
			}
			if (lod.myKind != QR_MESHLOD_SUBRANGES)
				continue;
			const f32 distance = aReader.ReadF32LE();
			lod.myInverseSubRangeDistance = distance != 0.0f ? 1.0f / distance : 0.0f;
			const u32 subRanges = aReader.ReadU32LE();
			if (!PrivFits(aReader, u64(subRanges) * SUB_RANGE_BYTES))
				return false;
			lod.mySubRanges = new QR_MeshSubRange[subRanges ? subRanges : 1];
			lod.mySubRangeCount = subRanges;
			for (u32 s = 0; s < subRanges; ++s)
			{
				QR_MeshSubRange& range = lod.mySubRanges[s];
				range.myWords[0] = aReader.ReadU32LE();
				range.myWords[1] = aReader.ReadU32LE();
				range.myFirstIndex = aReader.ReadU32LE();
				range.myIndexCount = aReader.ReadU32LE();
				if (u64(range.myFirstIndex) + range.myIndexCount > lod.myIndexCount)
					return false;
			}
		}
		return !aReader.HasFailed();
	}
}

bool QR_ReadMeshBlock(QF_File& aFile, QC_ByteReader& aReader, u32 aBase, QR_Mesh* aMesh, u32 aVersion,
	bool aPrepareFlag)
{
	std::string surfaceName, shaderName;
	if (!QR_ReadModelString(aReader, 256, surfaceName) || !QR_ReadModelString(aReader, 256, shaderName))
		return false;
	if (!surfaceName.empty())
	{
		aMesh->mySurface = QR_Surface::GetSurface(nullptr, surfaceName.c_str());
		if (!aMesh->mySurface)
			return false;
	}
	aMesh->myVertexShader = QR_VertexShader::GetVertexShader(shaderName.c_str());
	if (!aMesh->myVertexShader)
	{
		QR_SET_ERROR(25);
		QR_Error::SetErrorDetails("%s", shaderName.c_str());
		return false;
	}
	QR_VertexShaderKey& key = aMesh->myKey;
	key.myCompressionMode = aReader.ReadU32LE();
	key.myDiffuseMode = aReader.ReadU32LE();
	key.myDiffuseExtra = aReader.ReadU32LE();
	key.mySpecularMode = aReader.ReadU32LE();
	key.mySpecularExtra = aReader.ReadU32LE();
	const u32 layers = aReader.ReadU32LE();
	if (aReader.HasFailed() || layers > MAX_LAYERS)
	{
		QC_LOG("Mesh %s: %u texture layers", aMesh->myName, layers);
		return false;
	}
	key.myTexSourceCount = layers;
	for (u32 l = 0; l < layers; ++l)
		key.myTexSources[l] = aReader.ReadU32LE();
	key.myFogFlag = aReader.ReadU32LE() != 0 ? 1 : 0;
	key.myFlags = (aVersion >= 12 ? aReader.ReadU32LE() : 0) | QR_TemplateObject::ourLoadTag;
	QR_MeshLayerData& data = aMesh->myLayerData;
	if (aVersion >= 15)
	{
		data.myDescriptionValues[0] = aReader.ReadF32LE();
		data.myDescriptionValues[1] = aReader.ReadF32LE();
		(void)aReader.ReadBytes(data.myDescriptionBytes, 4);
	}
	if (!PrivReadLayers(aFile, aReader, aBase, aMesh, aVersion, layers))
		return false;
	if (key.mySpecularMode != 0)
		data.myLightingValue = aReader.ReadF32LE();
	if (key.mySpecularMode == 2)
		data.myLightingWord = aReader.ReadU32LE();
	aMesh->myFlags = aVersion >= 14 ? aReader.ReadU32LE() : 0;
	aMesh->myRadius = aReader.ReadF32LE();
	aMesh->myVertexFormat = aReader.ReadU32LE();
	const s32 vertexSize = QR_GetVertexSize(aMesh->myVertexFormat);
	const u32 vertices = aReader.ReadU32LE();
	if (vertexSize <= 0 || !PrivFits(aReader, u64(vertices) * u32(vertexSize)) || vertices > 0x10000)
	{
		QC_LOG("Mesh %s: %u vertices of %d bytes do not fit", aMesh->myName, vertices, vertexSize);
		return false;
	}
	aMesh->myVertexSize = u32(vertexSize);
	aMesh->myVertexCount = vertices;
	aMesh->myVertexData = new u8[size_t(vertices) * u32(vertexSize) + 1];
	(void)aReader.ReadBytes(aMesh->myVertexData, vertices * u32(vertexSize));
	aMesh->myPrimitiveType = aReader.ReadU32LE();
	const u32 indices = aReader.ReadU32LE();
	if (!PrivFits(aReader, u64(indices) * 2))
	{
		QC_LOG("Mesh %s: %u indices do not fit", aMesh->myName, indices);
		return false;
	}
	aMesh->myIndexCount = indices;
	aMesh->myIndexData = new u16[size_t(indices) + 1];
	for (u32 i = 0; i < indices; ++i)
	{
		aMesh->myIndexData[i] = aReader.ReadU16LE();
		if (aMesh->myIndexData[i] >= vertices)
		{
			QC_LOG("Mesh %s: index %u names vertex %u of %u", aMesh->myName, i, aMesh->myIndexData[i], vertices);
			return false;
		}
	}
	if (!PrivReadLevels(aReader, aMesh))
	{
		QC_LOG("Mesh %s: bad levels of detail", aMesh->myName);
		return false;
	}
	if (QR_IsOptionalMeshHidden(aMesh->myFlags))
		PrivReplaceGeometry(aMesh);
	return !aPrepareFlag || QR_Mesh::Prepare(aMesh);
}

u32 QR_GetHiddenMeshFlags()
{
	const QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return 0;
	return (renderer->mySettings.myRenderWindows ? 0u : u32(QR_MESHFLAG_OPTIONAL_B))
		| (renderer->mySettings.myRenderDetails ? 0u : u32(QR_MESHFLAG_OPTIONAL_A));
}

bool QR_IsOptionalMeshHidden(u32 aMeshFlags)
{
	return !(aMeshFlags & QR_MESHFLAG_KEEP_GEOMETRY) && (aMeshFlags & QR_GetHiddenMeshFlags()) != 0;
}
