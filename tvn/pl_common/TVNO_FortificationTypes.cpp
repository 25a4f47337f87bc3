/*
 * Turns a data list into table entries keyed by definition name: Init walks the list, locReadType
 * fills a fresh Type from one definition, and locReadModel fills its two nested models. Member
 * look-ups are silent, so an incomplete definition is still stored; only a missing list or a
 * failed insert ends the load with false.
 */
#include "TVNO_FortificationTypes.h"

#include "Ice.h"
#include "PLCO_DataFile.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

#include <cstdio>

namespace
{
	u32 locHash(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		// A missing name gives 0, the same value an unfilled team entry has.
		return text ? QC_HashString(text) : 0;
	}

	void locReadModel(const Ice* aNode, TVNO_FortificationTypes::Model& aModel)
	{
		const char* model = Ice::GetMemberValue(aNode, "myModelFile", Ice::FAIL_SILENT);
		const char* spline = Ice::GetMemberValue(aNode, "mySplineFile", Ice::FAIL_SILENT);
		// Null is replaced before the text reaches the string member.
		aModel.myModelFile = model ? model : "";
		aModel.mySplineFile = spline ? spline : "";
		aModel.myTimeToLive = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTimeToLive", aNode);
		aModel.myFadeOutTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFadeOutTime", aNode);
	}

	void locReadType(const Ice* aNode, TVNO_FortificationTypes::Type& aType)
	{
		for (s32 team = 0; team < TVNO_FortificationTypes::NUM_TEAMS; ++team)
		{
			// The longest name, "mySpawnedAgentTypeTeam8", takes 24 bytes with its terminator, so
			// a one-digit team fits.
			char name[32];
			std::snprintf(name, sizeof(name), "mySpawnedAgentTypeTeam%d", team);
			aType.mySpawnedAgentTypes[team] = locHash(aNode, name);
		}
		aType.myLevel = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myLevel", aNode);
		aType.myInitialDelay = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myInitialDelay", aNode);
		aType.myDropDelay = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDropDelay", aNode);
		locReadModel(Ice::GetMember(aNode, "myDropperModel", Ice::FAIL_SILENT), aType.myDropper);
		locReadModel(Ice::GetMember(aNode, "myTimerModel", Ice::FAIL_SILENT), aType.myTimer);
		aType.myFortificationScore = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myFortificationScore", aNode);
	}
}

bool TVNO_FortificationTypes::Init(const Ice* aDataRoot)
{
	IceOwner file;
	const Ice* list = PLCO_LoadNamedDataList(aDataRoot, "myDefensiveFortificationTypeFile", "myDefensiveFortificationTypeList", file);
	if (!list)
		return false;
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* definition = Ice::GetMemberAtIndex(list, i);
		const u32 key = Ice::GetName(definition);
		if (myTypes.Find(key))
		{
			QC_LOG("Warning : Fortifiction is specified twice (%u)", key);
			continue;
		}
		Type type;
		locReadType(definition, type);
		if (!myTypes.Insert(key, type))
		{
			QC_ERROR("Failed to store fortification type %u", key);
			// Types inserted before this point stay in the table, so a false result can leave it
			// partly filled.
			return false;
		}
	}
	return true;
}
