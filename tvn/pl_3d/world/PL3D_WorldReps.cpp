// The world's representations: taking one out of the world's lists, the
// deletion of the lists at teardown, and the creation of plain models and
// projectiles, the surround mesh, cached models and queued map models.
#include "PL3D_World.h"
#include "PL3D_ErrorScope.h"
#include "PL3D_ExplosionDebris.h"
#include "PL3D_WorldLod.h"

#include "PL3D_Instance.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_WindSource.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_UnitTracks.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QC_Matrix33.h"
#include "QI_Time.h"
#include "QR_Error.h"
#include "QR_MainObject.h"
#include "QR_ModelMathUtil.h"
#include "QR_TemplateObject.h"
#include "QR_View.h"
#include "QR_Console.h"
#include "QF_File.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace
{
	// Removes every occurrence of aRep from aList, the order kept.
	void locRemoveAll(QC_GrowingArray<PL3D_Rep*>& aList, PL3D_Rep* aRep)
	{
		while (aList.RemoveInOrder(aRep))
		{
		}
	}

	// An instance of aFile's template at aRotation and aPosition; null when
	// the template cannot be had or bound (the renderer's error stays
	// recorded).
	QR_MainObject* locCreateInstance(const char* aFile, const QC_Matrix33& aRotation, const f32 (&aPosition)[3])
	{
		QC_Matrix44 matrix;
		for (s32 r = 0; r < 3; ++r)
		{
			for (s32 c = 0; c < 3; ++c)
				matrix.m[r][c] = aRotation.m[r][c];
			matrix.m[3][r] = aPosition[r];
		}
		return PL3D_CreateInstance(QR_TemplateObject::GetTemplate(aFile, QR_LOADFLAG_ALL), matrix);
	}

}

void PL3D_World::UnregisterRep(PL3D_Rep* aRep)
{
	if (!aRep)
		return;
	if (myExplosionDebris)
		myExplosionDebris->RemoveHouse(aRep);
	if (TV3D_SpeedTree::ourInstance)
		TV3D_SpeedTree::ourInstance->OnModelRemoved(aRep);
	QC_GrowingArray<PL3D_Rep*>* lists[] = {&myProjectileReps, &myUnitReps, &mySurroundMeshReps, &myPropReps,
		&myModelReps, &mySpecialMeshReps, &myExplosionReps, &myRoads, &myFadingReps, &mySpawnedReps};
	for (QC_GrowingArray<PL3D_Rep*>* list : lists)
		locRemoveAll(*list, aRep);
	// The road lists hold pieces that point at their representation.
	if (aRep->myKind == PL3D_Rep::KIND_ROAD)
		RemoveRoadPiece(aRep);
	if (myCells)
	{
		for (s32 c = 0; c < myCellCountX * myCellCountZ; ++c)
			locRemoveAll(myCells[c].myReps, aRep);
	}
	// A queued model deleted before its frame: its load goes with it.
	for (s32 i = myPendingModelLoads.Count() - 1; i >= 0; --i)
	{
		if (myPendingModelLoads[i].myRep == aRep)
			(void)myPendingModelLoads.RemoveAtIndex(i);
	}
}

void PL3D_World::PrivDeleteReps(QC_GrowingArray<PL3D_Rep*>& aList)
{
	while (aList.Count() != 0)
	{
		PL3D_Rep* rep = aList[aList.Count() - 1];
		// Out of this and every other list first: a model is listed twice
		// (models and special meshes), and ourInstance is already cleared
		// here, so the representation's own unregistering does nothing.
		UnregisterRep(rep);
		delete rep;
	}
}

void PL3D_World::PrivUnregisterHook(PL3D_Rep* aRep)
{
	if (ourInstance)
		ourInstance->UnregisterRep(aRep);
}

void PL3D_World::PrivFadeOutHook(PL3D_Rep* aRep)
{
	if (ourInstance)
		(void)ourInstance->myFadingReps.AddUnique(aRep);
}

PL3D_Rep* PL3D_World::CreateModel(const QC_Matrix33& aRotation, const char* aFile, const f32 (&aPosition)[3],
	f32 aStartTime)
{
	return PrivCreatePlainModel(aFile, aRotation, aPosition, AUTOLOD_MAP_MODEL, aStartTime);
}

PL3D_Rep* PL3D_World::PrivCreatePlainModel(const char* aFile, const QC_Matrix33& aRotation, const f32 (&aPosition)[3],
	s32 anAutoLodKind, f32 aStartTime)
{
	if (!aFile || !*aFile)
		return nullptr;
	PL3D_ErrorScope scope("ARTTEAM", aFile);
	QR_MainObject* model = locCreateInstance(aFile, aRotation, aPosition);
	if (!model)
		return nullptr;
	ApplyInstanceAutoLod(model, PL3D_AutolodSettings::ourSettings.myExplosionParticleScale, anAutoLodKind, 1.0f);
	PL3D_Rep* rep = new PL3D_Rep(PL3D_Rep::KIND_MODEL);
	rep->SetModel(model);
	rep->SetAnimationState(QR_MakeAnimationId("STND"), aStartTime);
	(void)myModelReps.Add(rep);
	(void)mySpecialMeshReps.Add(rep);
	return rep;
}

