// PL3D_World: the models a match loads before it plays (the model cache, the
// unit types' model sets) and the movie preloader, so that play reads no
// model file.
#include "PL3D_World.h"
#include "PL3D_ErrorScope.h"

#include "PL3D_Instance.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_PropEntries.h"
#include "PL3D_Rep.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QF_Path.h"
#include "QM_Movie.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

#include <cstdio>

bool PL3D_World::PrecacheQRB(const char* aFile)
{
	if (!aFile || !*aFile)
	{
		QC_ERROR("TECHTEAM: Tried to precache with empty filename");
		return false;
	}
	// A wreck part's models precached below open scopes of their own.
	PL3D_ErrorScope scope("ARTTEAM", aFile);
	// A template the cache does not hold yet is read from its file now.
	const bool readFlag = QR_TemplateObject::FindCached(aFile) == nullptr;
	QR_TemplateObject* found = QR_TemplateObject::GetTemplate(aFile, QR_LOADFLAG_ALL);
	if (!found)
		return false;
	if (readFlag)
		++myModelReads;
	bool knownFlag = false;
	for (const QR_MainObject* kept : myPrecacheMap)
		knownFlag = knownFlag || kept->myTemplate == found;
	if (knownFlag)
	{
		QR_TemplateObject::Release(found);
		return true;
	}
	QR_MainObject* model = PL3D_CreateInstance(found, QC_Matrix44());
	if (!model)
	{
		QR_TemplateObject::Release(found);
		return false;
	}
	(void)myPrecacheMap.Add(model);
	// Kept first, so that a part naming its own model ends here.
	if (myWreckFxFlag)
		PrivPrecacheWreckParts(*found);
	return true;
}

void PL3D_World::PrivPrecacheWreckParts(const QR_TemplateObject& aTemplate)
{
	// Each wreck part's model of the wreck table, and the models of the
	// physics group that breaks off with it.
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	if (!mission)
		return;
	for (const QR_TemplateBlob* blob : aTemplate.myBlobs)
	{
		if (!blob || !blob->myName)
			continue;
		const PL3D_PartEntry::Role role = PL3D_PartEntry::GetRole(blob->myName);
		PL3D_PartEntry entry;
		if ((role != PL3D_PartEntry::ROLE_WRECK && role != PL3D_PartEntry::ROLE_WRECK_V2)
			|| !PL3D_PartEntry::Parse(blob->myName, blob->myData, blob->mySize, entry))
			continue;
		const Ice* member = mission->GetNodeWreck(entry.myGroup.c_str(), entry.myMember.c_str());
		const char* model = Ice::GetMemberValue(member, "myQRB", Ice::FAIL_SILENT);
		if (model && *model)
			(void)PrecacheQRB(model);
		const char* group = Ice::GetMemberValue(member, "myWreckPhysGroupName", Ice::FAIL_SILENT);
		const Ice* physics = group && *group ? mission->GetPhysFxGroup(group) : nullptr;
		const u32 count = Ice::GetNumMembers(physics, true);
		for (u32 i = 0; i < count; ++i)
		{
			const char* part = Ice::GetMemberValue(Ice::GetMemberAtIndex(physics, i), "myPhysQRB", Ice::FAIL_SILENT);
			if (part && *part)
				(void)PrecacheQRB(part);
		}
	}
}

bool PL3D_World::PrecacheUnitType(const PL3D_ModelDesc& aDesc, u32 aPrecacheValue, PL3D_Rep** aRep)
{
	if (aRep)
		*aRep = nullptr;
	if (!aDesc.myModelFile[0])
		return true;
	if (!PrecacheQRB(aDesc.myModelFile))
		return false;
	const f32 origin[3] = { 0.0f, 0.0f, 0.0f };
	PL3D_Rep* rep = CreateUnit(aDesc, origin, 0.0f, 0.0f, 0.0f);
	if (!rep)
		return false;
	// Kept hidden and out of the frame's unit list: it only holds the model
	// set loaded.
	rep->SetVisible(false);
	for (s32 i = myUnitReps.Count() - 1; i >= 0; --i)
	{
		if (myUnitReps[i] == rep)
			(void)myUnitReps.RemoveAtIndex(i);
	}
	PrecachedUnit unit;
	unit.myRep = rep;
	unit.myValue = aPrecacheValue;
	(void)myPrecachedUnits.Add(unit);
	if (aRep)
		*aRep = rep;
	return true;
}

bool PL3D_World::LoadMovieFile(QM_Movie& aMovie, const char* aFile)
{
	// A movie name comes from data: it stays inside the data folder.
	char path[QF_Path::MAX_DISK_PATH];
	if (!aFile || !*aFile || !QF_Path::JoinConfined("", aFile, path, sizeof(path)))
		return false;
	return aMovie.LoadBinary(path) || aMovie.Load(path);
}

bool PL3D_World::PreloadMovie(const char* aFile)
{
	delete myPreloadedMovie;
	myPreloadedMovie = nullptr;
	myPreloadedMovieName[0] = 0;
	if (!aFile || !*aFile)
		return true;
	QM_Movie* movie = new QM_Movie();
	if (!LoadMovieFile(*movie, aFile))
	{
		delete movie;
		QC_ERROR("Failed to preload movie %s", aFile);
		return false;
	}
	myPreloadedMovie = movie;
	std::snprintf(myPreloadedMovieName, sizeof(myPreloadedMovieName), "%s", aFile);
	return true;
}
