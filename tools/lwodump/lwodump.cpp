// lwodump: prints what the engine's LightWave reader makes of an LWO2 object.
//
//   lwodump OBJECT
//
// One line per layer ("layer NUMBER NAME: POINTS points, POLYGONS polygons,
// VMAPS vertex maps, parent PARENT"), one per surface ("surface NAME: N
// polygons"), then a totals line "layers L points P polygons N surfaces S
// vmaps V". Exit status: 0 done, 1 the object could not be read, 2 wrong
// usage.
#include "QC_LwoObject.h"

#include <cstdio>

int main(int aCount, char** aArguments)
{
	if (aCount != 2)
	{
		std::fputs("usage: lwodump OBJECT\n", stderr);
		return 2;
	}
	QC_LwoObject* object = QC_LwoObject::Load(aArguments[1]);
	if (!object)
	{
		std::fprintf(stderr, "lwodump: cannot read the LightWave object '%s'\n", aArguments[1]);
		return 1;
	}
	s32 points = 0;
	s32 polygons = 0;
	s32 vmaps = 0;
	for (const QC_LwoLayer* layer = object->myLayers; layer; layer = layer->myNext)
	{
		std::printf("layer %d %s: %d points, %d polygons, %d vertex maps, parent %d\n", layer->myNumber,
			layer->myName ? layer->myName : "", layer->myPoints.myCount, layer->myPolygons.myCount, layer->myVMapCount,
			layer->myParent);
		points += layer->myPoints.myCount;
		polygons += layer->myPolygons.myCount;
		vmaps += layer->myVMapCount;
	}
	for (const QC_LwoSurface* surface = object->mySurfaces; surface; surface = surface->myNext)
	{
		s32 used = 0;
		for (const QC_LwoLayer* layer = object->myLayers; layer; layer = layer->myNext)
		{
			for (s32 i = 0; i < layer->myPolygons.myCount; ++i)
				used += layer->myPolygons.myPolygons[i].mySurface == surface;
		}
		std::printf("surface %s: %d polygons\n", surface->myName ? surface->myName : "", used);
	}
	std::printf("layers %d points %d polygons %d surfaces %d vmaps %d\n", object->myLayerCount, points, polygons,
		object->mySurfaceCount, vmaps);
	QC_LwoObject::Free(object);
	return std::fflush(stdout) == 0 ? 0 : 1;
}
