// Vertex input descriptions from vertex-format words and explicit lists.
#include "QR_VertexElements.h"

#include "QR_VertexFormat.h"
#include "QR_VertexShaderKey.h"

namespace
{
	// One format in both device forms. The size in bytes advances the offsets of explicit lists,
	// and a size of 0 marks an unknown format.
	struct QR_ElementFormat
	{
		u32 myFormat;
		u8 myType9;
		u32 myFormat10;
		u32 mySize;
	};

	// The Direct3D 10 code equals the key except for the colour format, which becomes R8G8B8A8.
	const QR_ElementFormat ourFormats[] = {
		{QR_DXGI_R32G32B32A32_FLOAT, QR_DECLTYPE_FLOAT4, QR_DXGI_R32G32B32A32_FLOAT, 16},
		{QR_DXGI_R32G32B32_FLOAT, QR_DECLTYPE_FLOAT3, QR_DXGI_R32G32B32_FLOAT, 12},
		{QR_DXGI_R16G16B16A16_SINT, QR_DECLTYPE_SHORT4, QR_DXGI_R16G16B16A16_SINT, 8},
		{QR_DXGI_R32G32_FLOAT, QR_DECLTYPE_FLOAT2, QR_DXGI_R32G32_FLOAT, 8},
		{QR_DXGI_R8G8B8A8_UINT, QR_DECLTYPE_UBYTE4, QR_DXGI_R8G8B8A8_UINT, 4},
		{QR_DXGI_R16G16_SINT, QR_DECLTYPE_SHORT2, QR_DXGI_R16G16_SINT, 4},
		{QR_DXGI_B8G8R8A8_UNORM, QR_DECLTYPE_D3DCOLOR, QR_DXGI_R8G8B8A8_UNORM, 4},
		// The weights of vertex-format layouts.
		{QR_DXGI_R32_FLOAT, QR_DECLTYPE_FLOAT1, QR_DXGI_R32_FLOAT, 4},
	};

	// Unknown formats take no bytes and are unused on Direct3D 9.
	const QR_ElementFormat& PrivFindFormat(u32 aFormat)
	{
		// Static, because the function returns a reference to it.
		static const QR_ElementFormat ourUnknown = {0, QR_DECLTYPE_UNUSED, 0, 0};
		for (const QR_ElementFormat& format : ourFormats)
			if (format.myFormat == aFormat)
				return format;
		return ourUnknown;
	}

	// Indexed by semantic code, so the order must follow the QR_SEMANTIC values; the Direct3D 9
	// usage numbers differ from them, COLOR being code 6 but usage 10.
	const u8 ourUsages[] = {QR_DECLUSAGE_POSITION, QR_DECLUSAGE_POSITIONT, QR_DECLUSAGE_BLENDWEIGHT,
		QR_DECLUSAGE_BLENDINDICES, QR_DECLUSAGE_NORMAL, QR_DECLUSAGE_TEXCOORD, QR_DECLUSAGE_COLOR};

	const QR_VertexElement9 ourEnd9 = {0xff, 0, QR_DECLTYPE_UNUSED, 0, 0, 0};

	// The elements of one stream by its vertex-format word, as explicit
	// elements with their byte offsets (the vertex-format layout's offsets).
	struct QR_LaidOutElement
	{
		QR_VertexElement myElement;
		u32 myOffset;
	};

