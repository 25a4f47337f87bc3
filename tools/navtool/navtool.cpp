// navtool: loads a map folder's navigation files and runs queries and
// changes on them, one command after the other:
//
//   navtool MAPFOLDER COMMAND...     (MAPFOLDER with its trailing separator)
//   navtool check MESHFILE           (reads one ".p3f"/".p3b" file)
//
// Commands:
//   levels                               each level's free and blocking cell counts
//   path LAYER X0 Z0 X1 Z1               a path's way points, or "no path"
//   segment LAYER X0 Z0 X1 Z1            whether the straight segment is clear
//   los X0 Y0 Z0 X1 Y1 Z1                whether the sight line is clear
//   treeheight H                         the forest's height for line of sight
//   cut LAYER N X0 Z0 ... (N corners)    cuts the hull into the layer
//   add LAYER N X0 Z0 ... (N corners)    adds the hull to the layer as free ground
//   burn X Z RADIUS                      burns the forest around the point
//   cells LAYER FILE                     writes the layer's free cells, one a line
//                                        ("x0 z0 x1 z1 ..." corners in order)
//
// Log and error lines go to stderr; results to stdout. Exit status 0, or 1
// when the files are refused or a command fails, 2 for a usage error.
#include "QC_Debug.h"
#include "QC_ImageFactory.h"
#include "QC_StringUtil.h"
#include "TVNAI_Path.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_Hull.h"
#include "TVNO_MeshFile.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PolygonSearch.h"
#include "TVNO_Triangle_Container.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
	class StderrListener : public QC_DebugListener
	{
	public:
		StderrListener() { mySkipErrorFramingFlag = true; }
		void DebugMessage(const char* aText) override { std::fprintf(stderr, "%s\n", aText); }
		void Close() override {}
		void Flush() override { std::fflush(stderr); }
	};

	class Arguments
	{
	public:
		Arguments(int aCount, char** aValues, int aFirst)
			: myCount(aCount)
			, myValues(aValues)
			, myNext(aFirst)
		{
		}
		bool Done() const { return myNext >= myCount; }
		const char* Word() { return myNext < myCount ? myValues[myNext++] : nullptr; }
		bool Number(float& aOut)
		{
			const char* text = Word();
			const char* end = nullptr;
			aOut = text ? QC_ParseFloat(text, &end) : 0.0f;
			return text && end && *end == 0 && end != text;
		}
		bool Integer(s32& aOut)
		{
			float value;
			if (!Number(value))
				return false;
			aOut = s32(value);
			return float(aOut) == value;
		}

	private:
		int myCount;
		char** myValues;
		int myNext;
	};

	bool ReadHull(Arguments& anArguments, TVNO_Hull& aHull)
	{
		s32 corners = 0;
		if (!anArguments.Integer(corners) || corners < 3 || corners > 10000)
			return false;
		for (s32 i = 0; i < corners; ++i)
		{
			QC_Vector2f point;
			if (!anArguments.Number(point.x) || !anArguments.Number(point.y))
				return false;
			aHull.AddPoint(point);
		}
		return true;
	}

	void PrintLevels(const TVNO_NavMeshManager& aManager)
	{
		for (s32 layer = 0; layer < aManager.GetLayerCount(); ++layer)
			std::printf("level %d: free %d cells, blocking %d cells\n", layer + 1, aManager.GetFreeMesh(layer)->myPolygons.Count(),
				aManager.GetBlockingMesh(layer)->myPolygons.Count());
	}

	bool WriteCells(const TVNO_NavMeshManager& aManager, s32 aLayer, const char* aFile)
	{
		const TVNO_Triangle_Container* mesh = aManager.GetFreeMesh(aLayer);
		FILE* file = mesh ? std::fopen(aFile, "w") : nullptr;
		if (!file)
			return false;
		QC_Vector2f corners[TVNO_EdgeTriangle::ourMaxEdges];
		for (s32 i = 0; i < mesh->myPolygons.Count(); ++i)
		{
			s32 count = mesh->myPolygons[i]->GetVertices(corners, TVNO_EdgeTriangle::ourMaxEdges);
			for (s32 k = 0; k < count; ++k)
				std::fprintf(file, k ? " %.9g %.9g" : "%.9g %.9g", corners[k].x, corners[k].y);
			std::fputc('\n', file);
		}
		return std::fclose(file) == 0;
	}

	// Runs one command; false (after a message) when it fails.
	bool RunCommand(TVNO_NavMeshManager& aManager, const char* aCommand, Arguments& anArguments)
	{
		if (!std::strcmp(aCommand, "levels"))
		{
			PrintLevels(aManager);
			return true;
		}
		if (!std::strcmp(aCommand, "path") || !std::strcmp(aCommand, "segment"))
		{
			s32 layer;
			float x0, z0, x1, z1;
			if (!anArguments.Integer(layer) || !anArguments.Number(x0) || !anArguments.Number(z0) || !anArguments.Number(x1) || !anArguments.Number(z1))
				return false;
			const QC_Vector3f from(x0, 0.0f, z0), to(x1, 0.0f, z1);
			if (aCommand[0] == 's')
			{
				std::printf("segment layer %d (%g, %g) -> (%g, %g): %s\n", layer, x0, z0, x1, z1, aManager.IsSegmentClear(from, to, layer) ? "clear" : "blocked");
				return true;
			}
			std::unique_ptr<TVNAI_Path> path(aManager.FindPath(from, to, layer));
			if (!path)
			{
				std::printf("path layer %d (%g, %g) -> (%g, %g): no path\n", layer, x0, z0, x1, z1);
				return true;
			}
			std::printf("path layer %d (%g, %g) -> (%g, %g): %d way points, length %.3f\n", layer, x0, z0, x1, z1, path->GetWaypointCount(), path->GetLength());
			for (s32 i = 0; i < path->GetWaypointCount(); ++i)
				std::printf("  %.9g %.9g\n", path->GetWaypoint(i).x, path->GetWaypoint(i).y);
			return true;
		}
		if (!std::strcmp(aCommand, "los"))
		{
			float v[6];
			for (float& value : v)
				if (!anArguments.Number(value))
					return false;
			bool clearFlag = aManager.IsLineOfSightClear(QC_Vector3f(v[0], v[1], v[2]), QC_Vector3f(v[3], v[4], v[5]));
			std::printf("line of sight (%g, %g, %g) -> (%g, %g, %g): %s\n", v[0], v[1], v[2], v[3], v[4], v[5], clearFlag ? "clear" : "blocked");
			return true;
		}
		if (!std::strcmp(aCommand, "treeheight"))
		{
			float height;
			if (!anArguments.Number(height))
				return false;
			aManager.SetTreeLOSHeight(height);
			return true;
		}
		if (!std::strcmp(aCommand, "cut") || !std::strcmp(aCommand, "add"))
		{
			s32 layer;
			TVNO_Hull hull;
			if (!anArguments.Integer(layer) || !ReadHull(anArguments, hull))
				return false;
			bool cutFlag = aCommand[0] == 'c';
			bool doneFlag = cutFlag ? aManager.Cut(hull, layer) : aManager.AddHull(hull, layer);
			if (!doneFlag)
				return false;
			std::printf("%s layer %d: free %d cells, blocking %d cells\n", cutFlag ? "cut" : "add", layer, aManager.GetFreeMesh(layer)->myPolygons.Count(),
				aManager.GetBlockingMesh(layer)->myPolygons.Count());
			return true;
		}
		if (!std::strcmp(aCommand, "burn"))
		{
			float x, z, radius;
			if (!anArguments.Number(x) || !anArguments.Number(z) || !anArguments.Number(radius))
				return false;
			aManager.BurnArea(QC_Vector3f(x, 0.0f, z), radius);
			return true;
		}
		if (!std::strcmp(aCommand, "cells"))
		{
			s32 layer;
			const char* file = nullptr;
			if (!anArguments.Integer(layer) || !(file = anArguments.Word()))
				return false;
			return WriteCells(aManager, layer, file);
		}
		return false;
	}

	int CheckFile(const char* aFile)
	{
		TVNO_MeshFile file;
		if (!file.Read(aFile))
		{
			if (!file.WasOpened())
				std::fprintf(stderr, "navtool: cannot open '%s'\n", aFile);
			return 1;
		}
		std::printf("%s: %d edges, %d polygons\n", aFile, file.GetEdgeCount(), file.GetPolygonCount());
		return 0;
	}
}

