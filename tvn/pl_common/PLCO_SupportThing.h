// PLCO_SupportThing: the static description of one support weapon or
// tactical aid a player can call in: what it fires, its three cost levels and
// the prices of particular roles, its timing, how its target marker,
// line-of-sight area and minimap icon look, its sounds and taunts, and the
// feedback nodes the presentation plays. Read from one entry of the support
// weapon database; the support manager owns the things and keeps the
// database file loaded while they live.
//
// Ownership: the thing owns its spline path, its two arrays and its seven
// strings (GUI name and description, support animation, marker model, the
// three taunts); every other text and node it hands out is borrowed from the
// database file. Built on the main thread; read-only afterwards, so any
// thread may read it.
//
// Failure: Init and Create report a description that cannot be used (see
// Init) with false / null; the Ice lookup names the missing member.
#pragma once

#include "PLCO_SoundDescription.h"
#include "PLCO_UnitTypeEnums.h"
#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class TVNO_SplinePath;

class PLCO_SupportThing
{
public:
	enum ProjectileType : s32
	{
		PROJECTILE_BALLISTIC = 0,
		PROJECTILE_STRAIGHT = 1,
		PROJECTILE_HOMING = 2,
	};
	enum Category : s32
	{
		CATEGORY_1 = 0,
		CATEGORY_2 = 1,
		CATEGORY_3 = 2,
	};
	enum LineOfSightKind : s32
	{
		LOS_NONE = 0,
		LOS_CIRCLE = 1,
		LOS_RECTANGLE = 2,
	};
	enum Feedback : s32
	{
		FEEDBACK_DEPLOYED = 0,
		FEEDBACK_FRIENDLY_DEPLOYED,
		FEEDBACK_ENEMY_DEPLOYED,
		FEEDBACK_ENEMY_KILLED,
		FEEDBACK_FRIENDLY_KILLED,
		FEEDBACK_NOTHING_HIT,
		FEEDBACK_GENERIC_HIT,
		NUM_FEEDBACKS,
	};
	enum : s32
	{
		NUM_LEVELS = 3,
		ROLE_LIST_CAPACITY = 5,
		ROLE_LIST_GROW_STEP = 1,
	};

	// A role's own prices of the three levels ("myRoleCosts").
	struct RoleCost
	{
		u32 myRoleHash;
		s32 myCosts[NUM_LEVELS];
		PLCO_PriceType myCostType;
	};

	// "myMuteSound": how the thing mutes other sounds while it plays.
	struct MuteSettings
	{
		s32 myMutePercent = 0;
		f32 myInitialDelay = 0.0f;
		f32 myFadeOutTime = 0.0f;
		f32 myMutedTime = 0.0f;
		f32 myFadeInTime = 0.0f;
	};

	// The defaults of a thing whose optional blocks are absent; empty texts
	// and arrays.
	explicit PLCO_SupportThing(u32 aNameHash);
	// Releases the spline path, the arrays and the strings.
	virtual ~PLCO_SupportThing();
	PLCO_SupportThing(const PLCO_SupportThing&) = delete;
	PLCO_SupportThing& operator=(const PLCO_SupportThing&) = delete;

	// Reads every member of the database entry aNode. False for a null node,
	// a "myProjectileType", "myCategory" or line-of-sight "myType" text that
	// names none of its values, and a missing "myProjectile", "myRoleCosts"
	// or "myRoleBlackList". A spline path that does not load is logged
	// ("ARTTEAM: Failed to load spline %s") and left empty. Call once.
	[[nodiscard]] bool Init(const Ice* aNode);
	// A new thing keyed by aNode's name hash and read by Init; null (nothing
	// left allocated) when Init fails. The caller owns the thing.
	[[nodiscard]] static PLCO_SupportThing* Create(const Ice* aNode);

