// libFuzzer target: any bytes as a navigation mesh file and as a forest
// image. Parses them in both byte orders, loads them into a triangle
// container over an existing mesh, and loads a map folder whose level 1 free
// and blocking meshes and forest image are the bytes, then asks a path and a
// sight line of it. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QC_ImageFactory.h"
#include "TVNAI_Path.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_Edge_Container.h"
#include "TVNO_MeshFile.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PolygonSearch.h"
#include "TVNO_TriangleMesh.h"
#include "TVNO_Triangle_Container.h"

#include "FuzzFiles.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static const bool ourStartedFlag = QC_ImageFactory::Create() && TVNO_PolygonSearch::Create();
	if (!ourStartedFlag)
		return 0;

	for (bool swapFlag : {false, true})
	{
		TVNO_MeshFile file;
		if (file.Parse(aData, u32(aSize), swapFlag, "fuzz"))
		{
			// Whatever was accepted names only edges that exist.
			for (s32 i = 0; i < file.GetPolygonCount(); ++i)
			{
				s32 count = 0;
				const s32* indexes = file.GetPolygon(i, count);
				for (s32 k = 0; k < count; ++k)
					if (indexes[k] < 0 || indexes[k] >= file.GetEdgeCount())
						std::abort();
			}
		}
	}

	const std::string folder = FuzzFolder() + "/maps/fz/";
	static const bool ourFolderFlag = (mkdir((FuzzFolder() + "/maps").c_str(), 0700), mkdir(folder.c_str(), 0700), true);
	(void)ourFolderFlag;
	const std::string mesh = folder + "fz_path1.p3f";
	if (!FuzzWriteInput(mesh, aData, aSize) || !FuzzWriteInput(folder + "fz_path1.p3b", aData, aSize) ||
		!FuzzWriteInput(folder + "forestmap.tga", aData, aSize))
		return 0;

	{
		TVNO_Edge_Container edges;
		TVNO_Triangle_Container cells(&edges, false);
		(void)TVNO_TriangleMesh::Load(cells, mesh.c_str());
		(void)cells.FindPolygonAt(QC_Vector2f(5.0f, 5.0f));
	}

	if (TVNO_NavMeshManager* manager = TVNO_NavMeshManager::Create(folder.c_str()))
	{
		std::unique_ptr<TVNAI_Path> path(manager->FindPath(QC_Vector3f(1, 0, 1), QC_Vector3f(900, 0, 700), 0));
		(void)manager->IsLineOfSightClear(QC_Vector3f(0, 5, 0), QC_Vector3f(1500, 5, 1500));
		(void)manager->GetForestDistance(QC_Vector3f(600, 0, 600));
		TVNO_NavMeshManager::Destroy();
	}
	return 0;
}