PL3D_Rep* PL3D_World::CreateScriptModel(const char* aName, const f32 (&aPosition)[3], const QC_Matrix33& aRotation)
{
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	const Ice* entry = mission && aName && *aName ? mission->FindScriptModel(aName) : nullptr;
	if (!entry)
	{
		QC_ERROR("ARTTEAM: No script model entry found for %s, can't load", aName ? aName : "");
		return nullptr;
	}
	// The renderer has no alternative textures: the entry's is not read.
	// The scope holds the shadow's load too.
	const char* file = Ice::GetMemberValue(entry, "myQRB", Ice::FAIL_SILENT);
	PL3D_ErrorScope scope("ARTTEAM", file);
	PL3D_Rep* rep = PrivCreatePlainModel(file, aRotation, aPosition, AUTOLOD_UNIT, QI_Time::ourCurrentTime);
	// Only the entry's own shadow file gives the model a shadow.
	const char* shadow = Ice::GetMemberValue(entry, "myShadowFile", Ice::FAIL_SILENT);
	if (rep && NamesShadowFile(shadow))
		AttachShadow(rep, 0, shadow);
	return rep;
}

PL3D_Rep* PL3D_World::CreateProjectile(const char* aFile, const f32 (&aPosition)[3])
{
	if (!aFile || !*aFile)
	{
		QC_ERROR("ARTTEAM: No filename set for projectile model, can't load");
		return nullptr;
	}
	PL3D_ErrorScope scope("ARTTEAM", aFile);
	QR_MainObject* model = locCreateInstance(aFile, QC_Matrix33(), aPosition);
	if (!model)
		return nullptr;
	ApplyInstanceAutoLod(model, PL3D_AutolodSettings::ourSettings.myProjectileParticleScale, AUTOLOD_PROJECTILE, 1.0f);
	model->myFlags |= QR_OBJECTFLAG_FULL_RATE;
	PL3D_Rep* rep = new PL3D_Rep(PL3D_Rep::KIND_PROJECTILE);
	rep->SetModel(model);
	rep->SetAnimationState(QR_MakeAnimationId("STND"), 0.0f);
	(void)myProjectileReps.Add(rep);
	return rep;
}

PL3D_Rep* PL3D_World::CreateSurroundMesh(const char* aFile, const f32 (&aPosition)[3], const QC_Matrix33& aRotation)
{
	if (!aFile || !*aFile)
		return nullptr;
	PL3D_ErrorScope scope("MAPTEAM", aFile);
	QR_TemplateObject* found = QR_TemplateObject::GetTemplate(aFile, QR_LOADFLAG_ALL);
	if (!found)
		return nullptr;
	// The mesh about its own centre, placed at the position plus that
	// centre (a second surround mesh of the same file moves by nothing).
	const QC_Vector3f centre(found->myBoundCentre[0], found->myBoundCentre[1], found->myBoundCentre[2]);
	(void)QR_MathUtil::OffsetMeshVerts(QC_Vector3f(-centre.x, -centre.y, -centre.z), found);
	const f32 position[3] = {aPosition[0] + centre.x, aPosition[1] + centre.y, aPosition[2] + centre.z};
	QR_MainObject* model = locCreateInstance(aFile, aRotation, position);
	QR_TemplateObject::Release(found);
	if (!model)
		return nullptr;
	PL3D_Rep* rep = new PL3D_Rep(PL3D_Rep::KIND_SURROUND_MESH);
	rep->SetModel(model);
	rep->SetAnimationState(QR_MakeAnimationId("STND"), QI_Time::ourCurrentTime);
	(void)mySurroundMeshReps.Add(rep);
	(void)mySpecialMeshReps.Add(rep);
	return rep;
}

bool PL3D_World::CacheModel(const char* aFile)
{
	if (!aFile || !*aFile)
		return false;
	PL3D_ErrorScope scope("MAPTEAM", aFile);
	char key[QR_TemplateObject::MAX_NAME_LENGTH + 1];
	QR_TemplateObject::NormalisePath(aFile, key);
	for (const QR_TemplateObject* cached : myCachedTemplates)
	{
		if (cached->myName && strcasecmp(cached->myName, key) == 0)
			return true;
	}
	QR_TemplateObject* found = QR_TemplateObject::GetTemplate(aFile, QR_LOADFLAG_ALL);
	if (!found)
		return false;
	// The list keeps the reference GetTemplate took; the instance its own.
	QR_TemplateObject::AddRef(found);
	QR_MainObject* model = PL3D_CreateInstance(found, QC_Matrix44());
	if (!model)
	{
		QR_TemplateObject::Release(found);
		return false;
	}
	(void)myCachedTemplates.Add(found);
	(void)myCachedModels.Add(model);
	return true;
}