	// The cost of level aLevel (clamped to 0..2): the first role-cost entry
	// of aRoleHash when there is one, else the thing's own cost.
	f32 GetLevelValue(s32 aLevel, u32 aRoleHash) const;
	// False when the role is on the black list.
	bool IsRoleAllowed(u32 aRoleHash) const;
	// Seconds.
	f32 GetRechargeTime(f32 aFactor) const { return myRechargeTime * aFactor; }
	// The spline path's position at aTime (seconds); (0, 0, 0) without a path.
	QC_Vector3f GetSplinePosition(f32 aTime) const;
	bool IsNamed(const char* aName) const;
	// alpha << 24 | red << 16 | green << 8 | blue from "myA", "myR", "myG",
	// "myB" (each 0 when absent, kept within 0..255); 0 for a null node.
	static u32 ReadColor(const Ice* aNode);

	u32 GetNameHash() const { return myNameHash; }
	const Ice* GetParasites() const { return myParasites; }
	const char16_t* GetGuiName() const { return myGuiName; }
	const char16_t* GetGuiDescription() const { return myGuiDescription; }
	Category GetCategory() const { return myCategory; }
	const Ice* GetHelpBox() const { return myHelpBox; }
	ProjectileType GetProjectileType() const { return myProjectileType; }
	f32 GetCost(s32 aLevel) const { return myCosts[aLevel < 0 ? 0 : aLevel >= NUM_LEVELS ? NUM_LEVELS - 1 : aLevel]; }
	f32 GetTimeVisibleForOpponents() const { return myTimeVisibleForOpponents; }
	f32 GetTimeBeforeActivation() const { return myTimeBeforeActivation; }
	bool RechargesOnRoleChange() const { return myRechargeOnRoleChangeFlag; }
	s32 GetDeviationRadius() const { return myDeviationRadius; }
	f32 GetRateOfFire() const { return myRateOfFire; }
	s32 GetNumberOfProjectiles() const { return myNumberOfProjectiles; }
	const char* GetSupportAnimation() const { return mySupportAnimation; }
	const char* GetMarkerModel() const { return myMarkerModel; }
	s32 GetTeam() const { return myTeam; }
	f32 GetSpeed() const { return mySpeed; }
	f32 GetStartHeight() const { return myStartHeight; }
	const Ice* GetProjectile() const { return myProjectile; }
	const char* GetHitEffect() const { return myHitEffect; }
	const char* GetGuiIconPrefab() const { return myGuiIconPrefab; }
	f32 GetSupportAnimationTimeToLive() const { return mySupportAnimationTimeToLive; }
	f32 GetMarkerTimeToLive() const { return myMarkerTimeToLive; }
	f32 GetMarkerTimeDelay() const { return myMarkerTimeDelay; }
	f32 GetInitialTimeDelay() const { return myInitialTimeDelay; }
	const TVNO_SplinePath* GetSplinePath() const { return mySplinePath; }
	f32 GetTargetAreaLength() const { return myTargetAreaLength; }
	f32 GetTargetAreaWidth() const { return myTargetAreaWidth; }
	bool HasRectangularTargetArea() const { return myRectangularTargetAreaFlag; }
	const char* GetMarkerSoundFile() const { return myMarkerSoundFile; }
	const char* GetSpawnedSoundFile() const { return mySpawnedSoundFile; }
	const PLCO_SoundDescription& GetFiringSound() const { return myFiringSound; }
	const PLCO_SoundDescription& GetAnimationSound() const { return myAnimationSound; }
	bool CanTargetAirUnits() const { return myCanTargetAirUnitsFlag; }
	bool CanTargetGroundUnits() const { return myCanTargetGroundUnitsFlag; }
	bool CanTargetInfantry() const { return myCanTargetInfantryFlag; }
	const MuteSettings& GetMuteSettings() const { return myMuteSettings; }
	f32 GetScoreToTriggerTaunt() const { return myScoreToTriggerTaunt; }
	const char16_t* GetTauntTextYouHitPlayer() const { return myTauntTextYouHitPlayer; }
	const char16_t* GetTauntText() const { return myTauntText; }
	const char16_t* GetTauntTextPlayerHitPlayer() const { return myTauntTextPlayerHitPlayer; }
	bool IgnoresForestDamageReduction() const { return myIgnoreForestDamageReductionFlag; }
	const QC_GrowingArray<u32>& GetRoleBlackList() const { return myRoleBlackList; }
	const QC_GrowingArray<RoleCost>& GetRoleCosts() const { return myRoleCosts; }
	const char* GetGroundMarker() const { return myGroundMarker; }
	const char* GetGroundPreviewMarker() const { return myGroundPreviewMarker; }
	f32 GetGroundMarkerScale() const { return myGroundMarkerScale; }
	u32 GetGroundMarkerColor() const { return myGroundMarkerColor; }
	const char* GetAirMarker() const { return myAirMarker; }
	f32 GetAirMarkerSize() const { return myAirMarkerSize; }
	f32 GetAirMarkerHeightOffset() const { return myAirMarkerHeightOffset; }
	u32 GetAirMarkerDiscreteColor() const { return myAirMarkerDiscreteColor; }
	u32 GetAirMarkerHighlightColor() const { return myAirMarkerHighlightColor; }
	f32 GetVisualCounterDiscreteAlpha() const { return myVisualCounterDiscreteAlpha; }
	u32 GetVisualCounterColor() const { return myVisualCounterColor; }
	f32 GetVisibleDistance() const { return myVisibleDistance; }
	const char* GetAirTargetMarker() const { return myAirTargetMarker; }
	f32 GetAirTargetMarkerScale() const { return myAirTargetMarkerScale; }
	f32 GetWarningRadius() const { return myWarningRadius; }
	u32 GetWarningColor() const { return myWarningColor; }
	u32 GetLethalColor() const { return myLethalColor; }
	bool SnapsToBuildings() const { return mySnapToBuildingsFlag; }
	bool SnapsToUnits() const { return mySnapToUnitsFlag; }
	bool SnapsToBridges() const { return mySnapToBridgesFlag; }
	LineOfSightKind GetLineOfSightKind() const { return myLineOfSightKind; }
	f32 GetLineOfSightCircleRadius() const { return myLineOfSightCircleRadius; }
	f32 GetLineOfSightRectWidth() const { return myLineOfSightRectWidth; }
	f32 GetLineOfSightRectHeight() const { return myLineOfSightRectHeight; }
	f32 GetLineOfSightInitialDelay() const { return myLineOfSightInitialDelay; }
	f32 GetLineOfSightTimeToDie() const { return myLineOfSightTimeToDie; }
	const Ice* GetChildSupportWeapons() const { return myChildSupportWeapons; }
	// The weapons fired together with this one ("myChildSupportWeapons"), in
	// list order: their number and the name hash of entry anIndex (0 for an
	// index outside the list).
	u32 GetNumChildSupportWeapons() const;
	u32 GetChildSupportWeaponId(u32 anIndex) const;
	// True when aChildId names one of the weapons fired with this one.
	bool HasChildSupportWeapon(u32 aChildId) const;
	// Null for a feedback outside 0..NUM_FEEDBACKS - 1.
	const Ice* GetFeedback(s32 aFeedback) const { return u32(aFeedback) < u32(NUM_FEEDBACKS) ? myFeedbacks[aFeedback] : nullptr; }
	bool IsBridgeRepairer() const { return myBridgeRepairerFlag; }
	const char* GetMiniMapIcon() const { return myMiniMapIcon; }
	f32 GetMiniMapIconWidth() const { return myMiniMapIconWidth; }
	f32 GetMiniMapIconLength() const { return myMiniMapIconLength; }
	f32 GetMiniMapIconBlinksPerSecond() const { return myMiniMapIconBlinksPerSecond; }
	f32 GetMiniMapIconBlinkTime() const { return myMiniMapIconBlinkTime; }
	bool MiniMapIconRotates() const { return myMiniMapIconRotatesFlag; }
	bool HasMiniMapIcon() const { return myHasMiniMapIconFlag; }

private:
	// The entry of aRoleHash's first role cost, or null.
	const RoleCost* PrivFindRoleCost(u32 aRoleHash) const;
	void PrivReadTimingAndLooks(const Ice* aNode);
	[[nodiscard]] bool PrivReadRoleLists(const Ice* aNode);
	void PrivReadMarker(const Ice* aMarker);
	[[nodiscard]] bool PrivReadLineOfSight(const Ice* aLineOfSight);
	void PrivReadMiniMapIcon(const Ice* anIcon);

