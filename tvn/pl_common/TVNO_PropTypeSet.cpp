/*
 * Builds the prop and building type sets by one shared walk over a mission's prop instances. Each
 * Init first reads the template list, because the walk's visitor looks templates up in it, and
 * then creates one type for each distinct type name it accepts. A type belongs to the code that
 * created it until PrivInsert takes it into the tree, or deletes it when the key is taken. A false
 * answer from Init makes PrivCreateSet delete the half-filled set, so a caller of Create gets a
 * full walk or null.
 */
#include "TVNO_PropTypeSet.h"

#include "Ice.h"
#include "PLCO_DataFile.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

namespace
{
	// The mission's three instance data nodes, in reading order.
	void locInstanceData(const PLCO_MissionInfo& aMission, const Ice* (&someNodesOut)[3])
	{
		someNodesOut[0] = aMission.GetSinglePlayerInstanceData();
		someNodesOut[1] = aMission.GetMissionInstanceData();
		someNodesOut[2] = aMission.GetCinematicsInstanceData();
	}

	const char* locTypeText(const Ice* anInstance)
	{
		// A missing "myType" is logged here and becomes empty text, so the callers can hash and
		// print the result without a null test.
		const char* text = Ice::GetMemberValue(anInstance, "myType", Ice::FAIL_LOG);
		return text ? text : "";
	}

	// Only the presence of the member counts here; whether it names a known template is settled
	// later by PrivFindTemplate.
	bool locHasTemplate(const Ice* aTypeData) { return Ice::GetMember(aTypeData, "myTemplate", Ice::FAIL_SILENT) != nullptr; }

	const char* locTemplateText(const Ice* aTypeData)
	{
		const char* text = Ice::GetMemberValue(aTypeData, "myTemplate", Ice::FAIL_SILENT);
		return text ? text : "";
	}

	enum SetKind
	{
		PROP_SET,
		BUILDING_SET,
	};

	// Calls aVisit (type text, type data) for every prop instance of the
	// mission, in order, until it answers false. An instance whose type data
	// is missing or has no "myTemplate" is logged and ends the walk with
	// false.
	template <typename Visit>
	bool locForEachInstance(const PLCO_MissionInfo& aMission, SetKind aKind, Visit aVisit)
	{
		const Ice* nodes[3];
		locInstanceData(aMission, nodes);
		for (const Ice* node : nodes)
		{
			const Ice* instances = Ice::GetMember(node, "myPropInstances", Ice::FAIL_SILENT);
			const u32 count = Ice::GetNumMembers(instances, true);
			for (u32 i = 0; i < count; ++i)
			{
				// There is one entry per placed prop, so the same type text can come up many
				// times; the visitors drop repeats with FindType.
				const char* typeText = locTypeText(Ice::GetMemberAtIndex(instances, i));
				const Ice* typeData = aMission.GetPropTypeByHash(QC_HashString(typeText));
				if (!typeData)
				{
					// aKind changes nothing but the wording of the log; both kinds stop at the
					// same conditions.
					if (aKind == PROP_SET)
						QC_ERROR("TVNO_PropTypeSet::Init(): failed to find prop type data '%s'", typeText);
					else
						QC_ERROR("Failed to find building type data '%s'", typeText);
					return false;
				}
				if (!locHasTemplate(typeData))
				{
					if (aKind == PROP_SET)
						QC_ERROR("Prop lacked template '%s'", typeText);
					else
						QC_ERROR("Building lacked template '%s'", typeText);
					return false;
				}
				// Both visitors in this file answer true on every path, so in practice only the
				// two data checks above end the walk early.
				if (!aVisit(typeText, typeData))
					return false;
			}
		}
		return true;
	}
}

TVNO_PropTypeTree::TVNO_PropTypeTree(const PLCO_MissionInfo* aMission)
	: myMission(aMission)
{
	myTemplates.Init(16, 16);
}

TVNO_PropTypeTree::~TVNO_PropTypeTree()
{
	myTypes.DeleteAll();
	myTemplates.Clear();
}

TVNO_PropType* TVNO_PropTypeTree::FindType(u32 aName) const
{
	TVNO_PropType* type = nullptr;
	return myTypes.Find(aName, type) ? type : nullptr;
}

void TVNO_PropTypeTree::CollectTypes(QC_GrowingArray<TVNO_PropType*>& aTypesOut) const
{
	// Whatever the caller left in the array is dropped, so the result holds this set's types
	// alone.
	aTypesOut.SetSize(0);
	aTypesOut.Reserve(myTypes.Count());
	for (QC_KeyTreeInorderIterator<TVNO_PropType*, u32> it(myTypes); !it.IsDone(); it.Next())
		aTypesOut.Add(it.Get());
}

bool TVNO_PropTypeTree::PrivReadTemplates(const Ice* aDataRoot)
{
	// Each record copies a hash and two integers, so nothing refers to the loaded file once this
	// function returns and its owner goes.
	IceOwner file;
	const Ice* list = PLCO_LoadNamedDataList(aDataRoot, "myBuildingTemplateFile", "myBuildingTemplates", file);
	if (!list)
		return false;
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(list, i);
		TVNO_BuildingTemplate record;
		const char* type = Ice::GetMemberValue(entry, "myBuildingTemplateType", Ice::FAIL_SILENT);
		// An entry without a type name is still stored, under name hash 0.
		record.myType = type ? QC_HashString(type) : 0;
		record.myArmor = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myArmor", entry);
		record.myHealth = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myHealth", entry);
		if (!myTemplates.Add(record))
			return false;
	}
	return true;
}

