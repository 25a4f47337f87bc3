// Recording stand-ins for the decision trees' managers (the agent manager
// and the support-weapon managers): each answers as its entry in
// ourBehaviours (by the node's "myManagedAgentType") says and writes its
// Act and Update calls to ourCalls. Install puts the creators in place of
// the managers' own; the destructor takes them out again.
#pragma once

#include "Ice.h"
#include "PL_CAI_Manager.h"

#include <map>
#include <string>
#include <vector>

struct RecordingManagerBehaviour
{
	f32 myCost = 100.0f;
	f32 mySpent = 0.0f;
	bool myAffordableFlag = true;
	f32 myFitness = 1.0f;
	// The creator refuses the node, as a manager whose type is unknown.
	bool myFailFlag = false;
	// An Act gives an order (the game takes it).
	bool myOrderFlag = true;
};

class RecordingManager : public PL_CAI_Manager
{
public:
	RecordingManager(PL_CAI_CommanderAI_Data* aData, std::string aName) : PL_CAI_Manager(aData), myName(std::move(aName)) {}

	bool Act(s32 aBudget, s32 aPassThrough) override
	{
		ourCalls.push_back("act " + myName + " " + std::to_string(aBudget) + " " + std::to_string(aPassThrough));
		return Behaviour().myOrderFlag;
	}
	void Update() override { ourCalls.push_back("update " + myName); }
	bool CanAfford(s32 /*aBudget*/) override { return Behaviour().myAffordableFlag; }
	f32 GetFitness(const void* /*aRequest*/, f32 /*aMinimumCost*/) override { return Behaviour().myFitness; }
	f32 GetSpent() override { return Behaviour().mySpent; }
	f32 GetCost() override { return Behaviour().myCost; }

	const RecordingManagerBehaviour& Behaviour() const { return ourBehaviours[myName]; }

	static PL_CAI_Manager* Create(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* /*aWrapper*/)
	{
		const char* name = Ice::GetMemberValue(aNodeData, "myManagedAgentType", Ice::FAIL_SILENT);
		const std::string key = name ? name : "";
		if (ourBehaviours[key].myFailFlag)
			return nullptr;
		return new RecordingManager(&aData, key);
	}

	// The Act calls recorded so far, in order.
	static std::vector<std::string> Acts()
	{
		std::vector<std::string> acts;
		for (const std::string& call : ourCalls)
		{
			if (call.rfind("act ", 0) == 0)
				acts.push_back(call);
		}
		return acts;
	}

	std::string myName;
	static inline std::map<std::string, RecordingManagerBehaviour> ourBehaviours;
	static inline std::vector<std::string> ourCalls;
};

// Installs the recording creators for the four built kinds while it lives;
// the real creators come back after.
class RecordingManagers
{
public:
	RecordingManagers()
	{
		RecordingManager::ourBehaviours.clear();
		RecordingManager::ourCalls.clear();
		for (s32 kind = 0; kind < PL_CAI_Manager::NUM_KINDS; ++kind)
			mySaved[kind] = PL_CAI_Manager::ourCreators[kind];
		for (s32 kind = 0; kind < PL_CAI_Manager::KIND_SCOUT; ++kind)
			PL_CAI_Manager::ourCreators[kind] = &RecordingManager::Create;
	}
	~RecordingManagers()
	{
		for (s32 kind = 0; kind < PL_CAI_Manager::NUM_KINDS; ++kind)
			PL_CAI_Manager::ourCreators[kind] = mySaved[kind];
	}
	RecordingManagers(const RecordingManagers&) = delete;
	RecordingManagers& operator=(const RecordingManagers&) = delete;

private:
	PL_CAI_Manager::Creator mySaved[PL_CAI_Manager::NUM_KINDS] = {};
};
