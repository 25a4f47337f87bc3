// The strategic mind of one computer player: owns its AI file, its commander
// data, the post lists through which its brain and platoons talk, and its
// military brain; on each due AI step its Update runs, in this order, the
// commander data's per-step work, each active platoon's turn and the
// military brain. Its setters let mission scripts and the bot player steer
// the AI.
//
// Persistent ("PL_CAI_CommanderAI", no members of its own; the brain saves
// the post lists). Main thread only.
#pragma once

#include "Ice.h"
#include "PLCO_Persistent.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_PostLists.h"
#include "QC_Types.h"

#include <memory>

class PL_CAI_MilitaryBrain;


class PL_CAI_CommanderAI : public PLCO_Persistent<PL_CAI_CommanderAI>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_CAI_CommanderAI";

	// The influence grid's cells as the path-cost work reads them.
	struct InfluenceGeometry
	{
		s32 myResolution = 0;
		f32 myCellSizeX = 0.0f;
		f32 myCellSizeZ = 0.0f;
	};

	// Loads the AI file and builds the commander; null (logged) on failure.
	static PL_CAI_CommanderAI* Create(const char* anAIFileName, const PL_CAI_CommanderAI_Data::Setup& aSetup);
	~PL_CAI_CommanderAI() override;

	// Always true.
	virtual bool Update();

	void SetAISpecialAbilityOffensiveFactor(f32 aFactor);
	void EnableInfantryEnterBuildings(bool aFlag);
	void SetShouldBlockForIncomingArtillery(bool aFlag);
	void EnableSpecialAbilities(bool anOffensiveFlag, bool aDefensiveFlag);
	void EnableTAUse(bool aFlag);
	void EnableBuy(bool aFlag);
	// Deletes every strategic-map order.
	void ClearOrders();

	// The per-step lists of the commander data: emptied before each step,
	// then filled with the visible zones by side and the active objectives.
	void ClearPerStepLists();
	void AddOwnVictoryLocation(PL_CAI_Zone* aZone);
	void AddNeutralVictoryLocation(PL_CAI_Zone* aZone);
	void AddEnemyVictoryLocation(PL_CAI_Zone* aZone);
	void AddObjective(PL_CAI_Objective* anObjective);

	PL_CAI_CommanderAI_Data* GetData() const { return myData.get(); }
	PL_CAI_MilitaryBrain* GetBrain() const { return myBrain.get(); }
	PL_CAI_PostLists& GetMissionPosts() { return myMissionPosts; }
	// Takes the current mission away from each of its platoons.
	void ClearPlatoonMissions();
	const InfluenceGeometry& GetInfluenceGeometry() const { return myInfluenceGeometry; }
	const Ice* GetAIFile() const { return myAIFile.Get(); }
	bool IsActive() const { return myActiveFlag; }

private:
	explicit PL_CAI_CommanderAI(u32 anInstanceId);
	[[nodiscard]] bool PrivInit(const char* anAIFileName, const PL_CAI_CommanderAI_Data::Setup& aSetup);

	std::unique_ptr<PL_CAI_CommanderAI_Data> myData;
	bool myActiveFlag = true;
	PL_CAI_PostLists myMissionPosts;
	std::unique_ptr<PL_CAI_MilitaryBrain> myBrain;
	InfluenceGeometry myInfluenceGeometry;
	IceOwner myAIFile;
};