const TVNO_BuildingTemplate* TVNO_PropTypeTree::PrivFindTemplate(const Ice* aTypeData) const
{
	const u32 name = QC_HashString(locTemplateText(aTypeData));
	// The search is linear and the first match wins, so of two templates with one name the earlier
	// in the file counts. The result points into myTemplates, which must not change while a caller
	// uses it; Init fills the list before the walk starts.
	for (const TVNO_BuildingTemplate& record : myTemplates)
	{
		if (record.myType == name)
			return &record;
	}
	return nullptr;
}

bool TVNO_PropTypeTree::PrivInsert(TVNO_PropType* aType)
{
	if (myTypes.Add(aType, aType->GetName()))
		return true;
	// After a false answer aType is gone, so a caller must not touch it again; AddType answers
	// null in that case.
	delete aType;
	return false;
}

bool TVNO_PropTypeSet::Init(const Ice* aDataRoot)
{
	if (!PrivReadTemplates(aDataRoot))
		return false;
	return locForEachInstance(*myMission, PROP_SET, [this](const char*, const Ice* aTypeData) {
		const char* slotFile = Ice::GetMemberValue(aTypeData, "mySlotFile", Ice::FAIL_SILENT);
		// A named slot file marks a building, which the other set handles. FindType also hits
		// types that were stored earlier as the repair prop of another type.
		if ((slotFile && slotFile[0]) || FindType(Ice::GetName(aTypeData)))
			return true;
		const TVNO_BuildingTemplate* record = PrivFindTemplate(aTypeData);
		// An unknown template is only logged; the null record goes on to AddType and the type is
		// still created.
		if (!record)
			QC_ERROR("ERROR : No template named (%s) found for prop", locTemplateText(aTypeData));
		// The result is not needed: when AddType answers null, this type is left out and the walk
		// goes on.
		AddType(aTypeData, record);
		return true;
	});
}

TVNO_PropType* TVNO_PropTypeSet::PrivCreate(const Ice* aTypeData, const TVNO_BuildingTemplate* aTemplate)
{
	TVNO_PropType* type = new TVNO_PropType(Ice::GetName(aTypeData));
	type->Init(aTypeData, aTemplate);
	return type;
}

TVNO_PropType* TVNO_PropTypeSet::AddType(const Ice* aTypeData, const TVNO_BuildingTemplate* aTemplate)
{
	// The type is created first because its repair links are read from it, but it enters the tree
	// only after the links have been handled.
	TVNO_PropType* type = PrivCreate(aTypeData, aTemplate);
	for (const TVNO_PropType::RepairLink& link : type->GetRepairLinks())
	{
		const Ice* repairData = myMission->GetPropTypeByHash(link.myRepairPropType);
		if (!repairData)
		{
			QC_ERROR("Failed to find the type data of a repair prop (%u)", link.myRepairPropType);
			// The type is not in the tree yet, so nothing else would free it.
			delete type;
			return nullptr;
		}
		const TVNO_BuildingTemplate* repairTemplate = PrivFindTemplate(repairData);
		if (!repairTemplate)
		{
			QC_ERROR("Could not find template(%s) for repair prop", locTemplateText(repairData));
			// Unlike a type placed in the mission, a repair prop without a template is left out
			// altogether.
			continue;
		}
		// PrivCreate rather than AddType keeps this to one level: the repair links of a repair
		// prop are not followed, so two props that repair each other cause no endless recursion.
		// If the repair prop is already stored, PrivInsert deletes the new copy and the old one
		// stays.
		PrivInsert(PrivCreate(repairData, repairTemplate));
	}
	return PrivInsert(type) ? type : nullptr;
}

bool TVNO_BuildingTypeSet::Init(const Ice* aDataRoot)
{
	if (!PrivReadTemplates(aDataRoot))
		return false;
	return locForEachInstance(*myMission, BUILDING_SET, [this](const char* aTypeText, const Ice* aTypeData) {
		// The member is fetched apart from its value to tell a missing "mySlotFile", which is
		// logged, from an empty one, which marks a prop and is passed over silently.
		const Ice* slotFile = Ice::GetMember(aTypeData, "mySlotFile", Ice::FAIL_SILENT);
		if (!slotFile)
		{
			QC_ERROR("No mySlotFile in type: %s", aTypeText[0] ? aTypeText : "<unknown>");
			return true;
		}
		const char* slotFileName = Ice::GetValue(slotFile);
		if (!slotFileName || !slotFileName[0] || FindType(Ice::GetName(aTypeData)))
			return true;
		const TVNO_BuildingTemplate* record = PrivFindTemplate(aTypeData);
		if (!record)
			QC_ERROR("ERROR : No building template found for type : %s", aTypeText);
		TVNO_BuildingType* type = new TVNO_BuildingType(Ice::GetName(aTypeData));
		if (!type->Init(aTypeData, record))
		{
			// The failed type never reached the tree, so it is freed here, and a later instance of
			// the same type tries to load it again.
			delete type;
			return true;
		}
		PrivInsert(type);
		return true;
	});
}
