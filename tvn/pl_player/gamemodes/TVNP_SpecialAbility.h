// The client side of units' special abilities. TVNP_SpecialAbility is the
// unit part that owns one ability object per entry of the unit type's
// "mySpecialAbilities" list (ShooterAbility, HealingAbility, CloudAbility,
// SupportAbility, ModeAbility). An ability knows its targeting rules and its
// recharge state, turns a use into the matching command of the game's
// command interface, shows the area model under the cursor while the user
// aims (positive where a use is allowed, negative where not) and follows the
// states the game reports (enable, disable, pending, processing, reset).
//
// Ability ids are the names (identifiers) of the abilities' data nodes, as
// the game's abilities send them. Times are game seconds (QI_Time). The area
// models are generic models of the unit's effect container, which owns
// them. Main thread only.
#pragma once

#include "PLP_UnitParasite.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <string>

class Ice;
class PLCO_IGame;
class PLCO_IPlayer;
class PLCO_UnitType;
class PLP_GenericModel;
class PLP_Unit;

// Where abilities send their uses: the game's command interface and the
// local player; nothing is sent while either is null. The local player's
// units say the abilities' lines through mySpeak (the unit, whether the
// ability is defensive, the line: ready or used; null: silent).
struct TVNP_AbilityCommands
{
	enum Line : s32
	{
		LINE_READY = 0,
		LINE_USED = 1,
	};
	PLCO_IGame* myGame = nullptr;
	PLCO_IPlayer* myPlayer = nullptr;
	std::function<void(PLP_Unit&, bool, Line)> mySpeak;
};

class TVNP_AbstractAbility
{
public:
	enum State : s32
	{
		STATE_READY = 0,
		STATE_PENDING = 1, // the use was sent
		STATE_RECHARGING = 2,
		STATE_PROCESSING = 3,
		STATE_DISABLED = 4,
	};
	enum Cursor : s32
	{
		CURSOR_ATTACK = 2,
		CURSOR_HEAL = 5,
		CURSOR_DEPLOY = 29,
	};
	// Where uses go (installed by the view for its match).
	static inline TVNP_AbilityCommands ourCommands;

	explicit TVNP_AbstractAbility(PLP_Unit& aUnit);
	/*  0 */ virtual ~TVNP_AbstractAbility();
	TVNP_AbstractAbility(const TVNP_AbstractAbility&) = delete;
	TVNP_AbstractAbility& operator=(const TVNP_AbstractAbility&) = delete;

	// The uses; each answers true when it ignores the target.
	/*  1 */ virtual bool Use() = 0;
	/*  2 */ virtual bool UseOnBuilding(u32 aBuildingId) = 0;
	/*  3 */ virtual bool UseOnUnit(u16 aUnitId) = 0;
	/*  4 */ virtual bool UseOnProp(u32 aPropId) = 0;
	/*  5 */ virtual bool UseOnPosition(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection) = 0;
	/*  6 */ virtual bool EndProcessing() { return true; }
	/*  7 */ virtual bool NeedsTarget() const { return true; }
	// Whether the in-game input uses the ability at once when the user
	// triggers it: its data let it target no area, unit or building.
	bool NeedsNoTarget() const { return !myCanTargetAreaFlag && !myCanTargetUnitFlag && !myCanTargetBuildingFlag; }
	// The ability is aimed at units; at enemies.
	bool CanTargetUnits() const { return myCanTargetUnitFlag; }
	bool CanTargetEnemies() const { return myCanTargetEnemyFlag; }
	// The area models go (faded over 0.3 s) unless shown this frame.
	/*  8 */ virtual void EndFrame();
	/*  9 */ virtual void StartRecharge();
	/* 10 */ virtual void StartRecharge(f32 aTime);
	// Always true for a range of 0 or less; else closer than the range.
	/* 11 */ virtual bool IsInRange(const QC_Vector3f& aPosition) const;
	/* 12 */ virtual bool MayApproach() const { return true; }
	/* 13 */ virtual bool CanTargetBuildings() const { return false; }
	/* 14 */ virtual bool CanTargetArea(const QC_Vector3f& /*aPosition*/) const { return myCanTargetAreaFlag; }
	// Reads the ability's data node; false without "myVisualRep".
	/* 15 */ virtual bool Load(const Ice* aData);