void PL3D_World::PrivReleaseCachedModels()
{
	// The precached units before the models they show.
	for (PrecachedUnit& unit : myPrecachedUnits)
		delete unit.myRep;
	myPrecachedUnits.Clear();
	delete myPreloadedMovie;
	myPreloadedMovie = nullptr;
	for (QR_MainObject* model : myPrecacheMap)
		delete model;
	myPrecacheMap.Clear();
	for (QR_MainObject* model : myCachedModels)
		delete model;
	myCachedModels.Clear();
	for (QR_TemplateObject* cached : myCachedTemplates)
		QR_TemplateObject::Release(cached);
	myCachedTemplates.Clear();
}

PL3D_Rep* PL3D_World::QueueModel(const char* aFile, const f32 (&aDirection)[3], const f32 (&aPosition)[3])
{
	if (!aFile || !*aFile)
		return nullptr;
	PL3D_PendingModelLoad load;
	for (s32 i = 0; i < 3; ++i)
	{
		load.myPosition[i] = aPosition[i];
		load.myDirection[i] = aDirection[i];
	}
	std::snprintf(load.myFile, sizeof(load.myFile), "%s", aFile);
	load.myRep = new PL3D_Rep(PL3D_Rep::KIND_QUEUED_MODEL);
	load.myRep->RefreshFlags();
	(void)myPendingModelLoads.Add(load);
	return load.myRep;
}

void PL3D_World::LoadPendingModels()
{
	while (myPendingModelLoads.Count() != 0)
	{
		const PL3D_PendingModelLoad load = myPendingModelLoads[myPendingModelLoads.Count() - 1];
		(void)myPendingModelLoads.RemoveAtIndex(myPendingModelLoads.Count() - 1);
		// Upright, facing the record's direction across the ground.
		f32 z[3] = {load.myDirection[0], 0.0f, load.myDirection[2]};
		const f32 length = std::sqrt(z[0] * z[0] + z[2] * z[2]);
		if (length > 0.0f)
		{
			z[0] /= length;
			z[2] /= length;
		}
		else
			z[2] = 1.0f;
		const QC_Matrix33 rotation(z[2], 0.0f, -z[0], 0.0f, 1.0f, 0.0f, z[0], 0.0f, z[2]);
		PL3D_ErrorScope scope("MAPTEAM", load.myFile);
		QR_MainObject* model = locCreateInstance(load.myFile, rotation, load.myPosition);
		if (!model)
			continue;
		load.myRep->SetModel(model);
		load.myRep->SetAnimationState(QR_MakeAnimationId("STND"), QI_Time::ourCurrentTime);
		load.myRep->RefreshFlags();
	}
}

