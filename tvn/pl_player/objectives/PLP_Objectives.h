// PLP_Objectives: the local player's mission objectives: primary and
// secondary objectives of a single-player mission and the attack and defend
// objectives of command points. The game sets, updates and removes them
// through the player view's events; the texts come from the map's data (the
// single-player data's "myPrimaryObjectives" and "mySecondaryObjectives",
// the mission statistics' "myAttackCPObjectives" and "myDefendCPObjectives",
// each entry found by the hash of its name).
//
// The list keeps the objective shown as current (normally the primary set
// or updated last) and the one that changed last; both always refer to
// entries of the list, or to none when it is empty. Each objective carries
// up to 10 unit and 10 position markers (slot 0 its own). The list is saved
// with save games as dynamic members. Owned by the player view; main thread
// only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PLCO_MissionInfo;

class PLP_Objectives : public PLCO_Persistent<PLP_Objectives>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_Objectives";

	enum Type : s32
	{
		OBJECTIVE_TYPE_PRIMARY = 0,
		OBJECTIVE_TYPE_SECONDARY = 1,
		OBJECTIVE_TYPE_ATTACK_CP = 2,
		OBJECTIVE_TYPE_DEFEND_CP = 3,
	};
	enum State : s32
	{
		OBJECTIVE_STATE_COMPLETED = 0,
		OBJECTIVE_STATE_CANCELED = 1,
		OBJECTIVE_STATE_FAILED = 2,
		OBJECTIVE_STATE_NEW = 3,
		OBJECTIVE_STATE_UPDATED = 4,
		OBJECTIVE_STATE_REMOVED = 5,
	};
	enum : s32
	{
		NUM_MARKERS = 10,
	};

	struct Objective
	{
		s32 objectiveType = 0;
		u32 hashedName = 0;
		s32 objectiveState = OBJECTIVE_STATE_NEW;
		std::u16string myDescription;
		std::u16string myLongDescription;
		std::u16string myVisualisationText;
		std::string myOptionalImage;
		bool myDontShowInPOLFlag = false;
		std::string myOnClickPythonClientFunction;
		std::string myOnClickPythonServerFunction;
		bool hasNoPosFlag = false;
		std::array<s32, NUM_MARKERS> myUnitIds;
		std::array<QC_Vector3f, NUM_MARKERS> myPositions;
		u32 myCounter = 0;
		u32 myTotalCount = 0;

		Objective();
	};

	explicit PLP_Objectives(const PLCO_MissionInfo* aMission);
	~PLP_Objectives() override;

	Objective* FindObjective(u32 aHash, s32 aType) const;
	bool SetObjective(s32 aType, s32 aState, u32 aHash, u32 aTotalCount, bool aHasNoPosFlag, s32 aUnitId,
		const QC_Vector3f& aPosition);
	bool UpdateObjective(u32 anOldHash, u32 aNewHash, u32 aCounter, s32 aType);
	// The slot index 0 to 9 the marker took, or -1.
	s32 AddSubObjectiveMarker(u32 aHash, s32 aUnitId, const QC_Vector3f& aPosition);
	bool RemoveSubObjectiveMarker(u32 aHash, s32 aSlot, bool anIsUnitFlag);
	// Copies the data entry's name hash and its texts into anObjective.
	static void ReadObjectiveData(const Ice* anEntry, Objective& anObjective);

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	s32 GetCount() const { return s32(myObjectives.size()); }
	const Objective* GetAt(s32 anIndex) const
	{
		return anIndex >= 0 && anIndex < GetCount() ? myObjectives[size_t(anIndex)].get() : nullptr;
	}
	const Objective* GetCurrentEvent() const { return currentEvent; }
	// Makes an objective of the list the current one (nothing for another).
	void SelectObjective(const Objective* anObjective);
	const Objective* GetLastEvent() const { return lastEvent; }

private:
	// The data list of a type (null when the map data has none).
	const Ice* PrivDataList(s32 aType) const;
	// Both single-player lists must exist (logged otherwise).
	bool PrivHasSinglePlayerLists() const;
	void PrivRemove(Objective* anObjective);
	s32 PrivIndexOf(const Objective* anObjective) const;

	const PLCO_MissionInfo* myMission;
	Objective* currentEvent = nullptr;
	Objective* lastEvent = nullptr;
	std::vector<std::unique_ptr<Objective>> myObjectives;
};