	// The area model while the user aims: the positive model where the use
	// is allowed (the negative one goes), the negative one where it is not.
	void ShowGuiQrb(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	void ShowNegativeGuiQrb(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);

	// The game's reports.
	void Disable(bool aDisableFlag);
	void Enable();
	void Pending();
	void StartProcessing(f32 aDuration);
	void Reset(f32 aTime);
	// The recharge time scaled by the unit type's and the mission's factors
	// of the unit's experience level.
	f32 GetRechargeDuration() const;

	u32 GetId() const { return myId; }
	const std::u16string& GetName() const { return myName; }
	// The processing time the game gave the last use.
	f32 GetDuration() const { return myProcessingDuration; }
	// Used by the squads of every unit type, not only the active one.
	bool IsForAllTypes() const { return myIgnoreTypeInFocusFlag; }
	s32 GetState() const { return myState; }
	f32 GetReadyTime() const { return myReadyTime; }
	f32 GetStateTime() const { return myStateTime; }
	f32 GetRechargeLength() const { return myRechargeDuration; }
	f32 GetProcessingEndTime() const { return myProcessingEndTime; }
	bool IsDefensive() const { return myDefensiveFlag; }
	s32 GetCursor() const { return myCursor; }
	const std::string& GetIconPrefab() const { return myGuiIconPrefab; }
	const PLP_GenericModel* GetPositiveModel() const { return myPositiveModel; }
	const PLP_GenericModel* GetNegativeModel() const { return myNegativeModel; }

protected:
	enum Command : s32
	{
		COMMAND_USE,
		COMMAND_POSITION,
		COMMAND_UNIT,
		COMMAND_BUILDING,
		COMMAND_PROP,
		COMMAND_END,
	};
	// Sends a command of this ability for its unit; true (nothing sent)
	// without a game.
	bool PrivSend(Command aCommand, u32 aTarget = 0, const QC_Vector3f& aPosition = QC_Vector3f(),
		const QC_Vector3f& aDirection = QC_Vector3f()) const;
	void PrivShow(PLP_GenericModel*& aShown, PLP_GenericModel*& anOther, const std::string& aFile, const QC_Vector3f& aPosition,
		const QC_Vector3f& aDirection);
	void PrivFade(PLP_GenericModel*& aModel, f32 aSeconds);

	PLP_Unit& myUnit;
	f32 myRechargeTime = 0.0f;
	f32 myInitRechargeTime = 0.0f;
	u32 myId = u32(-1);
	f32 myRange = 0.0f;
	f32 myRange2 = 0.0f;
	bool myCanTargetAreaFlag = false;
	bool myCanTargetUnitFlag = false;
	bool myCanTargetInfantryUnitFlag = false;
	bool myCanTargetArmorUnitFlag = false;
	bool myCanTargetCopterUnitFlag = false;
	bool myCanTargetHeavyArmorFlag = false;
	bool myCanTargetBuildingFlag = false;
	bool myIgnoreTypeInFocusFlag = false;
	bool myHighlightTargetFlag = false;
	std::string myGuiIconPrefab;
	f32 myRadius = 0.0f;
	bool myHighlightAreaFlag = false;
	std::string myAreaPositiveQrbFile;
	std::string myAreaNegativeQrbFile;
	bool myHighlightUnitFlag = false;
	bool mySnapToUnitFlag = false;
	bool mySnapToBuildingFlag = false;
	bool myHighlightBuildingFlag = false;
	bool myCanTargetEnemyFlag = false;
	bool myCanTargetFriendlyFlag = false;
	bool myClassFlag = false; // a support ability: deployable
	std::u16string myName;
	std::u16string myInfo;
	bool myDefensiveFlag = true;
	s32 myCursor = CURSOR_ATTACK;
	f32 myRechargeDuration = 0.0f;
	f32 myReadyTime = 0.0f;
	PLP_GenericModel* myPositiveModel = nullptr;
	PLP_GenericModel* myNegativeModel = nullptr;
	bool myShownFlag = false;
	s32 myState = STATE_RECHARGING;
	bool myResetFlag = true;
	f32 myProcessingDuration = 0.0f;
	f32 myProcessingEndTime = 0.0f;
	bool myClassValue = false; // a shooter ability: force the shooter's reload
	f32 myStateTime = 0.0f;
};

// Switches a mode of the unit: every use is the plain use command.
class TVNP_ModeAbility : public TVNP_AbstractAbility
{
public:
	using TVNP_AbstractAbility::TVNP_AbstractAbility;
	bool Use() override { return PrivSend(COMMAND_USE); }
	bool UseOnBuilding(u32) override { return Use(); }
	bool UseOnUnit(u16) override { return Use(); }
	bool UseOnProp(u32) override { return Use(); }
	bool UseOnPosition(const QC_Vector3f&, const QC_Vector3f&) override { return Use(); }
	bool EndProcessing() override;
	bool NeedsTarget() const override { return false; }
};

// Uses a support weapon on a target or a place; a deployable one ends its
// processing on request.
class TVNP_SupportAbility : public TVNP_AbstractAbility
{
public:
	using TVNP_AbstractAbility::TVNP_AbstractAbility;
	bool Use() override { return true; }
	bool UseOnBuilding(u32 aBuildingId) override { return PrivSend(COMMAND_BUILDING, aBuildingId); }
	bool UseOnUnit(u16 aUnitId) override { return PrivSend(COMMAND_UNIT, aUnitId); }
	bool UseOnProp(u32 aPropId) override { return PrivSend(COMMAND_PROP, aPropId); }
	bool UseOnPosition(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection) override
	{
		return PrivSend(COMMAND_POSITION, 0, aPosition, aDirection);
	}
	bool EndProcessing() override;
	bool MayApproach() const override { return myIsDeployMovementNeededFlag || myRange <= 0.0f; }
	bool CanTargetBuildings() const override { return myCanTargetBuildingFlag; }
	// With deploy movement the place must lie outside the blocked area of
	// the unit's support entry; else the area flag decides.
	bool CanTargetArea(const QC_Vector3f& aPosition) const override;
	bool Load(const Ice* aData) override;

private:
	bool myIsDeployMovementNeededFlag = false;
	std::string mySupportName;
};

class TVNP_CloudAbility : public TVNP_AbstractAbility
{
public:
	using TVNP_AbstractAbility::TVNP_AbstractAbility;
	bool Use() override { return PrivSend(COMMAND_USE); }
	bool UseOnBuilding(u32) override { return true; }
	bool UseOnUnit(u16) override { return PrivSend(COMMAND_USE); }
	bool UseOnProp(u32) override { return true; }
	bool UseOnPosition(const QC_Vector3f&, const QC_Vector3f&) override { return true; }
};

class TVNP_HealingAbility : public TVNP_AbstractAbility
{
public:
	using TVNP_AbstractAbility::TVNP_AbstractAbility;
	bool Use() override { return PrivSend(COMMAND_USE); }
	bool UseOnBuilding(u32) override { return true; }
	bool UseOnUnit(u16 aUnitId) override { return PrivSend(COMMAND_UNIT, aUnitId); }
	bool UseOnProp(u32) override { return true; }
	bool UseOnPosition(const QC_Vector3f&, const QC_Vector3f&) override { return true; }
};

// Fires a shooter of the unit ("myShooterName").
class TVNP_ShooterAbility : public TVNP_AbstractAbility
{
public:
	using TVNP_AbstractAbility::TVNP_AbstractAbility;
	bool Use() override { return true; }
	bool UseOnBuilding(u32 aBuildingId) override { return PrivSend(COMMAND_BUILDING, aBuildingId); }
	bool UseOnUnit(u16 aUnitId) override { return PrivSend(COMMAND_UNIT, aUnitId); }
	bool UseOnProp(u32 aPropId) override { return PrivSend(COMMAND_PROP, aPropId); }
	bool UseOnPosition(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection) override
	{
		return PrivSend(COMMAND_POSITION, 0, aPosition, aDirection);
	}
	// Range 0 asks the named shooter: a unit without shooters answers false,
	// one without a shooter of that name true.
	bool IsInRange(const QC_Vector3f& aPosition) const override;
	bool Load(const Ice* aData) override;

private:
	std::string myShooterName;
};

class TVNP_SpecialAbility : public PLP_UnitParasite
{
public:
	// The part of aUnit for the unit type's parasite entry anEntry; null
	// (logged) when the entry has no "mySpecialAbilities" list or one of its
	// abilities fails to load.
	[[nodiscard]] static TVNP_SpecialAbility* Create(const Ice* anEntry, PLP_Unit& aUnit);
	~TVNP_SpecialAbility() override;

	// Each ability's EndFrame.
	void Update() override;

	// The ability of that id; null when the unit has none.
	TVNP_AbstractAbility* Find(u32 anId) const;
	s32 Count() const { return myAbilities.Count(); }
	TVNP_AbstractAbility* GetAt(s32 anIndex) const { return myAbilities[anIndex]; }

	// The game's reports (false: no ability of that id; logged).
	void Disable(bool aDisableFlag);
	bool Enable(u32 anId);
	bool Pending(u32 anId);
	bool StartProcessing(u32 anId, f32 aDuration);
	bool Reset(u32 anId, f32 aTime);

private:
	explicit TVNP_SpecialAbility(PLP_Unit& aUnit);
	TVNP_AbstractAbility* PrivFind(u32 anId, const char* anOrigin) const;

	QC_GrowingArray<TVNP_AbstractAbility*> myAbilities;
};
