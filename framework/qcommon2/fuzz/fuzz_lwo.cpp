// libFuzzer target: any bytes as a LightWave object file. Loads them and
// walks the layers, surfaces and tags of what loaded before freeing it.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QC_LwoObject.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.lwo";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	QC_LwoObject* object = QC_LwoObject::Load(input.c_str());
	if (object)
	{
		// Every polygon vertex names a point of its layer, and every list
		// holds its count.
		volatile f32 sum = 0.0f;
		for (const QC_LwoLayer* at = object->myLayers; at; at = at->myNext)
		{
			const QC_LwoLayer& layer = *at;
			if (layer.myPoints.myCount > 0)
				sum = sum + layer.myPoints.myPoints[layer.myPoints.myCount - 1].myPosition[0];
			for (s32 p = 0; p < layer.myPolygons.myCount; ++p)
			{
				const QC_LwoPolygon& polygon = layer.myPolygons.myPolygons[p];
				for (s32 v = 0; v < polygon.myVertexCount; ++v)
				{
					s32 index = polygon.myVertices[v].myPoint;
					if (index < 0 || index >= layer.myPoints.myCount)
						std::abort();
				}
			}
		}
		// An empty tag name may be kept as null.
		for (s32 i = 0; i < object->myTags.myCount; ++i)
			sum = sum + f32(object->myTags.myNames[i] ? object->myTags.myNames[i][0] : 0);
	}
	QC_LwoObject::Free(object);
	return 0;
}