int main(int aCount, char** aArguments)
{
	if (aCount < 3)
	{
		std::fputs("usage: navtool MAPFOLDER COMMAND... | navtool check MESHFILE\n", stderr);
		return 2;
	}
	StderrListener listener;
	(void)QC_Debug::AddDebugListener(&listener);
	(void)QC_Debug::AddErrorListener(&listener);
	if (!std::strcmp(aArguments[1], "check"))
		return CheckFile(aArguments[2]);

	if (!QC_ImageFactory::Create() || !TVNO_PolygonSearch::Create())
	{
		std::fputs("navtool: cannot start the image loaders or the path search\n", stderr);
		return 1;
	}
	int status = 0;
	if (!TVNO_NavMeshManager::Create(aArguments[1]))
	{
		std::fprintf(stderr, "navtool: the navigation files of '%s' are refused\n", aArguments[1]);
		status = 1;
	}
	Arguments arguments(aCount, aArguments, 2);
	while (status == 0 && !arguments.Done())
	{
		const char* command = arguments.Word();
		if (!RunCommand(*TVNO_NavMeshManager::GetInstance(), command, arguments))
		{
			std::fprintf(stderr, "navtool: command '%s' failed or has bad arguments\n", command);
			status = 1;
		}
	}
	TVNO_NavMeshManager::Destroy();
	TVNO_PolygonSearch::GetInstance()->Release();
	QC_ImageFactory::Destroy();
	(void)QC_Debug::RemoveDebugListener(&listener);
	std::fflush(stdout);
	return status;
}