	u32 myNameHash;
	const Ice* myParasites;
	QC_Str<char16_t> myGuiName;
	QC_Str<char16_t> myGuiDescription;
	Category myCategory;
	const Ice* myHelpBox;
	ProjectileType myProjectileType;
	f32 myCosts[NUM_LEVELS];
	f32 myRechargeTime;
	f32 myTimeVisibleForOpponents;
	f32 myTimeBeforeActivation;
	bool myRechargeOnRoleChangeFlag;
	s32 myDeviationRadius;
	f32 myRateOfFire;
	s32 myNumberOfProjectiles;
	QC_Str<char> mySupportAnimation;
	QC_Str<char> myMarkerModel;
	s32 myTeam;
	f32 mySpeed;
	f32 myStartHeight;
	const Ice* myProjectile;
	const char* myHitEffect;
	const char* myGuiIconPrefab;
	f32 mySupportAnimationTimeToLive;
	f32 myMarkerTimeToLive;
	f32 myMarkerTimeDelay;
	f32 myInitialTimeDelay;
	TVNO_SplinePath* mySplinePath;
	f32 myTargetAreaLength;
	f32 myTargetAreaWidth;
	bool myRectangularTargetAreaFlag;
	const char* myMarkerSoundFile;
	const char* mySpawnedSoundFile;
	PLCO_SoundDescription myFiringSound;
	PLCO_SoundDescription myAnimationSound;
	bool myCanTargetAirUnitsFlag;
	bool myCanTargetGroundUnitsFlag;
	bool myCanTargetInfantryFlag;
	MuteSettings myMuteSettings;
	f32 myScoreToTriggerTaunt;
	QC_Str<char16_t> myTauntTextYouHitPlayer;
	QC_Str<char16_t> myTauntText;
	QC_Str<char16_t> myTauntTextPlayerHitPlayer;
	bool myIgnoreForestDamageReductionFlag;
	QC_GrowingArray<u32> myRoleBlackList;
	QC_GrowingArray<RoleCost> myRoleCosts;
	const char* myGroundMarker;
	const char* myGroundPreviewMarker;
	f32 myGroundMarkerScale;
	u32 myGroundMarkerColor;
	const char* myAirMarker;
	f32 myAirMarkerSize;
	f32 myAirMarkerHeightOffset;
	u32 myAirMarkerDiscreteColor;
	u32 myAirMarkerHighlightColor;
	f32 myVisualCounterDiscreteAlpha;
	u32 myVisualCounterColor;
	f32 myVisibleDistance;
	const char* myAirTargetMarker;
	f32 myAirTargetMarkerScale;
	f32 myWarningRadius;
	u32 myWarningColor;
	u32 myLethalColor;
	bool mySnapToBuildingsFlag;
	bool mySnapToUnitsFlag;
	bool mySnapToBridgesFlag;
	LineOfSightKind myLineOfSightKind;
	f32 myLineOfSightCircleRadius;
	f32 myLineOfSightRectWidth;
	f32 myLineOfSightRectHeight;
	f32 myLineOfSightInitialDelay;
	f32 myLineOfSightTimeToDie;
	const Ice* myChildSupportWeapons;
	const Ice* myFeedbacks[NUM_FEEDBACKS];
	bool myBridgeRepairerFlag;
	const char* myMiniMapIcon;
	f32 myMiniMapIconWidth;
	f32 myMiniMapIconLength;
	f32 myMiniMapIconBlinksPerSecond;
	f32 myMiniMapIconBlinkTime;
	bool myMiniMapIconRotatesFlag;
	bool myHasMiniMapIconFlag;
};
