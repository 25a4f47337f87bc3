// make_harbor_watermesh: writes a map's watermesh file at build time by
// running the water's own mesh re-creation (the builder, the vertex
// lighting, the face order) over the map's height picture.
//
// Usage: make_harbor_watermesh <height.tga> <out.watermesh> <water level>
//        <light x> <light y> <light z>
// The ground is the height grid alone (sample / 512 units, the map square
// 0..1536): the map's ground objects (the pier, bridges) are not in it, so
// a run-time rebuild over the loaded map may light a few vertices beside
// them differently.
#include "PLCO_Map.h"
#include "QC_ImageFactory.h"
#include "TV3D_Water.h"
#include "TV3D_WaterGetGroundYObject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	class GridGround : public TV3D_WaterGetGroundYObject
	{
	public:
		f32 GetGroundY(f32 aX, f32 aZ, bool /*anIncludeObjectsFlag*/) override
		{
			const f32 x = std::clamp(aX, 0.0f, 1536.0f);
			const f32 z = std::clamp(aZ, 0.0f, 1536.0f);
			return PLCO_Map::SampleHeightField(myGrid, myWidth, myHeight, x, z);
		}
		u16* myGrid = nullptr;
		s32 myWidth = 0;
		s32 myHeight = 0;
	};
}

int main(int argc, char** argv)
{
	if (argc != 7)
	{
		std::fprintf(stderr, "usage: make_harbor_watermesh <height.tga> <out.watermesh> <level> <light x> <light y> <light z>\n");
		return 2;
	}
	if (!QC_ImageFactory::Create())
		return 1;
	GridGround ground;
	if (!PLCO_Map::LoadMapData(argv[1], ground.myGrid, ground.myWidth, ground.myHeight))
	{
		std::fprintf(stderr, "cannot read %s\n", argv[1]);
		QC_ImageFactory::Destroy();
		return 1;
	}
	const f32 level = f32(std::atof(argv[3]));
	const QC_Vector3f light(f32(std::atof(argv[4])), f32(std::atof(argv[5])), f32(std::atof(argv[6])));
	s32 result = 1;
	{
		TV3D_Water water;
		water.myGroundYObject = &ground;
		if (water.ReCreateWaterMesh(level, light))
		{
			const std::string text = water.SaveWaterMeshText();
			const std::string temporary = std::string(argv[2]) + ".tmp";
			if (FILE* file = std::fopen(temporary.c_str(), "wb"))
			{
				const bool writtenFlag = std::fwrite(text.data(), 1, text.size(), file) == text.size();
				if (std::fclose(file) == 0 && writtenFlag && std::rename(temporary.c_str(), argv[2]) == 0)
					result = 0;
			}
			std::printf("%d vertices, %d triangles; low-detail %d vertices, %d triangles\n", water.myMeshVerts.Count(),
				water.myMeshIndices.Count() / 3, water.myLowMeshVerts.Count(), water.myLowMeshIndices.Count() / 3);
		}
	}
	delete[] ground.myGrid;
	QC_ImageFactory::Destroy();
	return result;
}