	// Writes at most aRoom elements of one stream and answers how many were stored. Offsets come
	// from the vertex-format word rather than from a running sum, so leaving out an element does
	// not shift the others.
	s32 PrivLayOutStream(u32 aStream, u32 aFormat, QR_LaidOutElement* anOut, s32 aRoom)
	{
		s32 count = 0;
		auto add = [&](u32 aFormatCode, u32 aSemantic, u32 anIndex, s32 anOffset) {
			if (count < aRoom)
				anOut[count] = {{aStream, aFormatCode, aSemantic, anIndex}, static_cast<u32>(anOffset)};
			// Counts elements that did not fit too; the return value is cut back to the room, so
			// callers can add it to their own count.
			++count;
		};
		// If both position flags are set, the untransformed position wins, as a stream gets one
		// position at offset 0.
		if (aFormat & QR_VERTEXFLAG_XYZ)
			add(QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0, 0);
		else if (aFormat & QR_VERTEXFLAG_XYZRHW)
			add(QR_DXGI_R32G32B32A32_FLOAT, QR_SEMANTIC_POSITIONT, 0, 0);
		// Indexed by the number of weights; entry 0 is a filler, since nothing is added without
		// weights.
		static const u32 ourWeightFormats[4] = {0, QR_DXGI_R32_FLOAT, QR_DXGI_R32G32_FLOAT, QR_DXGI_R32G32B32_FLOAT};
		s32 weights = QR_GetVertexBlendWeightCount(aFormat);
		if (weights > 0)
			add(ourWeightFormats[weights], QR_SEMANTIC_BLENDWEIGHT, 0, QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_WEIGHT1));
		// Both formats take 4 bytes: four unsigned bytes where the device supports them, otherwise
		// two shorts.
		if (aFormat & QR_VERTEXFLAG_INDICES)
			add(QR_VertexShaderSettings::ourSettings.myUByte4Flag ? QR_DXGI_R8G8B8A8_UINT : QR_DXGI_R16G16_SINT,
				QR_SEMANTIC_BLENDINDICES, 0, QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_INDICES));
		if (aFormat & QR_VERTEXFLAG_NORMAL)
			add(QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_NORMAL, 0, QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_NORMAL));
		if (aFormat & QR_VERTEXFLAG_COLOR)
			add(QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0, QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_COLOR));
		if (aFormat & QR_VERTEXFLAG_COLOR2)
			add(QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1, QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_COLOR2));
		// Indexed by the components per texture coordinate: 2 gives two floats, 4 gives four. All
		// sets of a stream share one format.
		static const u32 ourUVFormats[5] = {0, 0, QR_DXGI_R32G32_FLOAT, QR_DXGI_R32G32B32_FLOAT, QR_DXGI_R32G32B32A32_FLOAT};
		s32 sets = QR_GetVertexTexCoordSets(aFormat);
		for (s32 set = 0; set < sets && set < 8; ++set)
			add(ourUVFormats[QR_GetVertexUVComponents(aFormat)], QR_SEMANTIC_TEXCOORD, static_cast<u32>(set),
				QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_UV0 * static_cast<u32>(set + 1)));
		if (aFormat & QR_VERTEXFLAG_COLOR3)
			add(QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 1, QR_GetVertexComponentOffset(aFormat, QR_VERTEXCOMP_COLOR3));
		return count < aRoom ? count : aRoom;
	}

	QR_VertexElement9 PrivToD3D9(const QR_VertexElement& anElement, u32 anOffset)
	{
		// Zeroed first, which leaves the method at its default of 0.
		QR_VertexElement9 element = {};
		element.myStream = static_cast<u16>(anElement.myStream);
		element.myOffset = static_cast<u16>(anOffset);
		element.myType = PrivFindFormat(anElement.myFormat).myType9;
		// An unknown semantic falls back to usage 0, the position, whereas the Direct3D 10 form
		// gives it an empty name.
		element.myUsage = anElement.mySemantic < 7 ? ourUsages[anElement.mySemantic] : 0;
		element.myUsageIndex = static_cast<u8>(anElement.mySemanticIndex & 0xff);
		return element;
	}

	// An explicit element keeps its semantic's name, "POSITIONT" included.
	QR_InputElement10 PrivToD3D10(const QR_VertexElement& anElement, u32 anOffset)
	{
		// A format missing from the table is passed on under its own number here, while the
		// Direct3D 9 form marks the element as unused.
		const QR_ElementFormat& format = PrivFindFormat(anElement.myFormat);
		return {QR_GetSemanticName(anElement.mySemantic), anElement.mySemanticIndex,
			format.mySize ? format.myFormat10 : anElement.myFormat, anElement.myStream, anOffset, 0, 0};
	}

	// Offsets of an explicit list: one running offset per stream.
	template <typename Convert>
	void PrivConvertList(const QR_VertexElement* aList, Convert aConvert)
	{
		// One entry for each value the mask below can give, so no stream number indexes outside
		// the array.
		u32 offsets[256] = {};
		// A null list counts as empty. Otherwise the end element is required, as nothing else
		// stops the walk.
		for (const QR_VertexElement* element = aList; element && element->myStream != QR_VertexElement::END_STREAM; ++element)
		{
			u32& offset = offsets[element->myStream & 0xff];
			aConvert(*element, offset);
			// Advanced after the conversion, so each element gets the offset of its own start.
			// Three floats in stream 0, two floats in stream 1, then four bytes in stream 0 give
			// offsets 0, 0 and 12. An unknown format adds nothing, so the next element of that
			// stream shares its offset.
			offset += PrivFindFormat(element->myFormat).mySize;
		}
	}
}

