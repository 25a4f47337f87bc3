// Vertex input descriptions: how the bytes of a vertex are laid out, in the
// two device forms (the Direct3D 9 declaration elements and the Direct3D 10
// input elements), built either from the vertex-format words of the streams
// or from an explicit QR_VertexElement list. Pure; any thread.
#pragma once

#include "QC_Types.h"

#include <vector>

// Semantic codes of QR_VertexElement (fixed order).
enum : u32
{
	QR_SEMANTIC_POSITION = 0,
	QR_SEMANTIC_POSITIONT = 1,
	QR_SEMANTIC_BLENDWEIGHT = 2,
	QR_SEMANTIC_BLENDINDICES = 3,
	QR_SEMANTIC_NORMAL = 4,
	QR_SEMANTIC_TEXCOORD = 5,
	QR_SEMANTIC_COLOR = 6,
};

// Element formats, DXGI numbering.
enum : u32
{
	QR_DXGI_R32G32B32A32_FLOAT = 2,
	QR_DXGI_R32G32B32_FLOAT = 6,
	QR_DXGI_R16G16B16A16_SINT = 14,
	QR_DXGI_R32G32_FLOAT = 16,
	QR_DXGI_R8G8B8A8_UNORM = 28,
	QR_DXGI_R8G8B8A8_UINT = 30,
	QR_DXGI_R16G16_SINT = 38,
	QR_DXGI_R32_FLOAT = 41,
	QR_DXGI_B8G8R8A8_UNORM = 87,
};

// Direct3D 9 element types and usages.
enum : u8
{
	QR_DECLTYPE_FLOAT1 = 0,
	QR_DECLTYPE_FLOAT2 = 1,
	QR_DECLTYPE_FLOAT3 = 2,
	QR_DECLTYPE_FLOAT4 = 3,
	QR_DECLTYPE_D3DCOLOR = 4,
	QR_DECLTYPE_UBYTE4 = 5,
	QR_DECLTYPE_SHORT2 = 6,
	QR_DECLTYPE_SHORT4 = 7,
	QR_DECLTYPE_UNUSED = 17,

	QR_DECLUSAGE_POSITION = 0,
	QR_DECLUSAGE_BLENDWEIGHT = 1,
	QR_DECLUSAGE_BLENDINDICES = 2,
	QR_DECLUSAGE_NORMAL = 3,
	QR_DECLUSAGE_TEXCOORD = 5,
	QR_DECLUSAGE_POSITIONT = 9,
	QR_DECLUSAGE_COLOR = 10,
};

// One element of an explicit layout; a list ends with stream 255.
struct QR_VertexElement
{
	enum : u32
	{
		END_STREAM = 255,
	};

	u32 myStream;
	u32 myFormat; // DXGI numbering, the formats above
	u32 mySemantic;
	u32 mySemanticIndex;
};

// A Direct3D 9 declaration element (8 bytes, the device's layout). The list
// ends with stream 0xff, type QR_DECLTYPE_UNUSED.
struct QR_VertexElement9
{
	u16 myStream;
	u16 myOffset;
	u8 myType;
	u8 myMethod; // always the default method, 0
	u8 myUsage;
	u8 myUsageIndex;
};
static_assert(sizeof(QR_VertexElement9) == 8);

// A Direct3D 10 input element: per-vertex data, step rate 0.
struct QR_InputElement10
{
	const char* mySemanticName;
	u32 mySemanticIndex;
	u32 myFormat;
	u32 myInputSlot;
	u32 myAlignedByteOffset;
	u32 myInputSlotClass; // 0 = per vertex
	u32 myInstanceDataStepRate;
};

enum : s32
{
	QR_MAX_VERTEX_ELEMENTS = 64,
};

// The Direct3D 10 semantic name of a semantic code ("POSITION" ..); "" for
// an unknown code.
const char* QR_GetSemanticName(u32 aSemantic);

// Elements of every stream by its vertex-format word, stream number = position
// in the array, then the end element. Answers the element count without the
// end element; elements beyond the array are left out.
s32 QR_BuildVertexElements9(u32 aStreamCount, const u32* aFormats, QR_VertexElement9 (&anElementsOut)[QR_MAX_VERTEX_ELEMENTS]);
// The Direct3D 10 form of the same rule; answers the element count.
s32 QR_BuildInputElements10(u32 aStreamCount, const u32* aFormats, QR_InputElement10 (&anElementsOut)[QR_MAX_VERTEX_ELEMENTS]);

// An explicit list up to its end element, in both device forms. The
// Direct3D 9 result ends with the end element (its byte size is
// (elements + 1) x 8).
std::vector<QR_VertexElement9> QR_ElementsToD3D9(const QR_VertexElement* aList);
std::vector<QR_InputElement10> QR_ElementsToD3D10(const QR_VertexElement* aList);
