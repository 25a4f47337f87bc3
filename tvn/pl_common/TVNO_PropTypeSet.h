// TVNO_PropTypeSet and TVNO_BuildingTypeSet: the prop and building types a
// mission uses, built when the mission is set up from the prop instances of
// its single-player, map and cinematic instance data (in that order). An
// instance whose type names a slot file is a building, one whose
// "mySlotFile" is empty a prop; the prop set also holds the types of the
// props that repair its props. Each type gets the armour and health of its
// building template, from the template file that the data root names
// ("myBuildingTemplateFile", list "myBuildingTemplates"); a type whose
// template is unknown is logged and gets 0 for both.
//
// A set keeps its types in a key tree by the name hash of their type data
// and owns them; the mission (whose type data they borrow) must outlive it.
// Built on the main thread; read-only afterwards.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_KeyTree.h"
#include "QC_Types.h"
#include "TVNO_PropType.h"

class Ice;
class PLCO_MissionInfo;

// What both sets share: the mission, the tree and the template list read at
// the start of Init.
class TVNO_PropTypeTree
{
public:
	// The type stored under aName, or null.
	TVNO_PropType* FindType(u32 aName) const;
	s32 GetCount() const { return myTypes.Count(); }
	// Every type in ascending key order.
	void CollectTypes(QC_GrowingArray<TVNO_PropType*>& aTypesOut) const;

	virtual ~TVNO_PropTypeTree();
	TVNO_PropTypeTree(const TVNO_PropTypeTree&) = delete;
	TVNO_PropTypeTree& operator=(const TVNO_PropTypeTree&) = delete;

protected:
	explicit TVNO_PropTypeTree(const PLCO_MissionInfo* aMission);

	// A set of type T filled by its Init, or null (deleted again).
	template <typename T>
	static T* PrivCreateSet(const PLCO_MissionInfo* aMission, const Ice* aDataRoot)
	{
		T* set = new T(aMission);
		if (set->Init(aDataRoot))
			return set;
		delete set;
		return nullptr;
	}

	// Reads the template list; false (logged) when the file does not load or
	// lacks "myBuildingTemplates".
	[[nodiscard]] bool PrivReadTemplates(const Ice* aDataRoot);
	// The template of the name hash of aTypeData's "myTemplate", or null.
	const TVNO_BuildingTemplate* PrivFindTemplate(const Ice* aTypeData) const;
	// Stores aType; deletes it and answers false when its key is taken.
	bool PrivInsert(TVNO_PropType* aType);

	const PLCO_MissionInfo* myMission;
	QC_KeyTree<TVNO_PropType*, u32> myTypes;
	QC_GrowingArray<TVNO_BuildingTemplate> myTemplates;
};

class TVNO_PropTypeSet : public TVNO_PropTypeTree
{
public:
	// A set filled by Init, or null (nothing left allocated) when it fails.
	[[nodiscard]] static TVNO_PropTypeSet* Create(const PLCO_MissionInfo* aMission, const Ice* aDataRoot)
	{
		return PrivCreateSet<TVNO_PropTypeSet>(aMission, aDataRoot);
	}
	static void Delete(TVNO_PropTypeSet* aSet) { delete aSet; }

	// False (logged) when the templates cannot be read, an instance's type
	// data is missing or has no "myTemplate".
	[[nodiscard]] bool Init(const Ice* aDataRoot);
	// Creates the type of aTypeData and the types of the props that repair
	// it; null when a repair prop's type data is missing (nothing is added
	// then) or the type's key is taken.
	TVNO_PropType* AddType(const Ice* aTypeData, const TVNO_BuildingTemplate* aTemplate);

private:
	friend class TVNO_PropTypeTree;
	explicit TVNO_PropTypeSet(const PLCO_MissionInfo* aMission)
		: TVNO_PropTypeTree(aMission)
	{
	}
	// A new type read from aTypeData.
	static TVNO_PropType* PrivCreate(const Ice* aTypeData, const TVNO_BuildingTemplate* aTemplate);
};

class TVNO_BuildingTypeSet : public TVNO_PropTypeTree
{
public:
	[[nodiscard]] static TVNO_BuildingTypeSet* Create(const PLCO_MissionInfo* aMission, const Ice* aDataRoot)
	{
		return PrivCreateSet<TVNO_BuildingTypeSet>(aMission, aDataRoot);
	}
	static void Delete(TVNO_BuildingTypeSet* aSet) { delete aSet; }

	// As the prop set's; a type whose slot file does not load is logged and
	// left out.
	[[nodiscard]] bool Init(const Ice* aDataRoot);

	TVNO_BuildingType* FindBuildingType(u32 aName) const { return static_cast<TVNO_BuildingType*>(FindType(aName)); }

private:
	friend class TVNO_PropTypeTree;
	explicit TVNO_BuildingTypeSet(const PLCO_MissionInfo* aMission)
		: TVNO_PropTypeTree(aMission)
	{
	}
};