const char* QR_GetSemanticName(u32 aSemantic)
{
	// The strings are literals, so the input elements can hold these pointers without owning or
	// freeing them.
	static const char* const ourNames[] = {"POSITION", "POSITIONT", "BLENDWEIGHT", "BLENDINDICES", "NORMAL", "TEXCOORD", "COLOR"};
	return aSemantic < 7 ? ourNames[aSemantic] : "";
}

s32 QR_BuildVertexElements9(u32 aStreamCount, const u32* aFormats, QR_VertexElement9 (&anElementsOut)[QR_MAX_VERTEX_ELEMENTS])
{
	// One place fewer than the output array, kept for the end element.
	QR_LaidOutElement laidOut[QR_MAX_VERTEX_ELEMENTS - 1];
	s32 count = 0;
	// Every stream continues where the last one stopped, with the room reduced to match; once the
	// array is full, later streams add 0. aFormats must hold aStreamCount words.
	for (u32 stream = 0; stream < aStreamCount; ++stream)
		count += PrivLayOutStream(stream, aFormats[stream], laidOut + count, QR_MAX_VERTEX_ELEMENTS - 1 - count);
	for (s32 i = 0; i < count; ++i)
		anElementsOut[i] = PrivToD3D9(laidOut[i].myElement, laidOut[i].myOffset);
	// The count is at most 63 here, so the end element fits even when elements were left out.
	anElementsOut[count] = ourEnd9;
	return count;
}

s32 QR_BuildInputElements10(u32 aStreamCount, const u32* aFormats, QR_InputElement10 (&anElementsOut)[QR_MAX_VERTEX_ELEMENTS])
{
	// All 64 places are usable, because this form has no end element and the caller relies on the
	// returned count.
	QR_LaidOutElement laidOut[QR_MAX_VERTEX_ELEMENTS];
	s32 count = 0;
	for (u32 stream = 0; stream < aStreamCount; ++stream)
		count += PrivLayOutStream(stream, aFormats[stream], laidOut + count, QR_MAX_VERTEX_ELEMENTS - count);
	for (s32 i = 0; i < count; ++i)
	{
		// The transformed position of a vertex-format layout is a plain
		// "POSITION" on Direct3D 10.
		QR_VertexElement element = laidOut[i].myElement;
		if (element.mySemantic == QR_SEMANTIC_POSITIONT)
			element.mySemantic = QR_SEMANTIC_POSITION;
		anElementsOut[i] = PrivToD3D10(element, laidOut[i].myOffset);
	}
	return count;
}

std::vector<QR_VertexElement9> QR_ElementsToD3D9(const QR_VertexElement* aList)
{
	std::vector<QR_VertexElement9> elements;
	PrivConvertList(aList, [&](const QR_VertexElement& anElement, u32 anOffset) { elements.push_back(PrivToD3D9(anElement, anOffset)); });
	// Added even for an empty or null list, so the result is never empty and can be passed on as a
	// terminated array.
	elements.push_back(ourEnd9);
	return elements;
}

std::vector<QR_InputElement10> QR_ElementsToD3D10(const QR_VertexElement* aList)
{
	std::vector<QR_InputElement10> elements;
	PrivConvertList(aList, [&](const QR_VertexElement& anElement, u32 anOffset) { elements.push_back(PrivToD3D10(anElement, anOffset)); });
	// No end element is added, so the vector's size is the element count and an empty list gives
	// an empty vector.
	return elements;
}