PL3D_Rep* PL3D_World::CreateUnit(
	const PL3D_ModelDesc& aDesc, const f32 (&aPosition)[3], f32 aHeading, f32 /*aPitch*/, f32 /*aBank*/)
{
	if (!aDesc.myModelFile[0])
		return nullptr;
	// 1. On the ground, at least 0.5 above it.
	QC_Vector3f n(0.0f, 1.0f, 0.0f);
	f32 ground = 0.0f;
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
		ground = map->GetYAndNormal(map->GetHeightMap(), aPosition[0], aPosition[2], &n, false, true);
	const f32 position[3] = {aPosition[0], std::max(aPosition[1], ground + 0.5f), aPosition[2]};
	// 2. Standing on the slope, facing the heading (rows not normalised).
	const QC_Vector3f d(std::sin(aHeading), 0.0f, std::cos(aHeading));
	const QC_Vector3f x(n.y * d.z - n.z * d.y, n.z * d.x - n.x * d.z, n.x * d.y - n.y * d.x);
	const QC_Vector3f z(x.y * n.z - x.z * n.y, x.z * n.x - x.x * n.z, x.x * n.y - x.y * n.x);
	const QC_Matrix33 rotation(x.x, x.y, x.z, n.x, n.y, n.z, z.x, z.y, z.z);
	// 3. The scope holds the shadow's and the track's loads too.
	PL3D_ErrorScope scope("ARTTEAM", aDesc.myModelFile);
	QR_MainObject* model = locCreateInstance(aDesc.myModelFile, rotation, position);
	if (!model)
		return nullptr;
	ApplyInstanceAutoLod(model, PL3D_AutolodSettings::ourSettings.myUnitParticleScale,
		aDesc.myClass == 6 ? AUTOLOD_INFANTRY : AUTOLOD_UNIT, 1.0f);
	// 5.
	PL3D_Rep* rep = new PL3D_Rep(PL3D_Rep::KIND_UNIT);
	rep->SetModel(model);
	AttachShadow(rep, 0, aDesc.myShadowFile);
	rep->myClass = aDesc.myClass;
	rep->SetAnimationState(QR_MakeAnimationId("STND"), QI_Time::ourCurrentTime);
	// 6. Tracks.
	if (myTracks && aDesc.myTracksTexture[0] && aDesc.myTrackWidth > 0.0f)
	{
		s32 segments = myUnitTracksLength * 20 + 20;
		if (aDesc.myClass == 6)
			segments /= 2;
		rep->myTrack = myTracks->AddEmitter(
			model, aDesc.myTrackWidth, aDesc.myTracksTexture, aDesc.myClass == 6, segments);
	}
	// The rotor's downwash in the grass and the water (helicopters).
	if (aDesc.myClass == 1)
		rep->myWindSource = new PL3D_WindSource(model);
	// 7. The motion records the representation's update reads.
	if (aDesc.myClass == 1 || aDesc.myClass == 4 || aDesc.myClass == 5)
	{
		rep->myMotionRecords = new PL3D_MotionRecords();
		if (aDesc.myClass == 1)
		{
			PL3D_MotionRecords& records = *rep->myMotionRecords;
			records.myHasParametersFlag = true;
			records.myParameters[0] = QI_Time::ourCurrentTime;
			records.myParameters[1] = 0.175f;
			records.myParameters[2] = 33.0f;
			records.myParameters[3] = 6.0f;
		}
		else if (aDesc.myClass == 4)
		{
			rep->myMotionRecords->myHasParametersFlag = true;
			rep->myMotionRecords->myParameters[0] = model->GetBoundingRadius(true) * 0.5f;
		}
	}
	(void)myUnitReps.Add(rep);
	return rep;
}

bool PL3D_World::SpawnQrbCommand(char* anArguments)
{
	char file[256] = {};
	f32 heading = 0.0f;
	char state[8] = {};
	f32 offset = 0.0f;
	const s32 parsed = std::sscanf(anArguments, "%255s %f \"%4[^\"]\" %f", file, &heading, state, &offset);
	if (parsed < 1)
	{
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "usage: SpawnQrb file.qrb <heading> <\"STND\"> <yOffset>");
		return false;
	}
	PL3D_World* world = ourInstance;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!world || !world->myView || !map)
		return false;
	// Where the camera looks on the ground.
	const QC_Matrix44& camera = world->myView->GetCamera().myWorldMatrix;
	const QC_Vector3f eye(camera.m[3][0], camera.m[3][1], camera.m[3][2]);
	const QC_Vector3f far(eye.x + camera.m[2][0] * 10000.0f, eye.y + camera.m[2][1] * 10000.0f,
		eye.z + camera.m[2][2] * 10000.0f);
	QC_Vector3f ground;
	if (!map->IntersectSegment(eye, far, ground, false))
		return false;
	if (!QC_FileExists(file))
	{
		std::snprintf(anArguments, QR_Console::TEXT_SIZE, "Couln't find %s", file);
		return false;
	}
	PL3D_ModelDesc desc;
	std::snprintf(desc.myModelFile, sizeof(desc.myModelFile), "%s", file);
	const f32 position[3] = {ground.x, ground.y + offset, ground.z};
	PL3D_Rep* rep = world->CreateUnit(desc, position, heading * 0.017453292f, 0.0f, 0.0f);
	if (!rep)
		return false;
	(void)world->mySpawnedReps.Add(rep);
	if (parsed >= 3 && state[0])
		rep->SetAnimationState(QR_MakeAnimationId(state), QI_Time::ourCurrentTime);
	anArguments[0] = 0;
	return true;
}

bool PL3D_World::ReportQR_Error(const char* aModelFile, const char* aTag)
{
	const s32 code = QR_Error::GetLastError();
	char message[QR_Error::DETAIL_SIZE + 64];
	QR_Error::FormatMessage(code, QR_Error::GetErrorDetails(), message, sizeof(message));
	const char* tag = aTag ? aTag : "";
	// A missing bone is a plain line; every other code an error.
	if (code == 31)
	{
		if (aModelFile)
			QC_LOG("%s: %s QRB:%s", tag, message, aModelFile);
		else
			QC_LOG("%s: %s", tag, message);
	}
	else if (aModelFile)
		QC_ERROR("%s: %s QRB:%s", tag, message, aModelFile);
	else
		QC_ERROR("%s: %s", tag, message);
	return true;
}
