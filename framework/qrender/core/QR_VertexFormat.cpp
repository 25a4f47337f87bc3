// The layout rules of the vertex-format word.
#include "QR_VertexFormat.h"

namespace
{
	// The 0x1 bit is tested first, so a format with both position bits, 0x401, counts 12 bytes and
	// not 16. With neither bit the size is 0 and the next component starts at the front of the
	// vertex.
	s32 PrivPositionSize(u32 aFormat)
	{
		if (aFormat & QR_VERTEXFLAG_XYZ)
			return 12;
		if (aFormat & QR_VERTEXFLAG_XYZRHW)
			return 16;
		return 0;
	}

	bool PrivHasIndices(u32 aFormat)
	{
		return QR_GetVertexBlendWeightCount(aFormat) > 0 || (aFormat & QR_VERTEXFLAG_INDICES) != 0;
	}

	// Where the normal goes, present or not: after position, weights and indices.
	s32 PrivNormalOffset(u32 aFormat)
	{
		// Format 0xD has a three-float position, two weights and a normal: 12 + 8 + 4 for the
		// index slot puts the normal at 24.
		return PrivPositionSize(aFormat) + 4 * QR_GetVertexBlendWeightCount(aFormat) + (PrivHasIndices(aFormat) ? 4 : 0);
	}

	s32 PrivColorOffset(u32 aFormat)
	{
		return PrivNormalOffset(aFormat) + ((aFormat & QR_VERTEXFLAG_NORMAL) ? 12 : 0);
	}

	s32 PrivColor2Offset(u32 aFormat)
	{
		return PrivColorOffset(aFormat) + ((aFormat & QR_VERTEXFLAG_COLOR) ? 4 : 0);
	}

	// Passing the number of sets as aSet gives the end of the last set; the vertex size and the
	// offset of the further colour both rely on that.
	s32 PrivTexCoordOffset(u32 aFormat, s32 aSet)
	{
		return PrivColor2Offset(aFormat) + ((aFormat & QR_VERTEXFLAG_COLOR2) ? 4 : 0)
			+ aSet * QR_GetVertexUVComponents(aFormat) * 4;
	}
}

s32 QR_GetVertexBlendWeightCount(u32 aFormat) { return s32((aFormat & QR_VERTEXFLAG_WEIGHTS_MASK) >> 1); }
s32 QR_GetVertexTexCoordSets(u32 aFormat) { return s32((aFormat & QR_VERTEXFLAG_UV_MASK) >> 6); }

s32 QR_GetVertexUVComponents(u32 aFormat)
{
	if (aFormat & QR_VERTEXFLAG_UV4)
		return 4;
	if (aFormat & QR_VERTEXFLAG_UV3)
		return 3;
	return 2;
}

s32 QR_GetVertexSize(u32 aFormat)
{
	// Format 0x59 gives 12 position + 12 normal + 4 colour + 8 for one two-component set = 36.
	s32 size = PrivTexCoordOffset(aFormat, QR_GetVertexTexCoordSets(aFormat));
	if (aFormat & QR_VERTEXFLAG_COLOR3)
		size += 4;
	return size;
}

s32 QR_GetVertexComponentOffset(u32 aFormat, u32 aComponent)
{
	switch (aComponent)
	{
	case QR_VERTEXCOMP_POSITION:
		return (aFormat & QR_VERTEXFLAG_XYZ) ? 0 : -1;
	case QR_VERTEXCOMP_POSITION_RHW:
		return (aFormat & QR_VERTEXFLAG_XYZRHW) ? 0 : -1;
	case QR_VERTEXCOMP_WEIGHT1:
	case QR_VERTEXCOMP_WEIGHT2:
	case QR_VERTEXCOMP_WEIGHT3:
		// A weight code is the weight count already shifted into the mask's place, so one
		// comparison is enough: two weights leave 4 in the mask, which admits codes 2 and 4 and
		// refuses 6.
		if ((aFormat & QR_VERTEXFLAG_WEIGHTS_MASK) < aComponent)
			return -1;
		return PrivPositionSize(aFormat) + 4 * (s32(aComponent / 2) - 1);
	case QR_VERTEXCOMP_INDICES:
		if (!(aFormat & QR_VERTEXFLAG_INDICES))
			return -1;
		return PrivPositionSize(aFormat) + 4 * QR_GetVertexBlendWeightCount(aFormat);
	case QR_VERTEXCOMP_NORMAL:
		return (aFormat & QR_VERTEXFLAG_NORMAL) ? PrivNormalOffset(aFormat) : -1;
	case QR_VERTEXCOMP_COLOR:
		return (aFormat & QR_VERTEXFLAG_COLOR) ? PrivColorOffset(aFormat) : -1;
	case QR_VERTEXCOMP_COLOR2:
		return (aFormat & QR_VERTEXFLAG_COLOR2) ? PrivColor2Offset(aFormat) : -1;
	case QR_VERTEXCOMP_COLOR3:
		return (aFormat & QR_VERTEXFLAG_COLOR3) ? PrivTexCoordOffset(aFormat, QR_GetVertexTexCoordSets(aFormat)) : -1;
	default:
		break;
	}
	// Three sets or more have codes without a name of their own, such as 192 for set 2, so a range
	// test replaces case labels.
	if (aComponent % QR_VERTEXCOMP_UV0 == 0 && aComponent >= QR_VERTEXCOMP_UV0 && aComponent <= QR_VERTEXCOMP_UV7)
	{
		// The masked count is in steps of 64 like the codes: two sets give 128, so code 192 is
		// refused.
		if ((aFormat & QR_VERTEXFLAG_UV_MASK) < aComponent)
			return -1;
		return PrivTexCoordOffset(aFormat, s32(aComponent / QR_VERTEXCOMP_UV0) - 1);
	}
	return -1;
}
