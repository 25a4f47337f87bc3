// Roads: CreateRoad cuts a road model into cell models (the large-object
// splitter) and lists one piece a cell model by its road surface for the
// road passes (PL3D_WorldRoads.cpp).
#include "PL3D_World.h"
#include "PL3D_ErrorScope.h"

#include "PL3D_PropEntries.h"
#include "PL3D_Rep.h"
#include "PL3D_RoadPiece.h"
#include "TV3D_LargeObjectSplitter.h"

#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Matrix33.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"

#include <algorithm>
#include <strings.h>
#include <vector>

namespace
{
	// Into the list of its road type (the z-writing ones first) and the
	// world's lists of every piece and of road representations.
	void locAddRoadPiece(PL3D_World& aWorld, PL3D_RoadPiece* aPiece, s32 aType)
	{
		QC_GrowingArray<PL3D_RoadPiece*>& list = aType == 1 ? aWorld.GetRoadsOneLayer() : aWorld.GetRoadsTwoLayers();
		if (aPiece->myZWriteFlag)
			(void)list.InsertFirst(aPiece);
		else
			(void)list.Add(aPiece);
		(void)aWorld.GetRoadPieces().Add(aPiece);
		(void)aWorld.GetRoads().Add(aPiece->myRep);
	}

	// The first mesh of a template (its first bone with one).
	QR_Mesh* locFirstMesh(const QR_TemplateObject& aTemplate)
	{
		for (u32 b = 0; b < aTemplate.myBoneCount; ++b)
		{
			if (aTemplate.myBones[b].myMesh)
				return aTemplate.myBones[b].myMesh;
		}
		return nullptr;
	}
}

PL3D_Rep* PL3D_World::CreateRoad(const char* aFile, const f32 (&aPosition)[3], const QC_Matrix33& aRotation)
{
	if (!aFile || !*aFile)
		return nullptr;
	// 1. The placeholder's load is the road's too.
	PL3D_ErrorScope scope("MAPTEAM", aFile);
	bool zWriteFlag = strcasestr(aFile, "ZWRITE") != nullptr;
	const bool staticFlag = strcasestr(aFile, "_STATIC") != nullptr;
	// 2. Roads switched off: a hidden placeholder.
	static const PLCO_GameOptions defaults;
	const PLCO_GameOptions& options = ourGraphicsOptions ? *ourGraphicsOptions : defaults;
	if (!staticFlag && !options.myRoadsFlag.myValue)
	{
		QR_TemplateObject* placeholder = QR_TemplateObject::GetTemplate("props/system/whitebox_roads.qrb", QR_LOADFLAG_ALL);
		if (!placeholder)
			return nullptr;
		const f32 identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
		QR_MainObject* model = PL3D_PlaceInstance(placeholder, identity, aPosition);
		QR_TemplateObject::Release(placeholder);
		if (!model)
			return nullptr;
		PL3D_RoadPiece* piece = new PL3D_RoadPiece();
		piece->myRep = new PL3D_Rep(PL3D_Rep::KIND_ROAD);
		piece->myRep->SetModel(model);
		piece->myRep->SetVisible(false);
		locAddRoadPiece(*this, piece, 2);
		return piece->myRep;
	}
	// 3.
	QR_TemplateObject* found = QR_TemplateObject::GetTemplate(aFile, QR_LOADFLAG_ALL);
	if (!found)
		return nullptr;
	QR_Mesh* mesh = locFirstMesh(*found);
	if (!mesh || mesh->myVertexCount == 0 || mesh->myIndexCount == 0)
	{
		QC_ERROR("MAPTEAM: No geometry in QRB %s.", aFile);
		QR_TemplateObject::Release(found);
		return nullptr;
	}
	const char* surface = mesh->mySurface ? mesh->mySurface->myName.c_str() : "";
	s32 type = 0;
	if (strcasecmp(surface, "surfaces/roads2layers.sur") == 0)
	{
		type = 2;
		zWriteFlag = true;
	}
	else if (strcasecmp(surface, "surfaces/roads.sur") == 0)
		type = 1;
	else
	{
		QC_ERROR("MAPTEAM: CreateRoad(): Road %s doesn't have surface roads.sur or roads2layers.sur!", aFile);
		QR_TemplateObject::Release(found);
		return nullptr;
	}
	// 4.
	f32 rows[3][3];
	for (s32 r = 0; r < 3; ++r)
		for (s32 c = 0; c < 3; ++c)
			rows[r][c] = aRotation.m[r][c];
	QR_MainObject* road = PL3D_PlaceInstance(found, rows, aPosition);
	QR_TemplateObject::Release(found);
	if (!road)
		return nullptr;
	// 5. The road cut into cell models about their centres.
	std::vector<TV3D_SplitterCell> cells;
	cells.reserve(8);
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const f32 size = map ? f32(map->GetWidth() - 1) * 3.0f : 0.0f;
	TV3D_LargeObjectSplitter splitter;
	const bool splitFlag = splitter.Split(*road, cells, size, 0.0f, 0.0f);
	const bool anyFlag = std::any_of(cells.begin(), cells.end(), [](const TV3D_SplitterCell& aCell) {
		return aCell.myModel != nullptr;
	});
	if (!splitFlag || !anyFlag)
	{
		QC_ERROR("TECHTEAM: PL3D_World::CreateRoad failed to split road mesh for \"%s\"", aFile);
		for (TV3D_SplitterCell& cell : cells)
			if (cell.myModel)
				QR_TemplateObject::Release(cell.myModel);
		delete road;
		return nullptr;
	}
	// 6. One piece a cell model, unturned at its centre; a cell the splitter
	// could not make (it said why) is passed over.
	static const f32 identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
	PL3D_Rep* last = nullptr;
	bool boundFlag = true;
	for (TV3D_SplitterCell& cell : cells)
	{
		QR_TemplateObject* made = cell.myModel;
		cell.myModel = nullptr;
		if (!made)
			continue;
		QR_MainObject* model = boundFlag ? PL3D_PlaceInstance(made, identity, cell.myCentre) : nullptr;
		QR_TemplateObject::Release(made);
		if (!model)
		{
			boundFlag = false;
			last = nullptr;
			continue;
		}
		PL3D_RoadPiece* piece = new PL3D_RoadPiece();
		piece->myRep = new PL3D_Rep(PL3D_Rep::KIND_ROAD);
		piece->myRep->SetModel(model);
		piece->myRep->SetAnimationState(QR_MakeAnimationId("STND"), QI_Time::ourCurrentTime);
		piece->myCell[0] = cell.myCell[0];
		piece->myCell[1] = cell.myCell[1];
		piece->myEnabledFlag = true;
		piece->myZWriteFlag = zWriteFlag;
		piece->myStaticFlag = staticFlag;
		locAddRoadPiece(*this, piece, type);
		last = piece->myRep;
	}
	// 7.
	delete road;
	return last;
}
