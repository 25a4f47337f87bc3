// The decision-tree manager of one unit type the computer player may buy
// ("AGENT_MANAGER" leaves of the main tree). When the brain serves a troop
// request, every agent manager the budget allows rates how well its type
// answers the request (GetFitness); the tree picks one leaf, and its Act
// adds the type to the game wrapper's payload, or submits the payload when
// it is full. The spent value (what the AI owns and awaits of the type,
// priced) keeps the tree from buying one type only.
//
// Made by the tree factory through PL_CAI_Manager::ourCreators (the match's
// unit types are the bot container's); owned by the commander data's
// manager list. Main thread only.
//
// GetFitness (request R, cheapest sibling cost x) = A x B x C x D x E x G x
// the five kind factors (1 when R is absent):
//   A  2 when R needs mobility, else 1
//   B  opponent factor: max(sum of R's opponent damages, 0.1) / R's
//      opponent damage vs the type's targeting type (raised in R to 0.1
//      when below); 1 when R names no opponent damage
//   C  need factor: the sum over the classes the type can engage of
//      2 x needed damage / total needed (1e-7 when 0); without needed
//      damages 0.33 per class 0 and 1 the type can engage
//   D  strength, E fire power (x 0.8 for a type that engages one class)
//   G  affordability min(M / price / budget divisor, 1), x 1e-5 when the
//      money M (the payload's budget or the action points, less the
//      payload's cost) leaves no room for the units still wanted
//   kind factors for R's artillery, repair, anti-air, ground-attack and
//   transport flags (2 or 4 for a suited type, 1e-9 or 1e-4 otherwise)
// and 0 when M < 0 or when R's position lies where the type cannot go.
#pragma once

#include "PL_CAI_Manager.h"
#include "QC_Types.h"

#include <string>

struct PL_CAI_Type;
class PL_CAI_BaseTypeContainer;
struct TroopRequest;

class PL_CAI_AgentManager : public PL_CAI_Manager
{
public:
	// The registered creator (PL_CAI_Manager::ourCreators[KIND_AGENT]): the
	// unit types of the match's bot container.
	static PL_CAI_Manager* CreateForTree(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper);
	// A manager of the node's "myManagedAgentType", its first Update done;
	// null when aTypes does not hold the type (logged by the container).
	static PL_CAI_AgentManager* Create(PL_CAI_CommanderAI_Data& aData, const PL_CAI_BaseTypeContainer* aTypes, const Ice* aNodeData,
		PL_CAI_GameWrapper* aWrapper);

	// Adds the type to the payload (then awaited and counted), or submits
	// a full payload; nothing once the AI owns myMaxNrOfUnits units.
	bool Act(s32 aBudget, s32 aPassThrough) override;
	// spent = the type's price x (1 + own units of the type + awaited
	// units of the type).
	void Update() override;
	// False below the price and for a role the type excludes.
	bool CanAfford(s32 aBudget) override;
	// aRequest: a TroopRequest or null; see the top of this file. May raise
	// one opponent damage of the request in place.
	f32 GetFitness(const void* aRequest, f32 aMinimumCost) override;
	f32 GetSpent() override { return mySpent; }
	f32 GetCost() override;
	// Submits a ready payload and forgets the awaited types; false when the
	// payload is not ready or the game refused it.
	bool FlushOrder();

	// What the fitness reads of a type.
	struct Profile
	{
		bool myCanEngageFlags[3] = {};
		// The type's own target class (0 to 2; 3 none).
		s32 myTargetingType = 0;
		f32 myStrength = 0.0f;
		f32 myFirePower = 0.0f;
		s32 myPrice = 0;
		bool myBallisticFlag = false;
		bool myRepairerFlag = false;
		s32 myCapacity = 0;
		// The two damage values of the best weapon for air and for ground
		// targets (0 without one).
		f32 myAirDamage = 0.0f;
		f32 myGroundDamage = 0.0f;
	};
	// What the fitness reads of the purchase under way.
	struct Money
	{
		f32 myBudget = 0.0f;
		f32 myActionPoints = 0.0f;
		f32 myPayloadCost = 0.0f;
		s32 myPayloadCount = 0;
		// M: the money left for this type.
		f32 Left() const { return (myBudget < myActionPoints ? myBudget : myActionPoints) - myPayloadCost; }
	};
	// The fitness of a type for aRequest without the position test: A x B x
	// C x D x E x G x the kind factors, 0 when M < 0 (see the top of this
	// file). May raise the request's opponent damage of the type's
	// targeting type to 0.1. aName names a type of price 0 or below in the
	// two log lines it causes.
	static f32 RateRequest(const Profile& aProfile, const Money& aMoney, TroopRequest& aRequest, f32 aMinimumCost, const char* aName);
	const Profile& GetProfile() const { return myProfile; }

	s32 GetTypeId() const { return myTypeId; }
	s32 GetPrice() const { return myPrice; }
	f32 GetStrength() const { return myStrength; }
	f32 GetFirePower() const { return myFirePower; }
	const std::string& GetName() const { return myName; }

private:
	PL_CAI_AgentManager(PL_CAI_CommanderAI_Data* aData, const PL_CAI_BaseTypeContainer* aTypes, s32 aTypeId, PL_CAI_GameWrapper* aWrapper,
		const char* aName);
	const PL_CAI_Type* PrivType() const;
	// The five kind factors of aRequest for a type.
	static f32 PrivKindFactor(const Profile& aProfile, const TroopRequest& aRequest);
	// False when aRequest's position lies where the type cannot be
	// dropped or go.
	bool PrivCanReachPosition(const TroopRequest& aRequest) const;

	const PL_CAI_BaseTypeContainer* myTypes;
	s32 myTypeId;
	f32 mySpent = 0.0f;
	s32 myPrice = 0;
	f32 myStrength = 0.0f;
	f32 myFirePower = 0.0f;
	s32 myTargetingType = 0;
	bool myCanEngageFlags[3] = {};
	bool myBallisticFlag = false;
	PL_CAI_GameWrapper* myGameWrapper;
	// The values above and the type's with the fitness's reading.
	Profile myProfile;
	// Up to 255 characters.
	std::string myName;
};
